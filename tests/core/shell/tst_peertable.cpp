/*
 * Drives a PeerTable through the datagrams a peer would send and compares the resulting list, the
 * records and the emitted signals with what is expected. Most tests go through feed(), which turns
 * text into a TypedObject and hands it to foundServer() with the sender's address; describe() then
 * flattens the list for comparison. The table under test is a local of its test function, so no
 * state passes from one test to the next. Signal spies are attached before the step they judge,
 * since a spy records only what is emitted after its construction.
 */
#include "common/typedobject.h"
#include "shell/peertable.h"
#include "support/consolecapture.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace ryvo;

namespace {

// One step of a scenario: the raw text together with the address it came from, which is not part
// of the text.
struct Datagram
{
    QString text;
    QString address;
};

// Gives one "name|address|type" row per peer in list order, so a single comparison covers both
// content and order. Preview and presence are left out and are checked apart where they matter.
QStringList describe(const DeviceList &devices)
{
    QStringList rows;
    for (const DeviceInfoPtr &device : devices)
        rows.append(device->deviceName + QLatin1Char('|') + device->ipAddress + QLatin1Char('|') + device->type);
    return rows;
}

// The two-argument arg() fills both places in one pass, so a "%2" inside a name would stay as it
// is. The values are not escaped for JSON: a name with a quote or a backslash needs an object
// built by hand.
QString announce(const QString &name, const QString &type)
{
    return QStringLiteral(R"({"deviceName":"%1","type":"%2","version":"1.0"})").arg(name, type);
}

// The table's input: a datagram that discovery has read into an object once.
Result<void> feed(PeerTable &peers, const QString &text, const QString &address)
{
    // Text may be refused here or later by foundServer(). Both refusals come back as a failed
    // Result, so callers need not know which step said no.
    const Result<TypedObject> datagram = readTypedObject(text);
    if (!datagram)
        return failure(datagram.error());
    return peers.foundServer(*datagram, address);
}

// Carries no deviceName and must still be accepted, whereas an announcement without a name is
// refused.
const QString kLeave = QStringLiteral(R"({"action":"leave","type":"100"})");
const QString kA = QStringLiteral("10.0.0.1");
const QString kB = QStringLiteral("10.0.0.2");

} // namespace

// Lets the list travel as a test data column. The macro specialises a Qt template, so it has to
// stand outside the anonymous namespace.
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
    void longNamesAreCut_data();
    void longNamesAreCut();
    void reannouncementChangesTheRecordInPlace();
    void peersNotHeardForThreePeriodsAreAway();
    void fullTableMakesRoomWithThePeerHeardLeastRecently();
};

// Each row holds datagrams fed in order, the table expected after the last one, and how many
// signals of each kind the whole sequence emits.
void TestPeerTable::foundServer_data()
{
    QTest::addColumn<QList<Datagram>>("datagrams");
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("changed");

    // Bob comes first although both his name and his address sort after Alice's, so the expected
    // order can only be that of arrival.
    QTest::newRow("peers in the order heard")
        << QList<Datagram>{{announce(QStringLiteral("Bob"), QStringLiteral("04")), kB},
                           {announce(QStringLiteral("Alice"), QString()), kA}}
        << QStringList{QStringLiteral("Bob|10.0.0.2|04"), QStringLiteral("Alice|10.0.0.1|")} << 2 << 0 << 0;
    // The third datagram comes from a listed address: two additions and one change, and Alicia
    // keeps the first place.
    QTest::newRow("a new name and type replace the old ones in place")
        << QList<Datagram>{{announce(QStringLiteral("Alice"), QStringLiteral("01")), kA},
                           {announce(QStringLiteral("Bob"), QStringLiteral("04")), kB},
                           {announce(QStringLiteral("Alicia"), QStringLiteral("02")), kA}}
        << QStringList{QStringLiteral("Alicia|10.0.0.1|02"), QStringLiteral("Bob|10.0.0.2|04")} << 2 << 0 << 1;
    QTest::newRow("the same announcement again changes nothing")
        << QList<Datagram>{{announce(QStringLiteral("Alice"), QStringLiteral("01")), kA},
                           {announce(QStringLiteral("Alice"), QStringLiteral("01")), kA}}
        << QStringList{QStringLiteral("Alice|10.0.0.1|01")} << 1 << 0 << 0;
    // Returning after a leave is a new addition, not a change: three additions, one removal, and
    // Alicia stands behind Bob instead of in Alice's old place.
    QTest::newRow("leave removes, then heard again")
        << QList<Datagram>{{announce(QStringLiteral("Alice"), QString()), kA},
                           {announce(QStringLiteral("Bob"), QString()), kB},
                           {kLeave, kA},
                           {announce(QStringLiteral("Alicia"), QString()), kA}}
        << QStringList{QStringLiteral("Bob|10.0.0.2|"), QStringLiteral("Alicia|10.0.0.1|")} << 3 << 1 << 0;
    // The leave counts as taken, since foundServer() checks every Result, but it causes no signal
    // and Alice stays.
    QTest::newRow("leave from an unknown address")
        << QList<Datagram>{{announce(QStringLiteral("Alice"), QString()), kA}, {kLeave, kB}}
        << QStringList{QStringLiteral("Alice|10.0.0.1|")} << 1 << 0 << 0;
    // A name that is present but empty is accepted; only a missing or non-text name is an error.
    QTest::newRow("empty name, extra keys ignored")
        << QList<Datagram>{{QStringLiteral(R"({"deviceName":"","type":"7","colour":"red"})"), kA}}
        << QStringList{QStringLiteral("|10.0.0.1|7")} << 1 << 0 << 0;
    QTest::newRow("addresses compared as text")
        << QList<Datagram>{{announce(QStringLiteral("Alice"), QString()), kA},
                           {announce(QStringLiteral("Again"), QString()), QStringLiteral("10.0.0.01")}}
        << QStringList{QStringLiteral("Alice|10.0.0.1|"), QStringLiteral("Again|10.0.0.01|")} << 2 << 0 << 0;
}

