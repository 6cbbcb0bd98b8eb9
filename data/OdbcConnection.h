#pragma once

#include "PreparedStatements.h"
#include "ResultSet.h"
#include "StallBackoff.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTimer>
#include <QVariant>

// The agent's one connection to the accounting database, over the ODBC C API of the driver manager.
// Statements take '?' placeholders and QVariant values, typed by the value: invalid (NULL), integer,
// floating point, text, date or date-time. Every failure throws DatabaseError with the driver's text.
class OdbcConnection {
public:
    OdbcConnection();
    ~OdbcConnection();

    // The ADO-style text the agent builds; it is translated for the driver manager when opening.
    void setConnectionString(const QString& adoConnectionString) { m_connectionString = adoConnectionString; }
    const QString& connectionString() const { return m_connectionString; }

    void open();
    void close() noexcept;
    // True from a successful open() until close(). A connection the server dropped meanwhile still
    // counts: the next statement connects again before it runs, so an agent that runs for a whole
    // log-on outlives a restart of the database server and the server's closing of idle connections.
    bool isConnected() const { return m_wanted; }

    // Whether running a statement a second time leaves the database as running it once does (the choice
    // of the session's database or of a session setting), or may change it again (a write). The caller
    // knows; the text alone does not tell.
    enum class Effect { Repeatable, Write };

    // Rows affected as the driver reports them (rows matched: the connection asks for that). A database
    // chosen with "USE name" is chosen again on every connection made later, as a new session starts
    // in the data source's database, or in none.
    qint64 execute(const QString& sql, const QList<QVariant>& values, Effect effect);
    // Only reads, so it is repeatable.
    ResultSet query(const QString& sql, const QList<QVariant>& values);

private:
    class Statement;

    void connect();
    void disconnect() noexcept;
    // Whether the server is gone from this connection; asks the server (one round trip).
    bool connectionDead() const noexcept;
    // Connects again after the server dropped the connection; throws when it is still away. With
    // mustBeSeenAlive, a connection the server dropped unnoticed is found before anything is sent.
    void ensureAlive(bool mustBeSeenAlive);
    // A statement handle on the open connection; throws DatabaseError.
    void* newStatement();
    // A handle prepared for that text; throws DatabaseError.
    void* prepare(const QString& sql);
    template <typename Work> auto run(const QString& sql, Effect effect, Work work);
    // A moment when no user waits on the connection, for the statements that came again.
    static constexpr int PrepareWhenQuietMs = 5000;
    void prepareWhileQuiet() noexcept;

    PreparedStatements m_statements;
    QTimer m_quiet;
    void* m_environment = nullptr;
    void* m_connection = nullptr;
    bool m_wanted = false;
    QString m_connectionString;
    QString m_database;
    QElapsedTimer m_clock; // the rests' time: monotonic, unlike the clock on the wall
    StallBackoff m_backoff;
};
