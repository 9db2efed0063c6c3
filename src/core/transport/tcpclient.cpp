#include "transport/tcpclient.h"

#include "common/console.h"
#include "common/ipv4.h"
#include "common/utf8.h"
#include "security/tlssettings.h"
#include "transport/logging.h"
#include "transport/wireformat.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <array>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

namespace ryvo {

namespace {

// One raw socket option as (level, option number, value), with the numbers of the platform's own
// headers. Kept as data so that each platform's set can be read side by side.
struct RawSocketOption
{
    int level;
    int option;
    int value;
};

// Keep-alive on, 60 s idle before the first probe, 10 s between probes, 6 probes; in this order.
#if defined(Q_OS_IOS) || defined(Q_OS_MACOS)
constexpr std::array<RawSocketOption, 4> kKeepaliveOptions{{{0xffff, 8, 1}, {6, 16, 60}, {6, 257, 10}, {6, 258, 6}}};
#elif defined(Q_OS_ANDROID)
constexpr std::array<RawSocketOption, 4> kKeepaliveOptions{{{1, 9, 1}, {6, 4, 60}, {6, 5, 10}, {6, 6, 6}}};
#else
// Linux desktops and every other system leave keep-alive at the system's settings.
constexpr std::array<RawSocketOption, 0> kKeepaliveOptions{};
#endif

bool setRawOption(qintptr descriptor, const RawSocketOption &option)
{
    return ::setsockopt(static_cast<int>(descriptor), option.level, option.option, &option.value,
                        sizeof option.value)
           == 0;
}

// Reading the rest of a connection whose end has arrived takes no network round trip.
constexpr int kEndReadLimit = 1000;

bool isAcknowledgement(const QByteArray &bytes)
{
    if (bytes == wire::acknowledgement())
        return true;
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    const QJsonValue type = object.value(QStringLiteral("type"));
    return type.isDouble() && type.toDouble() == 0
           && object.value(QStringLiteral("content")).toString() == QLatin1String("OK");
}

} // namespace

TCPClient::TCPClient(quint16 port, QObject *parent)
    : QObject(parent)
    , m_port(port)
{
}

TCPClient::~TCPClient() = default;

void TCPClient::setConnectState(int state)
{
    if (m_connectState == state)
        return;
    m_connectState = state;
    emit connectStateChanged(state);
}

void TCPClient::connect(const QString &name, const QString &address, ConnectCallback callback)
{
    attempt(name, address, std::nullopt, std::move(callback));
}

void TCPClient::connectSecure(const QString &name, const QString &address, SecureAttempt secure,
                              ConnectCallback callback)
{
    attempt(name, address, std::move(secure), std::move(callback));
}

void TCPClient::attempt(const QString &name, const QString &address, std::optional<SecureAttempt> secure,
                        ConnectCallback callback)
{
    abandonAttempt();
    const quint16 port = secure ? secure->port : m_port;
    QTcpSocket *attempt = secure ? new QSslSocket(this) : new QTcpSocket(this);
    m_attempt = attempt;
    const auto failed = [this, attempt, name, address, port, callback](Failure why, const QString &reason) {
        QObject::disconnect(attempt, nullptr, this, nullptr);
        if (attempt != m_attempt) {
            attempt->deleteLater();
            return;
        }
        m_attempt = nullptr;
        console(QStringLiteral("connect to ") + address + QLatin1Char(':') + QString::number(port)
                + QStringLiteral(" failed: ") + reason);
        attempt->abort();
        attempt->deleteLater();
        m_endedByPeer = false;
        m_lastFailure = why;
        m_lastFailureReason = reason;
        setConnectState(kClosed);
        if (callback)
            callback(name, address, false);
    };
    // Set once the connection itself is made: a failure after it is the secure handshake's.
    auto connected = std::make_shared<bool>(false);
    QObject::connect(attempt, &QTcpSocket::errorOccurred, this, [attempt, failed, connected](QAbstractSocket::SocketError error) {
        const Failure why = *connected                                     ? Failure::Handshake
            : error == QAbstractSocket::ConnectionRefusedError ? Failure::Refused
                                                               : Failure::Unreachable;
        failed(why, attempt->errorString());
    });
    if (!secure) {
        QObject::connect(attempt, &QTcpSocket::connected, this, [this, attempt, name, address, callback] {
            onConnected(attempt, false, name, address, callback);
        });
    } else {
        auto *tls = static_cast<QSslSocket *>(attempt);
        tls->setSslConfiguration(secure->configuration);
        QObject::connect(attempt, &QTcpSocket::connected, this, [connected] { *connected = true; });
        QObject::connect(tls, &QSslSocket::sslErrors, this, [tls](const QList<QSslError> &errors) {
            // The certificate is judged by its fingerprint once the handshake is done.
            if (tls::onlyUnvouchedErrors(errors))
                tls->ignoreSslErrors();
        });
        QObject::connect(tls, &QSslSocket::encrypted, this,
                         [this, tls, failed, name, address, callback, acceptPeer = secure->acceptPeer] {
                             const QString fingerprint = tls::peerFingerprint(*tls);
                             if (fingerprint.isEmpty() || (acceptPeer && !acceptPeer(fingerprint))) {
                                 failed(Failure::PeerRefused, QStringLiteral("the peer's identity is refused"));
                                 return;
                             }
                             onConnected(tls, true, name, address, callback);
                         });
    }
    if (!isDottedIPv4(address)) {
        // Never handed to the socket, which would look a name up or read "10.3" as 10.0.0.3.
        // Failed later, as every attempt does, so no callback runs inside connect().
        QTimer::singleShot(0, attempt, [failed] { failed(Failure::Unreachable, QStringLiteral("not a dotted IPv4 address")); });
        return;
    }
    if (secure)
        static_cast<QSslSocket *>(attempt)->connectToHostEncrypted(address, port, QIODevice::ReadWrite,
                                                                   QAbstractSocket::IPv4Protocol);
    else
        attempt->connectToHost(address, port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
}

void TCPClient::abandonAttempt()
{
    QTcpSocket *attempt = std::exchange(m_attempt, nullptr);
    if (!attempt)
        return;
    QObject::disconnect(attempt, nullptr, this, nullptr);
    attempt->abort();
    attempt->deleteLater();
}

void TCPClient::onConnected(QTcpSocket *socket, bool secure, const QString &name, const QString &address,
                            const ConnectCallback &callback)
{
    QObject::disconnect(socket, nullptr, this, nullptr);
    if (socket != m_attempt) {
        // The answer of an attempt that was abandoned meanwhile: the client has moved on, and
        // adopting this connection would send the next message to a peer nobody chose.
        qCDebug(lcTransport) << "late connection to" << address << "closed";
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_attempt = nullptr;
    if (m_socket) {
        // The page disconnects before connecting elsewhere; a connection still up here could no
        // longer be reached through this client, so it is closed rather than left open.
        QObject::disconnect(m_socket, nullptr, this, nullptr);
        m_socket->close();
        m_socket->deleteLater();
    }
    m_socket = socket;
    m_secure = secure;
    m_lastFailure = Failure::None;
    m_lastFailureReason.clear();
    m_peerAddress = address;
    m_ackFramer = JsonObjectFramer();
    m_endedByPeer = false;
    m_awaitingAck.clear();
    setConnectState(kConnected);

    enableKeepalive(socket);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);

    QObject::connect(socket, &QTcpSocket::readyRead, this, &TCPClient::dataHandler);
    QObject::connect(socket, &QTcpSocket::disconnected, this, &TCPClient::onDoneAll);
    QObject::connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        // Qt reports the peer's normal end of the connection as an error too; onDoneAll covers
        // that. The same code during a write is a failed write, which is an error.
        if (error != QAbstractSocket::RemoteHostClosedError || m_writing)
            handleError(socket->errorString());
    });

