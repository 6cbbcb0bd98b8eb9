#!/usr/bin/env bash
# The agent under GNOME Shell, headless (its own Wayland compositor, the agent on its Xwayland), with the
# AppIndicator extension that GNOME users add for tray icons: the item in the top bar, its tooltip and
# menu, Activate bringing the panel docked under the top bar, the icon on every window, and a prompt
# from port 900 that shows without taking the keyboard from the program the user types in. No pointer
# of a script reaches the top bar's own icon, so the host's Activate call stands for the click.
source "$(dirname "$0")/desktop.sh"
desktop_needs gnome-shell:gnome-shell \
  /usr/share/gnome-shell/extensions/ubuntu-appindicators@ubuntu.com:gnome-shell-extension-appindicator \
  Xwayland:xwayland dbus-daemon:dbus-daemon gdbus:libglib2.0-bin dconf:dconf-cli xprop:x11-utils \
  xdotool:xdotool
enter_desktop_sandbox "$@"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/statusnotifier.sh"
desktop_session

# The extension is on for every user as the README has an administrator turn it on: a default of the
# system's dconf database (here in a private /etc/dconf, so this machine's stays as it is).
mount -t tmpfs tmpfs /etc/dconf
mkdir -p /etc/dconf/profile /etc/dconf/db/local.d
printf 'user-db:user\nsystem-db:local\n' >/etc/dconf/profile/user
printf '[org/gnome/shell]\nenabled-extensions=[%s]\n' "'ubuntu-appindicators@ubuntu.com'" >/etc/dconf/db/local.d/00-appindicator
dconf update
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

expect_item_tooltip_and_menu
expect_activation_docks Activate item_call Activate
expect_prompt_leaves_keyboard
expect_agent_icons

stop_agent TERM
pass "SIGTERM ends the agent with 0"
