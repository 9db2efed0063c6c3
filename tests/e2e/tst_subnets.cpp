// Peers one subnet away: two subnets joined by a router that forwards unicast only. Through
// DNS-SD with an Avahi daemon on each subnet and a reflector on the router, the copies list each
// other (and avahi-browse shows each with its records); without Avahi, an address range finds the
// far copy at the bounded rate; a copy is learnt from a trusted peer; and a peer that knows only
// the datagrams hears nothing else from a copy.

#include "headlesspeer.h"
#include "support/avahidaemon.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace ryvo::test;

namespace {

JsonLineProcess::Predicate peerAdded(const QString &address)
{
    return [=](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == QLatin1String("peer-added")
            && line.value(QStringLiteral("ipAddress")).toString() == address;
    };
}

// The datagrams of discovery, as a peer that knows only them reads them.
bool isDiscoveryDatagram(const QString &text)
{
    static const QRegularExpression announcement(
        QStringLiteral("^\\{\"deviceName\":\"[^\"\\\\]*\",\"type\":\"\",\"version\":\"1\\.0\"\\}$"));
    return text == QLatin1String("{\"action\":\"search\",\"type\":\"0\"}")
        || text == QLatin1String("{\"action\":\"leave\",\"type\":\"100\"}") || announcement.match(text).hasMatch();
}

// The count of the router's nft counter named `name`.
qint64 routerCount(const TestNetwork &network, const QString &name)
{
    QProcess nft;
    nft.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), network.routerNamespace(), QStringLiteral("nft"),
                                     QStringLiteral("list"), QStringLiteral("counter"), QStringLiteral("inet"),
                                     QStringLiteral("ryvotest"), name});
    if (!nft.waitForFinished(10000))
        return -1;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("packets (\\d+)")).match(QString::fromUtf8(nft.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

class TestSubnets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serviceDiscoveryAcrossTheRouter();
    void rangeFindsTheFarCopyAtTheBoundedRate();
    void trustedPeerPassesOnAFarCopy();
    void networkCheckNamesAPortHeldByAnotherProgram();

private:
    // Hosts 0 and 2 on subnet 10.201.0.0/24, hosts 1 and 3 on 10.201.1.0/24.
    std::unique_ptr<TestNetwork> m_network;
};

void TestSubnets::initTestCase()
{
    if (const QString reason = TestNetwork::skipReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_network = std::make_unique<TestNetwork>(4, TestNetwork::Layout::TwoSubnets);
    QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
}

void TestSubnets::serviceDiscoveryAcrossTheRouter()
{
    if (const QString reason = AvahiDaemon::skipReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    AvahiDaemon nearAvahi(m_network->hostNamespace(0), QStringLiteral("ryvo-a"));
    AvahiDaemon farAvahi(m_network->hostNamespace(1), QStringLiteral("ryvo-b"));
    AvahiDaemon reflector(m_network->routerNamespace(), QStringLiteral("ryvo-router"),
                          {QStringLiteral("r0"), QStringLiteral("r1")}, true);
    QVERIFY2(nearAvahi.isReady(), qPrintable(nearAvahi.error()));
    QVERIFY2(farAvahi.isReady(), qPrintable(farAvahi.error()));
    QVERIFY2(reflector.isReady(), qPrintable(reflector.error()));

    // A peer that knows only the datagrams, beside Alice.
    auto plain = startProbe(*m_network, 2);
    QVERIFY(plain);

    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    alice.setSystemBus(nearAvahi.busAddress());
    bob.setSystemBus(farAvahi.busAddress());
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QString a = alice.address();
    const QString b = bob.address();

    QVERIFY2(alice.io().waitFor(peerAdded(b), 30000), qPrintable(alice.io().describe()));
    QVERIFY2(bob.io().waitFor(peerAdded(a), 30000), qPrintable(bob.io().describe()));
    const QJsonObject netcheck = alice.io().answerTo("netcheck");
    QCOMPARE(netcheck.value(QStringLiteral("avahi")), QJsonValue(true));

    // What a client no one here wrote sees on Alice's subnet: Bob, with his records, reflected.
    QString browsed;
    const auto browse = [&] {
        QProcess browser;
        browser.setProcessEnvironment(nearAvahi.environment());
        browser.start(QStringLiteral("avahi-browse"), {QStringLiteral("-rtp"), QStringLiteral("_ryvo._tcp")});
        if (!browser.waitForFinished(15000))
            browser.kill();
        return browsed = QString::fromUtf8(browser.readAllStandardOutput());
    };
    QTRY_VERIFY_WITH_TIMEOUT(browse().contains(QStringLiteral(";") + b + QStringLiteral(";2023;")), 30000);
    QVERIFY2(browsed.contains(QStringLiteral("\"name=Bob\"")), qPrintable(browsed));
    QVERIFY2(browsed.contains(QStringLiteral("\"secure=2025\"")), qPrintable(browsed));
    QVERIFY2(QRegularExpression(QStringLiteral("\"fp=[0-9a-f]{64}\"")).match(browsed).hasMatch(), qPrintable(browsed));
    QVERIFY2(browsed.contains(QStringLiteral(";") + a + QStringLiteral(";2023;")), qPrintable(browsed));
    QVERIFY2(browsed.contains(QStringLiteral("\"name=Alice\"")), qPrintable(browsed));

    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    // Everything the plain peer heard from Alice is one of the three datagrams.
    plain->kill();
    bool heardAlice = false;
    while (auto line = plain->waitFor([](const QJsonObject &) { return true; }, 0)) {
        if (line->value(QStringLiteral("from")).toString() != a)
            continue;
        heardAlice = true;
        QVERIFY2(isDiscoveryDatagram(line->value(QStringLiteral("text")).toString()),
                 qPrintable(line->value(QStringLiteral("text")).toString()));
    }
    QVERIFY(heardAlice);
}

void TestSubnets::rangeFindsTheFarCopyAtTheBoundedRate()
{
    // Counted where the datagrams reach the router, to the far subnet and to a /22 no one has.
    const QByteArray rules = "table inet ryvotest {\n"
                             " counter far { }\n"
                             " counter empty { }\n"
                             " chain pre {\n"
                             "  type filter hook prerouting priority -300;\n"
                             "  ip saddr 10.201.0.1 ip daddr 10.201.1.0/24 udp dport 2023 counter name far\n"
                             "  ip saddr 10.201.0.1 ip daddr 10.201.4.0/22 udp dport 2023 counter name empty\n"
                             " }\n"
                             "}\n";
    QProcess nft;
    nft.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), m_network->routerNamespace(),
                                     QStringLiteral("nft"), QStringLiteral("-f"), QStringLiteral("-")});
    nft.write(rules);
    nft.closeWriteChannel();
    QVERIFY(nft.waitForFinished(10000));
    QVERIFY2(nft.exitCode() == 0, nft.readAllStandardError().constData());

    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QString b = bob.address();
    // No Avahi here: the copies say so and go on.
    QTRY_VERIFY(alice.io().standardError().contains(QStringLiteral("service discovery is off: ")));
    QVERIFY(alice.io().staysSilent(peerAdded(b), 3000));

    QCOMPARE(alice.io().answerTo("range-add 10.201.1.7/24"),
             (QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("range"), QStringLiteral("10.201.1.0/24")}}));
    QVERIFY2(alice.io().waitFor(peerAdded(b), 20000), qPrintable(alice.io().describe()));
    QTRY_COMPARE_WITH_TIMEOUT(routerCount(*m_network, QStringLiteral("far")) >= 254, true, 20000);

    // A /22: 1022 datagrams, at most 20 at once and 200 a second after that, so no fewer than five
    // seconds. The bounds hold however slow the machine is.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(alice.io().answerTo("range-add 10.201.4.0/22").value(QStringLiteral("ok")), QJsonValue(true));
    qint64 sent = 0;
    while ((sent = routerCount(*m_network, QStringLiteral("empty"))) < 1022 && clock.elapsed() < 60000) {
        const qint64 upTo = 20 + 200 * (clock.elapsed() + 1000) / 1000;
        QVERIFY2(sent <= upTo, qPrintable(QStringLiteral("%1 datagrams after %2 ms").arg(sent).arg(clock.elapsed())));
        QTest::qWait(250);
    }
    QCOMPARE(sent, 1022);
    QVERIFY2(clock.elapsed() >= 5000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));

    QCOMPARE(alice.io().answerTo("ranges"),
             (QJsonObject{{QStringLiteral("ranges"), QJsonArray{QStringLiteral("10.201.1.0/24"), QStringLiteral("10.201.4.0/22")}}}));
    QCOMPARE(alice.io().answerTo("range-add 10.0.0.0/16").value(QStringLiteral("error")).toString(),
             QStringLiteral("not an address range (a.b.c.d/nn, nn from 22 to 32): 10.0.0.0/16 - larger than a /22"));
    QCOMPARE(alice.io().answerTo("range-remove 10.201.4.0/22"), (QJsonObject{{QStringLiteral("ok"), true}}));
    QCOMPARE(alice.io().answerTo("ranges"), (QJsonObject{{QStringLiteral("ranges"), QJsonArray{QStringLiteral("10.201.1.0/24")}}}));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
}

