/*
 * Runs PinnedPeerCheck against real servers on loopback and checks that what a datagram claims
 * about a pinned peer, its name or its leaving, is held against the peer's secure channel before
 * the table shows it. A test hands a datagram to take(), which returns true when the check deals
 * with it and false when it is left to the caller, and then waits for the probe to end through the
 * signals of the check or the table. init() builds the server, the table, the trust with kPeer
 * already pinned, and last the check, which works on the table and the trust; cleanup() takes them
 * down in reverse.
 */
#include "discovery/datagrams.h"
#include "security/identity.h"
#include "security/tlssettings.h"
#include "shell/peertable.h"
#include "shell/peertrust.h"
#include "shell/pinnedpeercheck.h"
#include "support/consolecapture.h"
#include "support/freeport.h"
#include "transport/tcpserver.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>
#include <optional>

using namespace ryvo;

namespace {

const QString kPeer = QStringLiteral("127.0.0.21");
// Both are short beside the five seconds that the QTRY macros wait by default, so a peer that
// never answers still leads to a result within the test.
constexpr auto kLimit = std::chrono::milliseconds(1000);
constexpr auto kInterval = std::chrono::milliseconds(150);
// One line per kind and address, so that a second one within the window shows as left out.
constexpr ConsoleLimits kNotices{.linesPerWindow = 1};

// Encodes the datagram and reads it back, so the check gets it in the form a received one has. The
// dereference relies on the encoder's output being readable.
TypedObject announcement(const QString &name, const QString &type = QString())
{
    return *readTypedObject(QString::fromUtf8(datagrams::announcement(name, type)));
}

TypedObject leave()
{
    return *readTypedObject(QString::fromUtf8(datagrams::leave()));
}

// The pinned peer's message server on loopback: the secure channel under its identity, answering
// the name question with what it calls itself now, and counting the handshakes it completed.
struct NamedPeer
{
    // The callbacks keep `this` and hand out a pointer to `tls`, so the object must stay where it
    // was built.
    NamedPeer(const QString &address, quint16 securePort, const Identity &identity)
        : server(0, QHostAddress(address))
        , tls(tls::configuration(identity))
    {
        // Name and type are read when the question comes, so a test renames the peer by assigning
        // the fields, with no restart of the server.
        server.setNameAnswer([this] { return datagrams::announcement(name, type); });
        QObject::connect(&server, &TCPServer::secureHandshake, &server, [this] { ++handshakes; });
        listening = server.start({}) && server.startSecure(securePort, [this] { return &tls; });
    }

    TCPServer server;
    QSslConfiguration tls;
    QString name = QStringLiteral("Alice");
    QString type = QStringLiteral("3");
    // Counted on the peer's side, to be compared with the probes the check says it started.
    int handshakes = 0;
    // False when either port could not be opened; the tests check it before they rely on the
    // server.
    bool listening = false;
};

} // namespace

class TestPinnedPeerCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pinnedNewcomerIsListedUnderItsConfirmedName();
    void spoofedRenameChangesNothing();
    void realRenameShowsOnceConfirmed();
    void forgedLeaveChangesNothing();
    void leaveOfAPeerThatIsGone_data();
    void leaveOfAPeerThatIsGone();
    void anotherIdentityConfirmsNoName();
    void anotherIdentityAfterALeaveIsListedAgain();
    void peersNotPinnedAreNotAsked_data();
    void peersNotPinnedAreNotAsked();
    void aBurstOfSpoofedDatagramsCostsOneMoreProbe();
    void aPinMadeAfterListingConfirmsTheName();
    void pinnedNewcomerWhoseSecurePortDoesNotAnswer_data();
    void pinnedNewcomerWhoseSecurePortDoesNotAnswer();

private:
    void startPeer(const Identity &identity);
    // Lists the peer under `name` through a confirmed announcement.
    void list(const QString &name);
    // Empty when the peer is not listed, so one comparison covers both the name and the absence.
    QString shownName() const;

    std::optional<Identity> m_own;
    std::optional<Identity> m_peerIdentity;
    // The identity of a different device that answers at the pinned peer's address.
    std::optional<Identity> m_impostor;
    std::optional<QSslConfiguration> m_tls;
    quint16 m_securePort = 0;
    quint16 m_plainPort = 0;
    std::unique_ptr<NamedPeer> m_peer;
    // Members are destroyed from the last to the first, so the check goes before the trust and the
    // table even where cleanup() did not reset them.
    std::unique_ptr<PeerTable> m_table;
    std::unique_ptr<PeerTrust> m_trust;
    std::unique_ptr<PinnedPeerCheck> m_check;
};

