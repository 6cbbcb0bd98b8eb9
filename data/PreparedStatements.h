#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

// Which of a connection's statements stay prepared, and when one is prepared. The agent runs the same
// few statements all day, and a statement executed directly costs the server a prepare every time: a
// direct ConsultaValor took 1.8 times a prepared one's (92 against 50 µs, scripts/bench).
//
// A statement's first runs go directly: the driver sends prepare and execution together, one round
// trip, which is what a branch office's link pays for. One that comes again is worth keeping prepared,
// but its prepare is a round trip of its own: it waits for a moment when the connection is quiet and no
// user waits on it (prepareWaiting), or is paid at once by a statement run many times without a pause.
//
// The handles belong to the connection's driver; this only decides, through the two functions it is
// given, so it is tried without a server.
class PreparedStatements {
public:
    using Handle = void*;
    // A prepared statement holds some 35 kB in the driver, and eight kept put the resident set at 1.29
    // times the reference's: four are kept, what a notification runs again and again (the cost-centre
    // list, the panel's two figures, the prompt's update).
    static constexpr qsizetype Capacity = 4;
    static constexpr int PrepareAtRun = 10;

    // prepare makes a handle prepared for that text on the open connection, or throws DatabaseError;
    // release frees a handle.
    PreparedStatements(std::function<Handle(const QString&)> prepare, std::function<void(Handle)> release);
    ~PreparedStatements();
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;

    // A run of the statement is about to start: the handle it runs on, now the most recently used, or
    // nullptr when it goes directly this time. Throws what prepare throws.
    Handle forRun(const QString& sql);

    // Whether statements that came again wait for a quiet moment to be prepared.
    bool waiting() const { return !m_waiting.isEmpty(); }
    // Prepares the statements that wait, the most recently wanted that can be kept. The queue is empty
    // afterwards, whether or not a prepare threw.
    void prepareWaiting();

    // The statement failed: it is prepared afresh next time, in case the failure was its own.
    void forget(const QString& sql);
    // The connection is gone, and the handles with it. What was kept is worth keeping on the next
    // connection too: it waits to be prepared there; the run counts start over.
    void connectionLost();

private:
    using Kept = QList<std::pair<QString, Handle>>;
    Kept::iterator kept(const QString& sql);
    Handle keep(const QString& sql);

    std::function<Handle(const QString&)> m_prepare;
    std::function<void(Handle)> m_release;
    Kept m_kept;                      // the most recently used last
    QHash<QString, int> m_directRuns; // on this connection
    QStringList m_waiting;            // the most recently wanted last
};
