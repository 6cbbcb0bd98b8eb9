#!/usr/bin/env python3
"""A notification a second, and how long each took to be read.

  pace.py LOG SENDER SECONDS

Sends "1;815;3;Ritmo N.doc" with SENDER (corvellane-send) once a second for SECONDS seconds and
watches LOG, the agent's Log.txt, for the line that says it was received. Prints one line per
message: its number and the milliseconds from its send to that line (-1 when it never came, 15 s
after the last send).
"""
import re
import subprocess
import sys
import time

log, sender, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3])
received = re.compile(rb"Mensagem recebida: 1;815;3;Ritmo ([0-9]+)\.doc\r\n")
sent = {}
seen = {}
offset = 0
pending = b""


def watch():
    global offset, pending
    with open(log, "rb") as f:
        f.seek(offset)
        data = f.read()
    offset += len(data)
    now = time.monotonic()
    pending += data
    lines = pending.split(b"\n")
    pending = lines.pop()
    for line in lines:
        m = received.search(line + b"\n")
        if m:
            seen.setdefault(int(m.group(1)), now)


start = time.monotonic()
for n in range(seconds):
    while time.monotonic() < start + n:
        watch()
        time.sleep(0.02)
    sent[n] = time.monotonic()
    subprocess.run([sender, "1;815;3;Ritmo %d.doc" % n, "127.0.0.1", "900"], check=True,
                   stdout=subprocess.DEVNULL)
end = time.monotonic() + 15
while len(seen) < seconds and time.monotonic() < end:
    watch()
    time.sleep(0.02)
for n in range(seconds):
    print(n, round((seen[n] - sent[n]) * 1000) if n in seen else -1)
