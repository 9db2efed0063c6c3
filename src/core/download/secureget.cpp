/*
 * Performs one HTTPS GET by hand on a QSslSocket and presents it as a QNetworkReply. The
 * constructor queues the connect; the handshake signals lead to judge(), and only an accepted
 * certificate lets sendRequest() write. Arriving bytes gather in m_head until parseHead() finds
 * the head complete; from then on readData() serves the body, first from m_early, then straight
 * from the socket. Success, failure, timeout and abort() all finish through end(), which sets
 * m_ended so that signals arriving afterwards do not finish the reply a second time.
 */
#include "download/secureget.h"

#include "download/logging.h"
#include "download/responsehead.h"
#include "download/securefetch.h"
#include "security/tlssettings.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslSocket>

#include <algorithm>
#include <cstring>

namespace ryvo {

namespace {

QNetworkReply::NetworkError replyError(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
        return QNetworkReply::SslHandshakeFailedError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

} // namespace

SecureGet::SecureGet(const QNetworkRequest &request, const SecureFetch &secure, QString address, QObject *parent)
    : QNetworkReply(parent)
    , m_secure(secure)
    , m_address(std::move(address))
    , m_socket(new QSslSocket(this))
{
    // Stored on the reply because the queued connect and sendRequest() read the URL and raw
    // headers back from it.
    setRequest(request);
    setUrl(request.url());
    setOperation(QNetworkAccessManager::GetOperation);
    // Unbuffered: a read goes straight to readData, so the body is copied once, from the
    // socket into the reader's buffer.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);

    // The peer is contacted directly, even when the application has a proxy set.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    m_socket->setSslConfiguration(request.sslConfiguration());
    connect(m_socket, &QSslSocket::sslErrors, this, &SecureGet::onSslErrors);
    connect(m_socket, &QSslSocket::encrypted, this, &SecureGet::onEncrypted);
    connect(m_socket, &QSslSocket::readyRead, this, &SecureGet::onSocketReadyRead);
    connect(m_socket, &QSslSocket::errorOccurred, this, &SecureGet::onSocketError);
    connect(m_socket, &QSslSocket::disconnected, this, &SecureGet::onDisconnected);

    m_stall.setSingleShot(true);
    connect(&m_stall, &QTimer::timeout, this, &SecureGet::onStallCheck);
    m_stallLimit = std::chrono::milliseconds(std::max(0, request.transferTimeout()));
    // The clock starts before the connection does, so the limit covers connecting and the
    // handshake too.
    m_lastHeard.start();
    armStallCheck();
    // Whoever made the reply connects to it before anything can be reported.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // abort() may have ended the reply before this queued call runs; connecting then would
            // revive a finished reply.
            if (!m_ended)
                m_socket->connectToHostEncrypted(url().host(), quint16(url().port(443)));
        },
        Qt::QueuedConnection);
}

SecureGet::~SecureGet() = default;

void SecureGet::abort()
{
    if (m_ended)
        return;
    end(OperationCanceledError, QStringLiteral("the download was stopped"));
}

qint64 SecureGet::bytesAvailable() const
{
    return QNetworkReply::bytesAvailable() + bodyWaiting();
}

// A size of 0 means unlimited to the reply, but the socket still gets 65536 bytes. 16384 is passed
// on as it is, and 1048576 is cut to 65536.
void SecureGet::setReadBufferSize(qint64 size)
{
    QNetworkReply::setReadBufferSize(size);
    // The socket reads and decrypts in pieces no larger than its buffer; small pieces are memory
    // the allocator hands out again and again, large ones fresh pages from the system every time.
    m_socket->setReadBufferSize(size > 0 ? std::min(size, kSocketBufferBytes) : kSocketBufferBytes);
}

// Counts the body bytes a read could return now, leaving out whatever lies past Content-Length.
// With a length of 1000, nothing delivered, 200 early bytes and 900 in the socket, the socket's
// share is cut to 800 and the result is 1000.
qint64 SecureGet::bodyWaiting() const
{
    if (!m_headDone)
        return 0;
    const qint64 early = m_early.size() - m_earlyRead;
    qint64 fromSocket = m_socket->bytesAvailable();
    if (m_length >= 0)
        fromSocket = std::min(fromSocket, m_length - m_delivered - early);
    return early + std::max<qint64>(0, fromSocket);
}

