// Discovery between real copies of the program on a private LAN of network namespaces, watched
// by a probe peer that prints every datagram it hears with its destination address.

#include "headlesspeer.h"

#include <QJsonArray>
#include <QTest>

#include <csignal>

using namespace ryvo::test;

namespace {

const QString kGroup = QStringLiteral("239.101.101.101");
const QString kLimitedBroadcast = QStringLiteral("255.255.255.255");
const QString kSearch = QStringLiteral(R"({"action":"search","type":"0"})");
const QString kLeave = QStringLiteral(R"({"action":"leave","type":"100"})");

JsonLineProcess::Predicate datagram(const QString &from, const QString &to, const QString &text)
{
    return [=](const QJsonObject &line) {
        return line.value(QStringLiteral("from")).toString() == from && line.value(QStringLiteral("to")).toString() == to
            && line.value(QStringLiteral("text")).toString() == text;
    };
}

JsonLineProcess::Predicate peerEvent(const QString &event, const QString &address)
{
    return [=](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == event
            && line.value(QStringLiteral("ipAddress")).toString() == address;
    };
}

} // namespace

class TestDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void peersListEachOther();
    void datagramsOnTheWire();
    void leavingRemovesThePeer_data();
    void leavingRemovesThePeer();
    void badDatagramsChangeNothing();

private:
    std::unique_ptr<TestNetwork> m_network;
};

void TestDiscovery::initTestCase()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_network = std::make_unique<TestNetwork>(3);
    QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
}

void TestDiscovery::peersListEachOther()
{
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));

    // Discovery starts 400 ms after start-up and searches 480 ms after its bind: Bob lists Alice
    // within 2 s of his start.
    const auto added = bob.io().waitFor(peerEvent(QStringLiteral("peer-added"), alice.address()), 2000);
    QVERIFY2(added, qPrintable(bob.io().describe()));
    QCOMPARE(added->value(QStringLiteral("deviceName")).toString(), QStringLiteral("Alice"));
    QCOMPARE(added->value(QStringLiteral("type")).toString(), QString());
    QVERIFY2(alice.io().waitFor(peerEvent(QStringLiteral("peer-added"), bob.address()), 3000),
             qPrintable(alice.io().describe()));

    // Announcements heard again by group, broadcast and unicast reply add no second record.
    const auto peers = bob.io().command("peers");
    QVERIFY(peers);
    const QJsonArray table = peers->value(QStringLiteral("peers")).toArray();
    QCOMPARE(table.size(), 1);
    QCOMPARE(table.at(0).toObject().value(QStringLiteral("ipAddress")).toString(), alice.address());
    QCOMPARE(table.at(0).toObject().value(QStringLiteral("deviceName")).toString(), QStringLiteral("Alice"));
    QCOMPARE(table.at(0).toObject().value(QStringLiteral("lastMessage")).toString(), QString());

    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
}

