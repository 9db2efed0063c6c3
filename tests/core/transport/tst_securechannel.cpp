/*
 * Runs a TCPClient, a NameProbe and raw sockets against a live TCPServer on loopback, and checks
 * who is let in over TLS, what is delivered and how failures are told apart. The server-side tests
 * each build their own SecureServer, whose callbacks append to received and handshakes, and the
 * assertions read those two lists. Two identities are generated once before the tests and shared
 * by them; attemptTo() puts the client's one into every secure attempt. Results arrive through
 * signals and callbacks, so a test has to run the event loop with a QTRY macro or qWaitFor before
 * it looks at them.
 */
#include "security/identity.h"
#include "security/tlssettings.h"
#include "transport/nameprobe.h"
#include "transport/tcpclient.h"
#include "transport/tcpserver.h"
#include "transport/wireformat.h"

#include "support/consolecapture.h"
#include "support/freeport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSslKey>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace ryvo;

namespace {

// The server reports this same text as the address of a peer, so handshake entries can be compared
// with it directly.
const QString kLoopback = QStringLiteral("127.0.0.1");

// One call swallows one info message of whatever text; further ones are simply printed. QtTest
// fails a test in which a registered message never comes, so a caller must produce at least one
// info line.
void ignoreConsole()
{
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(".*")));
}

// A message server listening on a free plain port and a free secure port of loopback, with an
// identity of its own, keeping what it is told.
struct SecureServer
{
    // In the first initialiser tls:: still names the namespace although a member has the same
    // name, because a name before :: is looked up among namespaces and types only.
    explicit SecureServer(const Identity &identity)
        : tls(tls::configuration(identity))
        , server(test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost))
    {
        // Other statuses reach this callback too and are dropped, so received holds messages and
        // nothing else. The callback captures this, so the object has to stay where it was built.
        listening = server.start([this](int status, const QString &, const QString &text, const QString &fingerprint) -> Result<void> {
            if (status == TCPServer::kMessageReceived)
                received.append({text, fingerprint});
            return {};
        });
        // Connected before the secure port opens, so no handshake can finish unrecorded.
        QObject::connect(&server, &TCPServer::secureHandshake, &server,
                         [this](const QString &address, const QString &fingerprint) {
                             handshakes.append({address, fingerprint});
                         });
        // The && keeps the secure port shut when the plain one failed, and listening ends up true
        // only if both are open. The server gets a pointer to the tls member, not a configuration
        // of its own.
        listening = listening && server.startSecure(test::freeTcpPort(), [this] { return &tls; });
    }

    // Declared before server and so destroyed after it: the pointer handed to startSecure() stays
    // valid for the server's whole life.
    QSslConfiguration tls;
    TCPServer server;
    bool listening = false;
    QList<std::pair<QString, QString>> received;   // text, fingerprint
    QList<std::pair<QString, QString>> handshakes; // address, fingerprint
};

// The result of one connectSecure() call, with three states: empty while it runs, then true or
// false.
struct Attempt
{
    // Shared with the callback, which may outlive this object: the tests declare the Attempt after
    // the client, so it is destroyed first, and a late call still writes to living memory.
    std::shared_ptr<std::optional<bool>> outcome = std::make_shared<std::optional<bool>>();
    TCPClient::ConnectCallback callback()
    {
        return [outcome = outcome](const QString &, const QString &, bool connected) { *outcome = connected; };
    }
    bool ended() const { return outcome->has_value(); }
    // Also false while the attempt is still running, so ended() has to be waited for before a
    // false here means failure.
    bool connected() const { return outcome->value_or(false); }
};

} // namespace

class TestSecureChannel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void messagesTravelInsideTls();
    void refusedCertificateGetsNothing();
    void peersWithoutACertificateAreClosed_data();
    void peersWithoutACertificateAreClosed();
    void certificatesAreJudgedByTheirUse_data();
    void certificatesAreJudgedByTheirUse();
    void failuresAreToldApart_data();
    void failuresAreToldApart();
    void failedHandshakesPrintBoundedLines();
    void peerAddressesGoToTrustedAskersOnly();

private:
    // Without accept the attempt carries an empty acceptPeer.
    TCPClient::SecureAttempt attemptTo(quint16 port, std::function<bool(const QString &)> accept = {}) const;

    // Both are empty until initTestCase() fills them. QtTest runs no test function when
    // initTestCase() fails, which is why the tests dereference them without a check.
    std::optional<Identity> m_server;
    std::optional<Identity> m_client;
};