void TestPeerTable::foundServer()
{
    QFETCH(QList<Datagram>, datagrams);
    QFETCH(QStringList, table);
    QFETCH(int, added);
    QFETCH(int, removed);
    QFETCH(int, changed);

    PeerTable peers;
    // The spies precede the first datagram, so the totals cover the whole sequence.
    QSignalSpy addedSpy(&peers, &PeerTable::peerAdded);
    QSignalSpy removedSpy(&peers, &PeerTable::peerRemoved);
    QSignalSpy changedSpy(&peers, &PeerTable::peerChanged);
    for (const Datagram &datagram : datagrams) {
        const Result<void> taken = feed(peers, datagram.text, datagram.address);
        // The message may be evaluated on success too, so error() is asked for only when the
        // Result failed.
        QVERIFY2(taken, qPrintable(taken ? QString() : taken.error()));
    }
    QCOMPARE(describe(peers.devices()), table);
    QCOMPARE(addedSpy.size(), added);
    QCOMPARE(removedSpy.size(), removed);
    QCOMPARE(changedSpy.size(), changed);
    // This table was built without a preview source, so the previews must still be empty.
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
    // A number or null is not converted to text; the value has to be a JSON string.
    QTest::newRow("numeric type") << QStringLiteral(R"({"deviceName":"x","type":1})");
    QTest::newRow("null type") << QStringLiteral(R"({"deviceName":"x","type":null})");
    QTest::newRow("no name") << QStringLiteral(R"({"type":"1"})");
    QTest::newRow("numeric name") << QStringLiteral(R"({"type":"1","deviceName":5})");
    // Both keys are readable here and only the closing brace is missing: a broken datagram is
    // refused whole, not used in part.
    QTest::newRow("truncated") << QStringLiteral(R"({"type":"1","deviceName":"x")");
}

void TestPeerTable::badDatagramsLeaveTheTableAlone()
{
    QFETCH(QString, text);

    PeerTable peers;
    // Alice is listed before the spy exists, so the expected count of zero concerns the bad
    // datagram alone. That one comes from kB, where a wrongly accepted datagram would show as a
    // second row.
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
    // The signal carries the same record that devices() and find() return, not a copy made for the
    // receiver.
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
    // A removal is told by address text, unlike an addition, which hands over the record.
    QCOMPARE(removed.at(0).at(0).toString(), kA);
    QCOMPARE(peers.find(kA), nullptr);

    peers.clear();
    QCOMPARE(cleared.size(), 1);
    QVERIFY(peers.devices().isEmpty());
    // Bob was still listed when the table was cleared, yet no removal is told for him: clear()
    // reports itself through cleared() alone, so a view has to listen to both signals.
    QCOMPARE(removed.size(), 1);
}

