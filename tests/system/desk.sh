#!/usr/bin/env bash
# The person at the desk, under XFCE's window manager: a prompt that comes while the user types in
# another program leaves the keys there, and one that leaves the screen while its answer is confirmed
# is found again in the tray and written once; the panel stays docked when the taskbar grows. A
# trigger counts every update of a job's row.
export NO_AT_BRIDGE=1 GTK_A11Y=none
[ -n "${CORVELLANE_OWN_BUS:-}" ] || CORVELLANE_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xfce.sh"

seed_installation
root_sql "USE CORVELLANE;
  CREATE TABLE IF NOT EXISTS teste_atualizacoes (cod_impressoes INT);
  DELETE FROM teste_atualizacoes;
  DROP TRIGGER IF EXISTS teste_conta_atualizacoes;
  CREATE TRIGGER teste_conta_atualizacoes AFTER UPDATE ON impressoes FOR EACH ROW
    INSERT INTO teste_atualizacoes VALUES (NEW.cod_impressoes);"
cleanup_steps+=("root_sql 'USE CORVELLANE; DROP TRIGGER IF EXISTS teste_conta_atualizacoes; DROP TABLE IF EXISTS teste_atualizacoes;'")
updates() { db_value 'select count(*) from teste_atualizacoes where cod_impressoes = 815'; }

xfwm4 --compositor=off >"$work/xfwm4.log" 2>&1 &
wm_pid=$!
cleanup_steps+=("kill $wm_pid")
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for 20 wm_up || fail "xfwm4 did not start: $(cat "$work/xfwm4.log")"
start_tray_host
start_hidden "$ODBCSYSINI"
pass "under xfwm4 the panel slides in and hides"

# The user's editor: what they type there ends up in a file.
xterm -title Editor -e sh -c "cat >'$work/typed.txt'" &
editor_pid=$!
cleanup_steps+=("kill $editor_pid")
editor=$(timeout 20 xdotool search --sync --pid "$editor_pid" --name '^Editor$' | head -n 1) || fail "no editor"
xdotool windowactivate --sync "$editor"
editor_has_focus() { [ "$(xdotool getwindowfocus)" = "$editor" ] || [ "$(xdotool getactivewindow)" = "$editor" ]; }
wait_for 10 editor_has_focus || fail "the editor never took the focus"

send '1;815;3;Contrato.doc'
main=$(wait_visible 'CorvelLane 1.27') || fail "the prompt did not come up"
wait_for 10 size_is "$main" 254 192 || fail "the cost-centre prompt is $(geometry "$main")"
screenshot desk-prompt-over-editor
[ "$(xdotool getactivewindow)" = "$editor" ] || fail "the prompt took the active window from the editor"
wait_for 5 eval 'xprop -id "$main" _NET_WM_STATE | grep -q DEMANDS_ATTENTION' ||
  fail "the prompt does not ask for attention: $(xprop -id "$main" _NET_WM_STATE)"
xdotool type --delay 30 '12'
xdotool key Return
wait_for 10 grep -qx 12 "$work/typed.txt" || fail "the editor did not get the keys: $(cat "$work/typed.txt")"
sleep 0.5 # a box the keys might have opened would be up by now
[ -z "$(visible_window Confirm)" ] || fail "the keys typed in the editor opened a confirmation"
[ "$(updates)" = 0 ] || fail "job 815 was written $(updates) times"
db_is 'select cod_centro_custo from impressoes where cod_impressoes = 815' NULL || fail "job 815 was written"
pass "a prompt arrives without the keyboard: the keys stay in the editor, the job untouched, the prompt asks for attention"

# The user turns to the prompt, types a code and Enter; while the box is up the panel is minimised,
# and the answer is No.
click_at "$main" 30 $((2 + 53 + 84 + 10))
xdotool key ctrl+a type '7'
xdotool key Return
confirm=$(wait_visible Confirm) || fail "no confirmation"
xdotool windowminimize --sync "$main"
xdotool windowfocus --sync "$confirm" key Escape
wait_hidden Confirm || fail "the box stayed after No"
# Whether the panel comes back when the box closes is the window manager's choice; either way it no
# longer holds the prompt, which waits in the queue.
wait_for 10 grep -q 'Mensagem devolvida à fila: 1;815;3;Contrato.doc' "$work/agent/Log.txt" ||
  fail "the prompt was not given back: $(cat "$work/agent/Log.txt")"
[ "$(updates)" = 0 ] || fail "No wrote job 815"
pass "minimised during the box, then No: nothing is written"

# The tray brings back that prompt, the one the user looks for there.
icon=$(agent_tray_window) || fail "no tray icon"
click_at "$icon" 5 5
main=$(wait_visible 'CorvelLane 1.27') || fail "the tray did not bring the panel back"
wait_for 10 size_is "$main" 254 192 || fail "the tray brought $(geometry "$main"), not the prompt"
shows_prompt() { window_text "$main" | grep -q 'Contrato.doc'; }
wait_for 10 shows_prompt || fail "the tray brought the panel without the prompt: $(window_text "$main")"
answer_prompt 7
wait_hidden 'CorvelLane 1.27' || fail "the window stayed after Yes"
db_is 'select cod_centro_custo from impressoes where cod_impressoes = 815' 7 || fail "job 815 was not written"
sleep 1 # the prompt served again, if it were, would be on screen by now
[ -z "$(visible_window 'CorvelLane 1.27')" ] || fail "the prompt was asked again"
[ "$(updates)" = 1 ] || fail "job 815 was updated $(updates) times"
pass "a tray click shows the given-back prompt; answered, job 815 is written once and not asked again"

# The taskbar grows while the panel is up, as when the user makes it taller: the panel moves up with
# the work area instead of covering the taskbar. The tray host's reservation stands for it.
click_at "$icon" 5 5
main=$(wait_visible 'CorvelLane 1.27') || fail "the tray did not bring the panel up"
read -r _ _ panel_width panel_height <<<"$(geometry "$main")"
docked_at_corner "$main" "$panel_width" "$panel_height" ||
  fail "the panel is at $(geometry "$main") in the work area $(work_area)"
for window in $(xdotool search --class '^trayer$'); do
  xprop -id "$window" _NET_WM_STRUT_PARTIAL | grep -q = && taskbar=$window
done
read -r width height <<<"$(xdotool getdisplaygeometry)"
xprop -id "${taskbar:?the tray host reserves nothing}" -f _NET_WM_STRUT_PARTIAL 32c -set _NET_WM_STRUT_PARTIAL \
  "0, 0, 32, 40, 0, 0, 0, 0, 0, $((width - 1)), 0, $((width - 1))"
wait_for 10 eval '[ "$(work_area)" = "0 32 $width $((height - 72))" ]' ||
  fail "xfwm4 did not take the taskbar's new reservation: the work area is $(work_area)"
wait_for 10 docked_at_corner "$main" "$panel_width" "$panel_height" ||
  fail "after the taskbar grew the panel is at $(geometry "$main") in the work area $(work_area)"
pass "the taskbar grows while the panel is up: the panel stays docked at the work area's corner"

stop_agent TERM