void TestSubnets::trustedPeerPassesOnAFarCopy()
{
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    HeadlessPeer carol(*m_network, 3, QStringLiteral("Carol"));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    QVERIFY2(carol.start(), qPrintable(carol.failure()));
    const QString a = alice.address();
    const QString b = bob.address();
    const QString c = carol.address();
    // Bob and Carol share a subnet: they hear each other, and Bob pins Carol.
    QVERIFY2(bob.io().waitFor(peerAdded(c), 20000), qPrintable(bob.io().describe()));
    QCOMPARE(bob.io().answerTo("send " + c.toUtf8() + " hello Carol", 20000).value(QStringLiteral("sent")), QJsonValue(true));

    // Alice knows Bob's address only; once they trust each other Bob passes Carol on.
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QCOMPARE(alice.io().answerTo("add " + b.toUtf8()), (QJsonObject{{QStringLiteral("ok"), true}}));
    QVERIFY2(alice.io().waitFor(peerAdded(b), 20000), qPrintable(alice.io().describe()));
    QVERIFY(alice.io().staysSilent(peerAdded(c), 1000));
    QCOMPARE(alice.io().answerTo("send " + b.toUtf8() + " hello Bob", 20000).value(QStringLiteral("sent")), QJsonValue(true));
    QVERIFY2(alice.io().waitFor(peerAdded(c), 30000), qPrintable(alice.io().describe() + alice.io().standardError()));
    QVERIFY(alice.io().standardError().contains(QStringLiteral("addresses passed on by ") + b + QStringLiteral(": ") + c));
    // Learnt, not trusted: Carol is a first contact for Alice.
    QVERIFY2(carol.quit(), qPrintable(carol.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    Q_UNUSED(a);
}

void TestSubnets::networkCheckNamesAPortHeldByAnotherProgram()
{
    QProcess holder;
    holder.start(QStringLiteral("ip"), m_network->execArguments(2, QStringLiteral("python3"),
                                                                {QStringLiteral("-c"),
                                                                 QStringLiteral("import socket,sys;s=socket.socket();"
                                                                                "s.bind(('0.0.0.0',2024));s.listen(1);"
                                                                                "print('ready',flush=True);sys.stdin.read()")}));
    QVERIFY(holder.waitForReadyRead(10000));
    HeadlessPeer dave(*m_network, 2, QStringLiteral("Dave"));
    QVERIFY2(dave.start(), qPrintable(dave.failure()));
    // Once discovery runs (a moment after the start) it holds the discovery port and the group.
    QJsonObject check;
    QTRY_VERIFY_WITH_TIMEOUT((check = dave.io().answerTo("netcheck", 20000)).value(QStringLiteral("multicast")).toBool(), 20000);
    holder.kill();
    holder.waitForFinished();
    QJsonObject filePort;
    for (const QJsonValue &port : check.value(QStringLiteral("ports")).toArray()) {
        if (port.toObject().value(QStringLiteral("port")).toInt() == 2024)
            filePort = port.toObject();
    }
    QCOMPARE(filePort.value(QStringLiteral("state")).toString(), QStringLiteral("held"));
    QCOMPARE(filePort.value(QStringLiteral("program")).toString(), QStringLiteral("python3"));
    const QString report = check.value(QStringLiteral("report")).toString();
    QVERIFY2(report.contains(QStringLiteral("TCP 2024 (file offers): held by another program: python3")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("UDP 2023 (discovery): in use by this program")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("sudo ufw allow 2023/udp")), qPrintable(report));
    QVERIFY2(dave.quit(), qPrintable(dave.failure()));
}

QTEST_GUILESS_MAIN(TestSubnets)
#include "tst_subnets.moc"