void TestPinnedPeerCheck::initTestCase()
{
    Result<Identity> own = Identity::generate();
    Result<Identity> peer = Identity::generate();
    Result<Identity> impostor = Identity::generate();
    QVERIFY(own && peer && impostor);
    m_own = std::move(*own);
    m_peerIdentity = std::move(*peer);
    m_impostor = std::move(*impostor);
    m_tls = tls::configuration(*m_own);
}

void TestPinnedPeerCheck::init()
{
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(".*")));
    m_securePort = test::freeTcpPort();
    m_plainPort = test::freeTcpPort();
    startPeer(*m_peerIdentity);
    m_table = std::make_unique<PeerTable>();
    m_trust = std::make_unique<PeerTrust>(m_own->fingerprint(), QList<PeerPin>(), PeerTrust::SavePin());
    // Pins the peer by hand, without a connection. It comes before the check exists, so the pin
    // starts no probe and the probe count begins at 0.
    QCOMPARE(m_trust->secureContact(kPeer, m_peerIdentity->fingerprint()), PeerTrust::Contact::FirstContact);
    // The settings are filled by position: the order of these values has to follow the fields of
    // the struct.
    m_check = std::make_unique<PinnedPeerCheck>(
        *m_table, *m_trust, PinnedPeerCheck::Settings{m_securePort, [this] { return &*m_tls; }, kLimit, kInterval, m_plainPort, kNotices});
    // Lets a new pin or a changed identity reach the check; aPinMadeAfterListingConfirmsTheName()
    // depends on it.
    connect(m_trust.get(), &PeerTrust::trustChanged, m_check.get(), &PinnedPeerCheck::trustChanged);
}

void TestPinnedPeerCheck::cleanup()
{
    m_check.reset();
    m_trust.reset();
    m_table.reset();
    m_peer.reset();
}

void TestPinnedPeerCheck::startPeer(const Identity &identity)
{
    // The old server has to release the address and port first. Assigning the new one directly
    // would build it while the old one still listens there.
    m_peer.reset();
    m_peer = std::make_unique<NamedPeer>(kPeer, m_securePort, identity);
    QVERIFY(m_peer->listening);
}

void TestPinnedPeerCheck::list(const QString &name)
{
    // The server is told the name before it is announced, so the probe confirms it. The table is
    // filled only when the answer arrives, hence the wait below.
    m_peer->name = name;
    QVERIFY(m_check->take(announcement(name, m_peer->type), kPeer));
    QTRY_COMPARE(shownName(), name);
}

QString TestPinnedPeerCheck::shownName() const
{
    const DeviceInfoPtr device = m_table->find(kPeer);
    return device ? device->deviceName : QString();
}

void TestPinnedPeerCheck::pinnedNewcomerIsListedUnderItsConfirmedName()
{
    test::ConsoleCapture console;
    QSignalSpy checked(m_check.get(), &PinnedPeerCheck::checked);
    QVERIFY(m_check->take(announcement(QStringLiteral("IT Helpdesk")), kPeer));
    // The answer cannot have come yet, as the event loop has not run since take().
    QVERIFY(!m_table->find(kPeer));
    QTRY_COMPARE(checked.size(), 1);
    // The name from the channel is listed and the announced one is dropped, though the peer was
    // not in the table before.
    QCOMPARE(shownName(), QStringLiteral("Alice"));
    QCOMPARE(m_table->find(kPeer)->type, QStringLiteral("3"));
    QVERIFY(console.contains(
        QStringLiteral("name of %1 not confirmed: \"IT Helpdesk\" announced, \"Alice\" over the secure channel").arg(kPeer)));
}

