/*
 * Runs a whole home state against peers on loopback addresses and checks which wire its messages
 * take and what it remembers of a peer's certificate. Trust is reached from two sides: send()
 * makes the home state the client of a peer, while connectSecurely() and handshake() present a
 * certificate to the home state's own secure port. init() starts a home state for each test; tests
 * that need other limits or altered files drop m_home, make the change and start it again. The
 * outcomes arrive through the event loop, so the order of waits decides what a check proves.
 */
#include "discovery/datagrams.h"
#include "offer/listdownloads.h"
#include "security/identity.h"
#include "security/tlssettings.h"
#include "shell/chathistory.h"
#include "shell/conversation.h"
#include "shell/homestate.h"
#include "shell/tools.h"
#include "store/chatdb.h"
#include "store/pinfile.h"
#include "support/consolecapture.h"
#include "support/freeport.h"
#include "support/securehomefixture.h"
#include "support/testenvironment.h"
#include "transport/tcpclient.h"
#include "transport/nameprobe.h"
#include "transport/tcpserver.h"
#include "transport/wireformat.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QDir>
#include <QJsonObject>
#include <QJsonDocument>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace ryvo;

// Lets the enum travel in a QVariant. The macro has to stand outside any namespace, hence the full
// name.
Q_DECLARE_METATYPE(ryvo::MessageSender::Outcome)

namespace {

// Trust is kept by address, so each kind of peer has one of its own and what is learned of one
// does not touch the others.
const QString kPlainPeer = QStringLiteral("127.0.0.11");  // speaks only the plain wire
const QString kSecurePeer = QStringLiteral("127.0.0.12"); // speaks the secure channel too
const QString kSilentPeer = QStringLiteral("127.0.0.13"); // its secure port takes connections and never answers

} // namespace

// QObject must be the first base for moc to work. The fixture supplies the state that the tests
// share, among it m_home, m_peers, m_endpoints, m_data, m_downloads and the identities m_first and
// m_second.
class TestSecureRoutes : public QObject, private test::SecureHomeFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void plainOnlyPeersGetThePlainWire();
    void securePeersArePinned();
    void foldersGoOnlyToPinnedPeers();
    void unansweredSecureMessageIsWrittenAgainWithItsIdentifier();
    void changedIdentityIsRefusedUntilTrusted();
    void downgradeIsRefusedUntilTrusted();
    void silentSecurePortFallsBackToPlain();
    void plainMessagesFromASecurePeerAreMarked();
    void aCopyArrivingWhileItsFirstIsStoredIsNotStoredTwice();
    void aCodeReadBeforeANewerCertificateIsRefused();
    void aCertificateAtEveryHandshakeWarnsOnceAndWritesNothing();
    void pinsOutliveAGarbageHistory();
    void aGarbageHistoryWithoutPinsFilePinsNothing();
    void theHistorysPinsMoveToTheirOwnFile();
    void namesAndLeavesOfPinnedPeersAreConfirmed();
    void peersNotPinnedAreRenamedAndRemovedAtOnce();
    void theNameQuestionIsAnsweredWithTheNameInUse();

private:
    // The attempt of a client on the home state's secure port presenting `identity`, taking
    // whatever certificate the home state presents.
    TCPClient::SecureAttempt attemptAs(const Identity &identity) const;
    // Connects `client` to the home state's secure port from `from` presenting `identity`:
    // whether it connected, or nothing when no outcome came in time.
    std::optional<bool> connectSecurely(TCPClient &client, const Identity &identity,
                                        const QString &from = QStringLiteral("127.0.0.1"));
    // A secure connection to the home state's message server from 127.0.0.1 presenting
    // `identity`, made and closed; `changes` counts the trust changes it must bring.
    void handshake(const Identity &identity, QSignalSpy &changes);
    qint64 historyBytes() const;
    // Replaces the closed history with bytes that are no database; false when it could not.
    bool garbleHistory() const;

    std::unique_ptr<test::TestEnvironment> m_environment;
};

void TestSecureRoutes::initTestCase()
{
    Tools::setPhoneForTesting(false);
    // Made once for the whole run: the tests compare fingerprints against the same two identities.
    makeIdentities();
}

void TestSecureRoutes::init()
{
    // Swallows one info message, whatever its text. QTest also expects an ignored message to
    // appear and fails the test if none does.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(".*")));
    m_environment = std::make_unique<test::TestEnvironment>();
    prepareHome();
    // Set before startHome(), since the home state is built from m_endpoints. The 1000 ms limit
    // stays well under the 5 seconds a QTRY check waits by default, so a check that runs into it
    // still ends in time.
    m_endpoints.pinnedCheckLimit = std::chrono::milliseconds(1000);
    m_endpoints.pinnedCheckInterval = std::chrono::milliseconds(100);
    startHome();
    // The tests compare what peers saw with this fingerprint, so a home state without an identity
    // ends the test here.
    QVERIFY(m_home->identity().identity());
}

