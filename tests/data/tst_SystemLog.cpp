#include "AccountName.h"
#include "Clock.h"
#include "ScratchFolder.h"
#include "ServidorChat.h"
#include "SystemLog.h"
#include "TUtil.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Run with a /dev/log of its own (tests/data/private-devlog.sh): this test is the system log's daemon,
// and takes the socket away and back as journald does when it stalls or restarts.
class tst_SystemLog : public QObject {
    Q_OBJECT

    int m_logger = -1;

    void takeSocket()
    {
        ::unlink("/dev/log");
        m_logger = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        QVERIFY(m_logger >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, "/dev/log", sizeof address.sun_path);
        QVERIFY2(::bind(m_logger, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0,
                 "/dev/log cannot be taken: run this test through private-devlog.sh");
    }

    void dropSocket()
    {
        if (m_logger >= 0)
            ::close(m_logger);
        m_logger = -1;
        ::unlink("/dev/log");
    }

    // The next datagram, or empty when none comes in time. A datagram is in the logger's queue as soon as
    // the sender's call returns, so 0 ms asks whether that call sent one.
    QByteArray received(int milliseconds = 2000) const
    {
        pollfd ready{m_logger, POLLIN, 0};
        if (::poll(&ready, 1, milliseconds) != 1)
            return {};
        QByteArray datagram(65536, '\0');
        const ssize_t size = ::recv(m_logger, datagram.data(), datagram.size(), 0);
        return size < 0 ? QByteArray() : datagram.left(size);
    }

    // What syslog(3) would have sent: facility user and level info (<14>), the time stamp, the
    // identifier and the process, then the account and the message.
    static bool isEntryFor(const QString& text, const QByteArray& datagram)
    {
        const QRegularExpression entry(
            "^<14>[A-Z][a-z]{2} [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9] corvellane\\[" +
                QString::number(::getpid()) + "\\]: maria\\.souza: " + QRegularExpression::escape(text) + "$",
            QRegularExpression::DotMatchesEverythingOption);
        return entry.match(QString::fromUtf8(datagram)).hasMatch();
    }

    // A text that may hold NUL.
    static QString text(std::u16string_view characters)
    {
        return QString::fromUtf16(characters.data(), characters.size());
    }

    static void at(const QDateTime& moment)
    {
        Clock::setSourceForTesting([moment] { return moment; });
    }

private Q_SLOTS:
    void init()
    {
        AccountName::setForTesting(QStringLiteral("maria.souza"));
        takeSocket();
    }

    void cleanup()
    {
        dropSocket();
        Clock::setSourceForTesting({});
        AccountName::resetForTesting();
    }

    // Each line of Log.txt goes to the system log too, as the logger receives it from syslog(3), even
    // when Log.txt cannot be written. Both get the same line: a control character, a line or paragraph
    // separator and an invisible format character of a text written as an escape, a backslash
    // doubled, everything else as it came.
    void everyLineReachesTheSystemLog_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<bool>("logWritable");
        const auto row = [](const char* name, const QString& message, const QString& logged,
                            bool logWritable = true) {
            QTest::newRow(name) << message << logged << logWritable;
        };
        const QString notification = QStringLiteral("Mensagem recebida: 1;815;3;Relatório anual.doc");
        row("Log.txt written", notification, notification);
        row("Log.txt not writable", notification, notification, false);
        row("accents, in UTF-8", QStringLiteral("Usuário zé não encontrado na base de dados"),
            QStringLiteral("Usuário zé não encontrado na base de dados"));
        row("printf directives stay text", QStringLiteral("Mensagem recebida: 1;815;3;%s%n%x.doc"),
            QStringLiteral("Mensagem recebida: 1;815;3;%s%n%x.doc"));
        row("empty", QString(), QString());
        row("line breaks", QStringLiteral("a\r\nb\nc\rd"), QStringLiteral("a\\x0D\\x0Ab\\x0Ac\\x0Dd"));
        row("a forged line from port 900",
            QStringLiteral(
                "Mensagem recebida: 10;x\r\n11/12/2026 10:00:00 - FORJADO - Conexão de 198.51.100.9 "
                "recusada"),
            QStringLiteral("Mensagem recebida: 10;x\\x0D\\x0A11/12/2026 10:00:00 - FORJADO - Conexão de "
                           "198.51.100.9 recusada"));
        row("terminal escapes and the bell", QStringLiteral("a\x1b]0;t\x07\x1b[2Jb"),
            QStringLiteral("a\\x1B]0;t\\x07\\x1B[2Jb"));
        row("NUL and the other C0 controls, tab included",
            text(std::u16string_view(u"a\u0000b\u0001\u0008\u0009\u000b\u000c\u001f", 9)),
            QStringLiteral("a\\x00b\\x01\\x08\\x09\\x0B\\x0C\\x1F"));
        row("DEL and the C1 controls", text(u"\u007f\u0080\u0085\u009b1m\u009f"),
            QStringLiteral("\\x7F\\x80\\x85\\x9B1m\\x9F"));
        row("line and paragraph separators", text(u"a\u2028b\u2029c"), QStringLiteral("a\\u2028b\\u2029c"));
        row("a backslash is doubled, so no text can pass for an escape", QStringLiteral("C:\\temp\\x0D\\"),
            QStringLiteral("C:\\\\temp\\\\x0D\\\\"));
        row("a zero-width space pasted into the allow-list shows",
            text(u"Lista de remetentes permitidos inválida em /opt/corvellane/corvellane.conf, "
                 u"linha 1: \"192.0.2.10\u200b\" não é um endereço nem uma rede"),
            text(u"Lista de remetentes permitidos inválida em /opt/corvellane/corvellane.conf, "
                 u"linha 1: \"192.0.2.10\\u200B\" não é um endereço nem uma rede"));
        row("other invisible format characters: direction, byte-order mark, soft hyphen",
            text(u"a\u202eb\u2066c\u200ed\ufeffe\u00adf"),
            QStringLiteral("a\\u202Eb\\u2066c\\u200Ed\\uFEFFe\\u00ADf"));
        row("a format character beyond the first plane", text(u"a\U000E0041b"),
            QStringLiteral("a\\U000E0041b"));
        row("a lone surrogate", QString(QChar(0xd800)) + QStringLiteral("a"), QStringLiteral("\\uD800a"));
        row("visible characters beyond the first plane stay", text(u"ok \U0001F600 \u00a0 \u20ac"),
            text(u"ok \U0001F600 \u00a0 \u20ac"));
    }

