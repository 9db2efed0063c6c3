/*
 * Builds the Qt TLS settings from an identity and decides which certificate faults may be passed
 * over, once in Qt's error kinds and once in OpenSSL's result codes. The two lists express one
 * judgement, so a change to either belongs in both, or connections driven by Qt and by OpenSSL
 * would accept different peers. Passing them does not tell who the peer is; the fingerprint does,
 * and peerFingerprint() takes it from the certificate's DER bytes.
 */
#include "security/tlssettings.h"

#include "security/fingerprint.h"
#include "security/identity.h"

#include <QSslSocket>

#include <openssl/x509_vfy.h>

#include <algorithm>

namespace ryvo::tls {

QSslConfiguration configuration(const Identity &identity)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_3OrLater);
    configuration.setLocalCertificate(identity.certificate());
    configuration.setPrivateKey(identity.privateKey());
    // Set outright because Qt's default mode only queries the peer when the socket is the server,
    // without insisting on a valid certificate.
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // No authority can vouch for a peer, and the system's would only add work to every handshake.
    configuration.setCaCertificates({});
    return configuration;
}

bool onlyUnvouchedErrors(const QList<QSslError> &errors)
{
    // One fault outside the list fails the whole set: self-signed with expired passes, self-signed
    // with revoked does not. An empty list passes.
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

bool unvouchedVerifyError(int error)
{
    // The codes behind the QSslError kinds above (a host name is not checked on this side).
    switch (error) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return true;
    // X509_V_OK lands here too and gives false, so callers ask only about results that are errors.
    default:
        return false;
    }
}

QString peerFingerprint(const QSslSocket &socket)
{
    const QSslCertificate certificate = socket.peerCertificate();
    return certificate.isNull() ? QString() : certificateFingerprint(certificate.toDer());
}

} // namespace ryvo::tls
