#pragma once

#include "common/result.h"
#include "common/typedobject.h"
#include "shell/deviceinfo.h"
#include "shell/peertable.h"
#include "store/chatdb.h"
#include "store/message.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace ryvo {

class ListDownloads;
class TCPServer;
class ssdp;

// The part of the home page's state that has nothing to do with pixels: it owns discovery, the
// peer table, the message server and the history store for the whole run, starts and stops them
// in their fixed order, routes what they report and keeps every listed peer's preview current.
// The fronts (the desktop window, the headless front) and their conversations (Conversation)
// sit on top of it: they use its operations and signals and never reach the services inside.
// Lives on the event loop thread; nothing in it blocks.
class HomeState : public QObject
{
    Q_OBJECT

public:
    // Where the services listen, and where conversations connect to. The defaults are the fixed
    // values of the protocol; tests use free ports and loopback addresses.
    struct Endpoints
    {
        quint16 messagePort = 2023;
        QHostAddress messageAddress = QHostAddress(QHostAddress::AnyIPv4);
        quint16 discoveryPort = 2023;
        QHostAddress multicastAddress = QHostAddress(QStringLiteral("239.101.101.101"));
        QHostAddress broadcastAddress = QHostAddress(QHostAddress::Broadcast);
        QString dataFolder; // empty: the per-application data folder
        quint16 peerMessagePort = 2023; // the peers' message servers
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
    // Discovery callback: hands the datagram to the peer table.
    Result<void> foundServer(const TypedObject &datagram, const QString &address);
    // Registers a file whose offer to the peer at `peerAddress` was sent and stored: the console
    // line "processDownload addDownload <path>", then the path appended to the offered files.
    void addDownload(const QString &path, const QString &peerAddress);

    const PeerTable &devices() const { return m_devices; }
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
    // Records that the peer's server acknowledged the sent message stored as `rowId`.
    Result<void> markDelivered(qint64 rowId);
    // Removes both directions of the conversation with `ipAddress` and reads the peer's preview
    // again (empty when nothing is left).
    Result<void> deleteConversation(const QString &ipAddress);

signals:
    // A peer was appended to the table, its preview already filled in.
    void peerAdded(const ryvo::DeviceInfoPtr &device);
    void peerRemoved(const QString &ipAddress);
    // A chat message was received and handed to the store; the sender's preview already shows it.
    void messageReceived(const ryvo::Message &message);
    // The stops of closeHandler() have all been issued.
    void stopped();
    // Discovery tried to bind its socket: true when it is running.
    void discoveryStarted(bool running);

private:
    void stopServices();
    // Builds the record of a received chat message and keeps it for storeReceived(); fails when
    // the text is not a chat message.
    Result<void> takeReceived(int status, const QString &address, const QString &text);
    // Stores the records taken since the last call in one transaction; once committed, each sets
    // its sender's preview and is announced. On failure none is stored and nothing is announced.
    Result<void> storeReceived();

    ListDownloads &m_downloads;
    Endpoints m_endpoints;
    std::unique_ptr<ssdp> m_discovery;
    PeerTable m_devices;
    std::unique_ptr<TCPServer> m_tcpServer;
    chatDB m_historyDb;
    QList<Message> m_received; // taken, not yet stored
    QTimer m_discoveryStartTimer;
    bool m_started = false;
};

} // namespace ryvo