void TestSecureChannel::initTestCase()
{
    // Two separate identities, so a fingerprint in an assertion shows which side it belongs to.
    Result<Identity> server = Identity::generate();
    Result<Identity> client = Identity::generate();
    QVERIFY(server && client);
    m_server = std::move(*server);
    m_client = std::move(*client);
}

TCPClient::SecureAttempt TestSecureChannel::attemptTo(quint16 port, std::function<bool(const QString &)> accept) const
{
    TCPClient::SecureAttempt attempt;
    attempt.port = port;
    attempt.configuration = tls::configuration(*m_client);
    attempt.acceptPeer = std::move(accept);
    return attempt;
}

// Follows one connection from the handshake through a single message, two messages in one write
// and a long one. The counts build on each other, so the order of the steps matters.
void TestSecureChannel::messagesTravelInsideTls()
{
    ignoreConsole();
    SecureServer peer(*m_server);
    QVERIFY(peer.listening);
    TCPClient client(peer.server.serverPort());
    QString seen;
    Attempt attempt;
    // The accept function is handed the server's fingerprint; it is kept to show that the decision
    // was made about the right certificate.
    client.connectSecure(QString(), kLoopback, attemptTo(peer.server.securePort(), [&](const QString &fingerprint) {
                             seen = fingerprint;
                             return true;
                         }),
                         attempt.callback());
    QTRY_VERIFY(attempt.ended());
    QVERIFY(attempt.connected());
    QVERIFY(client.isSecure());
    QCOMPARE(seen, m_server->fingerprint());
    // The client can report success before the server has signalled its own end of the handshake,
    // so this is waited for separately.
    QTRY_COMPARE(peer.handshakes.size(), 1);
    QCOMPARE(peer.handshakes.front(), std::make_pair(kLoopback, m_client->fingerprint()));

    // Two views of the same answers: messageAcknowledged names the message by its ticket,
    // acknowledged is counted once per answer. Both spies must exist before the first send.
    QSignalSpy acknowledged(&client, &TCPClient::messageAcknowledged);
    QSignalSpy answers(&client, &TCPClient::acknowledged);
    const QByteArray first = wire::textMessage(QStringLiteral("sealed"));
    const std::optional<quint64> ticket = client.sendData(first);
    QVERIFY(ticket);
    QTRY_COMPARE(acknowledged.size(), 1);
    QCOMPARE(acknowledged.front().front().toULongLong(), *ticket);
    // The server hands on the message in its full wire form, not just the word inside it, together
    // with the fingerprint of the sender.
    QCOMPARE(peer.received, (QList<std::pair<QString, QString>>{{QString::fromUtf8(first), m_client->fingerprint()}}));
    // Two messages in one write are two messages inside TLS too.
    QVERIFY(client.sendData(wire::textMessage(QStringLiteral("one")) + wire::textMessage(QStringLiteral("two"))));
    // One message from before plus these two gives 3, and the answers have to reach 3 as well: a
    // single write still earns an answer for each message in it.
    QTRY_COMPARE(peer.received.size(), 3);
    QTRY_COMPARE(answers.size(), 3);
    // A long one spans many records and more than one read of the server.
    const QByteArray longOne = wire::textMessage(QString(300 * 1024, QLatin1Char('x')));
    // The text alone is 307,200 bytes and a TLS record holds at most 16,384, so it takes at least
    // 19 records. The server must join them and report one message, raising the count from 3 to 4.
    QVERIFY(client.sendData(longOne));
    QTRY_COMPARE(peer.received.size(), 4);
    QCOMPARE(peer.received.last().first, QString::fromUtf8(longOne));
    QTRY_COMPARE(answers.size(), 4);
}

