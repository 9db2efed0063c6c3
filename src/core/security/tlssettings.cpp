#include "security/tlssettings.h"

#include "security/fingerprint.h"
#include "security/identity.h"

#include <QSslSocket>

#include <algorithm>

namespace ryvo::tls {

QSslConfiguration configuration(const Identity &identity)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_3OrLater);
    configuration.setLocalCertificate(identity.certificate());
    configuration.setPrivateKey(identity.privateKey());
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // No authority can vouch for a peer, and the system's would only add work to every handshake.
    configuration.setCaCertificates({});
    return configuration;
}

bool onlyUnvouchedErrors(const QList<QSslError> &errors)
{
    return std::all_of(errors.cbegin(), errors.cend(), [](const QSslError &error) {
        switch (error.error()) {
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::CertificateUntrusted:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::HostNameMismatch:
        case QSslError::CertificateNotYetValid:
        case QSslError::CertificateExpired:
            return true;
        default:
            return false;
        }
    });
}

QString peerFingerprint(const QSslSocket &socket)
{
    const QSslCertificate certificate = socket.peerCertificate();
    return certificate.isNull() ? QString() : certificateFingerprint(certificate.toDer());
}

} // namespace ryvo::tls
