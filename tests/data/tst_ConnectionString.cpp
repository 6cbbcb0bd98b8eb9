/*
 * Tests ConnectionString's three functions: toOdbc turns KEY=VALUE text into ODBC keywords and
 * throws AppError when no usable data source is left; withoutPassword removes password entries so
 * the text can be shown; withTimeLimits appends connect, read and write limits unless the text or
 * the named data source already sets them. Each data-driven slot reads its same-named _data table
 * through QFETCH. The time-limit test supplies the data source's settings through a lambda.
 */
#include "AppError.h"
#include "ConnectionString.h"

#include <QTest>

class tst_ConnectionString : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Password becomes PWD, User ID becomes UID and Data Source becomes DSN, while Provider and
    // Persist Security Info are dropped; the surviving entries keep their input order.
    void agentStringBecomesOdbcKeywords()
    {
        QCOMPARE(
            ConnectionString::toOdbc(QStringLiteral("Provider=MSDASQL.1;Password=mabel7;Persist Security "
                                                    "Info=True;User ID=corvellane;Data Source=CorvelLane")),
            QStringLiteral("PWD=mabel7;UID=corvellane;DSN=CorvelLane"));
    }

    void otherKeysPassThrough()
    {
        // Keys that toOdbc does not map are kept verbatim and in their order.
        QCOMPARE(ConnectionString::toOdbc(QStringLiteral("DSN=x;OPTION=2")),
                 QStringLiteral("DSN=x;OPTION=2"));
    }

    void noDataSourceIsAnError()
    {
        // A text without Data Source, or with an empty one, throws AppError instead of returning a
        // string with no DSN.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 ConnectionString::toOdbc(QStringLiteral("Provider=MSDASQL.1;User ID=x")));
        QVERIFY_THROWS_EXCEPTION(AppError, ConnectionString::toOdbc(QStringLiteral("Data Source=")));
    }

    // The error names the text it could not use, but never the password in it.
    void errorTextLeavesThePasswordOut()
    {
        // The text has no data source, so toOdbc must throw; reaching QFAIL means it returned
        // instead.
        try {
            ConnectionString::toOdbc(
                QStringLiteral("Provider=MSDASQL.1;Password=segredo7;User ID=corvellane"));
            QFAIL("a text without a data source is an error");
        } catch (const AppError& error) {
            // The message must leave out the password's value yet still quote the rest of the
            // input, so the faulty text can still be found.
            QVERIFY2(!error.message().contains("segredo7"), qPrintable(error.message()));
            QVERIFY2(error.message().contains("User ID=corvellane"), qPrintable(error.message()));
        }
    }

    void withoutPassword_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Password and PWD entries are removed whole; every other entry keeps its spelling and its
        // place.
        QTest::newRow("ADO") << "Provider=MSDASQL.1;Password=mabel7;User ID=corvellane;Data Source=CorvelLane"
                             << "Provider=MSDASQL.1;User ID=corvellane;Data Source=CorvelLane";
        QTest::newRow("ODBC") << "DSN=CorvelLane;UID=corvellane;PWD=mabel7;OPTION=2"
                              << "DSN=CorvelLane;UID=corvellane;OPTION=2";
        // Keys match regardless of case and of blanks around them; "b" has no '=' and is kept as
        // it is.
        QTest::newRow("any case, blanks around the key") << " pwd =a;b; PASSWORD=c"
                                                         << "b";
        // When every entry is a password, the result is empty, with no stray separator.
        QTest::newRow("every entry") << "PWD=a;PWD=b"
                                     << "";
        // Only the first '=' splits key from value, so "x=y" is all value and the whole entry
        // goes.
        QTest::newRow("a password holding '='") << "PWD=x=y;DSN=d"
                                                << "DSN=d";
        QTest::newRow("none") << "DSN=d;UID=u"
                              << "DSN=d;UID=u";
    }

    void withoutPassword()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ConnectionString::withoutPassword(text), shown);
    }

    // Every connection gets an end to each of its waits, unless the administrator chose one: in the
    // text, or in the data source (here, the KEY=VALUE entries in dsn of the data source "CorvelLane").
    // A limit of 0 is none at all to the driver, and counts as not chosen.
    void timeLimits_data()
    {
        // "sent" is the exact text that withTimeLimits must return; the defaults it appends are
        // CONN_TIMEOUT=5, READ_TIMEOUT=10 and WRITE_TIMEOUT=10, in that order, each after a ';'.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("dsn");
        QTest::addColumn<QString>("sent");
        const QString all = ";CONN_TIMEOUT=5;READ_TIMEOUT=10;WRITE_TIMEOUT=10";
        QTest::newRow("none set") << "DSN=CorvelLane;UID=u" << QStringList() << "DSN=CorvelLane;UID=u" + all;
        // A limit set in the text keeps its own spelling and place; only the two missing limits
        // are appended.
        QTest::newRow("the text's own, in any case")
            << "DSN=CorvelLane; read_timeout =30" << QStringList()
            << "DSN=CorvelLane; read_timeout =30;CONN_TIMEOUT=5;WRITE_TIMEOUT=10";
        // Limits the data source sets are not repeated in the text; only READ_TIMEOUT, which it
        // lacks, is added.
        QTest::newRow("the data source's own")
            << "DSN=CorvelLane" << QStringList{"CONN_TIMEOUT=7", "WRITE_TIMEOUT=20"}
            << "DSN=CorvelLane;READ_TIMEOUT=10";
        // The lambda answers for one data source name only, so a DSN naming another one gets all
        // three defaults.
        QTest::newRow("another data source's keys are not this one's")
            << "DSN=Outra" << QStringList{"CONN_TIMEOUT=7"} << "DSN=Outra" + all;
        QTest::newRow("no data source named")
            << "Driver=x;Server=h" << QStringList() << "Driver=x;Server=h" + all;
        // The name is looked up without its braces here, and without its blanks in the next row,
        // so the data source's three limits count and nothing is appended.
        QTest::newRow("the data source named in braces, as ODBC allows")
            << "DSN={CorvelLane};UID=u"
            << QStringList{"CONN_TIMEOUT=7", "READ_TIMEOUT=20", "WRITE_TIMEOUT=20"}
            << "DSN={CorvelLane};UID=u";
        QTest::newRow("the data source named with blanks around it")
            << "DSN = CorvelLane ;UID=u"
            << QStringList{"CONN_TIMEOUT=7", "READ_TIMEOUT=20", "WRITE_TIMEOUT=20"}
            << "DSN = CorvelLane ;UID=u";
        // A braced value hides its ';' and the key inside it, so that READ_TIMEOUT does not count
        // as set.
        QTest::newRow("braces that hold a ';'") << "PWD={a;READ_TIMEOUT=1};DSN=CorvelLane" << QStringList()
                                                << "PWD={a;READ_TIMEOUT=1};DSN=CorvelLane" + all;
        QTest::newRow("READ_TIMEOUT=0 in the data source is the agent's limit")
            << "DSN=CorvelLane" << QStringList{"CONN_TIMEOUT=7", "READ_TIMEOUT=0", "WRITE_TIMEOUT=20"}
            << "DSN=CorvelLane;READ_TIMEOUT=10";
        // Empty, non-numeric and negative values count as not set, like 0, and the default takes
        // their place.
        QTest::newRow("limits of 0, empty or not a number in the data source")
            << "DSN=CorvelLane" << QStringList{"CONN_TIMEOUT=", "READ_TIMEOUT=x", "WRITE_TIMEOUT=-5"}
            << "DSN=CorvelLane" + all;
        // Blanks around a number still make a valid limit.
        QTest::newRow("a limit with blanks around it in the data source")
            << "DSN=CorvelLane" << QStringList{"CONN_TIMEOUT= 7 ", "READ_TIMEOUT=20", "WRITE_TIMEOUT=20"}
            << "DSN=CorvelLane";
        // A zero limit in the text is removed, not just passed over: the expected text drops
        // READ_TIMEOUT=0 and ends with all three defaults.
        QTest::newRow("READ_TIMEOUT=0 in the text gives way to the agent's limit")
            << "DSN=CorvelLane;READ_TIMEOUT=0;UID=u" << QStringList() << "DSN=CorvelLane;UID=u" + all;
    }

    void timeLimits()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, dsn);
        QFETCH(QString, sent);
        // Returns the stored value for a key, or an empty string when the data source is not the
        // listed one or the key is absent. The key is the part before the first '=', and the value
        // is everything after it.
        const auto dataSourceValue = [&dsn](const QString& dataSource, const QString& key) {
            if (dataSource != QLatin1String("CorvelLane"))
                return QString();
            for (const QString& entry : dsn) {
                if (entry.section(QLatin1Char('='), 0, 0) == key)
                    return entry.section(QLatin1Char('='), 1);
            }
            return QString();
        };
        QCOMPARE(ConnectionString::withTimeLimits(text, dataSourceValue), sent);
    }

    // The data source's name goes to the driver manager without the blanks around it, which it would
    // take as part of the name; a name of blanks is none.
    void dataSourceNameWithBlanks()
    {
        // Blanks around a Data Source value are trimmed before it becomes DSN, while a braced name
        // passes unchanged. Blanks alone, or empty braces, leave no name and throw.
        QCOMPARE(ConnectionString::toOdbc(QStringLiteral("User ID=u;Data Source= CorvelLane ")),
                 QStringLiteral("UID=u;DSN=CorvelLane"));
        QCOMPARE(ConnectionString::toOdbc(QStringLiteral("DSN={CorvelLane}")),
                 QStringLiteral("DSN={CorvelLane}"));
        QVERIFY_THROWS_EXCEPTION(AppError, ConnectionString::toOdbc(QStringLiteral("Data Source=  ")));
        QVERIFY_THROWS_EXCEPTION(AppError, ConnectionString::toOdbc(QStringLiteral("DSN={}")));
    }
};

QTEST_GUILESS_MAIN(tst_ConnectionString)
#include "tst_ConnectionString.moc"
