#!/usr/bin/env bash
# The agent under GNOME Shell, headless (its own Wayland compositor, the agent on its Xwayland), with the
# AppIndicator extension that GNOME users add for tray icons: the item in the top bar, its tooltip and
# menu, Activate bringing the panel docked under the top bar, the icon on every window, and a prompt
# from port 900 that shows without taking the keyboard from the program the user types in. No pointer
# of a script reaches the top bar's own icon, so the host's Activate call stands for the click.
source "$(dirname "$0")/desktop.sh"
desktop_needs gnome-shell:gnome-shell \
  /usr/share/gnome-shell/extensions/ubuntu-appindicators@ubuntu.com:gnome-shell-extension-appindicator \
  Xwayland:xwayland dbus-daemon:dbus-daemon gdbus:libglib2.0-bin gsettings:libglib2.0-bin xprop:x11-utils \
  xdotool:xdotool
enter_desktop_sandbox "$@"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/statusnotifier.sh"
desktop_session

# The extension is on before the shell starts, as a site's dconf default has it at log-in.
gsettings set org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com']"
gsettings set org.gnome.shell disable-user-extensions false
gnome-shell --headless --wayland --virtual-monitor 1280x800 >"$work/shell.log" 2>&1 &
shell_pid=$!
cleanup_steps+=("kill $shell_pid; wait $shell_pid 2>/dev/null")
keep_log "$work/shell.log" gnome-shell.log
wait_for 60 grep -q 'Using public X11 display :' "$work/shell.log" || fail "GNOME Shell offered no X display: $(tail -n 30 "$work/shell.log")"
DISPLAY=$(grep -o 'Using public X11 display :[0-9]*' "$work/shell.log" | grep -o ':[0-9]*$')
WAYLAND_DISPLAY=$(sed -n "s/.*Using Wayland display name '\([^']*\)'.*/\1/p" "$work/shell.log")
XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n 1)
export DISPLAY WAYLAND_DISPLAY XAUTHORITY XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
wait_for 60 host_registered || fail "no StatusNotifier host: the extension did not load: $(tail -n 30 "$work/shell.log")"
# The shell's start-up ends in the Activities overview, which hides every window: closed once it is open,
# since a close before that is undone by the start-up.
overview_is() {
  gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties.Get \
    org.gnome.Shell OverviewActive 2>/dev/null | grep -q "$1"
}
wait_for 60 overview_is true || fail "the shell's start-up never opened the overview: $(tail -n 30 "$work/shell.log")"
gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties.Set org.gnome.Shell \
  OverviewActive '<false>' >/dev/null
wait_for 10 overview_is false || fail "the overview stays open"

seed_installation
start_agent "$ODBCSYSINI"
main=$(wait_visible 'CorvelLane 1.27' 30) || fail "no main window on GNOME's Xwayland"
use_item "$agent_pid" || fail "the agent registered no item with the extension's watcher: $(registered_items)"
pass "the agent's item is registered with the AppIndicator extension's watcher"

# The item's tooltip is the one structure the host shows on hover: no icon name, the picture, the text
# as its title (the lines the agent sets, split as the host draws them) and no subtitle.
remaining=$(db_value 'SELECT quota FROM modp WHERE cod_usuario = 1')
tooltip() { item_get ToolTip | sed 's/@a(iiay) \[.*\]/PICTURE/'; }
expected="(<('', PICTURE, 'CorvelLane\nUsuário: $(id -un)\nCota disponível: $remaining', '')>,)"
wait_for 10 eval '[ "$(tooltip)" = "$expected" ]' || fail "the item's tooltip is $(tooltip), not $expected"
pass "the item's tooltip reads CorvelLane, the user and the pages left ($remaining)"

labels=$(menu_layout | grep -o "'label': <'[^']*'>" | sed "s/'label': <'\(.*\)'>/\1/" | paste -sd '|')
[ "$labels" = 'Consultar Cota|Relatório|Trocar usuário' ] || fail "the item's menu holds $labels: $(menu_layout)"
pass "the item's menu holds its three entries"

# GNOME's top bar takes the top of the screen from the work area: the panel docks at the lower right of
# what is left, not of the screen.
read -r _ area_y _ _ <<<"$(work_area)"
[ "$area_y" -gt 0 ] || fail "the top bar reserves nothing: the work area is $(work_area)"
wait_for 10 docked_at_corner "$main" 254 185 || fail "the panel is at $(geometry "$main") in the work area $(work_area)"
click_at "$main" 239 10 # the header's "X"
wait_hidden 'CorvelLane 1.27' || fail "X did not hide the window"
item_call Activate >/dev/null
main=$(wait_visible 'CorvelLane 1.27') || fail "Activate did not bring the window up"
wait_for 10 docked_at_corner "$main" 254 185 || fail "after Activate the panel is at $(geometry "$main") in the work area $(work_area)"
read -r x y w h <<<"$(geometry "$main")"
pass "Activate brings the panel up docked at the work area's corner (${w}x$h at $x,$y under the top bar)"

# A prompt comes while the user works in another program, the panel hidden as most of the day: it shows,
# and the keys stay where they went.
click_at "$main" 239 10
wait_hidden 'CorvelLane 1.27' || fail "X did not hide the window"
start_user_window
send '1;815;3;Contrato.doc'
main=$(wait_visible 'CorvelLane 1.27') || fail "the prompt did not come"
shows_prompt() { window_text "$main" | grep -q 'Contrato.doc'; }
wait_for 15 shows_prompt || fail "the window reads: $(window_text "$main")"
[ "$(xdotool getwindowfocus)" = "$user_window" ] ||
  fail "the prompt took the keyboard from the editor (focus on '$(xdotool getwindowfocus getwindowname)')"
xdotool type --delay 20 'Prezados senhores'
wait_for 5 eval '[ "$(cat "$work/typed")" = "Prezados senhores" ]' || fail "the editor holds '$(cat "$work/typed")'"
db_is 'select cod_centro_custo from impressoes where cod_impressoes = 815' NULL || fail "job 815 was written"
pass "the prompt shows without taking the keyboard: what the user types goes on into the editor"

# Once the user turns to it (the desktop's window switcher, here asked as it asks), it is answered as
# anywhere.
xdotool windowactivate "$main"
wait_for 10 eval '[ "$(xdotool getwindowfocus)" = "$main" ]' || fail "the prompt did not take the keyboard when turned to"
answer_prompt 7
wait_hidden 'CorvelLane 1.27' || fail "the window stayed after Yes"
wait_for 10 db_is 'select cod_centro_custo from impressoes where cod_impressoes = 815' 7 || fail "job 815 was not written"
pass "turned to, the prompt takes the answer and writes it"

# Every window of the agent carries its picture: the task manager, the window switcher and the urgency
# hint show that, and X's generic one without it.
has_agent_icon "$main" || fail "the main window's icons: $(net_wm_icons "$main" | paste -sd ' ')"
click_menu 'Consultar Cota'
quota=$(wait_visible 'Consulta Cota') || fail "'Consultar Cota' opened no quota window"
has_agent_icon "$quota" || fail "the quota window's icons: $(net_wm_icons "$quota" | paste -sd ' ')"
pass "the main window and the quota window carry the agent's icon ($(net_wm_icons "$main" | paste -sd ' '))"

stop_agent TERM
pass "SIGTERM ends the agent with 0"
