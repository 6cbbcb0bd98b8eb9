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

# work_area: "X Y WIDTH HEIGHT" of the first desktop's work area, as the window manager publishes it.
work_area() { xprop -root -notype _NET_WORKAREA | grep -o '[0-9]*' | head -n 4 | tr '\n' ' ' | sed 's/ $//'; }

# docked_at_corner ID WIDTH HEIGHT: whether a window of that size sits at the lower right of the work
# area, two pixels in from both edges, as the agent docks its panels.
docked_at_corner() {
  local x y w h ax ay aw ah
  read -r x y w h <<<"$(geometry "$1")"
  read -r ax ay aw ah <<<"$(work_area)"
  [ "$w $h $x $y" = "$2 $3 $((ax + aw - $2 - 2)) $((ay + ah - $3 - 2))" ]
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
  cleanup_steps+=("kill $! 2>/dev/null")
  user_window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Editor de texto$' | head -n 1) ||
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
