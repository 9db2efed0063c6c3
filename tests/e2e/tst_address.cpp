// Peers added by address: a copy searches a host by unicast that neither group nor broadcast
// datagrams reach, lists it once it answers, and searches it again after a restart.

#include "headlesspeer.h"

#include <QJsonArray>
#include <QTest>

using namespace ryvo::test;

namespace {

const QString kSearch = QStringLiteral(R"({"action":"search","type":"0"})");

JsonLineProcess::Predicate searchFrom(const QString &from, const QString &to)
{
    return [=](const QJsonObject &line) {
        return line.value(QStringLiteral("from")).toString() == from && line.value(QStringLiteral("to")).toString() == to
            && line.value(QStringLiteral("text")).toString() == kSearch;
    };
}

JsonLineProcess::Predicate peerAdded(const QString &address)
{
    return [=](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == QLatin1String("peer-added")
            && line.value(QStringLiteral("ipAddress")).toString() == address;
    };
}

JsonLineProcess::Predicate anyDatagram()
{
    return [](const QJsonObject &line) { return line.contains(QStringLiteral("text")); };
}

QStringList listedAddresses(HeadlessPeer &peer)
{
    QStringList addresses;
    for (const QJsonValue &listed : peer.io().answerTo("peers").value(QStringLiteral("peers")).toArray())
        addresses << listed.toObject().value(QStringLiteral("ipAddress")).toString();
    return addresses;
}

} // namespace

class TestAddress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addedPeerIsListedAndSearchedAfterRestart();
    void badAddressesAreRefused_data();
    void badAddressesAreRefused();

private:
    std::unique_ptr<TestNetwork> m_network;
};

void TestAddress::initTestCase()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_network = std::make_unique<TestNetwork>(2);
    QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
}

