# What a full desktop shell (GNOME Shell, KDE Plasma) needs around it that a container or a CI machine
# lacks, for the tests that run the agent under one. Sourced first, before lib.sh:
#
#   desktop_needs WHAT:PACKAGE...      skips (fails in CI) unless each command, or file, is installed
#   enter_desktop_sandbox "$@"         runs the test again as the first process of its own PID and mount
#                                      namespaces; whatever the desktop starts ends with the test
#   desktop_session                    (inside, after lib.sh) a fresh home, runtime folder, system bus and
#                                      session bus, as a log-in would give

source "$(dirname "${BASH_SOURCE[0]}")/../support/skip.sh"

desktop_needs() {
  local pair missing=()
  for pair in "$@"; do
    command -v "${pair%%:*}" >/dev/null 2>&1 || [ -e "${pair%%:*}" ] || missing+=("${pair#*:}")
  done
  # The user's editor (start_user_window), which every desktop test types in.
  /usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null || missing+=(python3-gi gir1.2-gtk-3.0)
  [ ${#missing[@]} = 0 ] || skip "not installed: ${missing[*]} (scripts/install-deps installs them)"
}

enter_desktop_sandbox() {
  [ -z "${CORVELLANE_DESKTOP_SANDBOX:-}" ] || return 0
  # Namespaces, and the mounts that hide the host's session from the desktop, are root's.
  [ "$(id -u)" = 0 ] || skip "the desktop runs in namespaces of its own, which only root may make"
  CORVELLANE_DESKTOP_SANDBOX=1 exec unshare --mount --pid --fork --kill-child --mount-proc bash "$0" "$@"
}

desktop_session() {
  # With systemd's folder in sight the shells ask logind for a seat and a session, which a test has not.
  [ ! -d /run/systemd ] || mount -t tmpfs tmpfs /run/systemd
  # The X servers the desktops start refuse a socket folder others may not write to, and a shared one
  # may not be: a private one, as on a fresh machine.
  mkdir -p /tmp/.X11-unix
  mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix

  # A crash guard file from an earlier run in the home or the runtime folder turns the shell's
  # extensions off: both are new each run.
  export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # Accessibility bridges would outlive the buses and hold the test's output open.
  export NO_AT_BRIDGE=1 GTK_A11Y=none
  unset DISPLAY WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

  # Without a system bus GNOME Shell's start-up dies before any panel or extension loads; the desktops
  # only ask it questions, so one that lets everything through and starts nothing serves. A system bus
  # denies what it is not told to allow, replies included: without receive_sender a call waits forever.
  cat >"$work/system-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$work/system-bus.conf" --nofork --nopidfile 2>"$work/system-bus.log" &
  wait_for 10 test -S "$work/system-bus" || fail "no system bus: $(cat "$work/system-bus.log")"
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/system-bus

  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/session-bus" 2>"$work/session-bus.log" &
  wait_for 10 test -s "$work/session-bus" || fail "no session bus: $(cat "$work/session-bus.log")"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/session-bus")
  export DBUS_SESSION_BUS_ADDRESS
}

# net_wm_icons ID: the sizes of the pictures in the window's _NET_WM_ICON with the number of pixels
# that are not transparent in each, "16x16:140" one a line; nothing when the window has no icon.
net_wm_icons() {
  xprop -id "$1" -notype 32c _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON = //p' | tr -d ' ' | tr ',' '\n' |
    awk 'BEGIN { left = -1 }
         left < 0 && w == "" { w = $1; next }
         left < 0 { h = $1; left = w * h; seen = 0; next }
         { if ($1 + 0 >= 16777216) seen++; if (--left == 0) { print w "x" h ":" seen; w = ""; left = -1 } }'
}

# has_agent_icon ID: whether the window carries a picture of its own for the task manager, the
# window switcher and the urgency hint, at the sizes they ask for, and not a blank one.
has_agent_icon() {
  local icons
  icons=$(net_wm_icons "$1")
  echo "$icons" | grep -Eq '^16x16:[1-9]' && echo "$icons" | grep -Eq '^32x32:[1-9]' && echo "$icons" | grep -Eq '^48x48:[1-9]'
}

# start_user_window: a window of another program that has the keyboard, as the editor a person types
# in; what is typed into it is kept in $work/typed. Sets user_window.
start_user_window() {
  GDK_BACKEND=x11 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/editor.py" "$work/typed" >"$work/editor.log" 2>&1 &
  local editor_pid=$!
  cleanup_steps+=("kill $editor_pid 2>/dev/null")
  # By its process too: mutter 48 draws X11 frames in a program of its own, whose frame window carries
  # the same title.
  user_window=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$editor_pid" --name '^Editor de texto$' |
    head -n 1) ||
    fail "the editor window never came: $(cat "$work/editor.log")"
  # Whether the desktop gives a new window the focus depends on what had it; the window manager is asked
  # as a task bar asks it (a click through XTEST would not reach a Wayland compositor's own focus rules).
  xdotool windowactivate "$user_window"
  wait_for 10 eval '[ "$(xdotool getwindowfocus)" = "$user_window" ]' ||
    fail "the editor did not get the keyboard (focus on $(xdotool getwindowfocus getwindowname))"
}

# keep_log FILE NAME: the desktop's log, kept with the test's artefacts when the test ends: what a
# failure there says is seldom in the last lines.
keep_log() {
  [ -n "${CORVELLANE_ARTEFACTS:-}" ] || return 0
  cleanup_steps+=("mkdir -p '$CORVELLANE_ARTEFACTS' && cp '$1' '$CORVELLANE_ARTEFACTS/$2'")
}

# The checks every desktop test makes, in this order, on the agent started with seed_installation and
# its item chosen with use_item; $main is its main window.

# expect_item_tooltip_and_menu: the tooltip is the one structure the host shows on hover (no icon name,
# the picture, the text as its title, split into the lines the host draws, no subtitle) and the menu
# holds the three entries.
expect_item_tooltip_and_menu() {
  local remaining expected labels
  remaining=$(db_value 'SELECT quota FROM modp WHERE cod_usuario = 1')
  expected="(<('', PICTURE, 'CorvelLane\nUsuário: $(id -un)\nCota disponível: $remaining', '')>,)"
  # The tooltip's picture is empty with Qt 6.4 and the icon's with Qt 6.8; only its text is checked.
  item_tooltip() { item_get ToolTip | sed -E 's/(@a\(iiay\) )?\[.*\]/PICTURE/'; }
  wait_for 10 eval '[ "$(item_tooltip)" = "$expected" ]' || fail "the item's tooltip is $(item_tooltip), not $expected"
  pass "the item's tooltip reads CorvelLane, the user and the pages left ($remaining)"
  labels=$(menu_layout | grep -o "'label': <'[^']*'>" | sed "s/'label': <'\(.*\)'>/\1/" | paste -sd '|')
  [ "$labels" = 'Consultar Cota|Relatório|Trocar usuário' ] || fail "the item's menu holds $labels: $(menu_layout)"
  pass "the item's menu holds its three entries"
}

# expect_activation_docks HOW COMMAND...: the panel, hidden with its "X", comes back through the
# command (the user's click on the icon, or the host's call that stands for it) docked at the work
# area's corner. The desktop's own panel must have taken its part of the screen first, or the corner of
# the screen would pass for that of the work area.
expect_activation_docks() {
  local how=$1 x y w h
  shift
  [ "$(work_area)" != "0 0 $(xdotool getdisplaygeometry)" ] ||
    fail "the desktop's panel reserves nothing: the work area is $(work_area)"
  wait_for 10 docked_at_corner "$main" 254 185 || fail "the panel is at $(geometry "$main") in the work area $(work_area)"
  click_at "$main" 239 10 # the header's "X"
  wait_hidden 'CorvelLane 1.27' || fail "X did not hide the window"
  "$@" >/dev/null
  main=$(wait_visible 'CorvelLane 1.27') || fail "$how did not bring the window up"
  wait_for 10 docked_at_corner "$main" 254 185 ||
    fail "after $how the panel is at $(geometry "$main") in the work area $(work_area)"
  read -r x y w h <<<"$(geometry "$main")"
  pass "$how brings the panel up docked at the corner of the work area $(work_area) (${w}x$h at $x,$y)"
}

# expect_prompt_leaves_keyboard: a prompt comes while the user types in another program, the panel
# hidden as most of the day: it shows, and the keys stay where they went until the user turns to it;
# then it is answered as anywhere.
expect_prompt_leaves_keyboard() {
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

  # The user turns to it with the desktop's window switcher, asked here as it asks.
  xdotool windowactivate "$main"
  wait_for 10 eval '[ "$(xdotool getwindowfocus)" = "$main" ]' || fail "the prompt did not take the keyboard when turned to"
  answer_prompt 7
  wait_hidden 'CorvelLane 1.27' || fail "the window stayed after Yes"
  wait_for 10 db_is 'select cod_centro_custo from impressoes where cod_impressoes = 815' 7 || fail "job 815 was not written"
  pass "turned to, the prompt takes the answer and writes it"
}

# expect_agent_icons: every window of the agent carries its picture (the task manager, the window
# switcher and the urgency hint show it, and X's generic one without it): the main window, and the
# quota window its menu opens.
expect_agent_icons() {
  local quota
  has_agent_icon "$main" || fail "the main window's icons: $(net_wm_icons "$main" | paste -sd ' ')"
  click_menu 'Consultar Cota'
  quota=$(wait_visible 'Consulta Cota') || fail "'Consultar Cota' opened no quota window"
  has_agent_icon "$quota" || fail "the quota window's icons: $(net_wm_icons "$quota" | paste -sd ' ')"
  pass "the main window and the quota window carry the agent's icon ($(net_wm_icons "$main" | paste -sd ' '))"
}
