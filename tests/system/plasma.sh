#!/usr/bin/env bash
# The agent under KDE Plasma (5.27 on Debian 12, 6 on Debian 13), whose system tray hosts
# StatusNotifier items through kded's watcher:
# plasma.sh PROGRAM x11 runs kwin_x11 on a virtual X display, where a real click on the icon in the
# bottom panel is the user's; plasma.sh PROGRAM wayland runs kwin_wayland with Xwayland, the agent on
# X11 there as in any Wayland session, and the host's Activate call stands for the click, since no
# pointer of a script reaches a Wayland panel. Both check the item, its tooltip and menu, the panel
# docked above Plasma's panel, and a prompt from port 900 that leaves the keys in the user's editor.
source "$(dirname "$0")/desktop.sh"
mode=${2:-}
case "$mode" in
  x11) desktop_needs kwin_x11:kwin-x11 Xvfb:xvfb ;;
  wayland) desktop_needs kwin_wayland:kwin-wayland Xwayland:xwayland ;;
  *) echo "usage: plasma.sh PROGRAM x11|wayland" >&2 && exit 2 ;;
esac
# Plasma 5's daemon is kded5, Plasma 6's kded6.
kded=kded5
! command -v kded6 >/dev/null 2>&1 || kded=kded6
desktop_needs plasmashell:plasma-workspace "$kded:plasma-workspace" /usr/share/plasma/plasmoids/org.kde.plasma.systemtray:plasma-workspace \
  /usr/share/plasma/shells/org.kde.plasma.desktop:plasma-desktop dbus-daemon:dbus-daemon gdbus:libglib2.0-bin \
  xprop:x11-utils xdotool:xdotool import:imagemagick
enter_desktop_sandbox "$@"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/statusnotifier.sh"
desktop_session

