#include "security/identity.h"
#include "security/tlssettings.h"
#include "shell/outbox.h"
#include "shell/peerconnector.h"
#include "shell/peertrust.h"
#include "support/consolecapture.h"
#include "support/freeport.h"
#include "support/securemessagepeer.h"
#include "transport/wireformat.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>

using namespace ryvo;

namespace {

const QString kPeer = QStringLiteral("127.0.0.31");

// What the pinned peer's secure port does with a connection.
enum class SecurePort {
    Refuses, // nothing listens: the system answers with a reset
    Silent,  // takes the connection and never reads from it (busy, frozen)
    Garbage, // answers with bytes that are not TLS
};

} // namespace

Q_DECLARE_METATYPE(SecurePort)

class TestPeerConnector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void onlyARefusalIsADowngrade_data();
    void onlyARefusalIsADowngrade();
    void plainConnectionClosedOncePinned();
    void aSilentPlainPortEndsTheProbe();

private:
    std::unique_ptr<PeerTrust> trust(const QList<PeerPin> &pins);
    RouteSecurity security(PeerTrust &trust) const;

    std::optional<Identity> m_own;
    std::optional<Identity> m_peer;
    std::optional<QSslConfiguration> m_tls;
    quint16 m_plainPort = 0;
    quint16 m_securePort = 0;
};

void TestPeerConnector::initTestCase()
{
    Result<Identity> own = Identity::generate();
    Result<Identity> peer = Identity::generate();
    QVERIFY(own && peer);
    m_own = std::move(*own);
    m_peer = std::move(*peer);
    m_tls = tls::configuration(*m_own);
}

void TestPeerConnector::init()
{
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(".*")));
    m_plainPort = test::freeTcpPort();
    m_securePort = test::freeTcpPort();
}

std::unique_ptr<PeerTrust> TestPeerConnector::trust(const QList<PeerPin> &pins)
{
    return std::make_unique<PeerTrust>(m_own->fingerprint(), pins, PeerTrust::SavePin());
}

RouteSecurity TestPeerConnector::security(PeerTrust &trust) const
{
    RouteSecurity secure;
    secure.trust = &trust;
    secure.port = m_securePort;
    secure.configuration = [this] { return &*m_tls; };
    secure.attemptLimit = std::chrono::milliseconds(500);
    return secure;
}

void TestPeerConnector::onlyARefusalIsADowngrade_data()
{
    QTest::addColumn<SecurePort>("securePort");
    QTest::addColumn<bool>("downgraded");
    QTest::addColumn<QString>("told");
    QTest::newRow("refuses") << SecurePort::Refuses << true << QString();
    QTest::newRow("silent") << SecurePort::Silent << false << QString();
    QTest::newRow("answers garbage") << SecurePort::Garbage << false
                                     << QStringLiteral("the secure port of 127.0.0.31 did not answer in TLS: ");
}

