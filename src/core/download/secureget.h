#pragma once

#include "download/responsehead.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <chrono>

QT_BEGIN_NAMESPACE
class QSslSocket;
QT_END_NAMESPACE

namespace ryvo {

struct SecureFetch;

// One GET over the secure channel, spoken by this class itself on a QSslSocket in the thread that
// creates it, so that the bytes of a large file go from the socket straight into the reader's
// buffer: the network module's own thread would hand them over in small pieces through the event
// loop. It is a QNetworkReply, so a download reads it like one: metaDataChanged() once the status
// line and headers are in (HttpStatusCodeAttribute, raw headers), readyRead() as body bytes
// arrive (never more than Content-Length), finished() once all of them have come, the connection
// closed, it failed, or abort() was called.
//
// The peer's certificate is judged by SecureFetch::acceptPeer before a byte of the request is
// sent; a refused one ends the reply with SslHandshakeFailedError and errorString() saying why for
// a person, as does a secure port that does not answer. Nothing received for the request's
// transfer timeout ends it with TimeoutError. A connection closed in the middle of the body ends
// it without an error: the reader sees fewer bytes than Content-Length announced.
// `secure` must outlive the reply.
class SecureGet : public QNetworkReply
{
    Q_OBJECT

public:
    // The request's URL (https), TLS settings, raw headers and transfer timeout are used.
    SecureGet(const QNetworkRequest &request, const SecureFetch &secure, QString address, QObject *parent = nullptr);
    ~SecureGet() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    void setReadBufferSize(qint64 size) override;
    // Why the reply failed, for a person, when it is the secure channel's own reason (a refused
    // certificate, a secure port that does not answer); empty otherwise.
    QString reason() const { return m_reason; }

    // The most the socket holds, encrypted or decrypted, however much the reader allows.
    static constexpr qint64 kSocketBufferBytes = 64 * 1024;
    // The longest status line and headers an answer may have.
    static constexpr qsizetype kMaxHeadBytes = ResponseHead::kMaxBytes;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    void onSslErrors(const QList<QSslError> &errors);
    void onEncrypted();
    void onSocketReadyRead();
    void onSocketError();
    void onDisconnected();
    bool judge(const QString &fingerprint);
    void sendRequest();
    // Takes the status line and headers out of m_head; false while more is needed, or when the
    // answer failed for them.
    bool parseHead();
    qint64 bodyWaiting() const;
    void checkBodyComplete();
    void end(NetworkError error, const QString &reason);
    QString silentPort(const QString &detail) const;
    // Wakes when m_stallLimit of silence will have passed if nothing arrives meanwhile.
    void armStallCheck();
    void onStallCheck();

    const SecureFetch &m_secure;
    QString m_address;
    QSslSocket *m_socket = nullptr;
    // The longest the peer may stay silent; none when zero. The timer only wakes to compare
    // m_lastHeard with it: its own interval shrinks and grows with what is left.
    std::chrono::milliseconds m_stallLimit{0};
    QTimer m_stall;
    // Since the peer last sent anything.
    QElapsedTimer m_lastHeard;
    QByteArray m_head;
    // Body bytes that came with the head, not yet read.
    QByteArray m_early;
    qsizetype m_earlyRead = 0;
    QString m_reason;
    qint64 m_length = -1;
    qint64 m_delivered = 0;
    bool m_accepted = false;
    bool m_requestSent = false;
    bool m_headDone = false;
    bool m_ended = false;
};

} // namespace ryvo
