/*
 * Runs the discovery service over real UDP sockets on loopback and compares the exact bytes it
 * sends, the datagrams it passes on and the addresses it records. A Harness binds listeners for
 * the group, the broadcast address and a peer before the service starts, so what the service sends
 * there lands in their lists, while passed-on datagrams come back through a signal. The answer
 * budget and the limit on console lines follow a clock that the test moves; the first announcement
 * and the refresh run on real timers and are waited for. The stored device name is shared state,
 * cleared before each test.
 */
#include "common/consolelimiter.h"
#include "common/preferences.h"
#include "discovery/datagrams.h"
#include "discovery/localaddresses.h"
#include "discovery/ssdp.h"
#include "support/consolecapture.h"
#include "support/descriptorcount.h"
#include "support/freeport.h"
#include "support/testenvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <QUdpSocket>

#include <memory>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

using ryvo::ssdp;
namespace datagrams = ryvo::datagrams;

namespace {

const QHostAddress kGroup(QStringLiteral("127.0.0.2"));
const QHostAddress kBroadcast(QStringLiteral("127.0.0.3"));
const QHostAddress kPeer(QStringLiteral("127.0.0.4"));
const QString kPeerText = QStringLiteral("127.0.0.4");

// A UDP socket on one loopback address at the service's port, standing in for the multicast
// group, the broadcast address or a peer. Sockets bound to a specific address take the
// datagrams sent to that address in preference to the service's socket on the any-address.
class Listener : public QObject
{
public:
    // Port 0 lets the system choose a free port, for senders that must not use the service's port.
    // A failed bind shows only in isBound(), so tests check that before they rely on the listener.
    Listener(const QHostAddress &address, quint16 port)
    {
        // Sharing is needed because the service holds the same port on the any-address while this
        // socket holds it on one address.
        m_bound = m_socket.bind(address, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
            // Several datagrams can stand behind one readyRead, and Qt does not signal again while
            // one is left unread, so the loop empties the queue.
            while (m_socket.hasPendingDatagrams()) {
                // pendingDatagramSize() gives -1 when nothing is pending, which must not become
                // the size of the array.
                QByteArray data(qMax<qint64>(m_socket.pendingDatagramSize(), 0), Qt::Uninitialized);
                const qint64 read = m_socket.readDatagram(data.data(), data.size());
                if (read < 0)
                    return;
                // The buffer was not initialized, so whatever lies beyond the bytes read must not
                // reach the comparison.
                data.truncate(read);
                // Taken before the append, so the time belongs to the first datagram alone and
                // later ones leave it unchanged.
                if (received.isEmpty())
                    firstArrivalMs = clock.elapsed();
                received.append(data);
            }
        });
        // Runs from construction. In a Harness that is before the service starts, so the time of
        // the first arrival can come out a little longer than the service's own delay, not
        // shorter.
        clock.start();
    }

    bool isBound() const { return m_bound; }
    void close() { m_socket.close(); }
    qint64 send(const QByteArray &data, const QHostAddress &to, quint16 port)
    {
        return m_socket.writeDatagram(data, to, port);
    }

    // In order of arrival. An empty datagram would count too, as an empty array.
    QList<QByteArray> received;
    QElapsedTimer clock;
    qint64 firstArrivalMs = -1;

private:
    QUdpSocket m_socket;
    bool m_bound = false;
};

// The peer table's verdict on a passed-on datagram: a leave needs nothing more, anything else
// a text "deviceName".
ryvo::Result<void> peerTableVerdict(const ryvo::TypedObject &datagram)
{
    // The leave test must come first: a leave carries no "deviceName" and would otherwise be
    // refused by the next check. An empty name passes, since only the JSON type is checked.
    if (datagram.type == QLatin1String(datagrams::kLeaveType))
        return {};
    if (!datagram.object.value(QStringLiteral("deviceName")).isString())
        return ryvo::failure(QStringLiteral("\"deviceName\" is missing or not a text"));
    return {};
}

// A datagram as the callback sees it: read once into an object (whose keys Qt sorts).
QString asPassedOn(const QByteArray &datagram)
{
    // Parsing and writing again gives both sides of a comparison the same key order and spacing:
    // {"type":"01","deviceName":"A"} becomes {"deviceName":"A","type":"01"}.
    return QString::fromUtf8(QJsonDocument::fromJson(datagram).toJson(QJsonDocument::Compact));
}

// One service with its surroundings on a port of its own. Members are built in the order declared,
// so the port is known before the listeners bind to it and the listeners stand before the service
// exists; destruction runs the other way, service first. The service's clock holds a pointer to
// this object, which must therefore stay where it is.
struct Harness
{
    Harness()
        : port(ryvo::test::freeUdpPort())
        , group(kGroup, port)
        , broadcast(kBroadcast, port)
        , peer(kPeer, port)
        , service(port, kGroup, kBroadcast)
    {
        // The answer budget reads a clock that only the test moves.
        service.setClock([this] { return now; });
    }

    // To be checked before start(): with a listener unbound, its datagrams would reach the
    // service's own any-address socket or be lost, and the test would fail far from the cause.
    bool ready() const { return group.isBound() && broadcast.isBound() && peer.isBound(); }

