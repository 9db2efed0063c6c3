#pragma once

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
// in their fixed order, and routes what they report. The desktop home page and the headless
// front both sit on top of it and learn about events through its signals, so the two fronts
// behave the same. Lives on the event loop thread; nothing in it blocks.
class HomeState : public QObject
{
    Q_OBJECT

public:
    // Where the services listen. The defaults are the fixed values of the protocol; tests use
    // free ports and loopback addresses.
    struct Endpoints
    {
        quint16 messagePort = 2023;
        QHostAddress messageAddress = QHostAddress(QHostAddress::AnyIPv4);
        quint16 discoveryPort = 2023;
        QHostAddress multicastAddress = QHostAddress(QStringLiteral("239.101.101.101"));
        QHostAddress broadcastAddress = QHostAddress(QHostAddress::Broadcast);
        QString dataFolder; // empty: the per-application data folder
    };

    static constexpr std::chrono::milliseconds kDiscoveryStartDelay{400};

    explicit HomeState(ListDownloads &downloads, QObject *parent = nullptr);
    HomeState(ListDownloads &downloads, Endpoints endpoints, QObject *parent = nullptr);
    ~HomeState() override;

    // Starts the message server now and discovery kDiscoveryStartDelay later.
    void initState();
    // The stops of the window-close request: discovery (sends the leave datagram), the message
    // server, the history store. Harmless when repeated or when a service never started.
    void closeHandler();
    void dispose();

    // Message server status callback. Returns why a received text was not taken (no acknowledgement).
    std::optional<QString> tcpServerResult(int status, const QString &address, const QString &text);
    // Discovery callback: hands the datagram to the peer table.
    std::optional<QString> foundServer(const QString &text, const QString &address);
    // Actions the conversation page reports: "newMessage", "addDownload" (argument: the offered
    // path; peerAddress: the peer it was offered to), anything else is only logged.
    void pageCallback(const QString &action, const QString &argument, const QString &peerAddress);
    void processDownload(const QString &action, const QString &argument, const QString &peerAddress);

    // The refresh of the device list: empties the table and searches again.
    void refresh();

    PeerTable &devices() { return m_devices; }
    chatDB &historyDb() { return m_historyDb; }
    ssdp &discovery() { return *m_discovery; }
    TCPServer &tcpServer() { return *m_tcpServer; }
    ListDownloads &listDownloads() { return m_downloads; }

signals:
    // A peer was appended to the table; the device list shows the whole table again.
    void peerAdded(const ryvo::DeviceInfoPtr &device);
    void peerRemoved(const QString &ipAddress);
    // A chat message was received and handed to the store.
    void messageReceived(const ryvo::Message &message);
    // Something was sent or deleted: the device list reloads every peer's preview.
    void previewsOutdated();
    // The stops of closeHandler() have all been issued.
    void stopped();

private:
    void stopServices();

    ListDownloads &m_downloads;
    Endpoints m_endpoints;
    std::unique_ptr<ssdp> m_discovery;
    PeerTable m_devices;
    std::unique_ptr<TCPServer> m_tcpServer;
    chatDB m_historyDb;
    QTimer m_discoveryStartTimer;
    bool m_started = false;
};

} // namespace ryvo