    void everyLineReachesTheSystemLog()
    {
        QFETCH(QString, message);
        QFETCH(QString, logged);
        QFETCH(bool, logWritable);
        ScratchFolder folder;
        const QString path = logWritable ? folder.path() : folder.path() + "absent/";
        TUtil::GravaLog(path, message);
        const QByteArray datagram = received();
        QVERIFY2(isEntryFor(logged, datagram), datagram.constData());
        QVERIFY(!datagram.contains('\0') && !datagram.contains('\n') && !datagram.contains('\x1b'));
        QCOMPARE(QFile::exists(path + "Log.txt"), logWritable);
        if (logWritable) {
            const QByteArray line = folder.logBytes();
            QVERIFY2(line.endsWith(" - " + logged.toLocal8Bit() + "\r\n"), line.constData());
            QCOMPARE(line.count("\r"), 1);
            QCOMPARE(line.count("\n"), 1);
        }
    }

    // What the network sent stays whole in Log.txt (up to the listener's limit); the system log's copy
    // keeps the longest message the agent accepts, and says how much came.
    void receivedTextIsCutInTheSystemLogOnly_data()
    {
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("sent");
        const QString recebida = QStringLiteral("Mensagem recebida: ");
        const QByteArray longest = "10;" + QByteArray(ServidorChat::LimiteNoLogDoSistema - 3, 'x');
        QTest::newRow("the longest message goes whole")
            << longest << recebida + longest << recebida + longest;
        const QByteArray longer = longest + "yz";
        QTest::newRow("a longer read is cut there")
            << longer << recebida + longer
            << recebida + longest + QString(" [... %1 bytes recebidos]").arg(longer.size());
        const QByteArray flood = "10;" + QByteArray(5000, 'x');
        QTest::newRow("past the listener's limit, both are cut")
            << flood << recebida + flood.left(ServidorChat::LimiteDoRegistro) + " [... 5003 bytes recebidos]"
            << recebida + longest + " [... 5003 bytes recebidos]";
        QTest::newRow("cut, then escaped")
            << QByteArray("10;\r\n") + QByteArray(400, '\x1b')
            << "Mensagem recebida: 10;\\x0D\\x0A" + QString("\\x1B").repeated(400)
            << "Mensagem recebida: 10;\\x0D\\x0A" +
                   QString("\\x1B").repeated(ServidorChat::LimiteNoLogDoSistema - 5) +
                   " [... 405 bytes recebidos]";
    }

