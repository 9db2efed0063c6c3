/*
 * Reads a peer's bytes off one accepted descriptor, cuts them into JSON objects and turns those
 * into answers or acknowledgements. start() picks one of two read paths, plain or TLS, and both
 * meet in feed(), from where handleMessage() hands the text to the server. The acknowledgement
 * follows at once when a callback takes the message, or later through answered(). On a TLS
 * connection an empty m_fingerprint means that the handshake is not done, and several methods
 * branch on it. finish() tears the connection down; calls into the server or the session can lead
 * there, so code that goes on after them has to look at m_finished again.
 */
#include "transport/serverconnection.h"

#include "common/console.h"
#include "common/utf8.h"
#include "security/fingerprint.h"
#include "security/tlsserversession.h"
#include "security/tlssettings.h"
#include "transport/logging.h"
#include "transport/wireformat.h"

#include <QSocketNotifier>
#include <QSslConfiguration>

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ryvo {

namespace {

// One read takes at most this much; a longer backlog is read on the next readable event.
constexpr std::size_t kReadSize = 64 * 1024;
// Peers are IPv4; a server bound to a dual-stack address would see them as ::ffff:a.b.c.d.
QString dottedAddress(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

const QByteArray &acknowledgementBytes()
{
    // Built on the first call and then shared by all connections.
    static const QByteArray bytes = wire::acknowledgement();
    return bytes;
}

// The kinds of lines a peer can cause once per connection or message, each bounded per address.
const QString kIncomingLines = QStringLiteral("secure connections");
const QString kHandshakeLines = QStringLiteral("failed secure handshakes");
const QString kErrorLines = QStringLiteral("connection errors");
const QString kDroppedLines = QStringLiteral("dropped messages");
const QString kClosedLines = QStringLiteral("closed connections");

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ServerConnection::ServerConnection(int descriptor, TCPServer *server, const QSslConfiguration *tls)
    : QObject(server)
    , m_fd(descriptor)
    , m_tlsConfiguration(tls)
    , m_server(server)
    , m_lastActivity(std::chrono::steady_clock::now())
{
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    QHostAddress address;
    quint16 port = 0;
    // If this fails, for instance because the peer has already gone, the address stays null and
    // the port 0, and the connection is set up all the same.
    if (::getpeername(m_fd, reinterpret_cast<sockaddr *>(&peer), &size) == 0) {
        address.setAddress(reinterpret_cast<const sockaddr *>(&peer));
        port = peer.ss_family == AF_INET ? ntohs(reinterpret_cast<const sockaddr_in *>(&peer)->sin_port)
            : peer.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6 *>(&peer)->sin6_port)
                                         : 0;
    }
    setUp(address, port);
}

void ServerConnection::setUp(const QHostAddress &address, quint16 port)
{
    m_peerAddress = dottedAddress(address);
    m_peer = m_peerAddress + QLatin1Char(':') + QString::number(port);
    // Anyone can open secure connections that never finish their handshake: that line is bounded,
    // the plain one is printed for every connection.
    if (m_tlsConfiguration)
        peerLine(kIncomingLines, QStringLiteral("server incoming secure connection from ") + m_peer);
    else
        console(QStringLiteral("server incoming connection from ") + m_peer);

    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(m_server->limits().idleTimeout);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        // One timer serves two limits. Without a fingerprint the handshake was still going on, so
        // the limit that ran out is the one set in startSecure(), not the idle one.
        if (m_tls && m_fingerprint.isEmpty()) {
            closeConnection(QStringLiteral("no secure handshake within %1 s")
                                .arg(std::chrono::duration_cast<std::chrono::seconds>(tls::kHandshakeLimit).count()));
            return;
        }
        closeConnection(QStringLiteral("idle for ")
                        + QString::number(std::chrono::duration_cast<std::chrono::seconds>(
                                              m_server->limits().idleTimeout).count())
                        + QStringLiteral(" s"));
    });
    m_idleTimer.start();
}

