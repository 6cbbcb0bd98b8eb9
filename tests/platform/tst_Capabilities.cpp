#include "Capabilities.h"
#include "TcpListener.h"

#include <QFile>
#include <QTcpSocket>
#include <QTest>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The four sets as the kernel shows them to anyone who reads /proc/PID/status, as an administrator
// would check a running agent.
QMap<QByteArray, QByteArray> capabilitySets()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    QMap<QByteArray, QByteArray> sets;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Cap") && !line.startsWith("CapBnd"))
            sets.insert(line.left(line.indexOf(':')), line.mid(line.indexOf(':') + 1).trimmed());
    return sets;
}

bool hasPermitted(int capability)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capget, &header, sets) == 0 &&
           (sets[CAP_TO_INDEX(capability)].permitted & CAP_TO_MASK(capability));
}

// Puts the capability in the inheritable and the ambient sets too, so that the drop has all four to
// empty, as a service manager's AmbientCapabilities= would hand them over.
bool raiseAmbient(int capability)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, sets) != 0)
        return false;
    sets[CAP_TO_INDEX(capability)].inheritable |= CAP_TO_MASK(capability);
    return ::syscall(SYS_capset, &header, sets) == 0 &&
           ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, capability, 0, 0) == 0;
}

} // namespace

// The drop is for good, so the whole story is one case in its own process: a port below 1024 reserved
// before it still serves after it, and no other can be bound.
class tst_Capabilities : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPortReservedBeforeTheDropServesAndNoOtherLowPortCanBeBound()
    {
        if (!hasPermitted(CAP_NET_BIND_SERVICE))
            QSKIP("this process may not bind a port below 1024: run as root");
        QVERIFY(raiseAmbient(CAP_NET_BIND_SERVICE));
        QVERIFY2(capabilitySets().value("CapAmb") != "0000000000000000", "the ambient set was not raised");

        quint16 reserved = 0;
        for (quint16 port = 1023; port > 512 && reserved == 0; --port)
            reserved = TcpListener::reserve(port);
        QVERIFY2(reserved != 0, "no port from 513 to 1023 was free");

        QVERIFY(Capabilities::dropAll());
        const auto sets = capabilitySets();
        QCOMPARE(sets.keys(), QList<QByteArray>({"CapAmb", "CapEff", "CapInh", "CapPrm"}));
        for (auto set = sets.cbegin(); set != sets.cend(); ++set)
            QVERIFY2(set.value() == "0000000000000000", set.key() + ": " + set.value());

        TcpListener listener;
        QVERIFY2(listener.listen(reserved, 16), qPrintable(listener.errorString()));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, reserved);
        QVERIFY(client.waitForConnected(5000));

        TcpListener unreserved;
        QVERIFY(!unreserved.listen(reserved - 1, 16));
        QCOMPARE(unreserved.error(), TcpListener::Error::AccessDenied);
    }
};

QTEST_GUILESS_MAIN(tst_Capabilities)
#include "tst_Capabilities.moc"
