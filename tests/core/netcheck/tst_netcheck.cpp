// The network check: ports held by this program, by another program or by nobody, and the report
// in plain words with and without anything heard.

#include "netcheck/heardlog.h"
#include "netcheck/netcheck.h"
#include "support/freeport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

using ryvo::PortProtocol;

namespace {

// A python3 process that binds `port` and says so; what another program on the machine does.
bool holdWithPython(QProcess &process, PortProtocol protocol, quint16 port)
{
    // Only TCP has a listen step; for UDP the third placeholder is filled with nothing and the
    // script goes straight from bind to print.
    const QString kind = protocol == PortProtocol::Tcp ? QStringLiteral("SOCK_STREAM") : QStringLiteral("SOCK_DGRAM");
    const QString listen = protocol == PortProtocol::Tcp ? QStringLiteral("s.listen(1);") : QString();
    // flush=True matters because stdout is a pipe here and Python would otherwise keep the word in
    // its buffer. Reading stdin then blocks, which keeps the process alive and the port held until
    // the test kills it.
    process.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"), QStringLiteral("import socket,sys;s=socket.socket(socket.AF_INET,socket.%1);"
                                                        "s.bind(('0.0.0.0',%2));%3print('ready',flush=True);sys.stdin.read()")
                                             .arg(kind)
                                             .arg(port)
                                             .arg(listen)});
    // The word arrives only after the bind succeeded. If python3 cannot be started or the bind
    // raises an error, nothing comes on stdout and the result is false, after ten seconds at the
    // latest.
    return process.waitForReadyRead(10000) && process.readAll().startsWith("ready");
}

// The kernel's short name of the test process, without the newline that ends the file; empty if it
// cannot be read. portUse() expects checkPort() to report the test's own process under this name.
QString ownProgram()
{
    QFile comm(QStringLiteral("/proc/self/comm"));
    return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QString();
}

} // namespace

class TestNetCheck : public QObject
{
    Q_OBJECT

private slots:
    void portUse_data()
    {
        QTest::addColumn<PortProtocol>("protocol");
        QTest::newRow("TCP") << PortProtocol::Tcp;
        QTest::newRow("UDP") << PortProtocol::Udp;
    }

    void portUse()
    {
        QFETCH(PortProtocol, protocol);
        // TCP and UDP ports are counted separately, so the port has to be free for the protocol of
        // the row.
        const auto freePort = [protocol] {
            return protocol == PortProtocol::Tcp ? ryvo::test::freeTcpPort() : ryvo::test::freeUdpPort();
        };

        const quint16 free = freePort();
        const ryvo::PortUse nobody = ryvo::checkPort(protocol, free);
        QVERIFY(nobody.bindable);
        QVERIFY(!nobody.holder);

        // Only the socket that fits the row is bound; it lives to the end of the function, so the
        // port is still held when checkPort() looks.
        QTcpServer server;
        QUdpSocket socket;
        const quint16 mine = freePort();
        QVERIFY(protocol == PortProtocol::Tcp ? server.listen(QHostAddress::AnyIPv4, mine)
                                              : socket.bind(QHostAddress::AnyIPv4, mine));
        const ryvo::PortUse own = ryvo::checkPort(protocol, mine);
        QVERIFY(own.holder);
        QVERIFY(own.heldByThisProgram);
        QCOMPARE(own.holder->pid, QCoreApplication::applicationPid());
        QCOMPARE(own.holder->program, ownProgram());

        QProcess other;
        const quint16 theirs = freePort();
        QVERIFY(holdWithPython(other, protocol, theirs));
        const ryvo::PortUse held = ryvo::checkPort(protocol, theirs);
        // Taken before the kill, since processId() is 0 once the process has ended. checkPort()
        // likewise has to run while python3 still holds the port.
        const qint64 pid = other.processId();
        other.kill();
        other.waitForFinished();
        QVERIFY(held.holder);
        QVERIFY(!held.heldByThisProgram);
        QCOMPARE(held.holder->pid, pid);
        QCOMPARE(held.holder->program, QStringLiteral("python3"));
    }