void ServerConnection::start()
{
    if (m_fd < 0) {
        finish();
        return;
    }
    // Each acknowledgement is one small write (one record): it goes out at once, not after the
    // peer's ACK of the one before.
    const int noDelay = 1;
    // A failure here costs only speed, so the connection is served anyway.
    if (::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay) != 0)
        qCWarning(lcTransport) << "TCP_NODELAY could not be set for" << m_peer;
    if (m_tlsConfiguration) {
        startSecure();
        return;
    }
    m_readNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &ServerConnection::onReadable);
}

void ServerConnection::startSecure()
{
    m_tls = std::make_unique<tls::ServerSession>(m_fd, *m_tlsConfiguration);
    // A session that could not be set up is given up before any notifier exists, so no event can
    // reach it.
    if (const QString problem = m_tls->setUpError(); !problem.isEmpty()) {
        peerLine(kErrorLines, QStringLiteral("server connection error from ") + m_peer + QStringLiteral(": ") + problem);
        finish();
        return;
    }
    m_readNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &ServerConnection::onSecureReadable);
    // This replaces the interval set in setUp() until onEncrypted() puts the idle limit back.
    // Handshake bytes do not pass through feed(), which restarts the timer, so a peer that sends
    // them slowly cannot stretch the limit.
    m_idleTimer.start(tls::kHandshakeLimit);
    continueHandshake();
}

// Takes the handshake one step further and is called again from the read or write notifier until
// it is done or has failed. The write notifier is on only while the session itself asks to write,
// as a socket with room would otherwise wake the event loop without pause.
void ServerConnection::continueHandshake()
{
    switch (m_tls->handshake()) {
    case tls::ServerSession::Status::Done:
        setWriteWatched(false);
        onEncrypted();
        return;
    case tls::ServerSession::Status::WantRead:
        setWriteWatched(false);
        return;
    case tls::ServerSession::Status::WantWrite:
        setWriteWatched(true);
        return;
    case tls::ServerSession::Status::Ended:
        // Tells finish() to leave out the TLS shutdown, which has nobody left to reach.
        m_peerEnded = true;
        peerLine(kHandshakeLines, QStringLiteral("connection done"));
        finish();
        return;
    case tls::ServerSession::Status::Failed:
        peerLine(kHandshakeLines,
                 QStringLiteral("secure handshake with ") + m_peer + QStringLiteral(" failed: ") + m_tls->error());
        finish();
        return;
    }
}

void ServerConnection::onSecureReadable()
{
    if (m_finished)
        return;
    if (m_fingerprint.isEmpty()) {
        continueHandshake();
        return;
    }
    // A waiting write may have been held up for bytes from the peer, so it is tried before new
    // messages add more answers behind it.
    if (m_tls->pending() && !secureResult(m_tls->writePending()))
        return;
    QByteArray bytes;
    const tls::ServerSession::Status status = m_tls->read(bytes);
    // The bytes are handled before the status: messages that arrive together with the peer's end
    // are still read, and only then does secureResult() close.
    if (!bytes.isEmpty()) {
        feed(bytes);
        if (m_finished)
            return;
    }
    if (status == tls::ServerSession::Status::Done) {
        // More was decrypted than one read takes: the rest on the next turn, as the socket
        // itself will not say it is readable for what OpenSSL already holds.
        QMetaObject::invokeMethod(this, &ServerConnection::onSecureReadable, Qt::QueuedConnection);
        return;
    }
    secureResult(status);
}

void ServerConnection::secureWrite(const QByteArray &bytes)
{
    secureResult(m_tls->write(bytes));
    // Sending counts as activity for lastActivity(), but it does not restart the idle timer; only
    // received bytes do that.
    if (!m_finished)
        m_lastActivity = std::chrono::steady_clock::now();
}