void TestPeerTable::previewsComeFromTheSourceForTheNewcomerOnly()
{
    QHash<QString, QString> newest{{kA, QStringLiteral("from A")}, {kB, QStringLiteral("File b.pdf")}};
    QStringList asked;
    // The source captures newest and asked by reference. Editing newest later in the test
    // therefore changes the next answer, and both must be declared before the table that calls
    // them.
    PeerTable peers([&](const QString &address) -> Result<QString> {
        asked.append(address);
        if (!newest.contains(address))
            return failure(QStringLiteral("no answer for ") + address);
        return newest.value(address);
    });
    QSignalSpy previews(&peers, &PeerTable::previewChanged);
    QStringList previewAtAddition;
    // The slot runs inside the emission and notes the preview at that moment. This shows that the
    // source is read before peerAdded() goes out, which a check after feed() could not tell.
    connect(&peers, &PeerTable::peerAdded, this,
            [&](const DeviceInfoPtr &device) { previewAtAddition.append(device->lastMessage); });

    QVERIFY(feed(peers, announce(QStringLiteral("Alice"), QString()), kA));
    QVERIFY(feed(peers, announce(QStringLiteral("Bob"), QString()), kB));
    QVERIFY(feed(peers, announce(QStringLiteral("Bob again"), QString()), kB));
    // Carol has no entry in newest, so her read fails; she is added all the same.
    QVERIFY(feed(peers, announce(QStringLiteral("Carol"), QString()), QStringLiteral("10.0.0.3")));
    // One read per newcomer; a known peer announcing again costs nothing; a failed read leaves
    // the preview empty.
    QCOMPARE(asked, (QStringList{kA, kB, QStringLiteral("10.0.0.3")}));
    QCOMPARE(previewAtAddition, (QStringList{QStringLiteral("from A"), QStringLiteral("File b.pdf"), QString()}));
    // The first preview arrives with the peer itself, so previewChanged() stays silent for
    // newcomers.
    QCOMPARE(previews.size(), 0);

    // An empty text is still a successful read: it replaces the old preview and is told, unlike
    // the failed read tried next.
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
    // Three newcomers and two reloads make five reads; the unlisted address would have been the
    // sixth.
    QCOMPARE(asked.size(), 5);
}

void TestPeerTable::longNamesAreCut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");

    // One unit short of the limit of 256, so what follows decides the cut. The emoji takes units
    // 256 and 257; cutting at 256 would halve it, so 255 remain. In the last row 254 letters
    // precede an e with two accents, which together fill units 255 to 257, so 254 remain.
    const QString a255 = QString(255, QLatin1Char('a'));
    QTest::newRow("short, kept whole") << QStringLiteral("Desk") << QStringLiteral("Desk");
    QTest::newRow("exactly the limit") << a255 + QLatin1Char('b') << a255 + QLatin1Char('b');
    QTest::newRow("60 KB") << QString(60000, QLatin1Char('n')) << QString(256, QLatin1Char('n'));
    // A character of two UTF-16 units across the limit goes whole, not half.
    QTest::newRow("surrogate pair across the limit") << a255 + QStringLiteral("\U0001F600tail") << a255;
    // So does a letter with its combining accent.
    QTest::newRow("combining mark across the limit")
        << QString(254, QLatin1Char('a')) + QStringLiteral("e\u0301\u0301x") << QString(254, QLatin1Char('a'));
}

void TestPeerTable::longNamesAreCut()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    PeerTable peers;
    // The object is built directly instead of going through announce() and readTypedObject(), so
    // this test concerns the table's own limit only.
    QJsonObject object{{QStringLiteral("deviceName"), name}, {QStringLiteral("type"), QStringLiteral("01")}};
    QVERIFY(peers.foundServer(TypedObject{object, QStringLiteral("01")}, kA));
    QCOMPARE(peers.find(kA)->deviceName, kept);
    // A lone half of a surrogate pair would make this false.
    QVERIFY(peers.find(kA)->deviceName.isValidUtf16());
}

