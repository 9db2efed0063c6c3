#include "download/securefetch.h"

#include "download/logging.h"
#include "offer/downloadaddress.h"
#include "security/fingerprint.h"
#include "security/tlssettings.h"

#include <QNetworkReply>
#include <QSslCertificate>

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
    if (!configuration) {
        result.problem = QStringLiteral("the peer's identity is pinned, and this device has no identity for the secure channel");
        return result;
    }
    result.request.setSslConfiguration(*configuration);
    return result;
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
        QSslCertificate certificate = reply->sslConfiguration().peerCertificate();
        for (const QSslError &error : errors) {
            if (certificate.isNull())
                certificate = error.certificate();
        }
        if (!tls::onlyUnvouchedErrors(errors)) {
            m_reason = QStringLiteral("the secure handshake with %1 failed: %2")
                           .arg(m_address, errors.isEmpty() ? QString() : errors.constFirst().errorString());
            return;
        }
        judge(reply, certificate.isNull() ? QString() : certificateFingerprint(certificate.toDer()), false);
    });
    connect(reply, &QNetworkReply::encrypted, this, [this, reply] {
        const QSslCertificate certificate = reply->sslConfiguration().peerCertificate();
        judge(reply, certificate.isNull() ? QString() : certificateFingerprint(certificate.toDer()), true);
    });
}

void SecureReplyCheck::judge(QNetworkReply *reply, const QString &fingerprint, bool handshakeDone)
{
    if (m_accepted && handshakeDone)
        return;
    if (fingerprint.isEmpty()) {
        m_reason = QStringLiteral("%1 presented no certificate on the secure channel").arg(m_address);
    } else if (m_secure.acceptPeer && m_secure.acceptPeer(m_address, fingerprint)) {
        m_accepted = true;
        if (!handshakeDone)
            reply->ignoreSslErrors();
        return;
    } else {
        m_reason = QStringLiteral("the identity of %1 changed: its certificate is not the one pinned for it, so nothing was fetched")
                       .arg(m_address);
    }
    qCInfo(lcDownload).noquote() << "secure fetch from" << m_address << "refused:" << m_reason;
    if (handshakeDone)
        reply->abort();
}

QString SecureReplyCheck::failureReason(QNetworkReply &reply) const
{
    if (!m_reason.isEmpty())
        return m_reason;
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::SslHandshakeFailedError:
        if (!m_accepted)
            return secureSilenceReason(m_address, quint16(reply.url().port()), reply.errorString());
        return {};
    default:
        return {};
    }
}

} // namespace ryvo