// The client is the one that refuses here: its accept function says no to a server that would have
// taken it.
void TestSecureChannel::refusedCertificateGetsNothing()
{
    ignoreConsole();
    SecureServer peer(*m_server);
    QVERIFY(peer.listening);
    TCPClient client(peer.server.serverPort());
    Attempt attempt;
    client.connectSecure(QString(), kLoopback, attemptTo(peer.server.securePort(), [](const QString &) { return false; }),
                         attempt.callback());
    QTRY_VERIFY(attempt.ended());
    QVERIFY(!attempt.connected());
    QCOMPARE(client.lastFailure(), TCPClient::Failure::PeerRefused);
    QCOMPARE(client.connectState(), TCPClient::kClosed);
    // A closed client returns no ticket, so the caller can tell that the message was not taken.
    QVERIFY(!client.sendData(wire::textMessage(QStringLiteral("never"))));
    // Waiting until the server has let go of the connection gives anything already on its way time
    // to show up in received.
    QTRY_COMPARE(peer.server.connectionCount(), 0);
    QVERIFY(peer.received.isEmpty());
}

void TestSecureChannel::peersWithoutACertificateAreClosed_data()
{
    QTest::addColumn<bool>("tls");
    QTest::newRow("TLS without a certificate") << true;
    QTest::newRow("plain bytes on the secure port") << false;
}

