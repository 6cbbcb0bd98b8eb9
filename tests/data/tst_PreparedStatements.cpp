#include "DatabaseError.h"
#include "PreparedStatements.h"

#include <QTest>

// Which statements stay prepared and when, with a driver that only writes down what it is asked: no
// server. A script is a list of steps, one word each:
//   a, b, …   a run of that statement   Q   the connection is quiet
//   L         the connection is lost    -a  statement a failed
//   ?         whether statements wait for a quiet moment: W (they do) or . (none)
// and the trace holds what each step did, in order: a run that went directly "a", one on a kept handle
// "a=", the driver's prepare "+a" and release "-a", a prepare the driver refused "!a". Statement x is
// one the driver refuses to prepare.
class tst_PreparedStatements : public QObject {
    Q_OBJECT

private:
    static QString trace(const QString& script)
    {
        QStringList trace;
        QList<QString> handles; // a handle is its statement's place here, plus one
        const auto text = [&handles](PreparedStatements::Handle handle) {
            return handles.at(reinterpret_cast<qintptr>(handle) - 1);
        };
        {
            PreparedStatements statements(
                [&](const QString& sql) {
                    if (sql == QLatin1String("x")) {
                        trace << QStringLiteral("!x");
                        throw DatabaseError(QStringLiteral("refused"));
                    }
                    trace << QLatin1Char('+') + sql;
                    handles << sql;
                    return reinterpret_cast<PreparedStatements::Handle>(qintptr(handles.size()));
                },
                [&](PreparedStatements::Handle handle) { trace << QLatin1Char('-') + text(handle); });
            for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                try {
                    if (step == QLatin1String("Q")) {
                        statements.prepareWaiting();
                    } else if (step == QLatin1String("L")) {
                        statements.connectionLost();
                    } else if (step == QLatin1String("?")) {
                        trace << (statements.waiting() ? QStringLiteral("W") : QStringLiteral("."));
                    } else if (step.startsWith(QLatin1Char('-'))) {
                        statements.forget(step.mid(1));
                    } else if (const auto handle = statements.forRun(step)) {
                        trace << text(handle) + QLatin1Char('=');
                    } else {
                        trace << step;
                    }
                } catch (const DatabaseError&) {
                    // the refusal is in the trace
                }
            }
            trace << QStringLiteral("|"); // what the connection's end releases follows
        }
        return trace.join(QLatin1Char(' '));
    }

private Q_SLOTS:
    void decides_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first runs go directly, nothing waits") << "a ? b ?"
                                                               << "a . b . |";
        QTest::newRow("a second run waits for the quiet, then the kept handle serves")
            << "a ? a ? Q ? a a"
            << "a . a W +a . a= a= | -a";
        QTest::newRow("the quiet prepares nothing twice") << "a a Q a a Q"
                                                          << "a a +a a= a= | -a";
        QTest::newRow("the tenth run without a pause prepares at once")
            << "a a a a a a a a a ? a ? a"
            << "a a a a a a a a a W +a a= . a= | -a";
        QTest::newRow("four are kept: the least recently used goes first")
            << "a a b b c c d d Q a e e Q b"
            << "a a b b c c d d +a +b +c +d a= e e +e -b b | -c -d -a -e";
        QTest::newRow("only the four most recently wanted wait")
            << "a a b b c c d d e e Q"
            << "a a b b c c d d e e +b +c +d +e | -b -c -d -e";
        QTest::newRow("a lost connection frees the kept, which wait for the next; counts start over")
            << "a a Q L ? a Q a"
            << "a a +a -a W a +a a= | -a";
        QTest::newRow("a failed statement is freed and runs directly until prepared again")
            << "a a Q a -a a ?"
            << "a a +a a= -a a . |";
        QTest::newRow("a refused prepare at the quiet leaves nothing waiting") << "x x a a Q ? x"
                                                                               << "x x a a !x . x |";
        QTest::newRow("a refused prepare at the tenth run is the run's failure, and is tried again")
            << "x x x x x x x x x x ? x"
            << "x x x x x x x x x !x W !x |";
    }

    void decides()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QCOMPARE(trace(script), expected);
    }
};

QTEST_GUILESS_MAIN(tst_PreparedStatements)
#include "tst_PreparedStatements.moc"