void TestPeerTable::reannouncementChangesTheRecordInPlace()
{
    PeerTable peers;
    QVERIFY(feed(peers, announce(QStringLiteral("Alice"), QStringLiteral("01")), kA));
    QVERIFY(feed(peers, announce(QStringLiteral("Bob"), QStringLiteral("02")), kB));
    // Held from before the change, so the checks below can tell an edited record from a replaced
    // one.
    const DeviceInfoPtr bob = peers.find(kB);
    peers.setPreview(kB, QStringLiteral("hi"));
    QSignalSpy changed(&peers, &PeerTable::peerChanged);
    QSignalSpy added(&peers, &PeerTable::peerAdded);
    QSignalSpy removed(&peers, &PeerTable::peerRemoved);

    // The same record object, shared with every view, carries the new name: nothing is added,
    // removed or moved, and the preview stays.
    QVERIFY(feed(peers, announce(QStringLiteral("Robert"), QStringLiteral("02")), kB));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<DeviceInfoPtr>(), bob);
    QCOMPARE(peers.find(kB), bob);
    QCOMPARE(bob->deviceName, QStringLiteral("Robert"));
    QCOMPARE(bob->lastMessage, QStringLiteral("hi"));
    QCOMPARE(describe(peers.devices()), (QStringList{QStringLiteral("Alice|10.0.0.1|01"), QStringLiteral("Robert|10.0.0.2|02")}));
    QCOMPARE(added.size(), 0);
    QCOMPARE(removed.size(), 0);

    // A new name is cut like a first one.
    QVERIFY(feed(peers, announce(QString(300, QLatin1Char('r')), QStringLiteral("02")), kB));
    QCOMPARE(bob->deviceName, QString(PeerTable::kMaxNameLength, QLatin1Char('r')));
    QCOMPARE(changed.size(), 2);
    // A bad announcement from a listed address changes nothing.
    QVERIFY(!feed(peers, QStringLiteral(R"({"type":"02","deviceName":7})"), kB));
    QCOMPARE(bob->deviceName, QString(PeerTable::kMaxNameLength, QLatin1Char('r')));
    QCOMPARE(changed.size(), 2);
}

void TestPeerTable::peersNotHeardForThreePeriodsAreAway()
{
    // The clock below returns this variable by reference, so each assignment to it moves the
    // table's time.
    QDateTime now = QDateTime(QDate(2024, 3, 7), QTime(12, 0));
    const QDateTime start = now;
    PeerTable peers;
    // Set before the first datagram, because lastHeard is taken from this clock.
    peers.setClock([&now] { return now; });
    QSignalSpy presence(&peers, &PeerTable::presenceChanged);
    QSignalSpy changed(&peers, &PeerTable::peerChanged);
    QVERIFY(feed(peers, announce(QStringLiteral("Alice"), QStringLiteral("01")), kA));
    QVERIFY(feed(peers, announce(QStringLiteral("Bob"), QStringLiteral("01")), kB));
    QCOMPARE(peers.find(kA)->lastHeard, start);
    QVERIFY(!peers.find(kA)->away);

    // Every announcement from a listed peer counts as hearing it, also one that changes nothing.
    now = start.addSecs(100);
    // Bob is now heard 100 seconds later than Alice, so the two fall due at different times.
    QVERIFY(feed(peers, announce(QStringLiteral("Bob"), QStringLiteral("01")), kB));
    QCOMPARE(peers.find(kB)->lastHeard, now);

    // One millisecond short of the limit, nobody is away yet; the next look, at exactly
    // kAwayAfter, marks Alice. The limit itself already counts as away.
    now = start.addMSecs(std::chrono::milliseconds(PeerTable::kAwayAfter).count() - 1);
    peers.checkPresence();
    QCOMPARE(presence.size(), 0);
    now = start.addSecs(PeerTable::kAwayAfter.count());
    peers.checkPresence();
    QCOMPARE(presence.size(), 1);
    QCOMPARE(presence.at(0).at(0).value<DeviceInfoPtr>(), peers.find(kA));
    QVERIFY(peers.find(kA)->away);
    QVERIFY(!peers.find(kB)->away);
    // Told once, not at every look.
    now = now.addSecs(30);
    // Only 30 seconds on, Bob is still 70 seconds short of his limit, so any new signal here could
    // only be a repeat for Alice.
    peers.checkPresence();
    QCOMPARE(presence.size(), 1);
    now = start.addSecs(100 + PeerTable::kAwayAfter.count());
    peers.checkPresence();
    QCOMPARE(presence.size(), 2);
    QVERIFY(peers.find(kB)->away);

    // Heard again: present at once, and the order of the list stays.
    QVERIFY(feed(peers, announce(QStringLiteral("Alice"), QStringLiteral("01")), kA));
    // The announcement itself ends the absence and tells it; no checkPresence() is needed.
    QCOMPARE(presence.size(), 3);
    QVERIFY(!peers.find(kA)->away);
    QCOMPARE(peers.find(kA)->lastHeard, now);
    QCOMPARE(describe(peers.devices()), (QStringList{QStringLiteral("Alice|10.0.0.1|01"), QStringLiteral("Bob|10.0.0.2|01")}));
    // Going away and coming back are told by presenceChanged() only; peerChanged() is kept for the
    // name and type.
    QCOMPARE(changed.size(), 0);

    // A refresh and a peer heard anew: present, with nothing left over from before.
    peers.clear();
    // Bob was away before clear(). His new record starts present with a fresh lastHeard, so the
    // look right after must not mark him.
    QVERIFY(feed(peers, announce(QStringLiteral("Bob"), QStringLiteral("01")), kB));
    QVERIFY(!peers.find(kB)->away);
    peers.checkPresence();
    QVERIFY(!peers.find(kB)->away);
}