bool ServerConnection::secureResult(tls::ServerSession::Status status)
{
    switch (status) {
    case tls::ServerSession::Status::Done:
    case tls::ServerSession::Status::WantRead:
        // The read notifier stays on: a write that waits for the peer goes on when it sends.
        setWriteWatched(m_tls->pending());
        return true;
    case tls::ServerSession::Status::WantWrite:
        setWriteWatched(true);
        return true;
    case tls::ServerSession::Status::Ended:
        m_peerEnded = true;
        console(QStringLiteral("connection done"));
        finish();
        return false;
    case tls::ServerSession::Status::Failed:
        peerLine(kErrorLines, QStringLiteral("server connection error from ") + m_peer + QStringLiteral(": ")
                                  + m_tls->error());
        finish();
        return false;
    }
    return false;
}

void ServerConnection::setWriteWatched(bool watched)
{
    // The notifier is switched off rather than destroyed, so the next waiting write can use it
    // again.
    if (!watched) {
        if (m_writeNotifier)
            m_writeNotifier->setEnabled(false);
        return;
    }
    if (!m_writeNotifier) {
        m_writeNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
        connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &ServerConnection::onWritable);
    }
    m_writeNotifier->setEnabled(true);
}

ServerConnection::~ServerConnection()
{
    // The notifiers and the session use the descriptor, so they go before it is closed. After
    // finish() m_fd is -1 and nothing is closed twice.
    m_readNotifier.reset();
    m_writeNotifier.reset();
    m_tls.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void ServerConnection::onEncrypted()
{
    const QByteArray certificate = m_tls->peerCertificate();
    const QString fingerprint = certificate.isEmpty() ? QString() : certificateFingerprint(certificate);
    // m_fingerprint is not set on this path, so the connection never counts as one whose handshake
    // is done.
    if (fingerprint.isEmpty()) {
        closeConnection(QStringLiteral("the peer presented no certificate"));
        return;
    }
    // Set before the signal, since from here on the read and write events take the message path
    // instead of the handshake path.
    m_fingerprint = fingerprint;
    m_idleTimer.start(m_server->limits().idleTimeout);
    emit m_server->secureHandshake(m_peerAddress, m_fingerprint);
    // What came with the handshake's last flight waits in OpenSSL's buffer, not on the socket.
    if (!m_finished)
        onSecureReadable();
}

void ServerConnection::onReadable()
{
    if (m_finished)
        return;
    char buffer[kReadSize];
    const ssize_t size = ::read(m_fd, buffer, sizeof buffer);
    if (size < 0) {
        const int error = errno;
        // Nothing was lost: the notifier fires again while there is something to read.
        if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR)
            return;
        // A reset is the peer ending the connection abruptly; "connection done" covers it.
        if (error != ECONNRESET)
            peerLine(kErrorLines, QStringLiteral("server connection error from ") + m_peer + QStringLiteral(": ")
                                      + systemError(error));
    }
    // Zero is the peer's orderly end; a negative size that got this far is an error or a reset.
    // All of them end the connection.
    if (size <= 0) {
        m_peerEnded = true;
        console(QStringLiteral("connection done"));
        finish();
        return;
    }
    feed(QByteArray(buffer, qsizetype(size)));
}

void ServerConnection::feed(const QByteArray &chunk)
{
    m_lastActivity = std::chrono::steady_clock::now();
    // Restarts with the interval in force, which is the idle limit by the time any bytes get here.
    m_idleTimer.start();

    const QList<JsonObjectFramer::Event> events = m_framer.feed(chunk);
    // The server is told of the new amount before the messages are handled, and may react by
    // closing this connection. The loop works on its own list and checks m_finished before each
    // event.
    updateHeld();
    for (const JsonObjectFramer::Event &event : events) {
        if (m_finished)
            return;
        switch (event.kind) {
        case JsonObjectFramer::Event::Kind::Object:
            handleMessage(event.bytes);
            break;
        case JsonObjectFramer::Event::Kind::Skipped:
            peerLine(kDroppedLines, QStringLiteral("bytes skipped outside a message from ") + m_peer + QStringLiteral(": ")
                    + QString::number(event.size));
            break;
        case JsonObjectFramer::Event::Kind::Oversized:
            peerLine(kDroppedLines, QStringLiteral("message dropped from ") + m_peer + QStringLiteral(": longer than ")
                    + QString::number(JsonObjectFramer::kMaxObjectSize) + QStringLiteral(" bytes"));
            break;
        }
    }
}

