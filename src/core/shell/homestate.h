#pragma once

#include "common/result.h"
#include "common/typedobject.h"
#include "shell/deviceinfo.h"
#include "shell/outbox.h"
#include "shell/peertable.h"
#include "shell/peertrust.h"
#include "shell/pinnedpeercheck.h"
#include "security/identity.h"
#include "store/chatdb.h"
#include "store/historypage.h"
#include "store/searchindex.h"
#include "store/message.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QTimer>

#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>

namespace ryvo {

class FileOfferServer;
class PinFile;
class ListDownloads;
struct SecureFetch;
class SearchIndexer;
class TCPServer;
class ssdp;

// The part of the home page's state that has nothing to do with pixels: it owns discovery, the
// peer table, the message server and the history store for the whole run, starts and stops them
// in their fixed order, routes what they report and keeps every listed peer's preview current.
// The fronts (the desktop window, the headless front) and their conversations (Conversation)
// sit on top of it: they use its operations and signals and never reach the services inside.
// Lives on the event loop thread; nothing in it blocks.
//
// It also holds this device's identity (read, or made at the first start, in the data folder)
// and what it trusts of the peers' (PeerTrust, kept in a pins file beside the history, PinFile):
// the message server listens for the secure channel beside the plain wire, every outbox reaches
// its peer the way the trust says, and each received message is marked unverified when it did
// not come from the identity pinned for its sender. A damaged identity is told once
// (identityProblem()) and the program runs on without the secure channel; pins that cannot be
// read are told once (PeerTrust::pinsProblem()) and nothing is pinned for the run.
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
    };

    static constexpr std::chrono::milliseconds kDiscoveryStartDelay{400};
    // The largest UDP payload over IPv4: an announcement longer than this cannot be sent at all.
    static constexpr qsizetype kMaxAnnouncementSize = 65507;

    explicit HomeState(ListDownloads &downloads, QObject *parent = nullptr);
    HomeState(ListDownloads &downloads, Endpoints endpoints, QObject *parent = nullptr);
    ~HomeState() override;

    // Starts the message server now and discovery kDiscoveryStartDelay later.
    void initState();
    // The stops of the window-close request: discovery (sends the leave datagram), the message
    // server, the history store. Harmless when repeated or when a service never started.
    void closeHandler();
    void dispose();

    // Message server status callback. Fails with the reason a received text was not taken (no
    // acknowledgement): not a chat message, or not stored. The message server itself goes through
    // takeReceived() and storeReceived(), so that the messages it reads together are stored in
    // one transaction; this is the same for one message.
    Result<void> tcpServerResult(int status, const QString &address, const QString &text);
    // Discovery callback: hands the datagram to the peer table; a name or leave of a pinned peer
    // only once the peer confirmed it over the secure channel (PinnedPeerCheck).
    Result<void> foundServer(const TypedObject &datagram, const QString &address);
    // Registers a file whose offer to the peer at `peerAddress` was sent and stored (as the row
    // `messageId`, 0 when not known): the console line "processDownload addDownload <path>", then
    // the path appended to the offered files.
    void addDownload(const QString &path, const QString &peerAddress, qint64 messageId = 0);
    // The file offer server sent the whole of the file offered as `name` to `requester`: the
    // newest such offer to it is recorded as fetched now (offerFetched). Offers not stored, and
    // names not offered to the requester, are ignored.
    void fileServed(const QString &name, const QHostAddress &requester);
    // The offers sent to the peer at `ipAddress` that it fetched, with when.
    Result<QList<OfferFetch>> fetchedOffers(const QString &ipAddress);

    const PeerTable &devices() const { return m_devices; }

    // This device's identity; null when it could not be read or made (identityProblem() says why).
    const Identity *identity() const { return m_identity ? &*m_identity : nullptr; }
    QString identityProblem() const { return m_identityProblem; }
    // The peers' identities as this device knows them.
    PeerTrust &trust() { return *m_trust; }
    const PeerTrust &trust() const { return *m_trust; }
    // The TLS settings of both ends of the secure channel, made on first use; null without an
    // identity (or when the TLS backend cannot take it).
    const QSslConfiguration *tlsConfiguration();
    // The file side of the secure channel. serveFilesSecurely() has `server` (which must outlive
    // this) listen on the secure port with this device's identity, pinning a client's certificate
    // on first contact and refusing a changed one (identityChanged()), and refuse plain requests
    // from peers that must be served securely (filesGoSecurely()). Nothing without an identity.
    void serveFilesSecurely(FileOfferServer &server);
    // Files from `address`, and files to it, go over the secure channel only: its identity is
    // pinned and the person did not accept the plain wire from it.
    bool filesGoSecurely(const QString &address) const;
    // How the Downloader fetches files from the peers (SecureFetch), by the trust above.
    void fillSecureFetch(SecureFetch &fetch);
    // The clock the peers' presence is judged by (PeerTable::setClock), for tests; presence is
    // looked at by it at once.
    void setPresenceClock(PeerTable::Clock clock);
    // A new search of the network.
    void search();
    // The refresh of the device list: empties the table (PeerTable::cleared) and searches again.
    void refresh();

    // Peers added by address: searched by unicast at once (when discovery is running), and again
    // with every search, at discovery's start and with every periodic announcement. The list is
    // kept in the preferences and survives restarts. addAddress() and forgetAddress() fail for
    // anything but the dotted address of one host, and when the list cannot be stored;
    // addAddress() also refuses this device itself (checkNotThisDevice), which would answer its
    // own search and list itself.
    Result<void> addAddress(const QString &address);
    // Forgets an added address (nothing when it was not added); a peer already listed through it
    // stays listed until the next refresh.
    Result<void> forgetAddress(const QString &address);
    Result<QStringList> addedAddresses() const;
    // Sends the search datagram to `address` now; fails while discovery is not running.
    Result<void> searchAddress(const QString &address);
    // True while discovery has not started yet (its start is kDiscoveryStartDelay after
    // initState()); discoveryStarted() then tells whether it bound.
    bool isDiscoveryStarting() const;

    // The stored device name; nothing when none was ever stored.
    Result<std::optional<QString>> deviceName() const;
    // The name this device is announced under: the stored one, else the platform's name for it.
    QString nameInUse() const;

    // Whether discovery can reach anyone: it is listening, and an interface is up with an IPv4
    // address other than loopback. Looked at every kNetworkCheckInterval from initState() on
    // (networkStateChanged tells a change); tests set the probe of the interfaces.
    enum class NetworkState { Usable, NoNetwork, DiscoveryFailed };
    Q_ENUM(NetworkState)
    static constexpr std::chrono::seconds kNetworkCheckInterval{5};
    NetworkState networkState() const { return m_networkState; }
    void setInterfaceProbe(std::function<bool()> probe);
    // Prints the name as a console line, then stores it exactly as given. Discovery announces
    // it from its next refresh on. A name whose announcement would not fit in one datagram is
    // refused (nothing printed, nothing stored): the device would vanish from its peers.
    Result<void> saveDeviceName(const QString &name);

    // For the conversations: the port of the peers' message servers, and the history of one
    // peer. Writing goes through storeSent() and deleteConversation(), which keep the peer's
    // preview current.
    quint16 peerMessagePort() const { return m_endpoints.peerMessagePort; }
    // The newest 100 messages exchanged with the peer at `ipAddress`, oldest first.
    Result<QList<Message>> history(const QString &ipAddress);
    // Stores a sent message and gives the stored row's id; once stored, it is the preview of the
    // peer it went to.
    Result<qint64> storeSent(const Message &message);
    // The messages sent to the peer at `address` and their connection, made on first use and
    // kept for the run (Outbox). Its answers and give-ups are told by messageDelivered() and
    // messageUndelivered(). When the services stop, every message still waiting is given up.
    Outbox &outbox(const QString &address);
    // The outbox of `address` if one was made; null otherwise.
    const Outbox *findOutbox(const QString &address) const;
    // The full path of the file offered to `peerAddress` under the base name `name`, if any.
    std::optional<QString> offeredPath(const QString &name, const QString &peerAddress) const;
    // Removes both directions of the conversation with `ipAddress` and reads the peer's preview
    // again (empty when nothing is left).
    Result<void> deleteConversation(const QString &ipAddress);

    // Pages of the conversation with `ipAddress`, by row id (chatDB::historyBefore and
    // historyAfter): the `limit` rows before `beforeId` (kNewest: the newest rows) or after
    // `afterId`, oldest first.
    static constexpr int kHistoryPageSize = 100;
    static constexpr qint64 kNewest = std::numeric_limits<qint64>::max();
    Result<HistoryPage> historyBefore(const QString &ipAddress, qint64 beforeId, int limit = kHistoryPageSize);
    Result<HistoryPage> historyAfter(const QString &ipAddress, qint64 afterId, int limit = kHistoryPageSize);

    // The newest sql::kSearchLimit messages of every conversation whose text holds the words of
    // `text` (SearchIndex::search), newest first. Messages stored a moment ago are indexed
    // first; while a large history is still being indexed, the result covers only the indexed
    // part and says so. Fails when the history has no search index.
    struct SearchResult
    {
        QList<SearchHit> hits;
        bool complete = true;
    };
    Result<SearchResult> search(const QString &text);
    // Builds and follows the search index; its signals tell a build's progress.
    const SearchIndexer &searchIndexer() const { return *m_indexer; }