    // The callback may reuse or destroy this client, so it runs last.
    if (callback)
        callback(name, address, true);
}

void TCPClient::enableKeepalive(QTcpSocket *socket)
{
    for (const RawSocketOption &option : kKeepaliveOptions) {
        if (!setRawOption(socket->socketDescriptor(), option))
            qCWarning(lcTransport) << "setting socket option" << option.level << option.option << "to"
                                   << option.value << "failed for" << m_peerAddress;
    }
}

void TCPClient::checkForEnd()
{
    if (m_connectState != kConnected || !m_socket)
        return;
    pollfd watched{int(m_socket->socketDescriptor()), POLLIN | POLLRDHUP, 0};
    if (::poll(&watched, 1, 0) <= 0)
        return;
    if ((watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0) {
        // Bytes the event loop has not handed over yet are read now, so that an answer that
        // arrived before the next message is written is never taken for that message's.
        if (watched.revents & POLLIN)
            m_socket->waitForReadyRead(0);
        return;
    }
    // The end is there to read: the socket reads what came before it, then the end itself, at once.
    if (!m_socket->waitForDisconnected(kEndReadLimit))
        qCDebug(lcTransport) << "the end of the connection to" << m_peerAddress << "did not arrive in time";
}

std::optional<quint64> TCPClient::sendData(const QByteArray &data, EndCheck check)
{
    if (!m_socket)
        return std::nullopt;
    // Written after the peer's end, a message would be reported sent and never arrive.
    if (check == EndCheck::Now) {
        const QPointer<TCPClient> self(this);
        checkForEnd();
        if (!self)
            return std::nullopt;
    }
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        handleError(QStringLiteral("write on a closed connection to ") + m_peerAddress);
        return std::nullopt;
    }
    qsizetype sent = 0;
    // A secure connection's bytes are the TLS socket's to encrypt and write.
    if (!m_secure && m_socket->bytesToWrite() == 0) {
        // Nothing queued: the message goes to the system at once. Through QTcpSocket it would be
        // queued first, and the write notifier switched on and off around the write wakes the
        // event loop twice for every message.
        const ssize_t direct = ::send(int(m_socket->socketDescriptor()), data.constData(), std::size_t(data.size()),
                                      MSG_NOSIGNAL | MSG_DONTWAIT);
        if (direct < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            // The connection's end, if that is what this is, still reaches onDoneAll.
            handleError(QString::fromLocal8Bit(std::strerror(errno)));
            return std::nullopt;
        }
        sent = direct < 0 ? 0 : qsizetype(direct);
    }
    if (sent != data.size()) {
        // What the system did not take now is queued behind what is already waiting. A write
        // that the system refuses is reported through errorOccurred while flush() runs.
        const QByteArray rest = sent == 0 ? data : data.sliced(sent);
        m_writing = true;
        const qint64 written = m_socket->write(rest);
        if (written == rest.size())
            m_socket->flush();
        m_writing = false;
        if (written != rest.size()) {
            handleError(m_socket->errorString());
            return std::nullopt;
        }
    }
    m_awaitingAck.push_back(++m_lastTicket);
    return m_lastTicket;
}

