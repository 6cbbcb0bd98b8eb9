#!/usr/bin/env bash
# A database server that stays stalled (paused with SIGSTOP) while the print server goes on sending, one
# notification a second. Each call that runs out its time limit holds the agent's one thread, and port
# 900 with it; after each one in a row the agent leaves the server alone for twice as long, from 1 s up
# to 30 s. Once it rests its longest, 30 s of notifications are each read within 2 s; once the server
# resumes, the messages kept are served.
source "$(dirname "$0")/lib.sh"

server=$(cat "$CORVELLANE_TESTDB_DIR/mysqld.pid")
kill -0 "$server" || fail "the test server is not running"
# A server left paused would hang every later test: it is resumed whatever ends this one.
cleanup_steps+=("kill -CONT $server")
trap 'exit 1' TERM INT HUP

seed_installation
start_hidden "$ODBCSYSINI"
log=$work/agent/Log.txt
kill -STOP "$server"

# 115 s: the first read waits out its 10 s limit, then a try after each rest (1, 2, 4, 8 and 16 s) waits
# out the 5 s connection limit, and the rest after the last of them is the longest.
python3 "$(dirname "$0")/pace.py" "$log" "$CORVELLANE_SEND" 115 >"$work/pace"
read -r -a latency <<<"$(cut -d' ' -f2 "$work/pace" | tr '\n' ' ')"
for ms in "${latency[@]}"; do [ "$ms" -ge 0 ] || fail "a message was never read: $(tr '\n' ' ' <"$work/pace")"; done

# Runs of messages read within 2 s, parted by the waits on the server (messages read later).
runs=() run=0 waits=0 late=0
for ms in "${latency[@]}"; do
  if [ "$ms" -le 2000 ]; then
    run=$((run + 1))
  else
    [ "$late" = 1 ] || { runs+=("$run"); run=0; waits=$((waits + 1)); }
  fi
  late=$([ "$ms" -gt 2000 ] && echo 1 || echo 0)
done
runs+=("$run")
echo "messages read within 2 s, between the waits on the server: ${runs[*]}"
[ "$waits" -ge 1 ] || fail "the agent never waited on the stalled server: ${latency[*]}"
longest=0
for run in "${runs[@]:1}"; do [ "$run" -le "$longest" ] || longest=$run; done
[ "$longest" -ge 30 ] ||
  fail "no 30 s in which every message was read within 2 s (longest: $longest; read after, in ms: ${latency[*]})"
[ "$waits" -le 8 ] || fail "the agent waited on the stalled server $waits times in 115 s: ${latency[*]}"
pass "server paused for 2 minutes: $waits waits on it, then $longest messages in a row each read within 2 s"

# The server back, the next message after the rest reaches it and the kept messages are served in order.
kill -CONT "$server"
started=$(now_ms)
n=0
until [ -n "$(visible_window 'CorvelLane 1.27')" ]; do
  [ $(($(now_ms) - started)) -lt 45000 ] || fail "the agent did not serve the kept messages once the server was back"
  send "1;815;3;Depois $n.doc"
  n=$((n + 1))
  sleep 2
done
main=$(wait_visible 'CorvelLane 1.27') || fail "no prompt"
screenshot longstall-back
pass "server resumed: the agent reached it again after $(($(now_ms) - started)) ms and shows the first kept prompt"

stop_agent TERM
pass "SIGTERM ends the agent with 0"
