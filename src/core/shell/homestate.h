#pragma once

#include "common/result.h"
#include "common/typedobject.h"
#include "shell/chathistory.h"
#include "shell/deviceidentity.h"
#include "shell/devicesearch.h"
#include "shell/linkservice.h"
#include "shell/networkcheck.h"
#include "shell/offeredfiles.h"
#include "shell/outboxes.h"
#include "shell/peertable.h"
#include "shell/peertrust.h"
#include "shell/pinnedpeercheck.h"
#include "shell/seennotices.h"
#include "shell/widesearch.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>

#include <chrono>
#include <memory>

namespace ryvo {

class AutoAccept;

class ListDownloads;
class TCPServer;
struct ReceivedText;

// The owner of the services that have nothing to do with pixels: it makes them for the whole
// run, wires them, starts and stops them in their fixed order, and routes what the message
// server and discovery report. The fronts (the desktop window, the headless front) and their
// conversations (Conversation) call the services it hands out and follow their signals:
//   devices()      the peer table, with every listed peer's preview
//   chatHistory()  the history store, its search and the previews it keeps current
//   trust()        the peers' identities as this device knows them
//   identity()     this device's identity and the TLS settings of the secure channel
//   offers()       the offered files and the security of the file side
//   outboxes()     the messages sent to each peer and their connections
//   deviceSearch() discovery, the added addresses and the device name
//   network()      whether discovery can reach anyone
//   link()         the site link: pinned peers that are away reached through a broker
//   wideSearch()   peers beyond this subnet (DNS-SD, address ranges, addresses passed on) and
//                  the network check
// Lives on the event loop thread. It does not wait on the network, nor on the disk while messages
// come and go: every write of the message road (received and sent messages, delivery marks, the
// pins of the peers' identities) is committed on the history's store thread, and what depends on
// it (an acknowledgement, a sent message going out) follows once that returned (ChatHistory).
class HomeState : public QObject
{
    Q_OBJECT

public:
    // Where the services listen, where conversations connect to, and how long a peer's server
    // has to answer a message. The defaults are the fixed values of the protocol; tests use free
    // ports, loopback addresses and shorter limits.
    struct Endpoints
    {
        quint16 messagePort = 2023;
        QHostAddress messageAddress = QHostAddress(QHostAddress::AnyIPv4);
        quint16 discoveryPort = 2023;
        QHostAddress multicastAddress = QHostAddress(QStringLiteral("239.101.101.101"));
        QHostAddress broadcastAddress = QHostAddress(QHostAddress::Broadcast);
        QString dataFolder; // empty: the per-application data folder
        quint16 peerMessagePort = 2023; // the peers' message servers
        std::chrono::milliseconds answerLimit = Outbox::kAnswerLimit;
        // The secure channel: this device's port (0: it does not listen for it) and the peers' (0:
        // peers are spoken to on the plain wire only), and how long a peer not known to speak it
        // has to answer there.
        quint16 securePort = 2025;
        quint16 peerSecurePort = 2025;
        // The file offer server's port for the secure channel (0: it does not listen for it) and
        // the peers' (0: files are fetched from every peer on plain HTTP).
        quint16 fileSecurePort = 2026;
        quint16 peerFileSecurePort = 2026;
        std::chrono::milliseconds secureAttemptLimit = RouteSecurity().attemptLimit;
        // How long the secure port of a pinned peer has to confirm its name or presence, and how
        // far apart such questions to one peer are at least (PinnedPeerCheck).
        std::chrono::milliseconds pinnedCheckLimit = PinnedPeerCheck::kProbeLimit;
        std::chrono::milliseconds pinnedCheckInterval = PinnedPeerCheck::kProbeInterval;
        // The file offer server's plain port, named by the network check.
        quint16 filePort = 2024;
        // DNS-SD through the system's Avahi daemon; tests that must not meet one turn it off.
        bool serviceDiscovery = true;
        // When the trusted peers are first asked for their peers' addresses, and how far apart
        // (0: they are never asked; tests that count what reaches a secure port).
        std::chrono::milliseconds firstExchangeDelay = WideSearch::kFirstExchangeDelay;
        std::chrono::milliseconds exchangeInterval = WideSearch::kExchangeInterval;
    };

    explicit HomeState(ListDownloads &downloads, QObject *parent = nullptr);
    HomeState(ListDownloads &downloads, Endpoints endpoints, QObject *parent = nullptr);
    ~HomeState() override;