signals:
    // A peer was appended to the table, its preview already filled in.
    void peerAdded(const ryvo::DeviceInfoPtr &device);
    // A peer left, or made room for a newcomer in a full table.
    void peerRemoved(const QString &ipAddress);
    // A listed peer announced itself with another name or type code; the record shows it already.
    void peerChanged(const ryvo::DeviceInfoPtr &device);
    // A chat message was received and handed to the store; the sender's preview already shows it.
    void messageReceived(const ryvo::Message &message);
    // A message sent to a peer was answered by its server; its row is marked delivered.
    void messageDelivered(const ryvo::Message &message);
    // A message sent to a peer was given up (no answer in time, its connection ended, no
    // connection could be made, or the program stopped); its row is marked not delivered. The
    // peer's preview does not change.
    void messageUndelivered(const ryvo::Message &message);
    // The stops of closeHandler() have all been issued.
    void stopped();
    // Discovery tried to bind its socket: true when it is running.
    void discoveryStarted(bool running);
    // The peer at `peerAddress` fetched a file offered to it; fetchedOffers() tells which.
    void offerFetched(const QString &peerAddress);
    void networkStateChanged(ryvo::HomeState::NetworkState state);
    // A certificate other than the pinned one was seen at `address` (PeerTrust::identityChanged).
    void identityChanged(const QString &address);
    // What trust() tells of `address` changed.
    void trustChanged(const QString &address);

