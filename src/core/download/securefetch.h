#pragma once

#include <QNetworkRequest>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QNetworkReply;
class QSslCertificate;
class QSslError;
QT_END_NAMESPACE

namespace ryvo {

// How the in-app download reaches the file offer servers of peers whose identity is pinned: over
// the secure channel only (https on `port`, this device's certificate presented, the peer's
// judged by `acceptPeer`), never in plain. Peers for which `required` is false are asked on
// plain HTTP. Set by main from the home state's trust; a default one fetches everything in plain.
struct SecureFetch
{
    quint16 port = 2026;
    // Files from `address` come over the secure channel or not at all.
    std::function<bool(const QString &address)> required;
    // This device's TLS settings; null when it has no identity.
    std::function<const QSslConfiguration *()> configuration;
    // Whether the certificate `fingerprint` that `address` presented is the one it is trusted
    // with (PeerTrust::secureContact, which also tells a changed identity).
    std::function<bool(const QString &address, const QString &fingerprint)> acceptPeer;

    bool isRequired(const QString &address) const { return required && required(address); }
    // Empty when the certificate `fingerprint` (empty: none was presented) that `address`
    // presented is accepted; otherwise why it is refused, for a person, which is also printed.
    QString refusal(const QString &address, const QString &fingerprint) const;
};

// The fingerprint of the certificate a peer presented in a handshake that raised `errors`: that of
// `presented`, else of the first certificate an error names; empty when there is none.
QString presentedFingerprint(const QSslCertificate &presented, const QList<QSslError> &errors);
// Why a handshake failed whose `errors` are more than an unvouched certificate.
QString handshakeFailure(const QString &address, const QList<QSslError> &errors);

// One request to a peer's file offer server: its address and, for the secure channel, its TLS
// settings; or why it cannot be made (`problem`, non-empty: nothing is to be sent).
struct PeerRequest
{
    QNetworkRequest request;
    bool secure = false;
    QString problem;
};
PeerRequest peerRequest(const SecureFetch *secure, const QString &address, const QString &name, quint16 plainPort);

// Why nothing came from a peer whose secure port `port` did not answer (`detail`: how it failed).
QString secureSilenceReason(const QString &address, quint16 port, const QString &detail);

// Watches a secure reply's handshake: the peer's certificate must be accepted by
// SecureFetch::acceptPeer before a byte of the request is sent; otherwise the handshake is
// failed (or the reply aborted) and reason() says why, for a person. failureReason() turns the
// reply's error into the reason a download or a probe reports. Parented to the reply.
class SecureReplyCheck : public QObject
{
    Q_OBJECT

public:
    SecureReplyCheck(QNetworkReply *reply, const SecureFetch &secure, QString address);

    QString reason() const { return m_reason; }
    // Why the finished reply failed: the refused certificate, or a secure port that did not
    // answer; empty when the reply's own error text says it well enough.
    QString failureReason(QNetworkReply &reply) const;

private:
    void judge(QNetworkReply *reply, const QSslCertificate &presented, const QList<QSslError> &errors, bool handshakeDone);

    const SecureFetch &m_secure;
    QString m_address;
    QString m_reason;
    bool m_accepted = false;
};

} // namespace ryvo