void TestSecureRoutes::cleanup()
{
    // The home state goes first, while the environment it was started in still exists.
    closeHome();
    m_environment.reset();
}

TCPClient::SecureAttempt TestSecureRoutes::attemptAs(const Identity &identity) const
{
    TCPClient::SecureAttempt attempt;
    attempt.port = m_endpoints.securePort;
    attempt.configuration = tls::configuration(identity);
    // The client accepts whatever it is shown, so the outcome depends on the home state's
    // judgement alone.
    attempt.acceptPeer = [](const QString &) { return true; };
    return attempt;
}

std::optional<bool> TestSecureRoutes::connectSecurely(TCPClient &client, const Identity &identity, const QString &from)
{
    // Has three readings: empty while no outcome has come, false when the connection failed and
    // true when it stands. Callers can thus tell a refusal from silence.
    std::optional<bool> connected;
    client.connectSecure(QString(), from, attemptAs(identity),
                         [&](const QString &, const QString &, bool ok) { connected = ok; });
    // As long as QTRY_VERIFY waits.
    (void)QTest::qWaitFor([&] { return connected.has_value(); }, 5000);
    return connected;
}

void TestSecureRoutes::handshake(const Identity &identity, QSignalSpy &changes)
{
    // Counted before connecting, so the wait below is for the one change that this handshake
    // brings. Calls in a row are therefore handled one after the other, which the tests on changed
    // certificates rely on.
    const qsizetype before = changes.size();
    // Lives until the wait for the change is over and closes its connection on return.
    TCPClient secure(m_endpoints.messagePort);
    const std::optional<bool> connected = connectSecurely(secure, identity);
    QVERIFY(connected.has_value());
    QVERIFY(*connected);
    QTRY_COMPARE(changes.size(), before + 1);
}

qint64 TestSecureRoutes::historyBytes() const
{
    // In SQLite's WAL mode a commit goes to the "-wal" file first, so the size of the database
    // file alone could miss a write. A file that does not exist counts as 0.
    qint64 bytes = 0;
    for (const char *suffix : {"", "-wal", "-shm"})
        bytes += QFileInfo(m_data->filePath(QStringLiteral("chatdb.db") + QLatin1String(suffix))).size();
    return bytes;
}

bool TestSecureRoutes::garbleHistory() const
{
    // The side files go first: left in place, they could give SQLite pages to recover from. The
    // 8192 equal bytes written afterwards carry no SQLite header, so the file cannot be opened as
    // a database.
    for (const char *suffix : {"-wal", "-shm"})
        QFile::remove(m_data->filePath(QStringLiteral("chatdb.db") + QLatin1String(suffix)));
    QFile history(m_data->filePath(QStringLiteral("chatdb.db")));
    const QByteArray garbage(8192, '\x5a');
    return history.open(QIODevice::WriteOnly | QIODevice::Truncate) && history.write(garbage) == garbage.size();
}