qint64 SecureGet::readData(char *data, qint64 maxSize)
{
    // Zero tells QIODevice that there is nothing yet; -1 would mean an error or the end.
    if (!m_headDone)
        return 0;
    qint64 done = 0;
    if (m_earlyRead < m_early.size()) {
        done = std::min<qint64>(maxSize, m_early.size() - m_earlyRead);
        std::memcpy(data, m_early.constData() + m_earlyRead, size_t(done));
        m_earlyRead += done;
        // Clearing both together keeps the size minus m_earlyRead at zero for bodyWaiting().
        if (m_earlyRead == m_early.size()) {
            m_early.clear();
            m_earlyRead = 0;
        }
    }
    qint64 want = maxSize - done;
    // m_delivered does not include this call's early bytes yet, so `done` is subtracted as well.
    // With a length of 1000, 200 bytes just copied and room for 4096, 800 more are asked for.
    if (m_length >= 0)
        want = std::min(want, m_length - m_delivered - done);
    if (want > 0) {
        const qint64 got = m_socket->read(data + done, want);
        if (got > 0)
            done += got;
    }
    m_delivered += done;
    return done;
}

void SecureGet::onSslErrors(const QList<QSslError> &errors)
{
    // Errors beyond an unvouched certificate are never put to judge(), so a matching fingerprint
    // cannot override them.
    if (!tls::onlyUnvouchedErrors(errors)) {
        m_reason = handshakeFailure(m_address, errors);
        return;
    }
    // Not ignored, the errors fail the handshake, which onSocketError reports with m_reason.
    if (judge(presentedFingerprint(m_socket->peerCertificate(), errors)))
        m_socket->ignoreSslErrors();
}

void SecureGet::onEncrypted()
{
    if (m_ended)
        return;
    // The handshake is the peer's first answer.
    m_lastHeard.start();
    armStallCheck();
    // A handshake without errors did not pass through onSslErrors(), so the certificate is judged
    // here: a valid chain alone does not admit the peer.
    if (!m_accepted) {
        if (!judge(presentedFingerprint(m_socket->peerCertificate(), {}))) {
            // Not inside the socket's own handshake signal.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_ended)
                        return;
                    end(SslHandshakeFailedError, m_reason);
                },
                Qt::QueuedConnection);
            return;
        }
    }
    sendRequest();
}

// An empty refusal text is the acceptance, so m_reason is either the reason or empty. Once given,
// acceptance holds for the rest of the reply.
bool SecureGet::judge(const QString &fingerprint)
{
    if (m_accepted)
        return true;
    m_reason = m_secure.refusal(m_address, fingerprint);
    m_accepted = m_reason.isEmpty();
    return m_accepted;
}

void SecureGet::sendRequest()
{
    if (m_requestSent)
        return;
    m_requestSent = true;
    const QUrl address = url();
    // Leaves the encoded path and query, such as /a%20b?x=1. A URL with neither gives nothing, and
    // the request line needs at least a slash.
    QByteArray target = address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    QByteArray head = "GET " + target + " HTTP/1.1\r\nHost: "
        + address.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1() + "\r\n";
    const QNetworkRequest asked = request();
    for (const QByteArray &name : asked.rawHeaderList())
        head += name + ": " + asked.rawHeader(name) + "\r\n";
    // One request per connection: the end of the connection ends nothing but this answer.
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);
}

void SecureGet::onSocketReadyRead()
{
    if (m_ended)
        return;
    // Cheaper than restarting the timer for every piece; the timer looks at it when it fires.
    m_lastHeard.start();
    if (!m_headDone) {
        if (!m_requestSent) {
            // Nothing is due before the request; a peer that talks first is not listened to.
            end(ProtocolFailure, QStringLiteral("%1 sent data before it was asked").arg(m_address));
            return;
        }
        // Asks for at most one byte past the limit, which is enough to notice an overlong head
        // while m_head stays bounded. The rest waits in the socket for readData().
        const QByteArray piece = m_socket->read(kMaxHeadBytes + 1 - m_head.size());
        m_head += piece;
        // A head that comes a few bytes at a time is looked at again only once a line is complete.
        if ((!piece.contains('\n') && m_head.size() <= kMaxHeadBytes) || !parseHead())
            return;
        emit metaDataChanged();
        // A slot connected to metaDataChanged() may have called abort().
        if (m_ended)
            return;
    }
    if (bodyWaiting() > 0)
        emit readyRead();
    // Checked after readyRead() because a slot may have read the last bytes there. A
    // Content-Length of 0 ends here without any readyRead(). If the reader leaves bytes unread, or
    // the length is unknown, the closing connection ends the reply instead.
    if (m_headDone && m_length >= 0 && m_delivered >= m_length && !m_ended)
        end(NoError, {});
}

