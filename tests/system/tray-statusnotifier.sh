#!/usr/bin/env bash
# The agent under a real XFCE panel that already has its StatusNotifier watcher: the icon is an item
# over D-Bus, drawn by the panel, which never passes the pointer's moves on. Checked through the
# panel's own interfaces: the item's properties, its Activate call and the dbusmenu of its menu.
# Accessibility bridges would outlive the bus and hold the test's output open.
export NO_AT_BRIDGE=1 GTK_A11Y=none
[ -n "${CORVELLANE_OWN_BUS:-}" ] || CORVELLANE_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xfce.sh"

seed_installation
start_panel
# The watcher comes some seconds after the panel, later on a loaded machine.
wait_for 60 watcher_up || fail "the panel's StatusNotifier watcher never came"

start_agent "$ODBCSYSINI"
main=$(wait_visible 'CorvelLane 1.27' 30) || fail "no main window"
use_item "$agent_pid" || fail "the agent registered no item: $(registered_items)"
pass "the agent registers an item with the panel's watcher"

# 1. The tooltip holds the user and the pages left from the start, with no mouse move.
remaining() { item_get ToolTip | grep -o 'Cota disponível: [-0-9]*' | grep -o '[-0-9]*$'; }
tip=$(item_get ToolTip)
echo "$tip" | grep -q "Usuário: $(id -un)" || fail "the item's tooltip is $tip"
before=$(remaining) || fail "no pages left in the tooltip: $tip"
pass "the item's tooltip names the user and the pages left ($before)"

# 2. Activation (the panel's left click) brings the hidden window up with fresh figures, tooltip included.
click_at "$main" 239 10 # the header's "X"
wait_hidden 'CorvelLane 1.27' || fail "X did not hide the window"
root_sql "UPDATE CORVELLANE.modp SET quota = quota - 7 WHERE cod_usuario = 1;"
item_call Activate >/dev/null
wait_visible 'CorvelLane 1.27' >/dev/null || fail "Activate did not bring the window up"
wait_for 5 eval '[ "$(remaining)" = $((before - 7)) ]' || fail "after Activate the tooltip shows $(remaining), not $((before - 7))"
pass "Activate shows the window and the tooltip follows the new figures"

# 3. A double click on the panel's button for the item: the panel calls Activate on each release, and
#    the agent brings the window up once.
# The item is the one green picture on the panel's grey top row.
import -window root -crop 280x1+1000+13 txt:"$work/row.txt"
icon_x=$(awk -F'[:,() ]+' '/^[0-9]/ && $4 > $3 + 20 && $4 > 100 { print 1000 + $1; exit }' "$work/row.txt")
[ -n "$icon_x" ] || fail "no item to be seen in the top panel"
click_at "$main" 239 10
wait_hidden 'CorvelLane 1.27' || fail "X did not hide the window"
dbus-monitor --session "type='method_call',interface='org.kde.StatusNotifierItem',member='Activate'" \
  >"$work/activations" 2>/dev/null &
monitor=$!
cleanup_steps+=("kill $monitor")
# Once it listens, dbus-monitor reports that it gave up the name the bus gave it.
wait_for 10 grep -q 'member=NameLost' "$work/activations" || fail "dbus-monitor did not start listening"
activations() { grep -c 'member=Activate' "$work/activations"; }
xdotool mousemove $((icon_x + 4)) 13 click --repeat 2 --delay 80 1
wait_for 10 eval '[ "$(activations)" -ge 2 ]' || fail "the panel made $(activations) Activate calls for a double click"
main=$(wait_visible 'CorvelLane 1.27') || fail "a double click on the item did not bring the window up"
wait_for 10 size_is "$main" 254 185 || fail "after a double click the panel is $(geometry "$main")"
# The window comes after the double-click time, by which a third call would have come as well.
[ "$(activations)" = 2 ] || fail "the panel made $(activations) Activate calls for a double click"
pass "a double click is two Activate calls from the panel; the window comes up"

# 4. The menu's three entries, through the host's menu protocol.
for label in 'Consultar Cota' 'Relatório' 'Trocar usuário'; do
  [ -n "$(menu_entry "$label")" ] || fail "the menu has no entry '$label': $(menu_layout)"
done

click_menu 'Consultar Cota'
wait_visible 'Consulta Cota' >/dev/null || fail "'Consultar Cota' opened no quota window"
wait_hidden 'CorvelLane 1.27' || fail "the quota window did not take the main window's place"
pass "'Consultar Cota' opens the quota window"

click_menu 'Relatório'
main=$(wait_visible 'CorvelLane 1.27') || fail "'Relatório' did not bring the window up"
# The panel's title; the OCR misreads the small bold caption of its button now and then.
shows_report() { window_text "$main" | tr '\n' ' ' | grep -q 'intervalo de datas'; }
wait_for 10 shows_report || {
  screenshot statusnotifier-relatorio
  fail "after 'Relatório' the window ($(geometry "$main")) reads: $(window_text "$main")"
}
screenshot statusnotifier-relatorio
pass "'Relatório' brings the window up on the report panel"

click_menu 'Trocar usuário'
main=$(wait_visible 'CorvelLane 1.27') || fail "'Trocar usuário' did not bring the window up"
shows_login() { window_text "$main" | grep -q 'efetuar o login'; }
wait_for 10 shows_login || fail "after 'Trocar usuário' the window reads: $(window_text "$main")"
# A menu pick is the user's act: the login panel takes the keyboard, and what is typed next is the login.
wait_for 10 eval '[ "$(xdotool getwindowfocus)" = "$main" ]' || fail "the login panel did not take the keyboard"
xdotool type --delay 20 'ninguem'
xdotool key Tab type --delay 20 'errada'
xdotool key Return
box=$(wait_visible CorvelLane) || fail "the login panel did not take the typed login"
box_reads() { window_text "$box" | grep -Eq 'Usu.rio ou senha inv.lido'; }
wait_for 10 box_reads || fail "after a wrong password the box reads: $(window_text "$box")"
screenshot statusnotifier-login
xdotool windowfocus --sync "$box" key Return
wait_hidden CorvelLane || fail "the box stayed after OK"
pass "'Trocar usuário' shows the login panel, which refuses a wrong password"

stop_agent TERM
pass "SIGTERM ends the agent with 0"
