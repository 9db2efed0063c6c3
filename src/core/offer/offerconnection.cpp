#include "offer/offerconnection.h"

#include "common/console.h"
#include "offer/logging.h"
#include "offer/requesthead.h"
#include "security/tlssettings.h"

#include <sys/socket.h>

namespace ryvo {

namespace {

constexpr char kBadRequest[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

} // namespace

OfferConnection::OfferConnection(std::chrono::milliseconds requestTimeout, std::chrono::milliseconds closeTimeout,
                                 ConsoleLimiter &peerLines, QObject *parent)
    : QSslSocket(parent)
    , m_peerLines(peerLines)
    , m_requestTimeout(requestTimeout)
    , m_closeTimeout(closeTimeout)
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(requestTimeout);
    connect(&m_deadline, &QTimer::timeout, this, &OfferConnection::onDeadline);
    connect(this, &QIODevice::readyRead, this, &OfferConnection::onReadyRead);
    connect(this, &QIODevice::bytesWritten, this, &OfferConnection::noteActivity);
    connect(this, &QAbstractSocket::disconnected, this, &QObject::deleteLater);
}

bool OfferConnection::adopt(qintptr descriptor)
{
    if (!setSocketDescriptor(descriptor))
        return false;
    setReadBufferSize(kMaxRequestBytes);
    noteActivity();
    m_deadline.start();
    return true;
}

bool OfferConnection::adoptSecure(qintptr descriptor, const QSslConfiguration &configuration, AcceptPeer acceptPeer)
{
    if (!setSocketDescriptor(descriptor))
        return false;
    m_secure = true;
    m_acceptPeer = std::move(acceptPeer);
    setReadBufferSize(kMaxRequestBytes);
    setSslConfiguration(configuration);
    connect(this, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
        // The certificate is judged by its fingerprint once the handshake is done.
        if (tls::onlyUnvouchedErrors(errors))
            ignoreSslErrors();
    });
    connect(this, &QSslSocket::encrypted, this, &OfferConnection::onEncrypted);
    connect(this, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (isEncrypted() || m_finishing || error == QAbstractSocket::RemoteHostClosedError)
            return;
        m_peerLines.print(kHandshakeLines, peerText(),
                          QStringLiteral("secure handshake with ") + peerText() + QStringLiteral(" failed: ") + errorString());
        m_finishing = true;
        m_deadline.stop();
        abort();
        deleteLater();
    });
    noteActivity();
    m_deadline.start(tls::kHandshakeLimit);
    startServerEncryption();
    return true;
}

QString OfferConnection::peerText() const
{
    bool isV4 = false;
    const quint32 v4 = peerAddress().toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : peerAddress().toString();
}

void OfferConnection::onEncrypted()
{
    const QString fingerprint = tls::peerFingerprint(*this);
    const QString refusal = fingerprint.isEmpty() ? QStringLiteral("the peer presented no certificate")
        : m_acceptPeer && !m_acceptPeer(peerText(), fingerprint)
        ? QStringLiteral("its certificate is not the one pinned for it")
        : QString();
    if (!refusal.isEmpty()) {
        m_peerLines.print(kRefusedLines, peerText(),
                          QStringLiteral("secure file request from ") + peerText() + QStringLiteral(" refused: ") + refusal);
        m_requestTaken = true;
        m_finishing = true;
        m_deadline.stop();
        abort();
        deleteLater();
        return;
    }
    noteActivity();
    m_deadline.start(m_requestTimeout);
    if (bytesAvailable() > 0)
        onReadyRead();
}

void OfferConnection::onReadyRead()
{
    noteActivity();
    if (m_secure && !isEncrypted())
        return;
    if (m_requestTaken) {
        dropInput();
        return;
    }
    m_head += read(kMaxRequestBytes - m_head.size());
    const RequestHead head = parseRequestHead(m_head);
    switch (head.status) {
    case RequestHead::Status::Complete:
        m_requestTaken = true;
        // Pipelined requests and any body are read and dropped from now on, at most a head's
        // worth at a time: the read-buffer limit stays, as TLS would otherwise take (and keep
        // room for) whatever the system holds.
        m_head.clear();
        emit requestReceived(head);
        // The handler may have finished the connection already; what arrived meanwhile is
        // dropped by the next readyRead.
        return;
    case RequestHead::Status::Malformed:
        qCDebug(lcOffer) << "closing connection from" << peerAddress() << "after a request that is not HTTP";
        m_requestTaken = true;
        abort();
        deleteLater();
        return;
    case RequestHead::Status::Incomplete:
        if (m_head.size() >= kMaxRequestBytes) {
            qCDebug(lcOffer) << "request too large from" << peerAddress();
            m_requestTaken = true;
            m_head.clear();
            answer(QByteArray::fromRawData(kBadRequest, sizeof(kBadRequest) - 1));
        }
        return;
    }
}

void OfferConnection::answer(const QByteArray &bytes)
{
    write(bytes);
    finish(true);
}

void OfferConnection::answerElsewhere()
{
    m_deadline.stop();
}

void OfferConnection::finish(bool complete)
{
    if (m_finishing)
        return;
    m_finishing = true;
    if (!complete || state() != ConnectedState) {
        abort();
        deleteLater();
        return;
    }
    m_deadline.start(m_closeTimeout);
    // What Qt still buffers must reach the kernel before the write side is shut; a client too
    // slow for that is left to the deadline.
    flush();
    // On the secure port the answer has left only once its encrypted bytes have; the write side
    // is shut without a TLS close alert, as the answer's length tells the client where it ends.
    const auto unsent = [this] { return bytesToWrite() + (m_secure ? encryptedBytesToWrite() : 0); };
    if (unsent() > 0) {
        const auto shutWhenSent = [this, unsent] {
            if (unsent() == 0)
                ::shutdown(int(socketDescriptor()), SHUT_WR);
        };
        connect(this, &QIODevice::bytesWritten, this, shutWhenSent);
        if (m_secure)
            connect(this, &QSslSocket::encryptedBytesWritten, this, shutWhenSent);
    } else {
        ::shutdown(int(socketDescriptor()), SHUT_WR);
    }
    dropInput();
}

void OfferConnection::closeForRoom(bool quiet)
{
    const QString line = QStringLiteral("file offer server closes connection from ") + peerAddress().toString()
                         + QStringLiteral(": room needed for a new connection");
    if (quiet)
        qCDebug(lcOffer).noquote() << line;
    else
        console(line);
    m_requestTaken = true;
    m_finishing = true;
    m_deadline.stop();
    // A file streamer, a child, keeps a duplicate of the descriptor until it is deleted with this.
    abort();
    deleteLater();
}

void OfferConnection::dropInput()
{
    skip(bytesAvailable());
}

void OfferConnection::onDeadline()
{
    qCDebug(lcOffer) << "closing connection from" << peerAddress() << "after its deadline";
    abort();
    deleteLater();
}

} // namespace ryvo