bool SecureGet::parseHead()
{
    const ResponseHead head = parseResponseHead(m_head);
    switch (head.status) {
    case ResponseHead::Status::Incomplete:
        return false;
    case ResponseHead::Status::TooLong:
        end(ProtocolFailure, QStringLiteral("the answer of %1 has no end of its headers within %2 bytes")
                                 .arg(m_address)
                                 .arg(kMaxHeadBytes));
        return false;
    case ResponseHead::Status::Malformed:
        end(ProtocolFailure, QStringLiteral("%1 answered with a malformed line: %2")
                                 .arg(m_address, QString::fromLatin1(head.badLine.left(200)).trimmed()));
        return false;
    case ResponseHead::Status::Complete:
        break;
    }
    for (const auto &[name, value] : head.headers)
        setRawHeader(name, value);
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, head.code);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QString::fromLatin1(head.reason));
    // -1 stands for an unannounced length: the body then runs until the connection closes.
    m_length = head.contentLength.value_or(-1);
    // What follows the head is already body. If m_head holds 300 bytes and the head takes 260, 40
    // go to m_early; a Content-Length of 25 cuts them to 25.
    m_early = m_head.sliced(head.size);
    if (m_length >= 0 && m_early.size() > m_length)
        m_early.truncate(m_length);
    m_head = QByteArray();
    m_headDone = true;
    return true;
}

void SecureGet::onSocketError()
{
    if (m_ended)
        return;
    const QAbstractSocket::SocketError error = m_socket->error();
    if (error == QAbstractSocket::RemoteHostClosedError && m_headDone) {
        // What the peer sent before it closed is still to be read; the reader counts it.
        end(NoError, {});
        return;
    }
    // Comes before the general cases so that a refused certificate is reported as such, whatever
    // error code the socket gives for the failed handshake.
    if (!m_reason.isEmpty()) {
        end(SslHandshakeFailedError, m_reason);
        return;
    }
    // With neither a verdict nor a reason, the secure port counts as not having answered. The text
    // goes into m_reason as well, so that reason() returns it.
    if (!m_accepted) {
        m_reason = silentPort(m_socket->errorString());
        end(replyError(error), m_reason);
        return;
    }
    if (error == QAbstractSocket::RemoteHostClosedError) {
        end(RemoteHostClosedError, QStringLiteral("%1 closed the connection before it answered").arg(m_address));
        return;
    }
    end(replyError(error), m_socket->errorString());
}

// Takes the same decisions as onSocketError() for a connection that closes without an error having
// ended the reply.
void SecureGet::onDisconnected()
{
    if (m_ended)
        return;
    if (m_headDone) {
        end(NoError, {});
        return;
    }
    if (!m_reason.isEmpty()) {
        end(SslHandshakeFailedError, m_reason);
        return;
    }
    if (!m_accepted) {
        m_reason = silentPort(QStringLiteral("the connection closed"));
        end(RemoteHostClosedError, m_reason);
        return;
    }
    end(RemoteHostClosedError, QStringLiteral("%1 closed the connection before it answered").arg(m_address));
}

void SecureGet::armStallCheck()
{
    if (m_stallLimit.count() <= 0)
        return;
    // Only the remainder is waited for: with a limit of 30000 ms and 12000 ms of silence so far,
    // the timer fires in 18000 ms.
    const qint64 quiet = m_lastHeard.elapsed();
    m_stall.start(int(std::max<qint64>(0, m_stallLimit.count() - quiet)));
}

void SecureGet::onStallCheck()
{
    if (m_ended)
        return;
    // Data has arrived since the timer was set, as onSocketReadyRead() only restarts m_lastHeard.
    // The timer is set again for what is left.
    if (m_lastHeard.elapsed() < m_stallLimit.count()) {
        armStallCheck();
        return;
    }
    const double limit = double(m_stallLimit.count()) / 1000.0;
    if (!m_accepted) {
        m_reason = silentPort(QStringLiteral("no answer within %1 s").arg(limit));
        end(TimeoutError, m_reason);
        return;
    }
    end(TimeoutError, QStringLiteral("the peer sent nothing for %1 s").arg(limit));
}

QString SecureGet::silentPort(const QString &detail) const
{
    return secureSilenceReason(m_address, quint16(url().port()), detail);
}

void SecureGet::end(NetworkError error, const QString &reason)
{
    m_ended = true;
    m_stall.stop();
    // After a success the socket is left alone, because readData() may still have to fetch unread
    // body bytes from it.
    if (error != NoError) {
        // Marked ended first: the socket reports its own end while it is aborted.
        m_socket->abort();
        setError(error, reason);
    }
    // Set before the signals go out, so that isFinished() is already true in their slots.
    setFinished(true);
    if (error != NoError)
        emit errorOccurred(error);
    emit finished();
}

} // namespace ryvo
