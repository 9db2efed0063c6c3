#include "offer/offerconnection.h"

#include "common/console.h"
#include "offer/logging.h"
#include "offer/requesthead.h"

#include <sys/socket.h>

namespace ryvo {

namespace {

constexpr char kBadRequest[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

} // namespace

OfferConnection::OfferConnection(std::chrono::milliseconds requestTimeout, std::chrono::milliseconds closeTimeout,
                                 QObject *parent)
    : QTcpSocket(parent)
    , m_closeTimeout(closeTimeout)
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(requestTimeout);
    connect(&m_deadline, &QTimer::timeout, this, &OfferConnection::onDeadline);
    connect(this, &QTcpSocket::readyRead, this, &OfferConnection::onReadyRead);
    connect(this, &QTcpSocket::bytesWritten, this, &OfferConnection::noteActivity);
    connect(this, &QTcpSocket::disconnected, this, &QObject::deleteLater);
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

void OfferConnection::onReadyRead()
{
    noteActivity();
    if (m_requestTaken) {
        dropInput();
        return;
    }
    m_head += read(kMaxRequestBytes - m_head.size());
    const RequestHead head = parseRequestHead(m_head);
    switch (head.status) {
    case RequestHead::Status::Complete:
        m_requestTaken = true;
        // Pipelined requests and any body are read and dropped from now on.
        setReadBufferSize(0);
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
            setReadBufferSize(0);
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
    if (bytesToWrite() > 0) {
        connect(this, &QTcpSocket::bytesWritten, this, [this] {
            if (bytesToWrite() == 0)
                ::shutdown(int(socketDescriptor()), SHUT_WR);
        });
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