void TestPeerTable::fullTableMakesRoomWithThePeerHeardLeastRecently()
{
    PeerTable peers;
    QSignalSpy added(&peers, &PeerTable::peerAdded);
    QSignalSpy removed(&peers, &PeerTable::peerRemoved);
    const auto addressOf = [](int i) { return QStringLiteral("10.%1.%2.%3").arg(i >> 16).arg((i >> 8) & 0xff).arg(i & 0xff); };
    // No clock is set here, and many of these datagrams can fall within one millisecond, so the
    // order of hearing must hold even among equal times.
    for (int i = 0; i < PeerTable::kMaxPeers; ++i)
        QVERIFY(feed(peers, announce(QStringLiteral("P"), QStringLiteral("01")), addressOf(i)));
    QCOMPARE(peers.devices().size(), PeerTable::kMaxPeers);
    QCOMPARE(removed.size(), 0);
    // The first peer announces itself again: the second one is now the one heard least recently.
    QVERIFY(feed(peers, announce(QStringLiteral("P"), QStringLiteral("01")), addressOf(0)));

    // Newcomers get in; each takes the place of the peer heard least recently, which leaves as a
    // removal. The console says so once, not once per datagram.
    test::ConsoleCapture console;
    // Must be registered before the datagram that causes the message. The text holds the limit and
    // both addresses as literals, so a different kMaxPeers needs a different text here.
    QTest::ignoreMessage(QtInfoMsg, "peer table full (4096 peers): 10.0.0.1, heard least recently, makes room for 10.0.16.0");
    for (int i = PeerTable::kMaxPeers; i < PeerTable::kMaxPeers + 100; ++i)
        QVERIFY(feed(peers, announce(QStringLiteral("P"), QStringLiteral("01")), addressOf(i)));
    QCOMPARE(console.count(QStringLiteral("peer table full")), 1);
    QCOMPARE(peers.devices().size(), PeerTable::kMaxPeers);
    // Address 0 announcing itself again is not an addition, so the total is the full table plus
    // 100 newcomers.
    QCOMPARE(added.size(), PeerTable::kMaxPeers + 100);
    QCOMPARE(removed.size(), 100);
    // With address 0 refreshed, the 100 newcomers push out addresses 1 to 100 in that order.
    QCOMPARE(removed.first().at(0).toString(), addressOf(1));
    QCOMPARE(removed.last().at(0).toString(), addressOf(100));
    QVERIFY(!peers.find(addressOf(1)));
    QVERIFY(!peers.find(addressOf(100)));
    // Being heard again spared this peer but did not move it: the order of the list and the order
    // of hearing are kept apart.
    QCOMPARE(peers.find(addressOf(0)), peers.devices().first());
    QCOMPARE(peers.find(addressOf(101)), peers.devices().at(1));
    // Newcomers are appended; the others keep their order.
    QCOMPARE(peers.devices().last()->ipAddress, addressOf(PeerTable::kMaxPeers + 99));

    // One that leaves makes room without anybody else leaving.
    QVERIFY(feed(peers, kLeave, addressOf(0)));
    QVERIFY(feed(peers, announce(QStringLiteral("late"), QStringLiteral("01")), QStringLiteral("10.9.9.9")));
    // The hundred displaced peers and the one leave. The late peer took the free place, so address
    // 101, next in line to go, is still listed.
    QCOMPARE(removed.size(), 101);
    QCOMPARE(peers.find(QStringLiteral("10.9.9.9")), peers.devices().last());
    QVERIFY(peers.find(addressOf(101)));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPeerTable)
#include "tst_peertable.moc"
