#include "common/typedobject.h"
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

// The table's input: a datagram that discovery has read into an object once.
Result<void> feed(PeerTable &peers, const QString &text, const QString &address)
{
    const Result<TypedObject> datagram = readTypedObject(text);
    if (!datagram)
        return failure(datagram.error());
    return peers.foundServer(*datagram, address);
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
    void changesAreTold();
    void previewsComeFromTheSourceForTheNewcomerOnly();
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
    for (const Datagram &datagram : datagrams) {
        const Result<void> taken = feed(peers, datagram.text, datagram.address);
        QVERIFY2(taken, qPrintable(taken ? QString() : taken.error()));
    }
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
    QVERIFY(feed(peers, announce(QStringLiteral("Alice"), QString()), kA));
    QSignalSpy addedSpy(&peers, &PeerTable::peerAdded);
    const Result<void> taken = feed(peers, text, kB);
    QVERIFY(!taken);
    QVERIFY(!taken.error().isEmpty());
    QCOMPARE(describe(peers.devices()), QStringList{QStringLiteral("Alice|10.0.0.1|")});
    QCOMPARE(addedSpy.size(), 0);
}

void TestPeerTable::changesAreTold()
{
    PeerTable peers;
    QSignalSpy added(&peers, &PeerTable::peerAdded);
    QSignalSpy removed(&peers, &PeerTable::peerRemoved);
    QSignalSpy cleared(&peers, &PeerTable::cleared);
    QSignalSpy previews(&peers, &PeerTable::previewChanged);

    QVERIFY(feed(peers, announce(QStringLiteral("Alice"), QString()), kA));
    QVERIFY(feed(peers, announce(QStringLiteral("Bob"), QString()), kB));
    QCOMPARE(added.size(), 2);
    QCOMPARE(added.at(1).at(0).value<DeviceInfoPtr>(), peers.devices().at(1));
    QCOMPARE(peers.find(kB), peers.devices().at(1));
    QCOMPARE(peers.find(QStringLiteral("10.0.0.9")), nullptr);

    peers.setPreview(kB, QStringLiteral("hi"));
    QCOMPARE(previews.size(), 1);
    QCOMPARE(previews.at(0).at(0).value<DeviceInfoPtr>(), peers.find(kB));
    QCOMPARE(peers.find(kB)->lastMessage, QStringLiteral("hi"));
    // The same preview again, or one for an address nobody lists, changes nothing.
    peers.setPreview(kB, QStringLiteral("hi"));
    peers.setPreview(QStringLiteral("10.0.0.9"), QStringLiteral("lost"));
    QCOMPARE(previews.size(), 1);
    QCOMPARE(peers.find(kA)->lastMessage, QString());

    QVERIFY(feed(peers, kLeave, kA));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(0).toString(), kA);
    QCOMPARE(peers.find(kA), nullptr);

    peers.clear();
    QCOMPARE(cleared.size(), 1);
    QVERIFY(peers.devices().isEmpty());
    QCOMPARE(removed.size(), 1);
}

void TestPeerTable::previewsComeFromTheSourceForTheNewcomerOnly()
{
    QHash<QString, QString> newest{{kA, QStringLiteral("from A")}, {kB, QStringLiteral("File b.pdf")}};
    QStringList asked;
    PeerTable peers([&](const QString &address) -> Result<QString> {
        asked.append(address);
        if (!newest.contains(address))
            return failure(QStringLiteral("no answer for ") + address);
        return newest.value(address);
    });
    QSignalSpy previews(&peers, &PeerTable::previewChanged);
    QStringList previewAtAddition;
    connect(&peers, &PeerTable::peerAdded, this,
            [&](const DeviceInfoPtr &device) { previewAtAddition.append(device->lastMessage); });

    QVERIFY(feed(peers, announce(QStringLiteral("Alice"), QString()), kA));
    QVERIFY(feed(peers, announce(QStringLiteral("Bob"), QString()), kB));
    QVERIFY(feed(peers, announce(QStringLiteral("Bob again"), QString()), kB));
    QVERIFY(feed(peers, announce(QStringLiteral("Carol"), QString()), QStringLiteral("10.0.0.3")));
    // One read per newcomer; a known peer announcing again costs nothing; a failed read leaves
    // the preview empty.
    QCOMPARE(asked, (QStringList{kA, kB, QStringLiteral("10.0.0.3")}));
    QCOMPARE(previewAtAddition, (QStringList{QStringLiteral("from A"), QStringLiteral("File b.pdf"), QString()}));
    QCOMPARE(previews.size(), 0);

    newest[kB] = QString();
    peers.reloadPreview(kB);
    QCOMPARE(asked.size(), 4);
    QCOMPARE(peers.find(kB)->lastMessage, QString());
    QCOMPARE(previews.size(), 1);
    // A reload whose read fails keeps what was shown.
    newest.remove(kA);
    peers.reloadPreview(kA);
    QCOMPARE(peers.find(kA)->lastMessage, QStringLiteral("from A"));
    QCOMPARE(previews.size(), 1);
    // Unlisted addresses are not read at all.
    peers.reloadPreview(QStringLiteral("10.0.0.9"));
    QCOMPARE(asked.size(), 5);
}

QTEST_GUILESS_MAIN(TestPeerTable)
#include "tst_peertable.moc"