void TestDiscovery::datagramsOnTheWire()
{
    auto probe = startProbe(*m_network, 2);
    QVERIFY(probe);
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    const QString a = alice.address();
    const QString announcement = QStringLiteral(R"({"deviceName":"Alice","type":"","version":"1.0"})");

    // The first announcement and search: group and limited broadcast, then the directed broadcast.
    for (const auto &[to, text] : {std::pair{kGroup, announcement}, std::pair{kLimitedBroadcast, announcement},
                                   std::pair{kGroup, kSearch}, std::pair{kLimitedBroadcast, kSearch},
                                   std::pair{TestNetwork::broadcastAddress(), kSearch}}) {
        QVERIFY2(probe->waitFor(datagram(a, to, text), 5000), qPrintable(to + QLatin1Char(' ') + text + QLatin1Char('\n') + probe->describe()));
    }

    // A search from a new address: one unicast search to it, and the announcement by unicast.
    const QString c = m_network->hostAddress(2);
    probe->send("send " + a.toUtf8() + ' ' + kSearch.toUtf8());
    QVERIFY2(probe->waitFor(datagram(a, c, kSearch), 5000), qPrintable(probe->describe()));
    QVERIFY2(probe->waitFor(datagram(a, c, announcement), 5000), qPrintable(probe->describe()));
    // Searches from one address within a few seconds get one answer. The announcement sent after
    // them is listed only once they have been read.
    probe->send("send " + a.toUtf8() + ' ' + kSearch.toUtf8());
    probe->send("send " + a.toUtf8() + ' ' + kSearch.toUtf8());
    probe->send("send " + a.toUtf8() + R"( {"deviceName":"Carol","type":"04","version":"1.0"})");
    QVERIFY2(alice.io().waitFor(JsonLineProcess::isEvent(QStringLiteral("peer-added")), 5000),
             qPrintable(alice.io().describe()));
    QVERIFY(probe->staysSilent(datagram(a, c, announcement), 1000));
    // Nor is a known sender searched again.
    QVERIFY(probe->staysSilent(datagram(a, c, kSearch), 0));

    // `search` sends the search again to the group, the broadcast and the directed broadcast.
    QCOMPARE(alice.io().answerTo("search").value(QStringLiteral("ok")), QJsonValue(true));
    QVERIFY2(probe->waitFor(datagram(a, TestNetwork::broadcastAddress(), kSearch), 5000), qPrintable(probe->describe()));

    // Leaving: one leave datagram, to the group only.
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(probe->waitFor(datagram(a, kGroup, kLeave), 5000), qPrintable(probe->describe()));
    QVERIFY(probe->staysSilent(datagram(a, kLimitedBroadcast, kLeave), 500));
    QVERIFY2(alice.io().standardError().contains(QStringLiteral("save name = Alice")),
             qPrintable(alice.io().standardError()));
}

void TestDiscovery::leavingRemovesThePeer_data()
{
    QTest::addColumn<int>("signalNumber"); // 0: the quit command
    QTest::newRow("quit") << 0;
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestDiscovery::leavingRemovesThePeer()
{
    QFETCH(int, signalNumber);

    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    QVERIFY2(bob.io().waitFor(peerEvent(QStringLiteral("peer-added"), alice.address()), 3000),
             qPrintable(bob.io().describe()));

    if (signalNumber == 0) {
        QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    } else {
        ::kill(pid_t(alice.io().processId()), signalNumber);
        QCOMPARE(alice.io().waitForExit(), 0);
    }
    QVERIFY2(bob.io().waitFor(peerEvent(QStringLiteral("peer-removed"), alice.address()), 3000),
             qPrintable(bob.io().describe()));
    QCOMPARE(bob.io().answerTo("peers").value(QStringLiteral("peers")).toArray().size(), 0);
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
}

void TestDiscovery::badDatagramsChangeNothing()
{
    auto probe = startProbe(*m_network, 2);
    QVERIFY(probe);
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    const QByteArray a = alice.address().toUtf8();
    // Make sure Alice runs discovery before the bad datagrams arrive.
    QVERIFY(probe->waitFor(datagram(alice.address(), kGroup, kSearch), 5000));

    const QList<QByteArray> bad = {
        "not json", "[1,2,3]", "42", "null", R"({"type":7,"deviceName":"x"})", R"({"type":null})",
        R"({"type":["1"]})", R"({"type":"1"})", R"({"type":"1","deviceName":5})",
        QByteArray(65000, 'x'), "{\"type\":\"1\",\"deviceName\":\"\xff\xfe\"", "{\"deviceName\":",
    };
    for (const QByteArray &payload : bad)
        probe->send("send " + a + ' ' + payload);
    // A good announcement afterwards is still taken, and it is the only record.
    probe->send("send " + a + R"( {"deviceName":"Carol","type":"04","version":"1.0"})");
    const auto added = alice.io().waitFor(JsonLineProcess::isEvent(QStringLiteral("peer-added")), 5000);
    QVERIFY2(added, qPrintable(alice.io().describe()));
    QCOMPARE(added->value(QStringLiteral("deviceName")).toString(), QStringLiteral("Carol"));
    QCOMPARE(added->value(QStringLiteral("type")).toString(), QStringLiteral("04"));
    QCOMPARE(alice.io().answerTo("peers").value(QStringLiteral("peers")).toArray().size(), 1);
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
}

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
