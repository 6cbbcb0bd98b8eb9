/*
 * Test helpers for database-backed tests. An administrator ODBC connection, made on first use,
 * carries raw statements: exec writes and value reads one field. Values are bound to parameters in
 * list order. One shared data module is opened by connect and closed by disconnect. Server control
 * and root SQL go to an external script whose path comes from an environment variable. When the
 * script fails or the data module cannot open, the whole test process ends through qFatal.
 */
#include "TestDatabase.h"

#include "Dataset.h"
#include "TdtmMain.h"

#include <QProcess>
#include <QTest>
#include <memory>

namespace {

QString script()
{
    return qEnvironmentVariable("CORVELLANE_TESTDB_SCRIPT");
}

// The write channel is closed so that a script reading standard input sees its end instead of
// waiting. A run longer than 60 s, or a nonzero exit code, ends the process with the script's
// standard error in the message.
void runScript(const QStringList& arguments)
{
    QProcess process;
    process.start(script(), arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("scripts/testdb %s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))),
               process.readAllStandardError().constData());
}

// Each value is bound by its index in the list, so the SQL's parameters must appear in the same
// order as the values.
Dataset statement(const QString& sql, const QList<QVariant>& values)
{
    Dataset query(TestDatabase::administrator());
    query.setSql(sql);
    for (qsizetype i = 0; i < values.size(); ++i)
        query.setParameter(i, values.at(i));
    return query;
}

} // namespace

namespace TestDatabase {

OdbcConnection& administrator()
{
    // The connection is built only on the first call and lives until the process ends. open() runs
    // on every call, so the caller always gets the connection after an open attempt.
    static const std::unique_ptr<OdbcConnection> connection = [] {
        auto made = std::make_unique<OdbcConnection>();
        made->setConnectionString(
            QStringLiteral("Password=teste;User ID=corvellane_teste;Data Source=CorvelLane"));
        return made;
    }();
    connection->open();
    return *connection;
}

TdtmMain& dataModule()
{
    static TdtmMain module;
    return module;
}

TdtmMain& connect()
{
    // There is one module for the whole process, so connecting twice reuses it; a failed Abre
    // stops every test, not just one.
    if (!dataModule().Abre())
        qFatal("the test database is not reachable: is the testdb fixture running?");
    return dataModule();
}

void disconnect()
{
    dataModule().dbCorvelLane.close();
}

void exec(const QString& sql, const QList<QVariant>& values)
{
    statement(sql, values).execute(OdbcConnection::Effect::Write);
}

QVariant value(const QString& sql, const QList<QVariant>& values)
{
    Dataset query = statement(sql, values);
    query.open();
    const ResultSet& rows = query.result();
    // With no rows the result is a null QVariant, which a caller can tell apart from a stored
    // value.
    return rows.isEmpty() ? QVariant() : rows.field(0);
}

void clearTables()
{
    // Every row of these tables is deleted through the administrator connection, so each test can
    // insert rows with fixed codes again.
    for (const char* table : {"usuario", "grupo", "politica", "inicializacao", "modp", "impressoes",
                              "impressora", "status_impressao", "centro_custo", "instancia"})
        exec(QStringLiteral("delete from ") + QLatin1String(table));
}

void stopServer()
{
    runScript({QStringLiteral("stop")});
}

void resumeServer()
{
    runScript({QStringLiteral("resume")});
}

void asRoot(const QString& sql)
{
    runScript({QStringLiteral("sql"), QStringLiteral("-e"), sql});
}

} // namespace TestDatabase
