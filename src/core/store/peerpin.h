#pragma once

#include <QString>

namespace ryvo {

// What this device knows of the identity of the peer at one address, as kept in the history file
// (table peer_identity): the fingerprint of the certificate it presented at the first secure
// contact, and what has happened since.
struct PeerPin
{
    QString address;     // dotted IPv4
    QString fingerprint; // the pinned certificate's fingerprint
    bool verified = false; // the person compared the verification code and said it matched
    QString changedTo;   // a different certificate seen at the address, not trusted; empty: none
    bool plainAccepted = false; // the person accepted the plain wire from it after it stopped speaking securely
    QString firstSeen;   // date-time text of the first secure contact

    bool operator==(const PeerPin &other) const = default;
};

} // namespace ryvo