void ServerConnection::updateHeld()
{
    const qsizetype before = m_held;
    // What the TLS socket holds, decrypted or not yet, counts as the framer's own bytes do.
    m_held = m_framer.heldBytes() + (m_tls ? m_tls->heldBytes() : 0);
    // m_held already has the new value here, so a dropPending() made in response compares with the
    // right figure. Growing from 0 to 4096 bytes reports (0, 4096), and dropping them all then
    // reports (4096, 0).
    if (m_held != before)
        m_server->pendingChanged(this, before, m_held);
}

// Gives up only the unfinished message; the connection stays open and complete messages already
// cut out are not touched.
void ServerConnection::dropPending()
{
    const qsizetype size = m_framer.dropPending();
    peerLine(kDroppedLines, QStringLiteral("message dropped from ") + m_peer + QStringLiteral(": ") + QString::number(size)
            + QStringLiteral(" bytes unfinished while too much is held for unfinished messages"));
    updateHeld();
}

void ServerConnection::handleMessage(const QByteArray &bytes)
{
    // Asked under TLS only: the answer then comes from the certificate the asker pinned.
    if (m_tls && m_server->m_nameAnswer && wire::isNameRequest(bytes)) {
        // Requests are recognised only when the server has an answer for them. Otherwise, or on a
        // plain connection, the same bytes go on below as an ordinary message.
        secureWrite(m_server->m_nameAnswer());
        return;
    }
    if (m_tls && m_server->m_peerAddressesAnswer && wire::isPeerAddressesRequest(bytes)) {
        secureWrite(wire::peerAddressesAnswer(m_server->m_peerAddressesAnswer(m_fingerprint)));
        return;
    }
    if (m_tls && m_server->m_seenHandler) {
        if (const std::optional<QStringList> ids = wire::readSeenNotice(bytes)) {
            m_server->m_seenHandler(m_peerAddress, m_fingerprint, *ids);
            // The handler runs first, so the peer is answered only after its notice was passed on,
            // and not at all if the connection was closed meanwhile.
            if (!m_finished)
                secureWrite(wire::seenAnswer());
            return;
        }
    }
    const Result<QString> text = decodeUtf8Strict(bytes);
    if (!text) {
        peerLine(kDroppedLines, QStringLiteral("message dropped from ") + m_peer + QStringLiteral(": ") + text.error());
        return;
    }
    console(QStringLiteral("incomingMessage: ") + *text);

    const TCPServer::DataCallback &callback = m_server->m_dataCallback;
    if (!callback) {
        // No acknowledgement yet: it waits for the server to call answered().
        m_server->messageRead(this, ReceivedText{m_peerAddress, *text, m_fingerprint});
        return;
    }
    // A refused message gets no acknowledgement, so the sender does not take it for delivered.
    if (const Result<void> taken = callback(TCPServer::kMessageReceived, m_peerAddress, *text, m_fingerprint); !taken) {
        peerLine(kDroppedLines, QStringLiteral("message dropped from ") + m_peer + QStringLiteral(": ") + taken.error());
        return;
    }
    acknowledge();
}

void ServerConnection::answered(const QString &refusal, const Result<void> &stored)
{
    // The batch's answer can come after the connection has ended.
    if (m_finished)
        return;
    if (!refusal.isEmpty())
        peerLine(kDroppedLines, QStringLiteral("message dropped from ") + m_peer + QStringLiteral(": ") + refusal);
    else if (stored)
        acknowledge();
    else
        console(QStringLiteral("message dropped from ") + m_peer + QStringLiteral(": ") + stored.error());
}

