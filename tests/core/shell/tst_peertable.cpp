#include "shell/peertable.h"

#include <QSignalSpy>
#include <QTest>

using namespace ryvo;

namespace {

struct Datagram
{
    QString text;
    QString address;
};

QStringList describe(const DeviceList &devices)
{
    QStringList rows;
    for (const DeviceInfoPtr &device : devices)
        rows.append(device->deviceName + QLatin1Char('|') + device->ipAddress + QLatin1Char('|') + device->type);
    return rows;
}

QString announce(const QString &name, const QString &type)
{
    return QStringLiteral(R"({"deviceName":"%1","type":"%2","version":"1.0"})").arg(name, type);
}

const QString kLeave = QStringLiteral(R"({"action":"leave","type":"100"})");
const QString kA = QStringLiteral("10.0.0.1");
const QString kB = QStringLiteral("10.0.0.2");

} // namespace

Q_DECLARE_METATYPE(QList<Datagram>)

class TestPeerTable : public QObject
{
    Q_OBJECT

private slots:
    void foundServer_data();
    void foundServer();
    void badDatagramsLeaveTheTableAlone_data();
    void badDatagramsLeaveTheTableAlone();
};

void TestPeerTable::foundServer_data()
{
    QTest::addColumn<QList<Datagram>>("datagrams");
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("removed");

    QTest::newRow("peers in the order heard")
        << QList<Datagram>{{announce(QStringLiteral("Bob"), QStringLiteral("04")), kB},
                           {announce(QStringLiteral("Alice"), QString()), kA}}
        << QStringList{QStringLiteral("Bob|10.0.0.2|04"), QStringLiteral("Alice|10.0.0.1|")} << 2 << 0;
    QTest::newRow("first record per address wins")
        << QList<Datagram>{{announce(QStringLiteral("Alice"), QStringLiteral("01")), kA},
                           {announce(QStringLiteral("Alicia"), QStringLiteral("02")), kA}}
        << QStringList{QStringLiteral("Alice|10.0.0.1|01")} << 1 << 0;
    QTest::newRow("leave removes, then heard again")
        << QList<Datagram>{{announce(QStringLiteral("Alice"), QString()), kA},
                           {announce(QStringLiteral("Bob"), QString()), kB},
                           {kLeave, kA},
                           {announce(QStringLiteral("Alicia"), QString()), kA}}
        << QStringList{QStringLiteral("Bob|10.0.0.2|"), QStringLiteral("Alicia|10.0.0.1|")} << 3 << 1;
    QTest::newRow("leave from an unknown address")
        << QList<Datagram>{{announce(QStringLiteral("Alice"), QString()), kA}, {kLeave, kB}}
        << QStringList{QStringLiteral("Alice|10.0.0.1|")} << 1 << 0;
    QTest::newRow("empty name, extra keys ignored")
        << QList<Datagram>{{QStringLiteral(R"({"deviceName":"","type":"7","colour":"red"})"), kA}}
        << QStringList{QStringLiteral("|10.0.0.1|7")} << 1 << 0;
    QTest::newRow("addresses compared as text")
        << QList<Datagram>{{announce(QStringLiteral("Alice"), QString()), kA},
                           {announce(QStringLiteral("Again"), QString()), QStringLiteral("10.0.0.01")}}
        << QStringList{QStringLiteral("Alice|10.0.0.1|"), QStringLiteral("Again|10.0.0.01|")} << 2 << 0;
}

void TestPeerTable::foundServer()
{
    QFETCH(QList<Datagram>, datagrams);
    QFETCH(QStringList, table);
    QFETCH(int, added);
    QFETCH(int, removed);

    PeerTable peers;
    QSignalSpy addedSpy(&peers, &PeerTable::peerAdded);
    QSignalSpy removedSpy(&peers, &PeerTable::peerRemoved);
    for (const Datagram &datagram : datagrams)
        QCOMPARE(peers.foundServer(datagram.text, datagram.address), std::nullopt);
    QCOMPARE(describe(peers.devices()), table);
    QCOMPARE(addedSpy.size(), added);
    QCOMPARE(removedSpy.size(), removed);
    for (const DeviceInfoPtr &device : peers.devices())
        QCOMPARE(device->lastMessage, QString());
}

void TestPeerTable::badDatagramsLeaveTheTableAlone_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not JSON") << QStringLiteral("hello");
    QTest::newRow("an array") << QStringLiteral(R"(["type","1"])");
    QTest::newRow("a number") << QStringLiteral("42");
    QTest::newRow("no type") << QStringLiteral(R"({"deviceName":"x"})");
    QTest::newRow("numeric type") << QStringLiteral(R"({"deviceName":"x","type":1})");
    QTest::newRow("null type") << QStringLiteral(R"({"deviceName":"x","type":null})");
    QTest::newRow("no name") << QStringLiteral(R"({"type":"1"})");
    QTest::newRow("numeric name") << QStringLiteral(R"({"type":"1","deviceName":5})");
    QTest::newRow("truncated") << QStringLiteral(R"({"type":"1","deviceName":"x")");
}

void TestPeerTable::badDatagramsLeaveTheTableAlone()
{
    QFETCH(QString, text);

    PeerTable peers;
    QVERIFY(!peers.foundServer(announce(QStringLiteral("Alice"), QString()), kA));
    QSignalSpy addedSpy(&peers, &PeerTable::peerAdded);
    const std::optional<QString> reason = peers.foundServer(text, kB);
    QVERIFY(reason.has_value());
    QVERIFY(!reason->isEmpty());
    QCOMPARE(describe(peers.devices()), QStringList{QStringLiteral("Alice|10.0.0.1|")});
    QCOMPARE(addedSpy.size(), 0);
}

QTEST_GUILESS_MAIN(TestPeerTable)
#include "tst_peertable.moc"