    void receivedTextIsCutInTheSystemLogOnly()
    {
        QFETCH(QByteArray, read);
        QFETCH(QString, logged);
        QFETCH(QString, sent);
        ScratchFolder folder;
        ServidorChat listener([](const QString&) {});
        listener.ServidorChatClientRead(read);
        const QByteArray datagram = received();
        QVERIFY2(isEntryFor(sent, datagram), datagram.constData());
        QCOMPARE(folder.logMessages().value(0), logged);
    }

    // A burst past the budget reaches the system log in part; Log.txt has every entry, and the next
    // entry to the system log, once there is room again, says how many did not go.
    void burstIsCountedNotSent()
    {
        // A moment of its own, long after the other cases' entries: the budget is full again.
        const QDateTime second = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 100);
        at(second);
        ScratchFolder folder;
        const int burst = SystemLog::burst + 50;
        QList<QByteArray> arrived;
        for (int i = 0; i < burst; ++i) {
            TUtil::GravaLog(folder.path(), QString("linha %1").arg(i));
            const QByteArray datagram = received(0);
            if (!datagram.isEmpty())
                arrived << datagram;
        }
        QCOMPARE(arrived.size(), SystemLog::burst);
        QVERIFY(isEntryFor("linha 0", arrived.first()));
        QVERIFY(isEntryFor(QString("linha %1").arg(SystemLog::burst - 1), arrived.last()));
        QCOMPARE(folder.logMessages().size(), burst);