    // Starts the message server now and discovery DeviceSearch::kDiscoveryStartDelay later.
    void initState();
    // The stops of the window-close request: discovery (sends the leave datagram), the message
    // server, the outboxes, the history store. Harmless when repeated or when a service never
    // started.
    void closeHandler();
    void dispose();

    PeerTable &devices() { return m_devices; }
    const PeerTable &devices() const { return m_devices; }
    ChatHistory &chatHistory() { return *m_history; }
    PeerTrust &trust() { return m_identity->trust(); }
    const PeerTrust &trust() const { return m_identity->trust(); }
    DeviceIdentity &identity() { return *m_identity; }
    const DeviceIdentity &identity() const { return *m_identity; }
    OfferedFiles &offers() { return *m_offers; }
    // What saves the offers of chosen verified peers without a click; main sets it, and it must
    // outlive every front that asks for it (null when there is none).
    void setAutoAccept(AutoAccept *autoAccept) { m_autoAccept = autoAccept; }
    AutoAccept *autoAccept() const { return m_autoAccept; }
    Outboxes &outboxes() { return *m_outboxes; }
    DeviceSearch &deviceSearch() { return *m_search; }
    const DeviceSearch &deviceSearch() const { return *m_search; }
    NetworkCheck &network() { return *m_network; }
    const NetworkCheck &network() const { return *m_network; }
    WideSearch &wideSearch() { return *m_wide; }
    SeenNotices &seenNotices() { return *m_seen; }
    LinkService &link() { return *m_link; }
    const LinkService &link() const { return *m_link; }
    const WideSearch &wideSearch() const { return *m_wide; }

    // The road of received chat messages: the message server read them together
    // (TCPServer::messagesRead); each chat message among them is marked unverified unless it came
    // under the certificate pinned for its sender, all are stored in one transaction, the server
    // acknowledges them once that committed, then the device list shows each as its sender's
    // preview and the conversations hear it (ChatHistory::messageReceived). The commit runs on the
    // store thread: the rest follows on this thread when it returned, batch after batch in order.
    void routeReceivedMessages(const QList<ryvo::ReceivedText> &read);
    // The same road for one message handed in directly (as the server's status callback
    // would), stored before it returns on this thread's connection (for tools and tests): fails
    // with the reason it was not taken (not a chat message, or not stored).
    Result<void> tcpServerResult(int status, const QString &address, const QString &text);
    // The road of a heard datagram: to the peer table; a name or leave of a pinned peer only once
    // the peer confirmed it over the secure channel (PinnedPeerCheck). Fails with the reason the
    // datagram was not used.
    Result<void> foundServer(const TypedObject &datagram, const QString &address);

    // The road of a chat message that came through the site link from the pinned identity
    // `fingerprint` at `address`: stored once (by its identifier), with `via` for the run, then
    // told as a received one; `done` says whether the history holds it.
    void routeLinkMessage(const QString &address, const QString &fingerprint, const QString &text, const QString &via,
                          std::function<void(bool stored)> done);

signals:
    // The stops of closeHandler() have all been issued.
    void stopped();

private:
    void stopServices();
    // The chat messages among `read`, each with why it was refused (empty: taken) in `refusals`.
    QList<Message> takeReceived(const QList<ReceivedText> &read, QStringList &refusals) const;

    Endpoints m_endpoints;
    PeerTable m_devices;
    std::unique_ptr<ChatHistory> m_history;
    std::unique_ptr<DeviceIdentity> m_identity;
    std::unique_ptr<OfferedFiles> m_offers;
    AutoAccept *m_autoAccept = nullptr;
    std::unique_ptr<Outboxes> m_outboxes;
    std::unique_ptr<DeviceSearch> m_search;
    std::unique_ptr<NetworkCheck> m_network;
    std::unique_ptr<PinnedPeerCheck> m_pinnedCheck;
    std::unique_ptr<WideSearch> m_wide;
    std::unique_ptr<TCPServer> m_tcpServer;
    std::unique_ptr<SeenNotices> m_seen;
    std::unique_ptr<LinkService> m_link;
    // Identifiers of received messages handed to the store whose commit has not returned yet: a
    // copy that arrives meanwhile is not in the history, and must not be stored beside them.
    QSet<QString> m_idsBeingStored;
    bool m_started = false;
};

} // namespace ryvo