private:
    void stopServices();
    void checkNetwork();
    // Builds the record of a received chat message and keeps it for storeReceived(); fails when
    // the text is not a chat message.
    Result<void> takeReceived(int status, const QString &address, const QString &text,
                              const QString &fingerprint = {});
    void openIdentity();
    // Stores the records taken since the last call in one transaction and keeps them for
    // tellStored(). On failure none is stored and nothing will be announced.
    Result<void> storeReceived();
    // Each record stored since the last call sets its sender's preview and is announced. The
    // message server calls it once the acknowledgements of the commit are written.
    void tellStored();

    ListDownloads &m_downloads;
    Endpoints m_endpoints;
    std::unique_ptr<ssdp> m_discovery;
    PeerTable m_devices;
    std::unique_ptr<TCPServer> m_tcpServer;
    chatDB m_historyDb;
    QList<Message> m_received; // taken, not yet stored
    QList<Message> m_stored;   // stored, not yet announced
    std::map<QString, std::unique_ptr<Outbox>> m_outboxes; // by peer address
    std::unique_ptr<SearchIndexer> m_indexer;
    std::optional<Identity> m_identity;
    QString m_identityProblem;
    std::unique_ptr<PinFile> m_pinFile;
    std::unique_ptr<PeerTrust> m_trust;
    std::unique_ptr<PinnedPeerCheck> m_pinnedCheck;
    std::optional<QSslConfiguration> m_tls;
    bool m_tlsUnusable = false;
    QTimer m_discoveryStartTimer;
    QTimer m_networkTimer;
    std::function<bool()> m_interfaceProbe;
    NetworkState m_networkState = NetworkState::Usable;
    bool m_discoveryFailed = false;
    bool m_started = false;
};

} // namespace ryvo