        // A fifth of a second later there is room for one entry: the count takes it.
        at(second.addMSecs(200));
        TUtil::GravaLog(folder.path(), "seguinte");
        const QByteArray count = received(0);
        QVERIFY2(
            isEntryFor("50 entradas não foram enviadas ao log do sistema (mais de 100 de uma vez ou mais "
                       "de 5 por segundo); estão em Log.txt",
                       count),
            count.constData());
        QVERIFY(received(0).isEmpty());
        // A second later there is room for five: the count of the one left out, in a second of its own,
        // and four entries.
        at(second.addMSecs(1200));
        for (const char* text : {"a", "b", "c", "d", "e"})
            TUtil::GravaLog(folder.path(), text);
        QVERIFY(
            isEntryFor("1 entradas não foram enviadas ao log do sistema (mais de 100 de uma vez ou mais de "
                       "5 por segundo); estão em Log.txt",
                       received(0)));
        for (const char* text : {"a", "b", "c", "d"})
            QVERIFY(isEntryFor(text, received(0)));
        QVERIFY(received(0).isEmpty());
        // The count of "e" goes with the next entry; then none, since nothing more was left out.
        at(second.addSecs(3));
        TUtil::GravaLog(folder.path(), "depois");
        QVERIFY(
            isEntryFor("1 entradas não foram enviadas ao log do sistema (mais de 100 de uma vez ou mais de "
                       "5 por segundo); estão em Log.txt",
                       received(0)));
        QVERIFY(isEntryFor("depois", received(0)));
        at(second.addSecs(4));
        TUtil::GravaLog(folder.path(), "mais um");
        QVERIFY(isEntryFor("mais um", received(0)));
        QVERIFY(received(0).isEmpty());
        QCOMPARE(folder.logMessages().size(), burst + 8);
    }

    // A logger that stops reading never holds the agent up: the entries that do not fit in its queue are
    // lost to the system log only. Once it reads again, and after it went and came back on a new socket,
    // the next entry reaches it.
    void loggerThatDoesNotReadNeverHoldsTheAgent()
    {
        const QDateTime second = QDateTime::currentDateTime().addSecs(200);
        at(second);
        ScratchFolder folder;
        // Entries large enough that a second's worth overflows what the kernel queues for a logger,
        // whatever its queue length. A send that waited would never return: the alarm ends the test.
        const int entries = SystemLog::burst;
        ::alarm(30);
        for (int i = 0; i < entries; ++i)
            TUtil::GravaLog(folder.path(), QString("entrada %1 ").arg(i) + QString(8192, 'x'));
        ::alarm(0);
        QCOMPARE(folder.logMessages().size(), entries);
        int queued = 0;
        while (!received(100).isEmpty())
            ++queued;
        QVERIFY2(queued > 0 && queued < entries, qPrintable(QString::number(queued)));

        at(second.addSecs(1));
        TUtil::GravaLog(folder.path(), "depois");
        QVERIFY(isEntryFor("depois", received()));

        // Without a logger the entry is lost; one is looked for again in the next second.
        dropSocket();
        TUtil::GravaLog(folder.path(), "sem registro do sistema");
        takeSocket();
        TUtil::GravaLog(folder.path(), "ainda no mesmo segundo");
        QVERIFY(received(100).isEmpty());
        at(second.addSecs(2));
        TUtil::GravaLog(folder.path(), "de volta");
        QVERIFY(isEntryFor("de volta", received()));
        QCOMPARE(folder.logMessages().mid(entries),
                 (QStringList{"depois", "sem registro do sistema", "ainda no mesmo segundo", "de volta"}));
    }

    // A flood that lasts gets the sustained rate: over a minute of 100 entries a second, the system log
    // gets the burst, then 5 a second, one of them the count of what did not go; every entry of the
    // flood is either sent or counted.
    void sustainedFloodGetsAFewASecond()
    {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 400);
        ScratchFolder folder;
        const int seconds = 60;
        const int flood = seconds * 100;
        int entries = 0;
        int counted = 0;
        QList<int> perSecond(seconds + 2, 0);
        QList<int> countsPerSecond(seconds + 2, 0);
        const QRegularExpression countEntry("maria\\.souza: ([0-9]+) entradas não foram enviadas");
        const auto receive = [&](int second) {
            for (QByteArray datagram = received(0); !datagram.isEmpty(); datagram = received(0)) {
                ++perSecond[second];
                if (const auto count = countEntry.match(QString::fromUtf8(datagram)); count.hasMatch()) {
                    counted += count.captured(1).toInt();
                    ++countsPerSecond[second];
                } else if (isEntryFor("fim", datagram)) {
                    return;
                } else {
                    QVERIFY2(isEntryFor("flood", datagram), datagram.constData());
                    ++entries;
                }
            }
        };
        for (int ms = 0; ms < seconds * 1000; ms += 10) {
            at(start.addMSecs(ms));
            TUtil::GravaLog(folder.path(), "flood");
            receive(ms / 1000);
        }
        QCOMPARE(perSecond.first(), SystemLog::burst);
        int sent = 0;
        for (int s = 1; s < seconds; ++s) {
            QVERIFY2(perSecond[s] <= 2 * SystemLog::sustainedPerSecond, qPrintable(QString::number(s)));
            QCOMPARE(countsPerSecond[s], 1);
            sent += perSecond[s];
        }
        // Past the burst's second, what is left of the burst and the rate: no more.
        QVERIFY2(sent <= (seconds - 1) * SystemLog::sustainedPerSecond + SystemLog::sustainedPerSecond,
                 qPrintable(QString::number(sent)));
        QVERIFY2(sent >= (seconds - 1) * SystemLog::sustainedPerSecond - 1,
                 qPrintable(QString::number(sent)));
        // The flood over, the next entry brings the count of the last ones left out.
        at(start.addSecs(seconds + 1));
        TUtil::GravaLog(folder.path(), "fim");
        receive(seconds + 1);
        QCOMPARE(countsPerSecond[seconds + 1], 1);
        QCOMPARE(entries + counted, flood);
        QCOMPARE(folder.logMessages().size(), flood + 1);
    }
};

QTEST_GUILESS_MAIN(tst_SystemLog)
#include "tst_SystemLog.moc"