void TestPinnedPeerCheck::spoofedRenameChangesNothing()
{
    list(QStringLiteral("Alice"));
    test::ConsoleCapture console;
    // Connected after list(), so that the listing itself is not counted as a change.
    QSignalSpy changed(m_table.get(), &PeerTable::peerChanged);
    QSignalSpy checked(m_check.get(), &PinnedPeerCheck::checked);
    QVERIFY(m_check->take(announcement(QStringLiteral("IT Helpdesk"), QStringLiteral("1")), kPeer));
    // That nothing changed means something only once the probe has ended, so this wait comes
    // before the checks below.
    QTRY_COMPARE(checked.size(), 1);
    QCOMPARE(shownName(), QStringLiteral("Alice"));
    QCOMPARE(m_table->find(kPeer)->type, QStringLiteral("3"));
    QCOMPARE(changed.size(), 0);
    QVERIFY(console.contains(QStringLiteral("name of %1 not confirmed").arg(kPeer)));
}

void TestPinnedPeerCheck::realRenameShowsOnceConfirmed()
{
    list(QStringLiteral("Alice"));
    QSignalSpy changed(m_table.get(), &PeerTable::peerChanged);
    // The server answers with the new name before the datagram goes out, as a peer that was really
    // renamed would.
    m_peer->name = QStringLiteral("Bob");
    m_peer->type = QStringLiteral("1");
    QVERIFY(m_check->take(announcement(QStringLiteral("Bob"), QStringLiteral("1")), kPeer));
    // Not before the peer confirmed it.
    QCOMPARE(shownName(), QStringLiteral("Alice"));
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(shownName(), QStringLiteral("Bob"));
    QCOMPARE(m_table->find(kPeer)->type, QStringLiteral("1"));

    // Heard again as it is shown: nothing to ask.
    const quint64 probes = m_check->probesStarted();
    QVERIFY(!m_check->take(announcement(QStringLiteral("Bob"), QStringLiteral("1")), kPeer));
    QCOMPARE(m_check->probesStarted(), probes);
}

void TestPinnedPeerCheck::forgedLeaveChangesNothing()
{
    list(QStringLiteral("Alice"));
    test::ConsoleCapture console;
    QSignalSpy removed(m_table.get(), &PeerTable::peerRemoved);
    QSignalSpy checked(m_check.get(), &PinnedPeerCheck::checked);
    QVERIFY(m_check->take(leave(), kPeer));
    // The pinned identity answers the probe, which contradicts the leave, so the peer stays
    // listed.
    QTRY_COMPARE(checked.size(), 1);
    QCOMPARE(removed.size(), 0);
    QCOMPARE(shownName(), QStringLiteral("Alice"));
    QVERIFY(console.contains(QStringLiteral("leave of %1 not confirmed: its secure channel answers").arg(kPeer)));
}

void TestPinnedPeerCheck::leaveOfAPeerThatIsGone_data()
{
    QTest::addColumn<QString>("gone");
    QTest::newRow("secure port closed") << QStringLiteral("closed");
    QTest::newRow("secure port never answers the handshake") << QStringLiteral("silent");
    QTest::newRow("another identity at the address") << QStringLiteral("impostor");
}

// Three ways for the pinned identity not to answer: the port refuses, it takes the connection but
// stays silent, or another certificate comes. In each the leave is believed and the peer removed.
void TestPinnedPeerCheck::leaveOfAPeerThatIsGone()
{
    QFETCH(QString, gone);
    list(QStringLiteral("Alice"));
    QTcpServer silent;
    if (gone == QLatin1String("closed")) {
        m_peer->server.close();
    } else if (gone == QLatin1String("silent")) {
        // Frees the port for the plain listener below, which takes connections but never speaks
        // TLS.
        m_peer.reset();
        QVERIFY(silent.listen(QHostAddress(kPeer), m_securePort));
    } else {
        startPeer(*m_impostor);
    }
    QSignalSpy removed(m_table.get(), &PeerTable::peerRemoved);
    QVERIFY(m_check->take(leave(), kPeer));
    QTRY_COMPARE(removed.size(), 1);
    QVERIFY(!m_table->find(kPeer));
}

