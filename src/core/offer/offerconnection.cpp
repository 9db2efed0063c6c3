#include "offer/offerconnection.h"

#include "offer/logging.h"

#include <sys/socket.h>

namespace ryvo {

namespace {

constexpr qsizetype kMaxRequestLine = 8 * 1024;
constexpr char kBadRequest[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

} // namespace

OfferConnection::OfferConnection(std::chrono::milliseconds requestTimeout, QObject *parent)
    : QTcpSocket(parent)
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(requestTimeout);
    connect(&m_deadline, &QTimer::timeout, this, &OfferConnection::onDeadline);
    // Connected before the HTTP server connects its own handler, so this runs first on every
    // readyRead and sees each received byte once, before the server's parser consumes it.
    connect(this, &QTcpSocket::readyRead, this, &OfferConnection::onReadyRead);
}

bool OfferConnection::adopt(qintptr descriptor)
{
    if (!setSocketDescriptor(descriptor))
        return false;
    setReadBufferSize(kMaxRequestBytes);
    m_deadline.start();
    return true;
}

void OfferConnection::beginAnswer(std::chrono::milliseconds closeWithin)
{
    m_answering = true;
    // Pipelined requests after the first one are left unread: the answer closes the connection.
    disconnect(this, &QTcpSocket::readyRead, nullptr, nullptr);
    if (closeWithin.count() > 0)
        m_deadline.start(closeWithin);
    else
        m_deadline.stop();
}

void OfferConnection::onReadyRead()
{
    // The server reads inside a transaction, so what is available here is exactly what arrived
    // since its last read.
    const QByteArray fresh = peek(bytesAvailable());
    m_received += fresh.size();
    if (!m_lineComplete) {
        qsizetype start = 0;
        // As the parser does, tolerate empty lines before the request line.
        if (m_requestLine.isEmpty()) {
            while (start < fresh.size() && (fresh[start] == '\r' || fresh[start] == '\n'))
                ++start;
        }
        const qsizetype end = fresh.indexOf('\n', start);
        m_requestLine += fresh.mid(start, end < 0 ? -1 : end - start);
        if (end >= 0) {
            m_lineComplete = true;
            if (m_requestLine.endsWith('\r'))
                m_requestLine.chop(1);
            const QList<QByteArray> parts = m_requestLine.split(' ');
            if (parts.size() == 3)
                m_target = parts.at(1);
        }
    }
    if (m_received >= kMaxRequestBytes || (!m_lineComplete && m_requestLine.size() > kMaxRequestLine)) {
        qCDebug(lcOffer) << "request too large from" << peerAddress();
        QMetaObject::invokeMethod(this, &OfferConnection::refuse, Qt::QueuedConnection);
    }
}

void OfferConnection::refuse()
{
    if (m_answering)
        return;
    m_answering = true;
    disconnect(this, &QTcpSocket::readyRead, nullptr, nullptr);
    m_deadline.start();
    if (state() != ConnectedState)
        return;
    write(kBadRequest, qint64(sizeof(kBadRequest) - 1));
    flush();
    if (bytesToWrite() > 0) {
        disconnectFromHost();
        return;
    }
    // Closing with unread request bytes would reset the connection and could destroy the answer
    // before the client reads it, so only our side is shut and the rest of the request is read
    // and dropped until the client closes (or the deadline passes).
    ::shutdown(int(socketDescriptor()), SHUT_WR);
    if (isTransactionStarted())
        commitTransaction();
    setReadBufferSize(0);
    connect(this, &QTcpSocket::readyRead, this, [this] { skip(bytesAvailable()); });
    skip(bytesAvailable());
}

void OfferConnection::onDeadline()
{
    qCDebug(lcOffer) << "closing connection from" << peerAddress() << "after its deadline";
    abort();
    deleteLater();
}

} // namespace ryvo