    void reportNamesTheHolderAndTheCauses()
    {
        QProcess other;
        const quint16 theirs = ryvo::test::freeTcpPort();
        QVERIFY(holdWithPython(other, PortProtocol::Tcp, theirs));
        ryvo::NetCheckInput input;
        input.ports = {{PortProtocol::Tcp, theirs, QStringLiteral("chat")}};
        input.avahiOffReason = QStringLiteral("the Avahi daemon is not running");
        const QDateTime now = QDateTime::currentDateTime();
        // 61 seconds old, one second outside the minute, so this first report must count as
        // nothing heard.
        input.heard = {{QStringLiteral("10.0.0.9"), QStringLiteral("announcement"), now.addSecs(-61)}};
        const ryvo::NetCheckReport silent = ryvo::runNetCheck(input, now);
        const QString text = silent.text();
        const qint64 pid = other.processId();
        other.kill();
        other.waitForFinished();
        QVERIFY2(text.contains(QStringLiteral("TCP %1 (chat): held by another program: python3 (process %2)")
                                   .arg(theirs)
                                   .arg(pid)),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Multicast group 239.101.101.101: not joined")));
        QVERIFY(text.contains(QStringLiteral("Service discovery (Avahi): off - the Avahi daemon is not running")));
        QVERIFY(silent.heardLastMinute.isEmpty());
        for (const QString &command : ryvo::firewallCommands())
            QVERIFY2(text.contains(command), qPrintable(command));
        QVERIFY(text.contains(QStringLiteral("sudo ufw allow 2023/udp")));
        QVERIFY(text.contains(QStringLiteral("client or AP isolation")));
        QVERIFY(text.contains(QStringLiteral("range-add")));

        input.ports.clear();
        input.multicastJoined = true;
        // The 61-second entry stays in the input, so the single result has to come from filtering:
        // 5 seconds is inside the minute, 61 is not. With no port to report, the group joined and
        // a source heard, no advice is expected.
        input.heard.append({QStringLiteral("10.0.0.7"), QStringLiteral("search"), now.addSecs(-5)});
        const ryvo::NetCheckReport heard = ryvo::runNetCheck(input, now);
        QCOMPARE(heard.heardLastMinute.size(), 1);
        QVERIFY(heard.advice.isEmpty());
        QVERIFY(heard.text().contains(QStringLiteral("  10.0.0.7: search at ")));
        QVERIFY(!heard.text().contains(QStringLiteral("10.0.0.9")));
        QVERIFY(heard.text().contains(QStringLiteral("Multicast group 239.101.101.101: joined")));
    }

    void heardLogKeepsTheLastMinuteOfEachSource()
    {
        ryvo::HeardLog log;
        const QDateTime start = QDateTime::currentDateTime();
        log.record(QStringLiteral("10.0.0.2"), QStringLiteral("announcement"), start);
        log.record(QStringLiteral("10.0.0.3"), QStringLiteral("search"), start.addSecs(30));
        log.record(QStringLiteral("10.0.0.2"), QStringLiteral("leave"), start.addSecs(40));
        auto recent = log.recent(start.addSecs(80));
        QCOMPARE(recent.size(), 2);
        QCOMPARE(recent.at(0).address, QStringLiteral("10.0.0.3"));
        QCOMPARE(recent.at(1).what, QStringLiteral("leave"));
        QCOMPARE(log.recent(start.addSecs(95)).size(), 1);
        // Twice as many new sources as the log may hold, all with the same time. The cap must push
        // out the earlier ones, and the source recorded last must still stand last.
        for (int i = 0; i < 2 * ryvo::HeardLog::kMaxSources; ++i)
            log.record(QStringLiteral("10.1.0.%1").arg(i + 1), QStringLiteral("search"), start.addSecs(90));
        recent = log.recent(start.addSecs(90));
        QCOMPARE(recent.size(), ryvo::HeardLog::kMaxSources);
        QCOMPARE(recent.last().address, QStringLiteral("10.1.0.%1").arg(2 * ryvo::HeardLog::kMaxSources));
    }

    void heardLogShowsLocalTimesOfWhatWasRecordedInUtc()
    {
        ryvo::HeardLog log;
        const QDateTime start = QDateTime::currentDateTimeUtc();
        log.record(QStringLiteral("10.0.0.2"), QStringLiteral("announcement"), start);
        log.record(QStringLiteral("10.0.0.3"), QStringLiteral("search"), start.addSecs(30).toLocalTime());
        // Second 70, given as local time: the first entry is 70 seconds old and gone, the second
        // 40 and kept, whether they were recorded in UTC or in local time.
        const auto recent = log.recent(start.addSecs(70).toLocalTime());
        QCOMPARE(recent.size(), 1);
        QCOMPARE(recent.at(0).address, QStringLiteral("10.0.0.3"));
        const auto both = log.recent(start.addSecs(59));
        QCOMPARE(both.size(), 2);
        QCOMPARE(both.at(0).when, start);
        // QDateTime values compare as instants, so the comparison before this would pass for a UTC
        // value too; the time spec and the printed clock time need checks of their own.
        QCOMPARE(both.at(0).when.timeSpec(), Qt::LocalTime);
        QCOMPARE(both.at(0).when.toString(QStringLiteral("HH:mm:ss")), start.toLocalTime().toString(QStringLiteral("HH:mm:ss")));
    }
};

QTEST_GUILESS_MAIN(TestNetCheck)
#include "tst_netcheck.moc"