void TestSecureRoutes::plainOnlyPeersGetThePlainWire()
{
    // With a null identity the peer offers the plain wire alone.
    startPeer(kPlainPeer, nullptr);
    test::ConsoleCapture console;
    QCOMPARE(send(kPlainPeer, QStringLiteral("hello")).outcome, MessageSender::Outcome::Sent);
    const QString bytes = QString::fromUtf8(wire::textMessage(QStringLiteral("hello")));
    // The second half of a pair is the fingerprint the peer saw, empty on the plain wire. The text
    // is the bare message, without the identifier that the secure route adds.
    QTRY_COMPARE(m_peers[kPlainPeer]->got, (QList<std::pair<QString, QString>>{{bytes, QString()}}));
    // The route is remembered although nothing is pinned: the state stays Unknown.
    QCOMPARE(m_home->trust().state(kPlainPeer), PeerTrust::State::Unknown);
    QCOMPARE(m_home->trust().route(kPlainPeer), PeerTrust::Route::Plain);

    // The next connection goes straight to the plain wire.
    const QString secureAttempt = QStringLiteral("connect to %1:%2 failed").arg(kPlainPeer).arg(m_endpoints.peerSecurePort);
    QCOMPARE(console.count(secureAttempt), 1);
    // Drops the connection so that the next send has to choose a route again. Over a connection
    // still open, the unchanged count below would prove nothing.
    m_home->outboxes().outbox(kPlainPeer).stopAll();
    QCOMPARE(send(kPlainPeer, QStringLiteral("again")).outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(m_peers[kPlainPeer]->got.size(), 2);
    QCOMPARE(console.count(secureAttempt), 1);
}

void TestSecureRoutes::securePeersArePinned()
{
    startPeer(kSecurePeer, &*m_first);
    QSignalSpy delivered(&m_home->outboxes(), &Outboxes::messageDelivered);
    QCOMPARE(send(kSecurePeer, QStringLiteral("sealed")).outcome, MessageSender::Outcome::Sent);
    // Delivery is reported after the peer has answered, so the peer's list is already filled and
    // the checks that follow need no waiting.
    QTRY_COMPARE(delivered.size(), 1);
    QCOMPARE(m_peers[kSecurePeer]->got.size(), 1);
    // The peer saw the home state's certificate too: both ends are identified, not just the one
    // that listens.
    QCOMPARE(m_peers[kSecurePeer]->got.front().second, m_home->identity().identity()->fingerprint());
    QCOMPARE(m_home->trust().state(kSecurePeer), PeerTrust::State::Secure);
    QCOMPARE(m_home->trust().pin(kSecurePeer)->fingerprint, m_first->fingerprint());
    QVERIFY(m_home->outboxes().outbox(kSecurePeer).isSecure());
}

void TestSecureRoutes::foldersGoOnlyToPinnedPeers()
{
    const QString folder = QDir(m_data->path()).filePath(QStringLiteral("Holiday"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
    // Waits for up to 5 seconds for the connection and then sends, so the 10 seconds below cover
    // both steps. The conversation and the result stay alive during that wait because the
    // callbacks refer to them. Nothing comes back if either step did not happen.
    const auto offer = [this, &folder](const QString &address) {
        Conversation conversation(*m_home);
        DeviceInfo peer;
        peer.ipAddress = address;
        conversation.open(peer);
        std::optional<MessageSender::Result> result;
        conversation.whenConnected(std::chrono::seconds(5), [&] {
            conversation.sendFile(folder, [&](const MessageSender::Result &sent) { result = sent; });
        });
        return QTest::qWaitFor([&] { return result.has_value(); }, 10'000) ? result : std::nullopt;
    };

    // Before any secure contact, and to a peer that speaks only the plain wire, nothing is announced.
    startPeer(kPlainPeer, nullptr);
    QCOMPARE(send(kPlainPeer, QStringLiteral("hello")).outcome, MessageSender::Outcome::Sent);
    std::optional<MessageSender::Result> plain = offer(kPlainPeer);
    QVERIFY(plain);
    QCOMPARE(plain->outcome, MessageSender::Outcome::FolderRefused);
    QCOMPARE(plain->error, QStringLiteral("a folder goes only to a peer whose identity is pinned (over the secure channel): ") + folder);
    // The hello is still the one thing received, and the refused folder has not been listed for
    // download either.
    QTRY_COMPARE(m_peers[kPlainPeer]->got.size(), 1);
    QVERIFY(m_downloads.entries().isEmpty());

    startPeer(kSecurePeer, &*m_first);
    // A first message makes the pin; the folder is offered once the state has become Secure.
    QCOMPARE(send(kSecurePeer, QStringLiteral("sealed")).outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(m_home->trust().state(kSecurePeer), PeerTrust::State::Secure);
    std::optional<MessageSender::Result> secure = offer(kSecurePeer);
    QVERIFY(secure);
    QCOMPARE(secure->outcome, MessageSender::Outcome::Sent);
    // The slash at the end sets a folder's name apart from a file's. The peer is told this short
    // name, while the full path stays in the local list of downloads checked below.
    QCOMPARE(secure->message.content, QStringLiteral("Holiday/"));
    QTRY_COMPARE(m_peers[kSecurePeer]->got.size(), 2);
    const QJsonObject announced = QJsonDocument::fromJson(m_peers[kSecurePeer]->got.back().first.toUtf8()).object();
    QCOMPARE(announced.value(QStringLiteral("type")).toString(), QStringLiteral("2"));
    QCOMPARE(announced.value(QStringLiteral("content")).toString(), QStringLiteral("Holiday/"));
    QCOMPARE(m_downloads.entries().size(), 1);
    QCOMPARE(m_downloads.entries().first().path, folder);
}

void TestSecureRoutes::unansweredSecureMessageIsWrittenAgainWithItsIdentifier()
{
    // The limit is taken from m_endpoints when a home state is built, so the running one has to go
    // first. With 300 ms per answer, all the tries fit into the 20 seconds allowed below.
    m_home.reset();
    m_endpoints.answerLimit = std::chrono::milliseconds(300);
    startHome();
    startPeer(kSecurePeer, &*m_first);
    // The peer still takes the messages in and records them; it just stays silent, so each try
    // runs into the limit.
    m_peers[kSecurePeer]->answers = false;
    QSignalSpy undelivered(&m_home->outboxes(), &Outboxes::messageUndelivered);
    const MessageSender::Result sent = send(kSecurePeer, QStringLiteral("are you there?"));
    QCOMPARE(sent.outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE_WITH_TIMEOUT(undelivered.size(), 1, 20'000);
    // Once, then again after each unanswered try, always the same bytes with the same identifier.
    const QList<std::pair<QString, QString>> got = m_peers[kSecurePeer]->got;
    QCOMPARE(got.size(), 1 + Outbox::kResends);
    const std::optional<wire::ChatMessage> first = wire::readChatMessage(got.first().first);
    QVERIFY(first);
    QVERIFY(wire::isMessageId(first->id));
    // Rebuilding the message from its text and the identifier read back gives the same bytes, so
    // the identifier is the sole addition.
    QCOMPARE(got.first().first, QString::fromUtf8(wire::withMessageId(wire::textMessage(QStringLiteral("are you there?")), first->id)));
    for (const auto &[text, fingerprint] : got) {
        // Equal bytes include an equal identifier, by which a receiver can tell a repeat from a
        // new message.
        QCOMPARE(text, got.first().first);
        QCOMPARE(fingerprint, m_home->identity().identity()->fingerprint());
    }
    QCOMPARE(m_home->chatHistory().history(kSecurePeer)->last().status, QStringLiteral("2"));
}

void TestSecureRoutes::changedIdentityIsRefusedUntilTrusted()
{
    startPeer(kSecurePeer, &*m_first);
    QCOMPARE(send(kSecurePeer, QStringLiteral("first")).outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(m_peers[kSecurePeer]->got.size(), 1);
    // Without this the next message could use the open connection and never meet the new
    // certificate.
    m_home->outboxes().outbox(kSecurePeer).stopAll();

    // Another device answers at the address.
    startPeer(kSecurePeer, &*m_second);
    QSignalSpy changed(&m_home->trust(), &PeerTrust::identityChanged);
    // The peer now at the address presents m_second while m_first is pinned, so the send must end
    // before any text is written.
    const MessageSender::Result refused = send(kSecurePeer, QStringLiteral("to an impostor"));
    QCOMPARE(refused.outcome, MessageSender::Outcome::Refused);
    QVERIFY2(refused.error.contains(QStringLiteral("identity of ") + kSecurePeer + QStringLiteral(" has changed")),
             qPrintable(refused.error));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_home->trust().state(kSecurePeer), PeerTrust::State::Changed);
    // Just the first message is there: a refused one is not added to the history.
    QCOMPARE(m_home->chatHistory().history(kSecurePeer)->size(), 1);
    QCOMPARE(send(kSecurePeer, QStringLiteral("still refused")).outcome, MessageSender::Outcome::Refused);
    // The second refusal brings no new signal, as the change has been announced already.
    QCOMPARE(changed.size(), 1);
    QVERIFY(m_peers[kSecurePeer]->got.isEmpty());

    // Only the certificate whose code was compared is trusted.
    QVERIFY(!m_home->trust().trust(kSecurePeer));
    // Neither a missing code nor the one that code() gives by default is accepted. Passing true
    // asks for the code of the newly presented certificate, which is the one that trust()
    // compares.
    QVERIFY(!m_home->trust().trust(kSecurePeer, m_home->trust().code(kSecurePeer)));
    QCOMPARE(m_home->trust().state(kSecurePeer), PeerTrust::State::Changed);
    QVERIFY(m_home->trust().trust(kSecurePeer, m_home->trust().code(kSecurePeer, true)));
    QCOMPARE(send(kSecurePeer, QStringLiteral("trusted")).outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(m_peers[kSecurePeer]->got.size(), 1);
    QCOMPARE(m_home->trust().pin(kSecurePeer)->fingerprint, m_second->fingerprint());
}

void TestSecureRoutes::downgradeIsRefusedUntilTrusted()
{
    startPeer(kSecurePeer, &*m_first);
    QCOMPARE(send(kSecurePeer, QStringLiteral("first")).outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(m_peers[kSecurePeer]->got.size(), 1);
    m_home->outboxes().outbox(kSecurePeer).stopAll();

    // The address answers on the plain wire only now.
    startPeer(kSecurePeer, nullptr);
    const MessageSender::Result refused = send(kSecurePeer, QStringLiteral("downgraded"));
    QCOMPARE(refused.outcome, MessageSender::Outcome::Refused);
    QVERIFY2(refused.error.contains(QStringLiteral("only an unencrypted connection")), qPrintable(refused.error));
    QCOMPARE(m_home->trust().state(kSecurePeer), PeerTrust::State::Downgraded);
    // The home state hangs up after refusing. The peer learns of it a little later, hence the
    // wait; after it the empty list shows that nothing was written before the close.
    QTRY_COMPARE(m_peers[kSecurePeer]->server.connectionCount(), 0);
    QVERIFY(m_peers[kSecurePeer]->got.isEmpty());

    // No code is needed here, unlike after a changed identity: the plain wire presents no
    // certificate to compare.
    QVERIFY(m_home->trust().trust(kSecurePeer));
    QCOMPARE(send(kSecurePeer, QStringLiteral("accepted")).outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(m_peers[kSecurePeer]->got.size(), 1);
    // The accepted message arrives without a fingerprint, so it did go over the plain wire.
    QCOMPARE(m_peers[kSecurePeer]->got.front().second, QString());
}

void TestSecureRoutes::silentSecurePortFallsBackToPlain()
{
    startPeer(kSilentPeer, nullptr);
    // The system completes TCP connections to a listening socket by itself, but nothing here
    // answers the TLS handshake. The secure attempt connects and then has to give up on its own
    // before the plain wire is tried. The plain peer leaves this port free for the listener.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress(kSilentPeer), m_endpoints.peerSecurePort));
    QCOMPARE(send(kSilentPeer, QStringLiteral("anyone?")).outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(m_peers[kSilentPeer]->got.size(), 1);
    QCOMPARE(m_home->trust().state(kSilentPeer), PeerTrust::State::Unknown);
}

// The first copy of a message is still waiting for its commit (another connection holds the
// file's write lock, as a slow disk would) when the same message comes again on a second
// connection: the second is not answered, and once the lock goes the history holds it once.
void TestSecureRoutes::aCopyArrivingWhileItsFirstIsStoredIsNotStoredTwice()
{
    chatDB peek;
    QVERIFY(peek.initDB(m_data->path()));
    QSqlQuery lock(peek.getDataBase());
    // IMMEDIATE takes the write lock at once; a bare BEGIN would wait for the first write and hold
    // nobody up.
    QVERIFY2(lock.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(lock.lastError().text()));
    // Covers the early returns of failing checks, which would otherwise leave the lock held while
    // the home state closes.
    auto release = qScopeGuard([&lock] { (void)lock.exec(QStringLiteral("ROLLBACK")); });

    test::ConsoleCapture console;
    // The identifier is part of these bytes, so sending them twice makes two copies of one message
    // rather than two messages with the same text.
    const QByteArray once = wire::withMessageId(wire::textMessage(QStringLiteral("once")), wire::newMessageId());
    TCPClient first(m_endpoints.messagePort);
    TCPClient second(m_endpoints.messagePort);
    const std::optional<bool> firstUp = connectSecurely(first, *m_first);
    const std::optional<bool> secondUp = connectSecurely(second, *m_first);
    QVERIFY(firstUp && *firstUp && secondUp && *secondUp);
    QVERIFY(first.sendData(once));
    // The first copy must have been read before the second is sent; otherwise it would be open
    // which of them is being stored.
    QTRY_VERIFY(console.contains(QStringLiteral("incomingMessage: ")));
    QVERIFY(second.sendData(once));
    // Both copies are read before the lock goes; the second is refused at once.
    QTRY_COMPARE(console.count(QStringLiteral("incomingMessage: ")), 2);
    // Created while the lock is still held. Neither copy can have been stored by then, so the spy
    // misses nothing.
    QSignalSpy received(&m_home->chatHistory(), &ChatHistory::messageReceived);
    // Dismissed because the rollback now happens in the open, where its result is checked; the
    // guard would run a second one with no transaction left.
    release.dismiss();
    QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    QTRY_COMPARE(received.size(), 1);
    QVERIFY(console.contains(QStringLiteral("message dropped from 127.0.0.1:")));
    // The store takes its work in order: once a later message is stored, so is all before it.
    QVERIFY(first.sendData(wire::withMessageId(wire::textMessage(QStringLiteral("later")), wire::newMessageId())));
    QTRY_COMPARE(received.size(), 2);
    // The second signal belongs to "later", so no second "once" was stored between the two. The
    // history then holds two rows, not three.
    QCOMPARE(received.at(1).at(0).value<Message>().content, QStringLiteral("later"));
    const Result<HistoryPage> page = m_home->chatHistory().historyBefore(QStringLiteral("127.0.0.1"), ChatHistory::kNewest);
    QVERIFY(page);
    QCOMPARE(page->rows.size(), 2);
}

void TestSecureRoutes::plainMessagesFromASecurePeerAreMarked()
{
    QSignalSpy received(&m_home->chatHistory(), &ChatHistory::messageReceived);
    TCPClient secure(m_endpoints.messagePort);
    std::optional<bool> connected = connectSecurely(secure, *m_first);
    QVERIFY(connected.has_value());
    QVERIFY(*connected);
    QVERIFY(secure.sendData(wire::textMessage(QStringLiteral("over TLS"))));
    QTRY_COMPARE(received.size(), 1);
    // The home state pins a peer that connects to it, just as it pins one that it connects to.
    QCOMPARE(m_home->trust().pin(QStringLiteral("127.0.0.1"))->fingerprint, m_first->fingerprint());

    TCPClient plain(m_endpoints.messagePort);
    // Still holds the outcome of the secure connection; without the reset the wait below would
    // pass before the plain one is up.
    connected.reset();
    plain.connect(QString(), QStringLiteral("127.0.0.1"), [&](const QString &, const QString &, bool ok) { connected = ok; });
    QTRY_VERIFY(connected.has_value());
    QVERIFY(plain.sendData(wire::textMessage(QStringLiteral("in clear"))));
    QTRY_COMPARE(received.size(), 2);
    QVERIFY(!received.at(0).at(0).value<Message>().unverified);
    // Both messages come from the same address. The pin made by the first is what gets the second,
    // sent in clear, marked.
    QVERIFY(received.at(1).at(0).value<Message>().unverified);

    // The mark is kept with the row.
    m_home.reset();
    // The old home state is dropped beforehand because an assignment alone would build the new one
    // while the old still held its files and ports.
    m_home = std::make_unique<HomeState>(m_downloads, m_endpoints);
    const Result<HistoryPage> page = m_home->chatHistory().historyBefore(QStringLiteral("127.0.0.1"), ChatHistory::kNewest);
    QVERIFY(page);
    QCOMPARE(page->rows.size(), 2);
    QVERIFY(!page->rows.at(0).message.unverified);
    QVERIFY(page->rows.at(1).message.unverified);
}

void TestSecureRoutes::aCodeReadBeforeANewerCertificateIsRefused()
{
    const QString self = QStringLiteral("127.0.0.1");
    QSignalSpy changes(&m_home->trust(), &PeerTrust::trustChanged);
    // The first certificate becomes the pin and the second a change waiting for a decision, so the
    // code read afterwards belongs to the second.
    handshake(*m_first, changes);
    handshake(*m_second, changes);
    const QString read = m_home->trust().code(self, true);
    // Another certificate answers at the address between the comparison and the trust.
    Result<Identity> spoofer = Identity::generate();
    QVERIFY(spoofer);
    handshake(*spoofer, changes);
    // The code is that of m_second, but the certificate seen last is the spoofer's. Accepting it
    // would pin a certificate that nobody has compared, so the pin stays with m_first.
    const Result<void> stale = m_home->trust().trust(self, read);
    QVERIFY(!stale);
    QVERIFY2(stale.error().contains(QStringLiteral("changed again")), qPrintable(stale.error()));
    QCOMPARE(m_home->trust().pin(self)->fingerprint, m_first->fingerprint());
    const QString shown = m_home->trust().code(self, true);
    QVERIFY(shown != read);
    QVERIFY(m_home->trust().trust(self, shown));
    // With the code read anew, the pin moves to the certificate that was presented last.
    QCOMPARE(m_home->trust().pin(self)->fingerprint, spoofer->fingerprint());
}

void TestSecureRoutes::aCertificateAtEveryHandshakeWarnsOnceAndWritesNothing()
{
    const QString self = QStringLiteral("127.0.0.1");
    QSignalSpy changes(&m_home->trust(), &PeerTrust::trustChanged);
    QSignalSpy warned(&m_home->trust(), &PeerTrust::identityChanged);
    handshake(*m_first, changes);
    handshake(*m_second, changes);
    // The first certificate was a first contact, so the one warning belongs to the second.
    QCOMPARE(warned.size(), 1);
    // The pins are written on the store thread: once it has run what was handed in, they are in
    // the file.
    QVERIFY(m_home->chatHistory().runOnStoreThreadAndWait([] {}));
    QFile pins(m_data->filePath(QString::fromLatin1(PinFile::kFileName)));
    QVERIFY(pins.open(QIODevice::ReadOnly));
    // The state on disk after the warning is the baseline: the whole content for the pins and the
    // sizes for the history. Both are compared again after the handshakes below.
    const QByteArray pinsAfterWarning = pins.readAll();
    pins.close();
    const qint64 historyAfterWarning = historyBytes();

    constexpr int kHandshakes = 40;
    QString latest;
    for (int i = 0; i < kHandshakes; ++i) {
        Result<Identity> fresh = Identity::generate();
        QVERIFY(fresh);
        handshake(*fresh, changes);
        // A failure inside handshake() returns from the helper alone; without this check the loop
        // would go on through the remaining certificates.
        if (QTest::currentTestFailed())
            return;
        latest = fresh->fingerprint();
    }
    QCOMPARE(warned.size(), 1);
    // Counts what came after the first change: m_second is not included, so 40 handshakes give 40.
    QCOMPARE(m_home->trust().laterChanges(self), kHandshakes);
    // The newest fingerprint is known in memory although the file, compared below, has not
    // changed.
    QCOMPARE(m_home->trust().pin(self)->changedTo, latest);
    // A write still queued would slip past the comparison; after this wait, unchanged files mean
    // that none was made.
    QVERIFY(m_home->chatHistory().runOnStoreThreadAndWait([] {}));
    QVERIFY(pins.open(QIODevice::ReadOnly));
    QCOMPARE(pins.readAll(), pinsAfterWarning);
    QCOMPARE(historyBytes(), historyAfterWarning);
}

void TestSecureRoutes::pinsOutliveAGarbageHistory()
{
    const QString self = QStringLiteral("127.0.0.1");
    {
        // The block ends the spy before the home state it watches is dropped.
        QSignalSpy changes(&m_home->trust(), &PeerTrust::trustChanged);
        handshake(*m_first, changes);
    }
    m_home.reset();
    // The history has to be closed at this point, as its side files are deleted and its bytes
    // replaced.
    QVERIFY(garbleHistory());

    startHome();
    // With the history unreadable, the pin can have come from the pins file alone.
    QCOMPARE(m_home->trust().state(self), PeerTrust::State::Secure);
    QCOMPARE(m_home->trust().pin(self)->fingerprint, m_first->fingerprint());
    // An impostor at the known address is a changed identity, not a first contact.
    QSignalSpy changes(&m_home->trust(), &PeerTrust::trustChanged);
    handshake(*m_second, changes);
    QCOMPARE(m_home->trust().state(self), PeerTrust::State::Changed);
    // The change is noted beside the pin and does not replace it: m_first stays until somebody
    // decides.
    QCOMPARE(m_home->trust().pin(self)->fingerprint, m_first->fingerprint());
}

void TestSecureRoutes::aGarbageHistoryWithoutPinsFilePinsNothing()
{
    const QString self = QStringLiteral("127.0.0.1");
    m_home.reset();
    // A history from before the pins had a file of their own, now unreadable: its pins may have
    // named the address, so none is made.
    QFile::remove(m_data->filePath(QString::fromLatin1(PinFile::kFileName)));
    QVERIFY(garbleHistory());
    test::ConsoleCapture console;
    startHome();
    QVERIFY(!m_home->trust().pinsProblem().isEmpty());
    QVERIFY(console.contains(QStringLiteral("the pinned identities of the peers cannot be read (")));

    TCPClient secure(m_endpoints.messagePort);
    // Just an outcome is asked for, not which one. What matters is that the certificate does not
    // become a pin.
    QVERIFY(connectSecurely(secure, *m_second, self).has_value());
    QTRY_VERIFY(console.contains(QStringLiteral("identity of 127.0.0.1 not pinned: ")));
    QCOMPARE(m_home->trust().state(self), PeerTrust::State::Unknown);
    // No pins file is started either, so the refusal to pin holds on disk as well as in memory.
    QVERIFY(!QFileInfo::exists(m_data->filePath(QString::fromLatin1(PinFile::kFileName))));
}

void TestSecureRoutes::theHistorysPinsMoveToTheirOwnFile()
{
    m_home.reset();
    // Without the pins file the next start has to take the pins from the history, where one is put
    // directly through the store.
    QFile::remove(m_data->filePath(QString::fromLatin1(PinFile::kFileName)));
    {
        chatDB db;
        QVERIFY(db.initDB(m_data->path()));
        QVERIFY(db.savePin({kSecurePeer, m_first->fingerprint(), true, {}, false, QStringLiteral("2024-01-01 10:00:00")}));
        db.closeDB();
    }
    startHome();
    // Verified rather than Secure: what was known about the pin moves along with the fingerprint.
    QCOMPARE(m_home->trust().state(kSecurePeer), PeerTrust::State::Verified);
    const QFileInfo pins(m_data->filePath(QString::fromLatin1(PinFile::kFileName)));
    QVERIFY(pins.exists());
    // An empty result means that no read or write bit is set for the group or for others.
    QCOMPARE(pins.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFileDevice::Permissions());
    // Kept from then on in the file: a restart reads the same.
    startHome();
    QCOMPARE(m_home->trust().pin(kSecurePeer)->fingerprint, m_first->fingerprint());
}

namespace {

// Built as a datagram and read back, so the home state gets an object in the form it has after
// arriving from the network.
TypedObject announcement(const QString &name)
{
    return *readTypedObject(QString::fromUtf8(datagrams::announcement(name, QString())));
}

TypedObject leave()
{
    return *readTypedObject(QString::fromUtf8(datagrams::leave()));
}

} // namespace

void TestSecureRoutes::namesAndLeavesOfPinnedPeersAreConfirmed()
{
    startPeer(kSecurePeer, &*m_first);
    // Shared with the answer function, which keeps the string alive as long as the server holds
    // it. Assigning through the pointer changes what the peer answers from then on.
    auto name = std::make_shared<QString>(QStringLiteral("Alice"));
    m_peers[kSecurePeer]->server.setNameAnswer([name] { return datagrams::announcement(*name, QString()); });
    // Pins the peer directly, without a connection. From here on its announcements and leaves have
    // to be confirmed.
    QCOMPARE(m_home->trust().secureContact(kSecurePeer, m_first->fingerprint()), PeerTrust::Contact::FirstContact);
    const auto shownName = [this] {
        const DeviceInfoPtr device = m_home->devices().find(kSecurePeer);
        // An empty name stands for a peer that is not in the table, so the waits below need no
        // check for null.
        return device ? device->deviceName : QString();
    };
    QVERIFY(m_home->foundServer(announcement(QStringLiteral("Alice")), kSecurePeer));
    QTRY_COMPARE(shownName(), QStringLiteral("Alice"));

    test::ConsoleCapture console;
    QSignalSpy changed(&m_home->devices(), &PeerTable::peerChanged);
    QSignalSpy removed(&m_home->devices(), &PeerTable::peerRemoved);
    QVERIFY(m_home->foundServer(announcement(QStringLiteral("IT Helpdesk")), kSecurePeer));
    // Read straight after the announcement and again once the check has ended: the claimed name is
    // not shown for a moment in between either.
    QCOMPARE(shownName(), QStringLiteral("Alice"));
    QTRY_VERIFY(console.contains(QStringLiteral("name of %1 not confirmed").arg(kSecurePeer)));
    QCOMPARE(shownName(), QStringLiteral("Alice"));
    QCOMPARE(changed.size(), 0);

    *name = QStringLiteral("Bob");
    // Now the peer itself answers "Bob" when asked, so the announcement is confirmed and the one
    // change is counted.
    QVERIFY(m_home->foundServer(announcement(QStringLiteral("Bob")), kSecurePeer));
    QTRY_COMPARE(shownName(), QStringLiteral("Bob"));
    QCOMPARE(changed.size(), 1);

    QVERIFY(m_home->foundServer(leave(), kSecurePeer));
    QCOMPARE(removed.size(), 0);
    // The peer still answers on its secure port, which speaks against the leave, so it stays in
    // the table under its name.
    QTRY_VERIFY(console.contains(QStringLiteral("leave of %1 not confirmed").arg(kSecurePeer)));
    QCOMPARE(removed.size(), 0);
    QCOMPARE(shownName(), QStringLiteral("Bob"));

    // The peer is gone for real: its secure port refuses.
    m_peers[kSecurePeer]->server.close();
    QVERIFY(m_home->foundServer(leave(), kSecurePeer));
    QTRY_COMPARE(removed.size(), 1);
    QVERIFY(!m_home->devices().find(kSecurePeer));
}

void TestSecureRoutes::peersNotPinnedAreRenamedAndRemovedAtOnce()
{
    QSignalSpy changed(&m_home->devices(), &PeerTable::peerChanged);
    QVERIFY(m_home->foundServer(announcement(QStringLiteral("Alice")), kPlainPeer));
    QVERIFY(m_home->foundServer(announcement(QStringLiteral("Bob")), kPlainPeer));
    // No waiting here, unlike for a pinned peer: without a pin there is nothing to check against,
    // so each announcement takes effect during the call.
    QCOMPARE(m_home->devices().find(kPlainPeer)->deviceName, QStringLiteral("Bob"));
    // The first announcement adds the peer and does not count as a change; the new name is the one
    // that does.
    QCOMPARE(changed.size(), 1);
    QVERIFY(m_home->foundServer(leave(), kPlainPeer));
    QVERIFY(!m_home->devices().find(kPlainPeer));
}

void TestSecureRoutes::theNameQuestionIsAnsweredWithTheNameInUse()
{
    QSignalSpy received(&m_home->chatHistory(), &ChatHistory::messageReceived);
    TCPClient::SecureAttempt attempt;
    attempt.port = m_endpoints.securePort;
    attempt.configuration = tls::configuration(*m_first);
    // Asks on the home state's secure port with the identity of m_first and has 5 seconds for it.
    // The probe and the answer both have to live until the wait below is over.
    NameProbe probe(QStringLiteral("127.0.0.1"), attempt, std::chrono::seconds(5));
    std::optional<NameProbe::Answer> answer;
    probe.start([&](const NameProbe::Answer &given) { answer = given; });
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(answer->kind, NameProbe::Answer::Kind::Named);
    QCOMPARE(answer->announcement.object.value(QStringLiteral("deviceName")).toString(), m_home->deviceSearch().nameInUse());
    // A question, not a message.
    QCOMPARE(received.size(), 0);
    // The question leaves no row behind for the address it came from, just as it raised no signal.
    QVERIFY(m_home->chatHistory().history(QStringLiteral("127.0.0.1"))->isEmpty());
}

QTEST_GUILESS_MAIN(TestSecureRoutes)
#include "tst_secureroutes.moc"
