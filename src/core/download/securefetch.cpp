/*
 * Builds the requests sent to peers and judges the certificate a peer presents on the secure
 * channel. peerRequest() chooses plain or secure by address, and its caller must look at `problem`
 * before sending. For a secure reply, SecureReplyCheck listens to the TLS signals and puts the
 * certificate's fingerprint to SecureFetch::refusal(). The verdict stays in m_reason and
 * m_accepted, from which failureReason() later explains a failed reply.
 */
#include "download/securefetch.h"

#include "download/logging.h"
#include "offer/downloadaddress.h"
#include "security/fingerprint.h"
#include "security/tlssettings.h"

#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslError>

namespace ryvo {

PeerRequest peerRequest(const SecureFetch *secure, const QString &address, const QString &name, quint16 plainPort)
{
    PeerRequest result;
    result.secure = secure && secure->isRequired(address);
    if (!result.secure) {
        result.request = QNetworkRequest(downloadAddress(address, name, plainPort));
        return result;
    }
    result.request = QNetworkRequest(downloadAddress(address, name, secure->port, true));
    const QSslConfiguration *configuration = secure->configuration ? secure->configuration() : nullptr;
    // There is no fall back to plain HTTP: `secure` stays true and `problem` is set, on which
    // OfferSizeProbe::ask() gives up without sending.
    if (!configuration) {
        result.problem = QStringLiteral("the peer's identity is pinned, and this device has no identity for the secure channel");
        return result;
    }
    result.request.setSslConfiguration(*configuration);
    return result;
}

// An empty text means accepted. A missing certificate is refused before acceptPeer is asked, and
// without an acceptPeer every certificate is refused.
QString SecureFetch::refusal(const QString &address, const QString &fingerprint) const
{
    QString reason;
    if (fingerprint.isEmpty())
        reason = QStringLiteral("%1 presented no certificate on the secure channel").arg(address);
    else if (acceptPeer && acceptPeer(address, fingerprint))
        return {};
    else
        reason = QStringLiteral("the identity of %1 changed: its certificate is not the one pinned for it, so nothing was fetched")
                     .arg(address);
    qCInfo(lcDownload).noquote() << "secure fetch from" << address << "refused:" << reason;
    return reason;
}

QString presentedFingerprint(const QSslCertificate &presented, const QList<QSslError> &errors)
{
    QSslCertificate certificate = presented;
    // When no certificate was passed in, the first error that carries one supplies it. If none
    // does, the empty result makes refusal() report a missing certificate.
    for (const QSslError &error : errors) {
        if (!certificate.isNull())
            break;
        certificate = error.certificate();
    }
    return certificate.isNull() ? QString() : certificateFingerprint(certificate.toDer());
}

QString handshakeFailure(const QString &address, const QList<QSslError> &errors)
{
    return QStringLiteral("the secure handshake with %1 failed: %2")
        .arg(address, errors.isEmpty() ? QString() : errors.constFirst().errorString());
}

QString secureSilenceReason(const QString &address, quint16 port, const QString &detail)
{
    return QStringLiteral("%1 does not answer on the secure port %2 (%3); files from a peer whose identity is pinned are not fetched in plain")
        .arg(address)
        .arg(port)
        .arg(detail);
}

SecureReplyCheck::SecureReplyCheck(QNetworkReply *reply, const SecureFetch &secure, QString address)
    : QObject(reply)
    , m_secure(secure)
    , m_address(std::move(address))
{
    // Both signals come from the network module's thread while it waits for the answer, so
    // what is decided here holds before the request goes out.
    connect(reply, &QNetworkReply::sslErrors, this, [this, reply](const QList<QSslError> &errors) {
        // Returning without ignoreSslErrors() lets the handshake fail; m_reason keeps the cause
        // for failureReason().
        if (!tls::onlyUnvouchedErrors(errors)) {
            m_reason = handshakeFailure(m_address, errors);
            return;
        }
        judge(reply, reply->sslConfiguration().peerCertificate(), errors, false);
    });
    // A handshake without errors never raises sslErrors, so the certificate is judged here; being
    // vouched for does not make it the pinned one.
    connect(reply, &QNetworkReply::encrypted, this, [this, reply] {
        judge(reply, reply->sslConfiguration().peerCertificate(), {}, true);
    });
}

void SecureReplyCheck::judge(QNetworkReply *reply, const QSslCertificate &presented, const QList<QSslError> &errors,
                             bool handshakeDone)
{
    // encrypted follows an sslErrors that was accepted, and the same handshake need not be judged
    // twice.
    if (m_accepted && handshakeDone)
        return;
    m_reason = m_secure.refusal(m_address, presentedFingerprint(presented, errors));
    if (m_reason.isEmpty()) {
        m_accepted = true;
        // Has to be called while sslErrors is being handled, or the handshake fails despite the
        // acceptance.
        if (!handshakeDone)
            reply->ignoreSslErrors();
    } else if (handshakeDone) {
        // Needed only once the handshake is done; before that, leaving the errors unignored
        // already ends the connection.
        reply->abort();
    }
}

QString SecureReplyCheck::failureReason(QNetworkReply &reply) const
{
    // Comes first because after abort() the reply's own error says only that it was cancelled.
    if (!m_reason.isEmpty())
        return m_reason;
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::SslHandshakeFailedError:
        // Once the peer was accepted it did answer on the secure port, so a later timeout or
        // closed connection is not reported as silence. The empty text means there is no reason
        // specific to the secure channel.
        if (!m_accepted)
            return secureSilenceReason(m_address, quint16(reply.url().port()), reply.errorString());
        return {};
    default:
        return {};
    }
}

} // namespace ryvo