void ServerConnection::acknowledge()
{
    if (m_peerEnded || m_finished) {
        qCDebug(lcTransport) << "no acknowledgement to" << m_peer << "- the connection has ended";
        return;
    }
    const QByteArray &ack = acknowledgementBytes();
    if (m_tls) {
        // One record, sent now; what the system does not take yet goes when it can.
        secureWrite(ack);
        return;
    }
    // Part of an earlier acknowledgement may still be waiting. Sending this one directly would put
    // its bytes in the middle of that one, so it queues behind.
    if (!m_outgoing.isEmpty()) {
        m_outgoing.append(ack);
        return;
    }
    // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
    // SIGPIPE, which would end the process by default.
    const ssize_t sent = ::send(m_fd, ack.constData(), std::size_t(ack.size()), MSG_NOSIGNAL);
    if (sent == ack.size())
        return;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        peerLine(kErrorLines, QStringLiteral("server connection error from ") + m_peer + QStringLiteral(": ") + systemError(errno));
        return;
    }
    // The peer reads its acknowledgements slower than it sends: the rest goes out when the
    // system takes it.
    m_outgoing = ack.mid(sent < 0 ? 0 : qsizetype(sent));
    // If the system took 5 bytes, m_outgoing now starts at the sixth, and onWritable() goes on
    // from there.
    if (!m_writeNotifier) {
        m_writeNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
        connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &ServerConnection::onWritable);
    }
    m_writeNotifier->setEnabled(true);
}

void ServerConnection::onWritable()
{
    // Under TLS the session keeps its own unsent bytes and m_outgoing stays unused.
    if (m_tls && !m_finished) {
        if (m_fingerprint.isEmpty())
            continueHandshake();
        else
            secureResult(m_tls->writePending());
        return;
    }
    if (m_finished || m_outgoing.isEmpty()) {
        if (m_writeNotifier)
            m_writeNotifier->setEnabled(false);
        return;
    }
    const ssize_t sent = ::send(m_fd, m_outgoing.constData(), std::size_t(m_outgoing.size()), MSG_NOSIGNAL);
    if (sent < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return;
        peerLine(kErrorLines, QStringLiteral("server connection error from ") + m_peer + QStringLiteral(": ") + systemError(errno));
        // The queue is emptied so that the notifier is switched off below instead of firing again
        // for bytes that cannot be sent.
        m_outgoing.clear();
    } else {
        m_outgoing.remove(0, qsizetype(sent));
    }
    if (m_outgoing.isEmpty()) {
        // Gives back the memory a slow reader made the queue take.
        m_outgoing.squeeze();
        m_writeNotifier->setEnabled(false);
    }
}

void ServerConnection::closeConnection(const QString &reason, bool quiet)
{
    if (m_finished)
        return;
    if (quiet)
        qCDebug(lcTransport).noquote() << "server closes connection from" << m_peer << "-" << reason;
    else
        peerLine(kClosedLines, QStringLiteral("server closes connection from ") + m_peer + QStringLiteral(": ") + reason);
    finish();
}

void ServerConnection::peerLine(const QString &kind, const QString &line)
{
    // Counted by address without the port, so a peer that reconnects from one port after another
    // stays within the same limit.
    m_server->m_peerLines.print(kind, m_peerAddress, line);
}

void ServerConnection::closeForRoom(bool quiet)
{
    closeConnection(QStringLiteral("room needed for a new connection"), quiet);
}

void ServerConnection::finish()
{
    // Set first, because the server calls below may come back into this object, and
    // closeConnection() and answered() then return at once.
    m_finished = true;
    m_idleTimer.stop();
    // The notifiers must be gone before the descriptor is closed, as the system may give its
    // number to the next connection.
    m_readNotifier.reset();
    m_writeNotifier.reset();
    // The shutdown still writes to the descriptor, so it comes before the close.
    if (m_tls && !m_peerEnded)
        m_tls->shutdown();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_framer.dropPending();
    // Reports the released bytes while the server has not yet been told that this connection is
    // over.
    updateHeld();
    m_server->connectionEnded(this);
    // Deletion waits for the event loop, since callers further up the stack still read m_finished
    // after this returns.
    deleteLater();
}

} // namespace ryvo
