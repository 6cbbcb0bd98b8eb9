#!/usr/bin/env bash
# A document name that holds markup, as anyone who reaches port 900 could send it: the prompt shows
# the text as it stands, draws no picture and never opens the file that the text names. Then markup in
# a login (the tray's tooltip shows it) and in a notice (the tray's balloon), on each tray protocol, as
# the tray host receives them.
# Accessibility bridges would outlive the bus and hold the test's output open.
export NO_AT_BRIDGE=1 GTK_A11Y=none
[ -n "${CORVELLANE_OWN_BUS:-}" ] || CORVELLANE_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xfce.sh"

seed_installation
start_hidden "$ODBCSYSINI"

picture=$work/bait.png
/usr/bin/convert -size 40x12 xc:'#ff0000' "$picture"
inotifywait -m -e open,access --format '%e' "$picture" >"$work/opened" 2>"$work/watching" &
cleanup_steps+=("kill $! 2>/dev/null")
wait_for 10 grep -q 'Watches established' "$work/watching" || fail "inotifywait did not start"

message="1;815;3;<b>Relat</b><img src=$picture>.doc"
send "$message"
main=$(wait_visible 'CorvelLane 1.27') || fail "the prompt did not come up"
wait_for 10 size_is "$main" 254 192 || fail "the prompt did not slide in"
screenshot markup-prompt
grep -qF "Mensagem recebida: $message" "$work/agent/Log.txt" || fail "not logged as received"
[ ! -s "$work/opened" ] || fail "the agent opened the file the message names: $(tr '\n' ' ' <"$work/opened")"
import -window "$main" "$work/prompt.png"
if /usr/bin/convert "$work/prompt.png" -format %c histogram:info:- | grep -qi '#FF0000'; then
  fail "the prompt drew the picture the message names"
fi
pass "markup in a document name is neither drawn nor followed"

# The message is a real prompt all the same: answering it writes the job's row.
answer_prompt 7
wait_hidden 'CorvelLane 1.27' || fail "the window stayed after Yes"
[ "$(db_value 'select cod_centro_custo from impressoes where cod_impressoes = 815')" = 7 ] || fail "job 815 not written"
[ ! -s "$work/opened" ] || fail "the confirmation opened the file"
pass "the prompt is answered as any other"

stop_agent TERM
pass "SIGTERM ends the agent with 0"

# The tray. The same markup is the login of the only user, so the agent starts on its login panel, and
# the text of a notice. What reaches the tray host, for each protocol:
#   XEmbed          the tooltip and the balloon are the agent's own windows: they show the text as it
#                   stands and draw no picture;
#   StatusNotifier  the item's ToolTip carries the text as it stands in its title, which hosts show as
#                   plain text; the balloon goes to the notification server, which reads its body as
#                   markup, so the body carries the text escaped.
markup="<b>x</b><img src=$picture>"
escaped="&lt;b&gt;x&lt;/b&gt;&lt;img src=$picture&gt;"
root_sql "UPDATE CORVELLANE.usuario SET login = '$markup' WHERE cod_usuario = 1;"
draws_picture() {
  timeout 10 import -window "$1" "$work/shown.png" 2>/dev/null &&
    /usr/bin/convert "$work/shown.png" -format %c histogram:info:- | grep -qi '#FF0000'
}
# log_in_with_markup: the agent, just started, asks who is there; the login typed with its empty password.
log_in_with_markup() {
  main=$(wait_visible 'CorvelLane 1.27' 30) || fail "$1: no login panel"
  wait_for 10 size_is "$main" 254 185 || fail "$1: the login panel did not slide in"
  click_at "$main" 30 $((2 + 53 + 56 + 10))
  xdotool type --delay 20 "$markup"
  xdotool key Return
  wait_hidden 'CorvelLane 1.27' || fail "$1: the login was not taken"
}
# A tooltip or balloon of the agent's (a visible window of its other than the icon), as its text reads.
popup_reading() {
  local w
  for w in $(agent_popups); do
    window_text "$w" | tr '\n' ' ' | grep -q "$1" && echo "$w" && return 0
  done
  return 1
}

for protocol in xembed statusnotifier; do
  if [ "$protocol" = xembed ]; then
    start_tray_host
    start_agent "$ODBCSYSINI"
    log_in_with_markup "$protocol"
    wait_for 30 agent_tray_window >/dev/null || fail "$protocol: the icon never docked"
    read -r x y w h <<<"$(geometry "$(agent_tray_window)")"
    xdotool mousemove $((x + w / 2)) $((y + h / 2))
    sleep 0.2
    xdotool mousemove $((x + w / 2 + 1)) $((y + h / 2))
    wait_for 20 popup_reading 'img src' || fail "$protocol: no tooltip reads the login as typed: $(
      for p in $(agent_popups); do window_text "$p"; done | tr '\n' ' ')"
    tip=$(popup_reading 'img src')
    screenshot markup-xembed-tooltip
    ! draws_picture "$tip" || fail "$protocol: the tooltip drew the picture the login names"
    [ ! -s "$work/opened" ] || fail "$protocol: the tooltip opened the file the login names"
    pass "$protocol: the tooltip shows the login as typed and draws no picture"
    xdotool mousemove 600 400
    wait_for 10 eval '! popup_reading "img src"' || fail "$protocol: the tooltip stayed"

    send "10;Aviso $markup"
    wait_for 20 popup_reading 'Aviso' || fail "$protocol: no balloon"
    balloon=$(popup_reading 'Aviso')
    screenshot markup-xembed-balloon
    window_text "$balloon" | tr '\n' ' ' | grep -q 'img src' || fail "$protocol: the balloon reads $(window_text "$balloon")"
    ! draws_picture "$balloon" || fail "$protocol: the balloon drew the picture the notice names"
    pass "$protocol: the balloon shows the notice as sent and draws no picture"
  else
    start_panel
    wait_for 60 watcher_up || fail "the panel's StatusNotifier watcher never came"
    dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
      >"$work/notify" 2>/dev/null &
    cleanup_steps+=("kill $! 2>/dev/null")
    start_agent "$ODBCSYSINI"
    log_in_with_markup "$protocol"
    wait_for 20 item_of "$agent_pid" >/dev/null || fail "$protocol: the agent registered no item"
    item=$(item_of "$agent_pid")
    tooltip() {
      gdbus call --session -d "${item%%/*}" -o /StatusNotifierItem -m org.freedesktop.DBus.Properties.Get \
        org.kde.StatusNotifierItem ToolTip
    }
    wait_for 10 eval 'tooltip | grep -qF "Usuário: $markup"' || fail "$protocol: the item's ToolTip is $(tooltip)"
    tooltip | grep -qF '&lt;' && fail "$protocol: the ToolTip's title carries entities: $(tooltip)"
    pass "$protocol: the ToolTip's title carries the login as typed, for the host to show as plain text"

    send "10;Aviso $markup"
    wait_for 20 grep -qF "string \"Aviso $escaped\"" "$work/notify" ||
      fail "$protocol: the notification's body is not the notice escaped: $(cat "$work/notify")"
    grep -qF "<img" "$work/notify" && fail "$protocol: the notification carries markup: $(cat "$work/notify")"
    pass "$protocol: the notification's body carries the notice escaped"
  fi
  [ ! -s "$work/opened" ] || fail "$protocol: the agent opened the file: $(tr '\n' ' ' <"$work/opened")"
  stop_agent TERM
done