void TestAddress::addedPeerIsListedAndSearchedAfterRestart()
{
    // The far peer hears only datagrams sent to its own address, and answers them by hand.
    auto far = startUnicastProbe(*m_network, 1);
    QVERIFY(far);
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    const QString a = alice.address();
    const QString f = m_network->hostAddress(1);
    const QByteArray farAnnouncement = R"({"deviceName":"Far","type":"","version":"1.0"})";

    // Right after the start, before discovery runs: the answer waits for the search.
    QCOMPARE(alice.io().answerTo("add " + f.toUtf8()), (QJsonObject{{QStringLiteral("ok"), true}}));
    const auto search = far->waitFor(searchFrom(a, f), 5000);
    QVERIFY2(search, qPrintable(far->describe()));
    // Byte for byte the search datagram.
    QCOMPARE(far->lastLine(), R"({"from":")" + a.toUtf8() + R"(","text":"{\"action\":\"search\",\"type\":\"0\"}","to":")"
                                  + f.toUtf8() + "\"}");
    QCOMPARE(alice.io().answerTo("added"), (QJsonObject{{QStringLiteral("addresses"), QJsonArray{f}}}));

    far->send("send " + a.toUtf8() + ' ' + farAnnouncement);
    const auto added = alice.io().waitFor(peerAdded(f), 5000);
    QVERIFY2(added, qPrintable(alice.io().describe()));
    QCOMPARE(added->value(QStringLiteral("deviceName")).toString(), QStringLiteral("Far"));
    QCOMPARE(listedAddresses(alice), QStringList{f});
    // A sender heard for the first time gets its own unicast search, as every new sender does.
    QVERIFY2(far->waitFor(searchFrom(a, f), 5000), qPrintable(far->describe()));
    // Adding it again keeps one entry and searches again.
    QCOMPARE(alice.io().answerTo("add " + f.toUtf8()), (QJsonObject{{QStringLiteral("ok"), true}}));
    QVERIFY2(far->waitFor(searchFrom(a, f), 5000), qPrintable(far->describe()));
    QCOMPARE(alice.io().answerTo("added"), (QJsonObject{{QStringLiteral("addresses"), QJsonArray{f}}}));

    // A refresh empties the list; the added address is searched with it and listed again.
    QCOMPARE(alice.io().answerTo("search"), (QJsonObject{{QStringLiteral("ok"), true}}));
    QVERIFY2(far->waitFor(searchFrom(a, f), 5000), qPrintable(far->describe()));

    // After a restart the address is searched again without being asked.
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(far->waitFor(searchFrom(a, f), 5000), qPrintable(far->describe()));
    far->send("send " + a.toUtf8() + ' ' + farAnnouncement);
    QVERIFY2(alice.io().waitFor(peerAdded(f), 5000), qPrintable(alice.io().describe()));
    QVERIFY2(far->waitFor(searchFrom(a, f), 5000), qPrintable(far->describe()));
    QCOMPARE(alice.io().answerTo("added"), (QJsonObject{{QStringLiteral("addresses"), QJsonArray{f}}}));

    // Forgotten: not searched at the next start. Nothing but unicast ever reached the far peer.
    QCOMPARE(alice.io().answerTo("forget " + f.toUtf8()), (QJsonObject{{QStringLiteral("ok"), true}}));
    QCOMPARE(alice.io().answerTo("added"), (QJsonObject{{QStringLiteral("addresses"), QJsonArray{}}}));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(far->staysSilent([&](const QJsonObject &line) { return line.value(QStringLiteral("to")).toString() != f; }, 0),
             qPrintable(far->describe()));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    // Discovery searches 880 ms after the start; three times that is ample.
    QVERIFY(far->staysSilent(anyDatagram(), 3000));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
}

void TestAddress::badAddressesAreRefused_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("error");
    QTest::newRow("short form") << QByteArray("add 10.3")
                                << QStringLiteral("not an IPv4 address in the dotted form (such as 192.168.1.20): 10.3");
    QTest::newRow("host name") << QByteArray("add printer.local")
                               << QStringLiteral("not an IPv4 address in the dotted form (such as 192.168.1.20): printer.local");
    QTest::newRow("multicast") << QByteArray("add 239.101.101.101")
                               << QStringLiteral("a multicast group, not the address of a device: 239.101.101.101");
    QTest::newRow("broadcast") << QByteArray("add 255.255.255.255")
                               << QStringLiteral("a broadcast address, not the address of a device: 255.255.255.255");
    QTest::newRow("no address") << QByteArray("add") << QStringLiteral("usage: add <IPv4 address>");
    // This device itself (10.201.0.1/24 as host 0) would answer its own search and list itself.
    QTest::newRow("loopback") << QByteArray("add 127.0.0.1")
                              << QStringLiteral("a loopback address, which reaches this device itself: 127.0.0.1");
    QTest::newRow("own address") << QByteArray("add 10.201.0.1")
                                 << QStringLiteral("an address of this device itself: 10.201.0.1");
    QTest::newRow("own network") << QByteArray("add 10.201.0.0")
                                 << QStringLiteral("the address of this device's network 10.201.0.0/24, not the address "
                                                   "of a device: 10.201.0.0");
    QTest::newRow("own broadcast") << QByteArray("add 10.201.0.255")
                                   << QStringLiteral("the broadcast address of this device's network 10.201.0.0/24, not "
                                                     "the address of a device: 10.201.0.255");
    QTest::newRow("forget a name") << QByteArray("forget printer.local")
                                   << QStringLiteral("not an IPv4 address in the dotted form (such as 192.168.1.20): printer.local");
    QTest::newRow("added with arguments") << QByteArray("added 10.0.0.1") << QStringLiteral("added takes no arguments");
}

void TestAddress::badAddressesAreRefused()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, error);
    HeadlessPeer alice(*m_network, 0);
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QCOMPARE(alice.io().answerTo(command), (QJsonObject{{QStringLiteral("error"), error}}));
    // Nothing was remembered, and the program goes on.
    QCOMPARE(alice.io().answerTo("added"), (QJsonObject{{QStringLiteral("addresses"), QJsonArray{}}}));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
}

QTEST_GUILESS_MAIN(TestAddress)
#include "tst_address.moc"
