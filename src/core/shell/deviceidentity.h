#pragma once

#include "security/identity.h"

#include <QSslConfiguration>
#include <QString>

#include <memory>
#include <optional>

namespace ryvo {

class ChatHistory;
class PeerTrust;
class PinFile;

// This device's identity and what it trusts of the peers': the identity is read, or made at the
// first start, in the folder of the history; the peers' pinned identities (PeerTrust) are kept in
// a pins file beside it (PinFile), written on the history's store thread in order with its other
// writes, so that pinning a peer during a handshake never waits for the disk (a change the person
// asked for waits for its write, as PeerTrust::SavePin says). A damaged identity is told once (identityProblem()) and the
// program runs on without the secure channel; pins that cannot be read are told once
// (PeerTrust::pinsProblem()) and nothing is pinned for the run. Owned by the home state.
class DeviceIdentity
{
public:
    // Reads or makes both, with a console line for each problem. `history` must be open (or have
    // failed to open) and outlive this; the pins file is used only on its store thread after this.
    explicit DeviceIdentity(ChatHistory &history);
    ~DeviceIdentity();

    // Null when it could not be read or made (identityProblem() says why).
    const Identity *identity() const { return m_identity ? &*m_identity : nullptr; }
    QString identityProblem() const { return m_identityProblem; }
    // The peers' identities as this device knows them.
    PeerTrust &trust() { return *m_trust; }
    const PeerTrust &trust() const { return *m_trust; }
    // The TLS settings of both ends of the secure channel, made on first use; null without an
    // identity (or when the TLS backend cannot take it).
    const QSslConfiguration *tlsConfiguration();

private:
    std::optional<Identity> m_identity;
    QString m_identityProblem;
    std::shared_ptr<PinFile> m_pinFile; // shared with the writes handed to the store thread
    std::unique_ptr<PeerTrust> m_trust;
    std::optional<QSslConfiguration> m_tls;
    bool m_tlsUnusable = false;
};

} // namespace ryvo
