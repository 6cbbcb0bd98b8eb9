#pragma once

#include <QString>

// The system log (journald, or a syslog daemon; identifier "corvellane"): where an administrator reads
// every workstation's events (`journalctl -t corvellane`), and where a desktop user cannot rewrite them as
// they can Log.txt. Entries go to /dev/log as syslog(3) sends them, with the account the agent runs as
// (AccountName) at the head of the text.
namespace SystemLog {

// One event of the account's agent, its text already escaped (LogText). Never waits and never fails:
// the system log is a copy, and with no logger, or one that is not reading, the entry is lost there
// only.
void write(const QString& message) noexcept;

// How many entries go to the system log: a token bucket. A burst of up to `burst` entries goes at
// once (a report's row-by-row progress, a start-up); past it, `sustainedPerSecond` a second. The rest
// stay in Log.txt only, and the next entry sent, at most once a second, says how many did not go.
// journald would drop a flood past its own limit anyway, and other programs' entries with it, and its
// size cap would rotate them out. A workstation's events come far slower than 5 a second for more than
// a moment: one or two lines for each notification, and the server sends one per print job. At 5 a
// second a flood on port 900 that lasts all day still adds at most some 430,000 entries of a few
// hundred bytes (a received message's copy is cut, see ServidorChat) to the journal, where 100 a
// second of 1,024 received characters each added about 9 GB.
constexpr int burst = 100;
constexpr int sustainedPerSecond = 5;

} // namespace SystemLog