    // Connects first and starts the service afterwards, so that no datagram can be heard before
    // the harness records it. Called once per harness, as a second call would connect the handler
    // twice.
    void start()
    {
        clock.start();
        // Sender and receiver live in one thread, so the handler runs inside the service's emit
        // and the verdict goes back through datagramDropped() before the service goes on.
        QObject::connect(&service, &ssdp::datagramHeard, &service, [this](const ryvo::TypedObject &datagram, const QString &address) {
            // Recorded before the verdict, so passed also holds the datagrams that the peer table
            // then refuses.
            passed.append({QString::fromUtf8(QJsonDocument(datagram.object).toJson(QJsonDocument::Compact)), address});
            if (const ryvo::Result<void> verdict = peerTableVerdict(datagram); !verdict)
                service.datagramDropped(address, verdict.error());
        });
        service.start();
    }

    // A datagram from the peer's address, from its port or from another one.
    void sendFromPeer(const QByteArray &data)
    {
        peer.send(data, QHostAddress(QHostAddress::LocalHost), port);
    }

    quint16 port;
    Listener group;
    Listener broadcast;
    Listener peer;
    ssdp service;
    QElapsedTimer clock;
    QList<QStringList> passed;
    // Starts an hour past the epoch, which keeps it apart from a default-constructed time point.
    // It moves only when a test adds to it, so without that any number of datagrams arrive at the
    // same instant.
    ryvo::SearchAnswerBudget::Clock::time_point now = ryvo::SearchAnswerBudget::Clock::time_point() + std::chrono::hours(1);
};

// Builds the expected bytes by hand, independently of the program's own writer. Nothing is
// escaped, so a name with quotes, backslashes or control characters would not give valid JSON.
QByteArray announcement(const char *name, const char *type)
{
    return QByteArray("{\"deviceName\":\"") + name + "\",\"type\":\"" + type + "\",\"version\":\"1.0\"}";
}

using ryvo::test::openDescriptors;

// Written out as literal bytes, so that a change of the wire format fails the tests instead of
// changing both sides alike. datagramBytes() holds the program's builders to the same two texts.
const QByteArray kSearch("{\"action\":\"search\",\"type\":\"0\"}");
const QByteArray kLeave("{\"action\":\"leave\",\"type\":\"100\"}");

// The addresses of both families that are neither loopback nor link-local, grouped by interface,
// because the service's line about leaving the group lists them per interface. An interface
// without such an address is left out, as no line is expected for it. The filter is spelled out
// here and does not call the program's own.
QList<QList<QHostAddress>> routableInterfaceAddresses()
{
    QList<QList<QHostAddress>> result;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        QList<QHostAddress> addresses;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (!ip.isLoopback() && !ip.isLinkLocal())
                addresses.append(ip);
        }
        if (!addresses.isEmpty())
            result.append(addresses);
    }
    return result;
}

} // namespace

