# A real XFCE panel on the test's X display, on a session bus of its own, with a fresh configuration
# (its default panels, the notification area among them). Sourced after lib.sh; the test script runs
# inside dbus-run-session.
source "$(dirname "${BASH_SOURCE[0]}")/statusnotifier.sh"

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$XDG_CONFIG_HOME"

start_panel() {
  xfce4-panel >"$work/panel.log" 2>&1 &
  panel_pid=$!
  cleanup_steps+=("kill -CONT $panel_pid; kill $panel_pid; wait $panel_pid")
}

# The agent's XEmbed icon: its window named as the application, 22 pixels square once docked.
agent_tray_window() {
  local w
  for w in $(xdotool search --all --pid "$agent_pid" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = CorvelLane ] || continue
    read -r _ _ width height <<<"$(geometry "$w")"
    [ "$width" -le 64 ] && [ "$height" -le 64 ] && echo "$w" && return 0
  done
  return 1
}

# Visible windows of the agent named CorvelLane that are not its icon: a tooltip, a box.
agent_popups() {
  local icon w
  icon=$(agent_tray_window) || true
  for w in $(xdotool search --all --onlyvisible --pid "$agent_pid" 2>/dev/null); do
    [ "$w" != "$icon" ] && [ "$(xdotool getwindowname "$w" 2>/dev/null)" = CorvelLane ] && echo "$w"
  done
  return 0
}