std::optional<quint64> TCPClient::sendData(const QString &text)
{
    return sendData(text.toUtf8());
}

void TCPClient::disconnect()
{
    abandonAttempt();
    m_endedByPeer = false;
    if (m_connectState != kConnected)
        return;
    setConnectState(kClosed);
    m_awaitingAck.clear();
    // Closing our own side is not the peer ending the connection: no "ccccc".
    QObject::disconnect(m_socket, &QTcpSocket::disconnected, this, &TCPClient::onDoneAll);
    m_socket->close();
}

void TCPClient::dataHandler()
{
    const QByteArray bytes = m_socket->readAll();
    qsizetype acknowledgements = 0;
    for (const JsonObjectFramer::Event &event : m_ackFramer.feed(bytes)) {
        if (event.kind == JsonObjectFramer::Event::Kind::Object && isAcknowledgement(event.bytes))
            ++acknowledgements;
    }

    if (const Result<QString> text = decodeUtf8Strict(bytes))
        console(QStringLiteral("bbbb:") + *text);
    else
        console(QStringLiteral("received bytes that are not valid UTF-8 from ") + m_peerAddress);
    // A receiver of this signal may destroy the client.
    const QPointer<TCPClient> self(this);
    for (qsizetype i = 0; i < acknowledgements && self; ++i) {
        emit acknowledged();
        if (!self)
            return;
        if (m_awaitingAck.empty()) {
            console(QStringLiteral("acknowledgement ignored, no message waits for one: ") + m_peerAddress);
            continue;
        }
        const quint64 ticket = m_awaitingAck.front();
        m_awaitingAck.pop_front();
        emit messageAcknowledged(ticket);
    }
}

void TCPClient::onDoneAll()
{
    m_endedByPeer = true;
    // Whatever still waits is never acknowledged now: sent, not known to be delivered.
    m_awaitingAck.clear();
    setConnectState(kClosed);
    console(QStringLiteral("ccccc"));
}

void TCPClient::handleError(const QString &text)
{
    console(QStringLiteral("handle Client error:") + text);
    emit connectionError(text);
}

} // namespace ryvo