// Both rows must end the same way: the server closes the connection, takes no message and signals
// no handshake.
void TestSecureChannel::peersWithoutACertificateAreClosed()
{
    QFETCH(bool, tls);
    ignoreConsole();
    SecureServer peer(*m_server);
    QVERIFY(peer.listening);
    QSslSocket socket;
    QSslConfiguration anonymous = QSslConfiguration::defaultConfiguration();
    // The server's certificate is self-signed. A socket that verified it would break off by
    // itself, and the test would no longer show the server's decision.
    anonymous.setPeerVerifyMode(QSslSocket::VerifyNone);
    anonymous.setProtocol(QSsl::TlsV1_3OrLater);
    socket.setSslConfiguration(anonymous);
    if (tls)
        socket.connectToHostEncrypted(kLoopback, peer.server.securePort());
    else
        socket.connectToHost(kLoopback, peer.server.securePort());
    // This is the TCP connection only; for the TLS row encryption comes later.
    QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
    // Whatever gets through is a message a server without the check would take.
    if (tls)
        (void)QTest::qWaitFor([&] { return socket.isEncrypted() || socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    // In TLS 1.3 a client finishes its handshake before the server has judged the client's
    // certificate, so the socket may count as encrypted and send even though it is about to be
    // refused.
    if (socket.state() == QAbstractSocket::ConnectedState)
        socket.write(wire::textMessage(QStringLiteral("anonymous")));
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 15'000);
    QVERIFY(peer.received.isEmpty());
    QVERIFY(peer.handshakes.isEmpty());
    QTRY_COMPARE(peer.server.connectionCount(), 0);
}

void TestSecureChannel::certificatesAreJudgedByTheirUse_data()
{
    QTest::addColumn<QString>("use");
    QTest::addColumn<bool>("taken");
    // Self-signed and vouched for by nobody, as every peer's is: that passes, a use that is not
    // a client's does not.
    QTest::newRow("a client's") << QStringLiteral("clientAuth") << true;
    QTest::newRow("a server's only") << QStringLiteral("serverAuth") << false;
}

// Makes a certificate with the openssl program, presents it to the server and expects the extended
// key usage alone to decide. The program must be on the path, otherwise the test fails at the
// wait.
void TestSecureChannel::certificatesAreJudgedByTheirUse()
{
    QFETCH(QString, use);
    QFETCH(bool, taken);
    ignoreConsole();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString keyPath = folder.filePath(QStringLiteral("key.pem"));
    const QString certificatePath = folder.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    // A single call writes both key and certificate. With -nodes the key is stored unencrypted, so
    // QSslKey can read it without a passphrase; the row's use completes the option, as in
    // extendedKeyUsage=clientAuth.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=peer"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-addext"), QStringLiteral("extendedKeyUsage=") + use, QStringLiteral("-keyout"),
                   keyPath, QStringLiteral("-out"), certificatePath});
    QVERIFY(openssl.waitForFinished(30'000));
    // waitForFinished() only says that the process ended. The exit code tells whether it worked,
    // and its error output becomes the failure message.
    QVERIFY2(openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0, openssl.readAllStandardError());
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificatePath);
    QFile keyFile(keyPath);
    QVERIFY(certificates.size() == 1 && keyFile.open(QIODevice::ReadOnly));
    // The algorithm has to match the key type asked of openssl above; a mismatch gives a null key.
    const QSslKey key(keyFile.readAll(), QSsl::Ec);
    QVERIFY(!key.isNull());

    SecureServer peer(*m_server);
    QVERIFY(peer.listening);
    QSslSocket socket;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    configuration.setProtocol(QSsl::TlsV1_3OrLater);
    configuration.setLocalCertificate(certificates.first());
    configuration.setPrivateKey(key);
    socket.setSslConfiguration(configuration);
    socket.connectToHostEncrypted(kLoopback, peer.server.securePort());
    (void)QTest::qWaitFor([&] { return socket.isEncrypted() || socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    if (socket.state() == QAbstractSocket::ConnectedState)
        socket.write(wire::textMessage(QStringLiteral("from a peer")));
    // The accepted row is complete with its own return; what follows the block is for the refused
    // one.
    if (taken) {
        QTRY_COMPARE(peer.received.size(), 1);
        QCOMPARE(peer.received.first().first, QString::fromUtf8(wire::textMessage(QStringLiteral("from a peer"))));
        QCOMPARE(peer.handshakes.size(), 1);
        QVERIFY(!peer.handshakes.first().second.isEmpty());
        // Checked after the message arrived: the server keeps the connection open instead of
        // taking one message and closing.
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 15'000);
    QVERIFY(peer.received.isEmpty());
    QVERIFY(peer.handshakes.isEmpty());
    QTRY_COMPARE(peer.server.connectionCount(), 0);
}

void TestSecureChannel::failuresAreToldApart_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<TCPClient::Failure>("failure");
    QTest::newRow("nothing listens") << QStringLiteral("nothing") << TCPClient::Failure::Refused;
    QTest::newRow("something else answers") << QStringLiteral("garbage") << TCPClient::Failure::Handshake;
}

void TestSecureChannel::failuresAreToldApart()
{
    QFETCH(QString, peer);
    QFETCH(TCPClient::Failure, failure);
    ignoreConsole();
    QTcpServer other;
    // For the first row this port stays without a listener, so the connection is refused. The
    // other row replaces it with the port of a server that does answer.
    quint16 port = test::freeTcpPort();
    if (peer == QLatin1String("garbage")) {
        QVERIFY(other.listen(QHostAddress::LocalHost, 0));
        port = other.serverPort();
        connect(&other, &QTcpServer::newConnection, this, [&other] {
            QTcpSocket *socket = other.nextPendingConnection();
            // Plain text in reply to the client's TLS greeting. disconnectFromHost() closes only
            // after the pending bytes are written, so the client does get to read them.
            socket->write("HTTP/1.1 400 Bad Request\r\n\r\n");
            socket->disconnectFromHost();
        });
    }
    TCPClient client(test::freeTcpPort());
    Attempt attempt;
    client.connectSecure(QString(), kLoopback, attemptTo(port, [](const QString &) { return true; }), attempt.callback());
    QTRY_VERIFY(attempt.ended());
    QVERIFY(!attempt.connected());
    QCOMPARE(client.lastFailure(), failure);
}

// Sends 500 plain requests to the secure port and checks that the server closes each one while
// printing only a handful of lines about them.
void TestSecureChannel::failedHandshakesPrintBoundedLines()
{
    ignoreConsole();
    SecureServer peer(*m_server);
    QVERIFY(peer.listening);
    test::ConsoleCapture console;
    constexpr int kAttempts = 500;
    // A few at a time, fewer than the server holds from one address, so none is closed for room.
    constexpr int kAtOnce = 16;
    int ended = 0;
    // The inner loop advances started, so this one has no step of its own. 500 attempts at 16 a
    // batch make 31 full batches and a last one of 4.
    for (int started = 0; started < kAttempts;) {
        std::vector<std::unique_ptr<QTcpSocket>> batch;
        for (; batch.size() < std::size_t(kAtOnce) && started < kAttempts; ++started) {
            auto &socket = batch.emplace_back(std::make_unique<QTcpSocket>());
            // The handlers capture the socket itself, since the reference into the vector becomes
            // invalid when a later emplace_back() reallocates.
            QTcpSocket *raw = socket.get();
            connect(raw, &QTcpSocket::connected, raw, [raw] { raw->write("GET / HTTP/1.1\r\n\r\n"); });
            // Emitted only for a connection that had been established. An attempt that never
            // connected would also end up unconnected but would not be counted, and the comparison
            // with kAttempts below would show it.
            connect(raw, &QTcpSocket::disconnected, raw, [&ended] { ++ended; });
            raw->connectToHost(kLoopback, peer.server.securePort());
        }
        QTRY_VERIFY2_WITH_TIMEOUT(std::all_of(batch.begin(), batch.end(), [](const auto &socket) {
                                      return socket->state() == QAbstractSocket::UnconnectedState;
                                  }),
                                  qPrintable(QStringLiteral("%1 of %2 attempts closed by the server").arg(ended).arg(started)),
                                  20000);
    }
    QCOMPARE(ended, kAttempts);
    QTRY_COMPARE(peer.server.connectionCount(), 0);
    const qsizetype incoming = console.count(QStringLiteral("server incoming secure connection from 127.0.0.1:"));
    const qsizetype failed = console.count(QStringLiteral("secure handshake with 127.0.0.1:"));
    // The first ones are told as before; the rest wait for the count at the end of the minute.
    QVERIFY2(failed >= 1, "no failed handshake told");
    // Five of each kind a minute: those of the connections, those of their failures.
    QVERIFY2(incoming <= 5 && failed + console.count(QStringLiteral("connection done")) <= 5,
             qPrintable(QStringLiteral("%1 incoming and %2 failed handshake lines for %3 attempts")
                            .arg(incoming).arg(failed).arg(kAttempts)));
    QVERIFY(peer.handshakes.isEmpty());
}

// Asks the same question three times: as a trusted peer, as one no longer trusted, and over the
// plain port.
void TestSecureChannel::peerAddressesGoToTrustedAskersOnly()
{
    ignoreConsole();
    SecureServer peer(*m_server);
    QVERIFY(peer.listening);
    const QStringList known{QStringLiteral("10.4.0.2"), QStringLiteral("10.4.1.9")};
    QString trusted = m_client->fingerprint();
    QStringList askers;
    // Captures trusted by reference, so the test can change the verdict later without installing a
    // new answer.
    peer.server.setPeerAddressesAnswer([&](const QString &fingerprint) {
        askers.append(fingerprint);
        return fingerprint == trusted ? known : QStringList();
    });
    const auto ask = [&] {
        NameProbe probe(kLoopback, attemptTo(peer.server.securePort()), std::chrono::seconds(10),
                        NameProbe::peerAddressesQuestion());
        std::optional<NameProbe::Answer> answer;
        probe.start([&](const NameProbe::Answer &given) { answer = given; });
        // The QTRY macros leave the enclosing function with a plain return, which ask() cannot do
        // because it returns a value; hence the inner function. Its 15 seconds outlast the probe's
        // 10, so the probe's own time limit comes first.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 15000); }();
        return answer.value_or(NameProbe::Answer{});
    };

    const NameProbe::Answer answered = ask();
    QCOMPARE(answered.kind, NameProbe::Answer::Kind::Answered);
    QCOMPARE(*wire::readPeerAddresses(answered.announcement), known);
    QCOMPARE(askers, QStringList{m_client->fingerprint()});
    // A question, not a message.
    QVERIFY(peer.received.isEmpty());

    // The same asker now fails the comparison. The reply is still an answer, only with an empty
    // list in it.
    trusted.clear();
    const NameProbe::Answer refused = ask();
    QCOMPARE(refused.kind, NameProbe::Answer::Kind::Answered);
    QVERIFY(wire::readPeerAddresses(refused.announcement)->isEmpty());

    // The plain port never answers it: there it is one more object for the routing to judge.
    QTcpSocket plain;
    plain.connectToHost(kLoopback, peer.server.serverPort());
    QVERIFY(plain.waitForConnected(5000));
    plain.write(wire::peerAddressesRequest());
    QTRY_COMPARE(peer.received.size(), 1);
    QCOMPARE(peer.received.front().first, QString::fromUtf8(wire::peerAddressesRequest()));
    // Still one entry for each ask(), so the request on the plain port never reached the function
    // that gives out addresses.
    QCOMPARE(askers.size(), 2);
    QTRY_VERIFY(plain.bytesAvailable() > 0);
    QVERIFY(!plain.readAll().contains("peerAddresses"));
}

QTEST_GUILESS_MAIN(TestSecureChannel)
#include "tst_securechannel.moc"

