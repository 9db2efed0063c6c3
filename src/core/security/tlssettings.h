#pragma once

#include <QList>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>

#include <chrono>

class QSslSocket;

namespace ryvo {

class Identity;

// The TLS settings both ends of the secure channel use. Peers are self-signed and no authority
// vouches for them: each side presents its own certificate, asks for the other's, and judges it by
// its fingerprint against what it pinned for that address (PeerTrust), not by a chain of trust.
namespace tls {

// A handshake not done within this long is given up.
inline constexpr std::chrono::milliseconds kHandshakeLimit{10'000};

// TLS 1.3 only, `identity`'s certificate and key, the peer's certificate required and no
// authorities to check it against, for either end of a connection.
QSslConfiguration configuration(const Identity &identity);

// True when every error is one that a self-signed certificate, which only its fingerprint
// vouches for, always brings (no authority, no matching host name, dates); false when any is
// something else, such as a missing certificate.
bool onlyUnvouchedErrors(const QList<QSslError> &errors);
// The same judgement of one of OpenSSL's certificate verification results (X509_V_ERR_...), for
// a connection driven by OpenSSL directly.
bool unvouchedVerifyError(int error);

// The fingerprint of the certificate the peer presented on an encrypted socket; empty when it
// presented none.
QString peerFingerprint(const QSslSocket &socket);

} // namespace tls

} // namespace ryvo