class TestSsdp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSettings refuses to work without an organization; the program sets the same names.
        QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
        QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
        // Before anything reads QSettings: its file location is fixed at first use.
        m_environment = std::make_unique<ryvo::test::TestEnvironment>();
    }

    // Qt Test runs this before every test function and every data row, so a name stored by one
    // test cannot show up in the announcements of the next.
    void init() { QSettings().remove(QLatin1String(ryvo::Preferences::kDeviceNameKey)); }

    void datagramBytes_data()
    {
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QByteArray>("expected");
        // Empty values still write all three keys; a reader can count on "deviceName" and "type"
        // being there.
        QTest::newRow("empty identity") << datagrams::announcement({}, {})
                                        << QByteArray("{\"deviceName\":\"\",\"type\":\"\",\"version\":\"1.0\"}");
        // The two hex bytes are the UTF-8 form of the accented letter, which goes out unescaped,
        // while the quotes and the line feed are escaped. The second hex escape ends at the
        // apostrophe, which is not a hex digit.
        QTest::newRow("escapes, non-ASCII unescaped")
            << datagrams::announcement(QStringLiteral("Zoë's \"pad\"\n"), QStringLiteral("03"))
            << QByteArray("{\"deviceName\":\"Zo\xc3\xab's \\\"pad\\\"\\n\",\"type\":\"03\",\"version\":\"1.0\"}");
        QTest::newRow("search") << datagrams::search() << kSearch;
        QTest::newRow("leave") << datagrams::leave() << kLeave;
    }

    void datagramBytes()
    {
        QFETCH(QByteArray, actual);
        QFETCH(QByteArray, expected);
        QCOMPARE(actual, expected);
    }

    void directedBroadcast_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("/24") << QStringLiteral("10.1.2.3") << QStringLiteral("10.1.2.255");
        QTest::newRow("mask ignored") << QStringLiteral("172.16.40.9") << QStringLiteral("172.16.40.255");
        QTest::newRow("already .255") << QStringLiteral("192.168.0.255") << QStringLiteral("192.168.0.255");
    }

    void directedBroadcast()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(datagrams::directedBroadcast(QHostAddress(address)).toString(), expected);
    }

    // The two filters differ in both directions: link-local IPv4 counts as an own address but not
    // as routable, and global IPv6 is routable but not an own IPv4 address. Loopback passes
    // neither.
    void addressFilters_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("routable");
        QTest::newRow("private IPv4") << QStringLiteral("192.168.1.5") << true << true;
        QTest::newRow("link-local IPv4") << QStringLiteral("169.254.7.8") << true << false;
        QTest::newRow("loopback IPv4") << QStringLiteral("127.0.0.1") << false << false;
        QTest::newRow("global IPv6") << QStringLiteral("2001:db8::1") << false << true;
        QTest::newRow("link-local IPv6") << QStringLiteral("fe80::1") << false << false;
        QTest::newRow("loopback IPv6") << QStringLiteral("::1") << false << false;
    }

    void addressFilters()
    {
        QFETCH(QString, address);
        QFETCH(bool, own);
        QFETCH(bool, routable);
        QCOMPARE(ryvo::passesFilter(QHostAddress(address), ryvo::AddressFilter::OwnIPv4), own);
        QCOMPARE(ryvo::passesFilter(QHostAddress(address), ryvo::AddressFilter::Routable), routable);
    }

    void thisDeviceIsNotAPeer_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("refusal"); // empty: taken
        // This device: 192.168.1.20/24 and 10.8.0.2/31 (a point-to-point link).
        QTest::newRow("a peer on the network") << QStringLiteral("192.168.1.21") << QString();
        // Ends in .0 but lies outside both networks of this device. The mask of a foreign network
        // is not known, so the address cannot be told to be a network address and is taken.
        QTest::newRow("another network") << QStringLiteral("192.168.2.0") << QString();
        QTest::newRow("loopback") << QStringLiteral("127.0.0.1")
                                  << QStringLiteral("a loopback address, which reaches this device itself: 127.0.0.1");
        QTest::newRow("anywhere in loopback") << QStringLiteral("127.8.9.10")
                                              << QStringLiteral("a loopback address, which reaches this device itself: 127.8.9.10");
        QTest::newRow("own address") << QStringLiteral("192.168.1.20")
                                     << QStringLiteral("an address of this device itself: 192.168.1.20");
        QTest::newRow("own network") << QStringLiteral("192.168.1.0")
                                     << QStringLiteral("the address of this device's network 192.168.1.0/24, not the "
                                                       "address of a device: 192.168.1.0");
        QTest::newRow("own broadcast") << QStringLiteral("192.168.1.255")
                                       << QStringLiteral("the broadcast address of this device's network 192.168.1.0/24, "
                                                         "not the address of a device: 192.168.1.255");
        QTest::newRow("own address on a /31") << QStringLiteral("10.8.0.2")
                                              << QStringLiteral("an address of this device itself: 10.8.0.2");
        QTest::newRow("the other end of a /31") << QStringLiteral("10.8.0.3") << QString();
    }

    void thisDeviceIsNotAPeer()
    {
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        // Entries made by hand, so the outcome does not depend on the interfaces of the machine
        // that runs the test.
        QList<QNetworkAddressEntry> own(2);
        own[0].setIp(QHostAddress(QStringLiteral("192.168.1.20")));
        own[0].setPrefixLength(24);
        own[1].setIp(QHostAddress(QStringLiteral("10.8.0.2")));
        own[1].setPrefixLength(31);
        const ryvo::Result<void> checked = ryvo::checkNotThisDevice(QHostAddress(address), own);
        // Success becomes an empty text, the same form the data table uses for "taken", so one
        // comparison covers both outcomes and the exact wording of a refusal.
        QCOMPARE(checked ? QString() : checked.error(), refusal);
    }

    void announcesThenSearchesAfterDelay()
    {
        // Stored before start(), because the service reads the name when it starts and then keeps
        // it until the next refresh.
        QVERIFY(ryvo::Preferences::setDeviceName(QStringLiteral("Desk")));
        Harness h;
        QVERIFY(h.ready());
        QSignalSpy bound(&h.service, &ssdp::bound);
        QTest::ignoreMessage(QtInfoMsg, "save name = Desk");
        // Each routable IPv4 address of this machine is expected to give one line. An expected
        // message that does not come fails the test, so the loop has to follow the machine's real
        // interfaces.
        for (const QList<QHostAddress> &addresses : routableInterfaceAddresses()) {
            for (const QHostAddress &address : addresses) {
                if (address.protocol() != QAbstractSocket::IPv4Protocol)
                    continue;
                const QString text = address.toString();
                const QString expected = text.left(text.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".255");
                QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("send to broadcast ") + expected));
            }
        }

        h.start();
        // No wait is needed: binding and its signal happen inside start(), while the datagrams
        // follow later from a timer.
        QCOMPARE(bound.size(), 1);
        QVERIFY(h.service.isBound());
        QTRY_COMPARE_WITH_TIMEOUT(h.group.received.size(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(h.broadcast.received.size(), 2, 5000);

        const QByteArray self = announcement("Desk", "");
        // The order counts: the announcement goes out before the search, at both addresses.
        QCOMPARE(h.group.received, (QList<QByteArray>{self, kSearch}));
        QCOMPARE(h.broadcast.received, (QList<QByteArray>{self, kSearch}));
        QCOMPARE(h.service.selfInfo(), QString::fromUtf8(self));
        // Measured from before start(), so the 480 ms delay sets a floor; the ceiling only
        // tells "about half a second" from a refresh-sized wait.
        QVERIFY2(h.group.firstArrivalMs >= 470, qPrintable(QString::number(h.group.firstArrivalMs)));
        QVERIFY2(h.group.firstArrivalMs < 5000, qPrintable(QString::number(h.group.firstArrivalMs)));
        // Nobody has been heard and no address has been added, so nothing goes out by unicast.
        QVERIFY(h.peer.received.isEmpty());
    }

    void announcesHostNameWithoutStoredName()
    {
#if defined(Q_OS_ANDROID) || defined(Q_OS_DARWIN) || defined(Q_OS_WIN)
        QSKIP("these platforms announce a type code and their own device name");
#endif
        Harness h;
        QVERIFY(h.ready());
        h.start();
        // init() has removed the stored name, which leaves the machine's host name as the one to
        // announce, with an empty type.
        const QString host = QSysInfo::machineHostName();
        QCOMPARE(h.service.deviceName(), host);
        QCOMPARE(h.service.deviceType(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(h.group.received.size(), 2, 5000);
        QCOMPARE(h.group.received.first(), announcement(host.toUtf8().constData(), ""));
    }

    void answersSearchesByUnicast()
    {
        Harness h;
        QVERIFY(h.ready());
        h.start();
        // Any source port: the answer goes to the sender's address at the service port.
        Listener otherPort(kPeer, 0);
        // Same address as h.peer but a port of the system's choice, so the two sockets show which
        // port an answer is sent to.
        QVERIFY(otherPort.isBound());
        otherPort.send(kSearch, QHostAddress(QHostAddress::LocalHost), h.port);

        // Read after start(), when the service has its name; the answer must repeat this
        // announcement byte for byte.
        const QByteArray self = h.service.selfInfo().toUtf8();
        // A new sender first gets a search of its own, then the answer.
        QTRY_COMPARE(h.peer.received, (QList<QByteArray>{kSearch, self}));
        // "type" alone makes a search. Within the answer interval, more searches from the same
        // source get no answer: once a search from elsewhere is answered, the service has read
        // them (loopback delivers in the order sent).
        Listener elsewhere(QHostAddress(QStringLiteral("127.0.0.5")), h.port);
        // Bound at the service's port, since that is where the answer to it will go.
        QVERIFY(elsewhere.isBound());
        // One millisecond short of the interval, the last moment at which a repeated search must
        // stay unanswered.
        h.now += ryvo::SearchAnswerBudget::kPerSourceInterval - std::chrono::milliseconds(1);
        h.sendFromPeer("{\"action\":\"anything\",\"type\":\"0\"}");
        h.sendFromPeer(kSearch);
        elsewhere.send(kSearch, QHostAddress(QHostAddress::LocalHost), h.port);
        QTRY_COMPARE(elsewhere.received, (QList<QByteArray>{kSearch, self}));
        // A plain comparison is enough: the answer to the later search has already arrived, so
        // answers to the two before it would be here as well.
        QCOMPARE(h.peer.received, (QList<QByteArray>{kSearch, self}));
        // Once the interval has passed, the next one is answered; a known sender gets no second
        // search.
        h.now += std::chrono::milliseconds(1);
        h.sendFromPeer(kSearch);
        QTRY_COMPARE(h.peer.received, (QList<QByteArray>{kSearch, self, self}));
        // The search came from this socket, yet the answer went to the service's port at the same
        // address.
        QVERIFY(otherPort.received.isEmpty());
        QVERIFY(h.passed.isEmpty());
        // Senders are recorded by address without port, so the peer's two sockets make one entry,
        // and searches count as being heard.
        QCOMPARE(h.service.deviceAddresses(), (QStringList{kPeerText, QStringLiteral("127.0.0.5")}));
    }

    void passesOnEveryOtherDatagram()
    {
        Harness h;
        QVERIFY(h.ready());
        h.start();
        // Repeats, a changed name, a leave and a return are all passed on as they come: the
        // service does not filter duplicates, and it leaves a name in UTF-8 and a further key such
        // as "extra" untouched.
        const QList<QByteArray> sent{
            announcement("Pad", "03"),
            announcement("Pad", "03"),
            announcement("Box", ""),
            kLeave,
            announcement("Pad", "03"),
            QByteArray("{\"deviceName\":\"\xe4\xbd\xa0\xe5\xa5\xbd\",\"type\":\"01\",\"extra\":[1]}"),
        };
        for (const QByteArray &data : sent)
            h.sendFromPeer(data);

        QList<QStringList> expected;
        for (const QByteArray &data : sent)
            expected.append({asPassedOn(data), kPeerText});
        QTRY_COMPARE(h.passed, expected);
        // One search for the new sender, even after it left and came back.
        QTRY_COMPARE(h.peer.received, QList<QByteArray>{kSearch});
        // A leave does not take the sender off this list, which is why its return brings no second
        // search.
        QCOMPARE(h.service.deviceAddresses(), QStringList{kPeerText});
    }

    void tellsWhatWasHeard()
    {
        Harness h;
        QVERIFY(h.ready());
        QSignalSpy heard(&h.service, &ssdp::heard);
        h.start();
        // Matches one warning, the one for the array "[1]".
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("datagram from .* dropped")));
        // Five datagrams go out and four reports are expected: the empty one has no kind of its
        // own.
        for (const QByteArray &data : {announcement("Pad", "03"), kSearch, kLeave, QByteArray("[1]"), QByteArray()})
            h.sendFromPeer(data);
        QTRY_COMPARE(heard.size(), 4);
        QStringList kinds;
        // as_const keeps the loop from detaching, and so copying, the list of recorded signals.
        for (const QList<QVariant> &signal : std::as_const(heard)) {
            QCOMPARE(signal.at(0).toString(), kPeerText);
            kinds.append(signal.at(1).toString());
        }
        QCOMPARE(kinds, (QStringList{QStringLiteral("announcement"), QStringLiteral("search"), QStringLiteral("leave"),
                                     QStringLiteral("malformed datagram")}));
    }

    // reachesCallback separates two stages of refusal. The service itself drops what is not a JSON
    // object with a text "type"; an object that has one is passed on, and the peer table's verdict
    // then refuses it for its "deviceName".
    void dropsBadDatagrams_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<bool>("reachesCallback");
        QTest::newRow("random bytes") << QByteArray::fromHex("00ff13a7c4e29b0171fe88") << false;
        QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe\xc3\x28") << false;
        QTest::newRow("truncated JSON") << QByteArray("{\"deviceName\":\"A\",\"type\":\"01\"") << false;
        QTest::newRow("array") << QByteArray("[\"type\",\"01\"]") << false;
        QTest::newRow("number") << QByteArray("42") << false;
        QTest::newRow("string") << QByteArray("\"type\"") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("type missing") << QByteArray("{\"deviceName\":\"A\"}") << false;
        QTest::newRow("type number") << QByteArray("{\"deviceName\":\"A\",\"type\":1}") << false;
        QTest::newRow("type null") << QByteArray("{\"deviceName\":\"A\",\"type\":null}") << false;
        QTest::newRow("type array") << QByteArray("{\"deviceName\":\"A\",\"type\":[\"01\"]}") << false;
        // 65507 bytes is the most a UDP datagram over IPv4 can carry: 65535 less 20 for the IP
        // header and 8 for the UDP header.
        QTest::newRow("largest datagram of text") << QByteArray(65507, 'x') << false;
        QTest::newRow("largest datagram, unterminated JSON")
            << QByteArray("{\"deviceName\":\"") + QByteArray(65507 - 15, 'x') << false;
        // The opening {"deviceName":" is 15 bytes long, so the filling brings the whole to exactly
        // 65507.
        QTest::newRow("deviceName missing") << QByteArray("{\"type\":\"01\"}") << true;
        QTest::newRow("deviceName number") << QByteArray("{\"deviceName\":7,\"type\":\"01\"}") << true;
    }

    void dropsBadDatagrams()
    {
        QFETCH(QByteArray, bad);
        QFETCH(bool, reachesCallback);
        Harness h;
        QVERIFY(h.ready());
        h.start();
        // Both stages end in the same line, whether the service finds the fault itself or is told
        // of it through datagramDropped().
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^datagram from 127\\.0\\.0\\.4 dropped: ")));
        const QByteArray good = announcement("Pad", "03");
        // A datagram the system refuses to send would make the test wait for a warning that cannot
        // come, so the full size is checked.
        QCOMPARE(h.peer.send(bad, QHostAddress(QHostAddress::LocalHost), h.port), qint64(bad.size()));
        h.sendFromPeer(good);

        QList<QStringList> expected;
        if (reachesCallback)
            expected.append({asPassedOn(bad), kPeerText});
        expected.append({asPassedOn(good), kPeerText});
        // The good datagram was sent second, so its arrival shows that the bad one has been dealt
        // with and that the service still reads.
        QTRY_COMPARE(h.passed, expected);
        QVERIFY(h.service.isBound());
        // The sender was recorded before its datagram was read, and searched once.
        QCOMPARE(h.service.deviceAddresses(), QStringList{kPeerText});
        QTRY_COMPARE(h.peer.received, QList<QByteArray>{kSearch});
    }

    void boundsTheLinesAboutDroppedDatagrams()
    {
        Harness h;
        QVERIFY(h.ready());
        h.start();
        const ryvo::ConsoleLimits limits;
        // Twenty more than one window allows, so that exactly twenty lines are left out.
        const int burst = limits.linesPerWindow + 20;
        const QString dropped = QStringLiteral("datagram from 127.0.0.4 dropped: ");
        ryvo::test::ConsoleCapture console;
        // Even turns send an array, which the service drops, and odd turns an object that the peer
        // table refuses. Both kinds share one limit for the sender, so neither way gets around it.
        for (int i = 0; i < burst; ++i)
            h.sendFromPeer(i % 2 ? QByteArray("{\"deviceName\":7,\"type\":\"01\"}") : QByteArray("[1]"));
        h.sendFromPeer(announcement("Pad", "03"));
        // The announcement comes after all of the burst.
        QTRY_COMPARE(h.passed.size(), burst / 2 + 1);
        QCOMPARE(console.count(dropped), limits.linesPerWindow);

        // Once the window has ended, the next line comes after the count of those left out.
        h.now += limits.window;
        h.sendFromPeer(QByteArray("[2]"));
        // The first drop after the window prints its own line and also brings out the summary,
        // which names the 20 left out.
        QTRY_COMPARE(console.count(dropped), limits.linesPerWindow + 1);
        QCOMPARE(console.count(QStringLiteral("... and %1 more lines about dropped datagrams from 127.0.0.4 within %2 s")
                                   .arg(burst - limits.linesPerWindow)
                                   .arg(std::chrono::duration_cast<std::chrono::seconds>(limits.window).count())),
                 1);
        QVERIFY(h.service.isBound());
    }

    void ignoresEmptyAndOwnDatagrams()
    {
        Harness h;
        QVERIFY(h.ready());
        h.start();
        QStringList own;
        for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
            for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
                    own.append(entry.ip().toString());
            }
        }
        // The service's list is expected in the order of the interfaces and includes link-local
        // IPv4, unlike the routable addresses.
        QCOMPARE(h.service.localIPs(), own);

        Listener empty(QHostAddress(QStringLiteral("127.0.0.5")), 0);
        QVERIFY(empty.isBound());
        // Zero means that an empty datagram was sent; a failure would give -1.
        QCOMPARE(empty.send(QByteArray(), QHostAddress(QHostAddress::LocalHost), h.port), qint64(0));
        std::unique_ptr<Listener> self;
        if (!own.isEmpty()) {
            // The device's own broadcast coming back: sent from its own address.
            self = std::make_unique<Listener>(QHostAddress(own.first()), 0);
            QVERIFY(self->isBound());
            // Sent to the machine's own address, so it arrives from that same address, as a
            // broadcast of its own would. A machine with nothing but loopback skips this part.
            self->send(announcement("Me", ""), QHostAddress(own.first()), h.port);
        }
        h.sendFromPeer(announcement("Pad", "03"));

        // The peer's announcement goes out last, so once it has come through, a count of one shows
        // that the two before it were not passed on.
        QTRY_COMPARE(h.passed.size(), 1);
        QCOMPARE(h.passed.first().last(), kPeerText);
        // Neither the empty datagram's sender nor this machine was recorded as a device.
        QCOMPARE(h.service.deviceAddresses(), QStringList{kPeerText});
        QVERIFY(empty.received.isEmpty());
    }

    void refreshRereadsStoredName()
    {
        QVERIFY(ryvo::Preferences::setDeviceName(QStringLiteral("Old")));
        Harness h;
        QVERIFY(h.ready());
        // Real time, set before start(). It is long enough for the first announcement and search,
        // about half a second in, and for the exchange with the peer before the name is read
        // again.
        h.service.setRefreshInterval(std::chrono::milliseconds(1500));
        h.start();
        QTRY_COMPARE_WITH_TIMEOUT(h.group.received.size(), 2, 5000);

        QVERIFY(ryvo::Preferences::setDeviceName(QStringLiteral("New")));
        // Until the next refresh, answers carry the name read last.
        h.sendFromPeer(kSearch);
        QTRY_COMPARE(h.peer.received, (QList<QByteArray>{kSearch, announcement("Old", "")}));
        // Ends the peer's answer interval, without which the search after the refresh would get no
        // answer. This clock does not drive the refresh itself.
        h.now += ryvo::SearchAnswerBudget::kPerSourceInterval;

        // The line comes when the service reads the name and not when it is stored, so it is
        // expected from this point on.
        QTest::ignoreMessage(QtInfoMsg, "save name = New");
        QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("broadcast ") + QString::fromUtf8(announcement("New", ""))));
        QTRY_COMPARE_WITH_TIMEOUT(h.group.received.size(), 3, 10000);
        // The refresh announces and does not search.
        QCOMPARE(h.group.received.at(2), announcement("New", ""));
        QTRY_COMPARE(h.broadcast.received.size(), 3);
        QCOMPARE(h.broadcast.received.at(2), announcement("New", ""));

        h.sendFromPeer(kSearch);
        // Three and not four: the first search sent to the peer, the answer with the old name and
        // the answer with the new one. A known sender is not searched again.
        QTRY_COMPARE(h.peer.received.size(), 3);
        QCOMPARE(h.peer.received.at(2), announcement("New", ""));
    }

    void searchesAddedAddressesByUnicast()
    {
        Harness h;
        QVERIFY(h.ready());
        // Not bound yet: nothing can go out, and the caller is told.
        QVERIFY(!h.service.searchAddress(kPeerText));
        // Accepted before the service is bound and kept until it has something to send.
        h.service.setAddedAddresses({kPeerText});
        h.service.setRefreshInterval(std::chrono::milliseconds(1500));
        h.start();
        // With the first search.
        QTRY_COMPARE_WITH_TIMEOUT(h.group.received.size(), 2, 5000);
        QTRY_COMPARE(h.peer.received, QList<QByteArray>{kSearch});
        // With every search.
        h.service.search();
        QTRY_COMPARE(h.peer.received, (QList<QByteArray>{kSearch, kSearch}));
        // With every periodic announcement.
        QTRY_COMPARE_WITH_TIMEOUT(h.group.received.size(), 3, 10000);
        // The default wait of QTRY_COMPARE is five seconds, which covers the refresh interval of
        // 1500 ms.
        QTRY_COMPARE(h.peer.received, (QList<QByteArray>{kSearch, kSearch, kSearch}));
        // At once, when asked.
        QVERIFY(h.service.searchAddress(kPeerText));
        QTRY_COMPARE(h.peer.received.size(), 4);
        QCOMPARE(h.peer.received.last(), kSearch);
        // A forgotten address is no longer searched.
        h.service.setAddedAddresses({});
        h.service.search();
        h.sendFromPeer(kSearch);
        // Four searches so far, then one for the newly heard sender and one answer make six. A
        // search to the forgotten address would make seven. Having been searched did not make the
        // peer a heard sender.
        QTRY_COMPARE(h.peer.received.size(), 6);
        QCOMPARE(h.peer.received.at(4), kSearch); // the unicast search to a newly heard sender
        QCOMPARE(h.peer.received.at(5), h.service.selfInfo().toUtf8());
    }

    void stopSendsLeaveToGroupOnlyOnce()
    {
        Harness h;
        QVERIFY(h.ready());
        QSignalSpy stopped(&h.service, &ssdp::stopped);
        h.start();
        // Both lists must hold the announcement and the search before stop(), so that whatever
        // comes next is known to follow it.
        QTRY_COMPARE_WITH_TIMEOUT(h.group.received.size(), 2, 5000);
        QTRY_COMPARE(h.broadcast.received.size(), 2);

        for (const QList<QHostAddress> &addresses : routableInterfaceAddresses()) {
            QStringList texts;
            for (const QHostAddress &address : addresses)
                texts.append(address.toString());
            // One line per interface with all its routable addresses, IPv6 included, in the order
            // the system lists them.
            QTest::ignoreMessage(QtInfoMsg,
                                 qPrintable(QStringLiteral("leave multicast [") + texts.join(QStringLiteral(", ")) + QLatin1Char(']')));
        }
        // The leave is sent and the socket closed before stop() returns, so the checks after it
        // need no wait.
        h.service.stop();
        QCOMPARE(stopped.size(), 1);
        QVERIFY(!h.service.isBound());
        h.service.stop();
        QCOMPARE(stopped.size(), 1);
        // After stop() this must send nothing; the markers below would otherwise arrive behind
        // another search.
        h.service.search();

        // Anything the service sent before the markers is queued ahead of them.
        const QByteArray marker("marker");
        h.peer.send(marker, kGroup, h.port);
        h.peer.send(marker, kBroadcast, h.port);
        // The group gets announcement, search, leave and marker, four in all; the broadcast
        // address gets three, because the leave is not sent there.
        QTRY_COMPARE(h.group.received.size(), 4);
        QTRY_COMPARE(h.broadcast.received.size(), 3);
        QCOMPARE(h.group.received.mid(2), (QList<QByteArray>{kLeave, marker}));
        QCOMPARE(h.broadcast.received.at(2), marker);

        // The port is free again once nothing else holds it.
        h.group.close();
        h.broadcast.close();
        h.peer.close();
        QUdpSocket exclusive;
        QVERIFY2(exclusive.bind(QHostAddress(QHostAddress::AnyIPv4), h.port, QAbstractSocket::DontShareAddress),
                 qPrintable(exclusive.errorString()));
    }

    void bindFailureLeavesServiceInert()
    {
        const quint16 port = ryvo::test::freeUdpPort();
        QUdpSocket holder;
        // Takes the port without sharing, so the service's bind must fail even though it asks to
        // share.
        QVERIFY(holder.bind(QHostAddress(QHostAddress::AnyIPv4), port, QAbstractSocket::DontShareAddress));
        ssdp service(port, kGroup, kBroadcast);
        QSignalSpy bound(&service, &ssdp::bound);
        QSignalSpy failed(&service, &ssdp::bindFailed);
        QSignalSpy stopped(&service, &ssdp::stopped);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot bind UDP port ")));

        service.start();
        // The failure is reported from within start(), by signal and by warning, and bound() is
        // not emitted.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(bound.size(), 0);
        QVERIFY(!service.isBound());
        service.search();
        service.stop();
        service.stop();
        // Two calls give one signal, and it comes even though the service was never bound, so a
        // caller that waits for it does not hang.
        QCOMPARE(stopped.size(), 1);

        // Stopped before it ever started: still harmless, and it stays closed.
        ssdp unstarted(port, kGroup, kBroadcast);
        unstarted.stop();
        unstarted.stop();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^start ignored")));
        unstarted.start();
        QVERIFY(!unstarted.isBound());
    }

    void keepsItsOwnAddressesWhenTheInterfacesCannotBeRead()
    {
        Harness h;
        QVERIFY(h.ready());
        h.start();
        // Read while descriptors are still to be had; this is the list that the failed read must
        // leave in place.
        const QStringList own = h.service.localIPs();
        if (own.isEmpty())
            QSKIP("this host has no IPv4 address besides loopback");
        // Opened before the limit goes down, since afterwards no socket could be created.
        auto self = std::make_unique<Listener>(QHostAddress(own.first()), 0);
        QVERIFY(self->isBound());

        // No descriptor left for the interface listing: the limit counts descriptor numbers,
        // so the free numbers below it are taken too. The search reads the list anew.
        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_NOFILE, &saved) == 0);
        const int used = openDescriptors();
        QVERIFY(used > 0);
        rlimit none = saved;
        // Leaves a few numbers free instead of none. With 20 descriptors open the limit is 28, and
        // the loop below uses up whatever is free under it.
        none.rlim_cur = rlim_t(used + 8);
        QVERIFY(setrlimit(RLIMIT_NOFILE, &none) == 0);
        QList<int> fillers;
        // dup() returns the lowest free number and fails with -1 once none is left below the
        // limit, which ends the loop.
        for (int fd = ::dup(STDIN_FILENO); fd >= 0; fd = ::dup(STDIN_FILENO))
            fillers.append(fd);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read the network interfaces")));
        h.service.search();
        // Kept in a variable and compared later: a failing check leaves the function at once, and
        // the process would go on with the lowered limit and without free descriptors.
        const QStringList afterFailedRead = h.service.localIPs();
        for (const int fd : std::as_const(fillers))
            ::close(fd);
        QVERIFY(setrlimit(RLIMIT_NOFILE, &saved) == 0);
        // At least one copy was made, so the loop did run up to the limit before the search.
        QVERIFY(!fillers.isEmpty());
        QCOMPARE(afterFailedRead, own);

        // The device's own broadcast coming back is still its own.
        self->send(announcement("Me", ""), QHostAddress(QHostAddress::LocalHost), h.port);
        // The peer's datagram follows the machine's own, so a count of one shows that the own one
        // was recognized and ignored.
        h.sendFromPeer(announcement("Pad", "03"));
        QTRY_COMPARE(h.passed.size(), 1);
        QCOMPARE(h.passed.first().last(), kPeerText);
        QCOMPARE(h.service.deviceAddresses(), QStringList{kPeerText});
    }

    void fullSenderListMakesRoomForNewSenders()
    {
        Harness h;
        QVERIFY(h.ready());
        h.start();
        const qsizetype cap = ssdp::kMaxDeviceAddresses;
        // A real peer announces itself first.
        h.sendFromPeer(announcement("Real", "01"));
        QTRY_COMPARE(h.peer.received, QList<QByteArray>{kSearch});

        // One-shot senders on 127.1.0.0/16 fill the rest of the list. In batches, each handled
        // before the next, so that no datagram overflows the socket's receive buffer. Each sender
        // listens at the service's port, where its search arrives (and does not loop back to the
        // service).
        const auto sender = [](qsizetype i) {
            return QHostAddress(QStringLiteral("127.1.%1.%2").arg(1 + i / 250).arg(1 + i % 250));
        };
        // The real peer already takes one place, so this many more fill the list exactly.
        const qsizetype spoofed = cap - 1;
        constexpr qsizetype kBatch = 128;
        for (qsizetype batch = 0; batch < spoofed; batch += kBatch) {
            // Lives for one batch, so at most 128 of these sockets are open at a time and the
            // process stays within its descriptor limit.
            std::vector<std::unique_ptr<Listener>> senders;
            for (qsizetype i = batch; i < qMin(batch + kBatch, spoofed); ++i) {
                senders.push_back(std::make_unique<Listener>(sender(i), h.port));
                QVERIFY(senders.back()->isBound());
                senders.back()->send(announcement("Many", "01"), QHostAddress(QHostAddress::LocalHost), h.port);
            }
            // One for the real peer plus all senders up to this batch; qMin handles a last batch
            // that is not full. After the first full batch the count is 129.
            QTRY_COMPARE(h.passed.size(), 1 + qMin(batch + kBatch, spoofed));
            for (const auto &listener : senders)
                QTRY_COMPARE(listener->received, QList<QByteArray>{kSearch});
        }
        QCOMPARE(h.service.deviceAddresses().size(), cap);

        // The real peer announces itself again, as it does every refresh: heard anew, not new.
        h.sendFromPeer(announcement("Real", "01"));
        // This makes the peer the sender heard most recently. Without it, it would be the one
        // heard least recently and the first to be forgotten. The count is 1 + (cap - 1) + 1.
        QTRY_COMPARE(h.passed.size(), cap + 1);

        // New senders past the full list: each takes the place of the sender heard least recently,
        // the oldest of the one-shot senders, and gets its search. Said once, not for each.
        Listener over1(sender(cap), h.port);
        // The filling used the indexes 0 to cap - 2, so cap and cap + 1 are certain to be new
        // addresses.
        Listener over2(sender(cap + 1), h.port);
        QVERIFY(over1.isBound() && over2.isBound());
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(
                                            "^too many senders heard, forgot the one heard least recently \\(1 since "
                                            "the last notice\\): 127\\.1\\.1\\.1$")));
        // The order decides who goes: the first newcomer replaces sender(0), which the expected
        // line names, and the second replaces sender(1).
        over1.send(announcement("Over", "01"), QHostAddress(QHostAddress::LocalHost), h.port);
        over2.send(announcement("Over", "01"), QHostAddress(QHostAddress::LocalHost), h.port);
        QTRY_COMPARE(over1.received, QList<QByteArray>{kSearch});
        QTRY_COMPARE(over2.received, QList<QByteArray>{kSearch});
        QCOMPARE(h.passed.size(), cap + 3);
        const QStringList known = h.service.deviceAddresses();
        QCOMPARE(known.size(), cap);
        // The order of first hearing is kept.
        QCOMPARE(known.first(), kPeerText);
        // Newcomers go to the end and not into the places that became free, so they are the last
        // two of cap entries.
        QCOMPARE(known.mid(cap - 2), (QStringList{sender(cap).toString(), sender(cap + 1).toString()}));
        QVERIFY(!known.contains(sender(0).toString()));
        QVERIFY(!known.contains(sender(1).toString()));
        QVERIFY(known.contains(sender(2).toString()));
        // The second announcement refreshed the peer's place but brought no second search.
        QCOMPARE(h.peer.received, QList<QByteArray>{kSearch});

        // A forgotten sender that is heard again is recorded and searched anew.
        Listener back(sender(0), h.port);
        QVERIFY(back.isBound());
        back.send(announcement("Many", "01"), QHostAddress(QHostAddress::LocalHost), h.port);
        QTRY_COMPARE(back.received, QList<QByteArray>{kSearch});
        // It returns as a new entry at the end and takes the place of another one-shot sender,
        // while the real peer stays on the list.
        QCOMPARE(h.service.deviceAddresses().last(), sender(0).toString());
        QVERIFY(h.service.deviceAddresses().contains(kPeerText));

        // Searches from the real peer are still answered.
        h.sendFromPeer(kSearch);
        // The first entry is the search from the very beginning of the test; the answer alone is
        // new.
        QTRY_COMPARE(h.peer.received, (QList<QByteArray>{kSearch, h.service.selfInfo().toUtf8()}));
    }

private:
    // Created in initTestCase() and kept for the life of the test object, so the environment stays
    // in place through every test.
    std::unique_ptr<ryvo::test::TestEnvironment> m_environment;
};

QTEST_GUILESS_MAIN(TestSsdp)
#include "tst_ssdp.moc"