// A pinned peer whose plain port accepts: a secure port that refuses is a downgrade, one that
// takes the connection and never answers is only a peer not answering now, and then its plain
// port is not even tried.
void TestPeerConnector::onlyARefusalIsADowngrade()
{
    QFETCH(SecurePort, securePort);
    QFETCH(bool, downgraded);
    QFETCH(QString, told);
    test::ConsoleCapture console;
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress(kPeer), m_plainPort));
    QSignalSpy plainConnections(&plain, &QTcpServer::newConnection);
    QTcpServer silent;
    if (securePort != SecurePort::Refuses)
        QVERIFY(silent.listen(QHostAddress(kPeer), m_securePort));
    if (securePort == SecurePort::Garbage) {
        connect(&silent, &QTcpServer::newConnection, &silent, [&silent] {
            while (QTcpSocket *socket = silent.nextPendingConnection())
                socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
        });
    }

    PeerPin pin;
    pin.address = kPeer;
    pin.fingerprint = m_peer->fingerprint();
    const std::unique_ptr<PeerTrust> peerTrust = trust({pin});
    PeerConnector connector(kPeer, m_plainPort, security(*peerTrust));
    std::optional<bool> connected;
    connector.connect(QString(), [&](bool ok) { connected = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(connected.has_value(), 10'000);
    QVERIFY(!*connected);
    QVERIFY(connector.client().connectState() != TCPClient::kConnected);

    if (downgraded) {
        QCOMPARE(peerTrust->state(kPeer), PeerTrust::State::Downgraded);
        QVERIFY2(connector.refusal().contains(QStringLiteral("only an unencrypted connection")),
                 qPrintable(connector.refusal()));
        QTRY_COMPARE(plainConnections.size(), 1);
    } else {
        QCOMPARE(peerTrust->state(kPeer), PeerTrust::State::Secure);
        QCOMPARE(connector.refusal(), QString());
        QCOMPARE(plainConnections.size(), 0);
        QVERIFY(!plain.hasPendingConnections());
    }
    if (!told.isEmpty())
        QVERIFY2(console.contains(told), qPrintable(told));
}

// A peer that spoke only the plain wire when the outbox connected is pinned while that connection
// is held: it is closed at once, and the next message goes over the secure channel.
void TestPeerConnector::plainConnectionClosedOncePinned()
{
    test::SecureMessagePeer peer(kPeer, m_plainPort, m_securePort, nullptr);
    QVERIFY(peer.listening);
    const std::unique_ptr<PeerTrust> peerTrust = trust({});
    Outbox outbox(kPeer, m_plainPort, std::chrono::seconds(10), [](qint64, const QString &, std::function<void(bool)> done) { done(true); },
                  security(*peerTrust));
    outbox.open();
    QSignalSpy delivered(&outbox, &Outbox::delivered);

    outbox.enqueue(1, Message::sent(kPeer, QString::fromLatin1(Message::kTextType), QStringLiteral("before")),
                   wire::textMessage(QStringLiteral("before")));
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 10'000);
    QCOMPARE(peer.got.size(), 1);
    QCOMPARE(peer.got.at(0).second, QString());
    QVERIFY(outbox.isConnected());
    QVERIFY(!outbox.isSecure());
    QCOMPARE(peerTrust->route(kPeer), PeerTrust::Route::Plain);

    // The peer now has an identity, and its first secure contact (its own connection to us) pins it.
    peer.tls = tls::configuration(*m_peer);
    QVERIFY(peer.server.startSecure(m_securePort, [&] { return &*peer.tls; }));
    QCOMPARE(peerTrust->secureContact(kPeer, m_peer->fingerprint()), PeerTrust::Contact::FirstContact);
    QVERIFY(!outbox.isConnected());

    outbox.enqueue(2, Message::sent(kPeer, QString::fromLatin1(Message::kTextType), QStringLiteral("after")),
                   wire::textMessage(QStringLiteral("after")));
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 2, 10'000);
    QCOMPARE(peer.got.size(), 2);
    QCOMPARE(peer.got.at(1).first, QString::fromUtf8(wire::textMessage(QStringLiteral("after"))));
    QCOMPARE(peer.got.at(1).second, m_own->fingerprint());
    QVERIFY(outbox.isSecure());
}

QTEST_GUILESS_MAIN(TestPeerConnector)
#include "tst_peerconnector.moc"

// A pinned peer whose secure port refuses and whose plain port takes no connection at all (its
// listen queue is full, so the system drops what comes): the probe for a downgrade ends within
// the attempt limit, with no downgrade and no connection.
void TestPeerConnector::aSilentPlainPortEndsTheProbe()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_plainPort);
    address.sin_addr.s_addr = ::inet_addr(kPeer.toLatin1().constData());
    QVERIFY(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0);
    QVERIFY(::listen(listener, 0) == 0);
    // Connections that are never accepted fill the queue; the kernel then drops new requests.
    QList<int> queued;
    for (int i = 0; i < 2; ++i) {
        const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        QVERIFY(client >= 0);
        ::connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        queued.append(client);
    }

    PeerPin pin;
    pin.address = kPeer;
    pin.fingerprint = m_peer->fingerprint();
    const std::unique_ptr<PeerTrust> peerTrust = trust({pin});
    PeerConnector connector(kPeer, m_plainPort, security(*peerTrust));
    std::optional<bool> connected;
    connector.connect(QString(), [&](bool ok) { connected = ok; });
    // The system would wait for minutes before it gives up the connection by itself.
    QTRY_VERIFY_WITH_TIMEOUT(connected.has_value(), 10'000);
    QVERIFY(!*connected);
    QCOMPARE(peerTrust->state(kPeer), PeerTrust::State::Secure);
    QCOMPARE(connector.refusal(), QString());
    for (const int fd : std::as_const(queued))
        ::close(fd);
    ::close(listener);
}