void TestPinnedPeerCheck::anotherIdentityConfirmsNoName()
{
    list(QStringLiteral("Alice"));
    startPeer(*m_impostor);
    // Set after startPeer(), which builds a new server with the default name.
    m_peer->name = QStringLiteral("IT Helpdesk");
    test::ConsoleCapture console;
    QSignalSpy checked(m_check.get(), &PinnedPeerCheck::checked);
    QVERIFY(m_check->take(announcement(QStringLiteral("IT Helpdesk"), m_peer->type), kPeer));
    // At least one and not exactly one: the other certificate also changes the trust, and that
    // signal leads back into the check.
    QTRY_VERIFY(checked.size() >= 1);
    QCOMPARE(shownName(), QStringLiteral("Alice"));
    QCOMPARE(m_trust->state(kPeer), PeerTrust::State::Changed);
    QVERIFY(console.contains(
        QStringLiteral("name of %1 not confirmed: \"IT Helpdesk\" announced, its secure channel: another identity answered").arg(kPeer)));
}

void TestPinnedPeerCheck::anotherIdentityAfterALeaveIsListedAgain()
{
    list(QStringLiteral("Alice"));
    // The peer left, and another device took its address and announces the name shown.
    startPeer(*m_impostor);
    QSignalSpy removed(m_table.get(), &PeerTable::peerRemoved);
    QSignalSpy added(m_table.get(), &PeerTable::peerAdded);
    // Both datagrams go in without a wait between them, so the announcement arrives while the
    // leave is still open.
    for (const TypedObject &datagram : {leave(), announcement(QStringLiteral("Alice"), m_peer->type)}) {
        // What take() declines goes to the table directly, so the test holds whichever of the two
        // lists the peer.
        if (!m_check->take(datagram, kPeer))
            QVERIFY(m_table->foundServer(datagram, kPeer));
    }
    QTRY_COMPARE(added.size(), 1);
    // One removal and one addition: the old entry went and a new one came, although the name is
    // the same.
    QCOMPARE(removed.size(), 1);
    // Listed under the warning of the changed identity, not under the lock.
    QCOMPARE(m_trust->state(kPeer), PeerTrust::State::Changed);
    QCOMPARE(shownName(), QStringLiteral("Alice"));
}

void TestPinnedPeerCheck::peersNotPinnedAreNotAsked_data()
{
    QTest::addColumn<bool>("plainAccepted");
    QTest::newRow("never pinned") << false;
    QTest::newRow("plain wire accepted") << true;
}

void TestPinnedPeerCheck::peersNotPinnedAreNotAsked()
{
    QFETCH(bool, plainAccepted);
    // init() pins kPeer alone, so the other address has never been reached securely.
    const QString address = plainAccepted ? kPeer : QStringLiteral("127.0.0.22");
    if (plainAccepted) {
        // Brings the pinned peer to the accepted plain wire: a downgrade is noted first, then
        // trusted without a code.
        m_trust->noteDowngrade(kPeer);
        QVERIFY(m_trust->trust(kPeer));
        QCOMPARE(m_trust->state(kPeer), PeerTrust::State::PlainAccepted);
    }
    QVERIFY(!m_check->take(announcement(QStringLiteral("IT Helpdesk")), address));
    QVERIFY(!m_check->take(leave(), address));
    // The count runs from init(), so a probe set off by the trust changes above would show here
    // too.
    QCOMPARE(m_check->probesStarted(), 0u);
}

void TestPinnedPeerCheck::aBurstOfSpoofedDatagramsCostsOneMoreProbe()
{
    list(QStringLiteral("Alice"));
    // Leaves the probes that list() needed out of the count.
    const quint64 before = m_check->probesStarted();
    test::ConsoleCapture console;
    // 400 datagrams, 200 names and 200 leaves, with no turn of the event loop between them, so no
    // probe can end before the last is taken.
    for (int i = 0; i < 200; ++i) {
        QVERIFY(m_check->take(announcement(QStringLiteral("spoof %1").arg(i)), kPeer));
        QVERIFY(m_check->take(leave(), kPeer));
    }
    // What is heard while a question is in flight, or within the interval since the last one,
    // waits for the next one: one asked at once at most, and one more for the rest.
    QVERIFY(m_check->probesStarted() - before <= 1);
    QTRY_VERIFY(!m_check->isPending(kPeer));
    const quint64 probes = m_check->probesStarted() - before;
    QVERIFY2(probes >= 1 && probes <= 2, qPrintable(QString::number(probes)));
    // Server and check both began counting in init(), so equal totals mean that each probe reached
    // the peer and completed its handshake.
    QCOMPARE(quint64(m_peer->handshakes), m_check->probesStarted());
    QCOMPARE(shownName(), QStringLiteral("Alice"));
    QVERIFY(m_table->find(kPeer));
    // No more console lines of each kind than the budget for all of it; the rest is counted.
    QCOMPARE(console.count(QStringLiteral("leave of %1 not confirmed").arg(kPeer)), 1);
    QCOMPARE(console.count(QStringLiteral("name of %1 not confirmed").arg(kPeer)), 1);
}

