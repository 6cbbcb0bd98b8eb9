#include "StallBackoff.h"

#include <QTest>

// The rests after stalled calls, on a clock the test sets: no server, no waiting.
class tst_StallBackoff : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noRestBeforeAnyStall()
    {
        StallBackoff backoff;
        QVERIFY(!backoff.resting(0));
        QCOMPARE(backoff.rest(), 0);
    }

    // Each stalled call in a row doubles the rest after it, from 1 s up to 30 s, and the rest counts
    // from the end of the call that stalled.
    void restsDoubleUpToHalfAMinute()
    {
        StallBackoff backoff;
        qint64 now = 50000;
        QList<qint64> rests;
        for (int stall = 0; stall < 8; ++stall) {
            now += 5000; // the call waited out its limit
            backoff.stalled(now);
            rests << backoff.rest();
            QVERIFY(backoff.resting(now));
            QVERIFY(backoff.resting(now + backoff.rest() - 1));
            QVERIFY(!backoff.resting(now + backoff.rest()));
            now += backoff.rest();
        }
        QCOMPARE(rests, (QList<qint64>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
    }

    // The server's first answer ends the rests: the next stall rests 1 s again.
    void anAnswerStartsAgainFromNothing()
    {
        StallBackoff backoff;
        for (qint64 now : {0, 10000, 20000, 40000})
            backoff.stalled(now);
        QCOMPARE(backoff.rest(), 8000);
        backoff.answered();
        QCOMPARE(backoff.rest(), 0);
        QVERIFY(!backoff.resting(40001));
        backoff.stalled(60000);
        QCOMPARE(backoff.rest(), 1000);
        QVERIFY(backoff.resting(60999));
        QVERIFY(!backoff.resting(61000));
    }

    // Ten minutes of outage, a notification a second, each try waiting out the 5 s connection limit:
    // 21 tries, 105 s of the agent held, where a rest of 1 s after each made 100 tries, 500 s held.
    void aLongOutageIsTriedRarely()
    {
        StallBackoff backoff;
        int tries = 0;
        for (qint64 now = 0; now < 600000; now += 1000) {
            if (backoff.resting(now))
                continue;
            ++tries;
            now += 5000;
            backoff.stalled(now);
        }
        QCOMPARE(tries, 21);
    }
};

QTEST_GUILESS_MAIN(tst_StallBackoff)
#include "tst_StallBackoff.moc"
