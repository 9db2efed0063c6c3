#pragma once

#include <QString>
#include <QUrl>

namespace ryvo {

// The port every peer's file offer server listens on, and its port for the secure channel.
inline constexpr quint16 kOfferPort = 2024;
inline constexpr quint16 kSecureOfferPort = 2026;

// The address at which the peer `peerAddress` serves the file it offered as `name`:
// "http://" + peer + ":2024/" + name. The name comes from the peer, so it is sent as exactly one
// percent-encoded path segment: "?", "#", "%", "/" and blanks reach the offer server, which
// decodes the path, as part of the name and can neither end the path nor add a query or a
// fragment. Characters outside ASCII are sent as their UTF-8 bytes, percent-encoded. With
// `secure`, the same address with "https://" (the secure channel's port is then given).
QUrl downloadAddress(const QString &peerAddress, const QString &name, quint16 port = kOfferPort, bool secure = false);

} // namespace ryvo