void TestPinnedPeerCheck::aPinMadeAfterListingConfirmsTheName()
{
    const QString address = QStringLiteral("127.0.0.23");
    // Uses the same secure port as the server from init(), which is possible because the loopback
    // address differs.
    NamedPeer peer(address, m_securePort, *m_peerIdentity);
    QVERIFY(peer.listening);
    peer.name = QStringLiteral("Carol");
    // Listed while not pinned, under whatever was announced, as every peer is.
    QVERIFY(!m_check->take(announcement(QStringLiteral("IT Helpdesk"), peer.type), address));
    QVERIFY(m_table->foundServer(announcement(QStringLiteral("IT Helpdesk"), peer.type), address));
    // Pinned now: the name shown beside the lock is the one the peer gives.
    QCOMPARE(m_trust->secureContact(address, m_peerIdentity->fingerprint()), PeerTrust::Contact::FirstContact);
    // The contact raises trustChanged, which makes the check ask the peer; its answer replaces "IT
    // Helpdesk" with "Carol".
    QTRY_COMPARE(m_table->find(address)->deviceName, QStringLiteral("Carol"));
}

void TestPinnedPeerCheck::pinnedNewcomerWhoseSecurePortDoesNotAnswer_data()
{
    QTest::addColumn<bool>("secureRefuses");
    QTest::addColumn<bool>("plainAccepts");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<PeerTrust::State>("state");
    // Reinstalled without an identity: the person has to see it to decide.
    QTest::newRow("secure refuses, plain accepts") << true << true << true << PeerTrust::State::Downgraded;
    // Nothing answers at all, so the peer may simply be off: no downgrade, and nothing to list.
    QTest::newRow("secure refuses, plain refuses") << true << false << false << PeerTrust::State::Secure;
    // Busy or frozen: no evidence of anything.
    QTest::newRow("secure silent, plain accepts") << false << true << false << PeerTrust::State::Secure;
}

void TestPinnedPeerCheck::pinnedNewcomerWhoseSecurePortDoesNotAnswer()
{
    QFETCH(bool, secureRefuses);
    QFETCH(bool, plainAccepts);
    QFETCH(bool, listed);
    QFETCH(PeerTrust::State, state);
    // With the server gone the secure port refuses, unless the silent listener below takes its
    // place.
    m_peer.reset();
    QTcpServer silent;
    if (!secureRefuses)
        QVERIFY(silent.listen(QHostAddress(kPeer), m_securePort));
    // Never accepts in code, yet the system completes the connection for a listening port, which
    // is enough to show that the plain port is open.
    QTcpServer plain;
    if (plainAccepts)
        QVERIFY(plain.listen(QHostAddress(kPeer), m_plainPort));

    QSignalSpy checked(m_check.get(), &PinnedPeerCheck::checked);
    QVERIFY(m_check->take(announcement(QStringLiteral("Alice"), QStringLiteral("3")), kPeer));
    QTRY_COMPARE(checked.size(), 1);
    // The check gives up after this one result and leaves no further question waiting, also when
    // the peer is not listed.
    QVERIFY(!m_check->isPending(kPeer));
    QCOMPARE(m_trust->state(kPeer), state);
    // In the downgrade row no channel confirmed a name, so the peer is listed under the one
    // announced.
    QCOMPARE(shownName(), listed ? QStringLiteral("Alice") : QString());
}

QTEST_GUILESS_MAIN(TestPinnedPeerCheck)
#include "tst_pinnedpeercheck.moc"
