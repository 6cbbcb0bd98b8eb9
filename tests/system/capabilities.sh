#!/usr/bin/env bash
# Port 900 as a workstation gets it: the program file carries cap_net_bind_service, as the package's
# set-up gives it, and a desktop user, not root, starts it. The running agent holds no capability at all,
# yet serves port 900; a second agent started meanwhile gets the box and log line it always has.
source "$(dirname "$0")/lib.sh"
[ "$(id -u)" -eq 0 ] || skip "setcap and starting the agent as another user need root"
user=nobody
group=$(id -gn "$user")

# The installed folder as the package leaves it: root's, the log one every user may append to.
chmod 755 "$work"
installed=$work/installed
mkdir -m 755 "$installed"
cp "$binary" "$installed/corvellane"
cp -r "$(dirname "$binary")/Imagens" "$installed/"
install -m 0622 /dev/null "$installed/Log.txt"
setcap cap_net_bind_service=+ep "$installed/corvellane"
# The user's own session: a home, a runtime folder and a way onto the display.
home=$work/home
mkdir -m 700 "$home" "$work/runtime"
cp "${XAUTHORITY:?xvfb-run sets it}" "$home/.Xauthority"
chown -R "$user:$group" "$home" "$work/runtime"
root_sql "DELETE FROM CORVELLANE.usuario; INSERT INTO CORVELLANE.usuario VALUES (1, '$user', '', 1);"

# start_as_user: the installed agent, started by the desktop user.
start_as_user() {
  (cd "$home" && exec setpriv --reuid="$user" --regid="$group" --clear-groups \
    env HOME="$home" USER="$user" LOGNAME="$user" XAUTHORITY="$home/.Xauthority" \
    XDG_RUNTIME_DIR="$work/runtime" "$installed/corvellane") &
  agent_pid=$!
}

logged() { grep -qF -- " - $1"$'\r' "$installed/Log.txt"; }

# 1. Up and serving, with nothing left of the right it started with.
start_as_user
first=$agent_pid
cleanup_steps+=("kill -KILL $first 2>/dev/null")
wait_window 'CorvelLane 1.27' >/dev/null || fail "no main window: $(cat "$installed/Log.txt")"
[ "$(stat -c %U "/proc/$first")" = "$user" ] || fail "the agent runs as $(stat -c %U "/proc/$first")"
sets=$(grep -E '^Cap(Inh|Prm|Eff|Amb):' "/proc/$first/status")
[ "$(grep -c ':\s*0\{16\}$' <<<"$sets")" = 4 ] || fail "the running agent holds capabilities: $sets"
send '1;815;3;a.doc'
wait_for 10 logged 'Mensagem recebida: 1;815;3;a.doc' || fail "port 900 not read: $(cat "$installed/Log.txt")"
pass "started by a user, the agent serves port 900 and holds no capability (CapInh, CapPrm, CapEff, CapAmb all 0)"

# 2. A second copy meanwhile: the box and log line it has always had, and OK ends it.
start_as_user
box=$(wait_window CorvelLane 30) || fail "second agent: no box: $(cat "$installed/Log.txt")"
in_use='A porta 900 já está em uso por outro programa, provavelmente outra cópia do CorvelLane aberta nesta estação. Feche-o e inicie o CorvelLane novamente'
logged "$in_use" || fail "second agent: the log says $(cat "$installed/Log.txt")"
[ -z "$(visible_window 'CorvelLane 1.27')" ] || fail "second agent: a main window was shown"
xdotool windowfocus --sync "$box" key Return
wait_exit
[ "$rc" = 0 ] || fail "second agent: exit code $rc"
agent_pid=$first
send '1;816;4;b.doc'
wait_for 10 logged 'Mensagem recebida: 1;816;4;b.doc' || fail "the first agent stopped serving port 900"
pass "a second agent on the port gets the box that says it is in use, the log line, and ends with 0"

stop_agent TERM
