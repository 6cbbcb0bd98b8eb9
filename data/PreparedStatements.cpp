/*
 * Decides which statement texts stay prepared on the connection. It keeps up to Capacity handles
 * in a list ordered by use, counts each text's direct runs, and queues texts that came again until
 * a quiet moment. forRun either moves a kept statement to the end or counts a direct run. keep
 * evicts from the front of the list, so the least recently used handle goes first. connectionLost
 * releases every handle and queues its text again.
 */
#include "PreparedStatements.h"

#include <algorithm>

PreparedStatements::PreparedStatements(std::function<Handle(const QString&)> prepare,
                                       std::function<void(Handle)> release)
    : m_prepare(std::move(prepare)), m_release(std::move(release))
{
}

PreparedStatements::~PreparedStatements()
{
    for (const auto& [sql, handle] : std::as_const(m_kept))
        m_release(handle);
}

PreparedStatements::Kept::iterator PreparedStatements::kept(const QString& sql)
{
    return std::ranges::find(m_kept, sql, &Kept::value_type::first);
}

PreparedStatements::Handle PreparedStatements::forRun(const QString& sql)
{
    if (const auto kept = this->kept(sql); kept != m_kept.end()) {
        // Moves the found entry to the end, so the list stays ordered by use: with [A, B, C], a
        // run of B gives [A, C, B].
        std::rotate(kept, std::next(kept), m_kept.end());
        return m_kept.last().second;
    }
    // On the second run the text is queued for a quiet moment and still runs directly. On the
    // tenth run it is prepared at once, which also takes it off the queue.
    const int runs = ++m_directRuns[sql];
    if (runs == 2 && !m_waiting.contains(sql))
        m_waiting.append(sql);
    return runs < PrepareAtRun ? nullptr : keep(sql);
}

PreparedStatements::Handle PreparedStatements::keep(const QString& sql)
{
    const Handle handle = m_prepare(sql);
    // Prepares before it evicts, so a prepare that throws leaves every kept handle in place.
    if (m_kept.size() >= Capacity)
        forget(m_kept.first().first);
    m_kept.append({sql, handle});
    // Kept now, it no longer waits for a quiet moment.
    m_waiting.removeOne(sql);
    return handle;
}

void PreparedStatements::prepareWaiting()
{
    // Only the last Capacity texts are taken, because preparing more would only evict the ones
    // just prepared. The queue is cleared before the loop, so it is empty even if a prepare
    // throws.
    const QStringList texts = m_waiting.mid(qMax<qsizetype>(0, m_waiting.size() - Capacity));
    m_waiting.clear();
    for (const QString& sql : texts) {
        if (kept(sql) == m_kept.end())
            keep(sql);
    }
}

void PreparedStatements::forget(const QString& sql)
{
    if (const auto kept = this->kept(sql); kept != m_kept.end()) {
        m_release(kept->second);
        m_kept.erase(kept);
    }
}

void PreparedStatements::connectionLost()
{
    for (const auto& [sql, handle] : std::as_const(m_kept)) {
        m_release(handle);
        if (!m_waiting.contains(sql))
            m_waiting.append(sql);
    }
    m_kept.clear();
    m_directRuns.clear();
}
