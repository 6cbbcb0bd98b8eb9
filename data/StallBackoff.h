#pragma once

#include <QtGlobal>

// How long the agent leaves a stalled database server alone. A call that runs out its time limit
// (the server paused, its host or disk stuck, a firewall dropping the packets) held the agent's one
// thread, and so its tray, its windows and port 900, for the whole limit; trying again at once would
// hold it again. After such a call the agent does not wait on the server for a rest, 1 s after the
// first, doubled after each one that follows up to 30 s, and no rest at all once the server answers a
// call again. Through a lasting outage each try still waits out the connection limit (5 s), but then
// once every 30 s instead of once every 6. Times are a monotonic clock's milliseconds.
class StallBackoff {
public:
    static constexpr qint64 FirstRestMs = 1000;
    static constexpr qint64 LongestRestMs = 30000;

    // A call ran out its time limit, ending at now.
    void stalled(qint64 now)
    {
        m_rest = m_rest == 0 ? FirstRestMs : qMin(2 * m_rest, LongestRestMs);
        m_until = now + m_rest;
    }
    // The server answered a call.
    void answered() { m_rest = 0; }
    // Whether a call at now must not wait on the server.
    bool resting(qint64 now) const { return m_rest > 0 && now < m_until; }
    // The rest that the last stalled call began; 0 once the server answered.
    qint64 rest() const { return m_rest; }

private:
    qint64 m_rest = 0;
    qint64 m_until = 0;
};