# kded loads the StatusNotifier watcher only in a session that says it is KDE's.
export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=${kded#kded} KDE_SESSION_UID=$(id -u) DESKTOP_SESSION=plasma
session_variables=(DISPLAY WAYLAND_DISPLAY XAUTHORITY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP KDE_FULL_SESSION
  KDE_SESSION_VERSION KDE_SESSION_UID DESKTOP_SESSION HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME
  XDG_CACHE_HOME NO_AT_BRIDGE)
# started NAME PID: the process is stopped with the test, and its output kept with the artefacts.
started() {
  cleanup_steps+=("kill $2 2>/dev/null; wait $2 2>/dev/null")
  keep_log "$work/$1.log" "plasma-$mode-$1.log"
}

if [ "$mode" = x11 ]; then
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  started xvfb $!
  wait_for 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(cat "$work/display") XDG_SESSION_TYPE=x11
  # Services the bus starts on demand (kglobalaccel5, kactivitymanagerd) need the display, or they
  # abort and plasmashell loads no panel.
  dbus-update-activation-environment "${session_variables[@]}"
  # kwin_x11 once aborted on a CI machine while it set up, its log lost with it. A kwin that dies is
  # started once more without compositing (llvmpipe is the part of its start a machine can upset), said
  # aloud; nothing checked here needs effects. Both logs are kept with the artefacts.
  for try in 1 2; do
    compose=()
    [ "$try" = 1 ] || compose=(env KWIN_COMPOSE=N)
    "${compose[@]}" kwin_x11 >"$work/kwin-$try.log" 2>&1 &
    started "kwin-$try" $!
    kwin=$!
    wait_for 30 eval 'kill -0 $kwin && xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' && break
    [ "$try" = 1 ] && ! kill -0 "$kwin" 2>/dev/null ||
      fail "kwin_x11 did not start: $(tail -n 30 "$work"/kwin-*.log)"
    echo "kwin_x11 died while it started; starting it once more without compositing: $(tail -n 30 "$work/kwin-1.log")"
  done
  shell_platform=()
else
  # Debian's kwin_wayland carries a file capability that an exec outside the capability bounding set
  # (a container's) refuses with "Operation not permitted"; a plain copy has none.
  cp /usr/bin/kwin_wayland "$work/kwin_wayland"
  export WAYLAND_DISPLAY=corvellane-kwin XDG_SESSION_TYPE=wayland
  # kwin runs the command once Xwayland is up, with the display in its environment.
  "$work/kwin_wayland" --virtual --width 1280 --height 800 --xwayland --no-lockscreen --socket "$WAYLAND_DISPLAY" \
    "sh -c 'echo \"\$DISPLAY \$XAUTHORITY\" >$work/display.tmp && mv $work/display.tmp $work/display && exec sleep infinity'" \
    >"$work/kwin.log" 2>&1 &
  started kwin $!
  wait_for 30 test -s "$work/display" || fail "kwin_wayland offered no X display: $(tail -n 30 "$work/kwin.log")"
  read -r DISPLAY XAUTHORITY <"$work/display"
  export DISPLAY XAUTHORITY
  dbus-update-activation-environment "${session_variables[@]}"
  # The desktop's own programs are Wayland clients; the agent is not (it docks through X11).
  shell_platform=(env QT_QPA_PLATFORM=wayland)
fi
"${shell_platform[@]}" "$kded" >"$work/kded.log" 2>&1 &
started kded $!
"${shell_platform[@]}" plasmashell --no-respawn >"$work/plasmashell.log" 2>&1 &
started plasmashell $!
wait_for 60 host_registered || fail "no StatusNotifier host: $(tail -n 30 "$work/plasmashell.log")"
# The bottom panel takes its height from the work area once it is laid out.
read -r _ _ _ screen_height <<<"$(xdotool getdisplaygeometry | sed 's/^/0 0 /')"
panel_up() { read -r _ _ _ h <<<"$(work_area)" && [ "$h" -lt "$screen_height" ]; }
wait_for 60 panel_up || fail "Plasma's panel reserved nothing: the work area is $(work_area)"

seed_installation
start_agent "$ODBCSYSINI"
main=$(wait_visible 'CorvelLane 1.27' 30) || fail "no main window"
use_item "$agent_pid" || fail "the agent registered no item with $kded's watcher: $(registered_items)"
pass "the agent's item is registered with $kded's watcher"

expect_item_tooltip_and_menu
if [ "$mode" = x11 ]; then
  # The agent's picture (green coins, with this user's quota) is the one green spot below the work area's
  # right half, where the system tray sits: Breeze draws the tray's own icons and the clock in greys, and
  # Plasma 6's floating panel leaves a strip of wallpaper in view, which has no green.
  tray_icon_centre() {
    local ax ay aw ah width height top
    read -r ax ay aw ah <<<"$(work_area)"
    read -r width height <<<"$(xdotool getdisplaygeometry)"
    top=$((ay + ah))
    import -window root -crop "$((width / 2))x$((height - top))+$((width / 2))+$top" -depth 8 txt:- 2>/dev/null |
      awk -F'[:,() ]+' -v left=$((width / 2)) -v top="$top" '
        /^[0-9]/ {
          if ($4 >= $3 && $4 - $5 > 50) { n++; sx += $1; sy += $2 }
        }
        END { if (n >= 10) print left + int(sx / n), top + int(sy / n) }'
  }
  # The tray draws an item some time after it learns of it.
  click_tray_icon() {
    local spot
    wait_for 10 eval 'spot=$(tray_icon_centre) && [ -n "$spot" ]' ||
      { screenshot plasma-x11-panel; fail "no icon of the agent's to be seen in Plasma's panel"; }
    xdotool mousemove ${spot% *} ${spot#* } click 1
  }
  expect_activation_docks "a click on the icon in Plasma's panel" click_tray_icon
else
  expect_activation_docks Activate item_call Activate
fi
expect_prompt_leaves_keyboard
expect_agent_icons

stop_agent TERM
pass "SIGTERM ends the agent with 0"
