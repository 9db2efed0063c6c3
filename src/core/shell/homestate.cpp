#include "shell/homestate.h"

#include "common/console.h"
#include "common/preferences.h"
#include "common/typedobject.h"
#include "discovery/ssdp.h"
#include "offer/listdownloads.h"
#include "store/message.h"
#include "transport/tcpserver.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShell, "ryvo.shell")

namespace ryvo {

HomeState::HomeState(ListDownloads &downloads, QObject *parent)
    : HomeState(downloads, Endpoints(), parent)
{
}

HomeState::HomeState(ListDownloads &downloads, Endpoints endpoints, QObject *parent)
    : QObject(parent)
    , m_downloads(downloads)
    , m_endpoints(std::move(endpoints))
    , m_discovery(std::make_unique<ssdp>(m_endpoints.discoveryPort, m_endpoints.multicastAddress,
                                         m_endpoints.broadcastAddress))
    , m_devices([this](const QString &ipAddress) -> Result<QString> {
        const Result<std::optional<Message>> newest = m_historyDb.lastMessage(ipAddress);
        if (!newest)
            return failure(newest.error());
        return *newest ? (*newest)->preview() : QString();
    })
    , m_tcpServer(std::make_unique<TCPServer>(m_endpoints.messagePort, m_endpoints.messageAddress))
{
    // Opened here, before the message server can accept anything, so no received message ever
    // meets an unopened store. A store that cannot be opened leaves the program running without
    // history; every statement on it then fails with a console line.
    (void)m_historyDb.initDB(m_endpoints.dataFolder);

    m_discoveryStartTimer.setSingleShot(true);
    m_discoveryStartTimer.setInterval(kDiscoveryStartDelay);
    connect(&m_discoveryStartTimer, &QTimer::timeout, this, [this] {
        m_discovery->start([this](const TypedObject &datagram, const QString &address) {
            return foundServer(datagram, address);
        });
    });

    connect(&m_devices, &PeerTable::peerAdded, this, &HomeState::peerAdded);
    connect(&m_devices, &PeerTable::peerRemoved, this, &HomeState::peerRemoved);
}

HomeState::~HomeState()
{
    dispose();
}

void HomeState::initState()
{
    if (m_started)
        return;
    m_started = true;
    m_tcpServer->start([this](int status, const QString &address, const QString &text) {
        return tcpServerResult(status, address, text);
    });
    m_discoveryStartTimer.start();
}

void HomeState::closeHandler()
{
    stopServices();
    emit stopped();
}

void HomeState::dispose()
{
    stopServices();
}

void HomeState::stopServices()
{
    // Discovery that has not started yet must not start after shutdown.
    m_discoveryStartTimer.stop();
    m_discovery->stop();
    m_tcpServer->close();
    m_historyDb.closeDB();
}

Result<void> HomeState::tcpServerResult(int status, const QString &address, const QString &text)
{
    if (status != TCPServer::kMessageReceived)
        return {};

    const Result<TypedObject> received = readTypedObject(text);
    if (!received)
        return failure(received.error());
    const QJsonValue content = received->object.value(QStringLiteral("content"));
    if (!content.isString())
        return failure(QStringLiteral("\"content\" is missing or not a text"));

    const Message message = Message::received(address, received->type, content.toString());
    // The store reports its own failure; the pages are told all the same.
    (void)m_historyDb.insertMessage(message);
    m_devices.setPreview(address, message.preview());
    emit messageReceived(message);
    return {};
}

Result<void> HomeState::foundServer(const TypedObject &datagram, const QString &address)
{
    return m_devices.foundServer(datagram, address);
}

void HomeState::pageCallback(const QString &action, const QString &argument, const QString &peerAddress)
{
    // The previews are kept current at every send, receipt and delete, so the device list has
    // nothing to reload.
    if (action == QLatin1String("newMessage"))
        return;
    processDownload(action, argument, peerAddress);
}

void HomeState::processDownload(const QString &action, const QString &argument, const QString &peerAddress)
{
    console(QStringLiteral("processDownload ") + action + QLatin1Char(' ') + argument);
    if (action == QLatin1String("addDownload"))
        m_downloads.append(argument, peerAddress);
}

void HomeState::search()
{
    m_discovery->search();
}

void HomeState::refresh()
{
    m_devices.clear();
    m_discovery->search();
}

Result<std::optional<QString>> HomeState::deviceName() const
{
    return Preferences::deviceName();
}

Result<void> HomeState::saveDeviceName(const QString &name)
{
    console(name);
    return Preferences::setDeviceName(name);
}

Result<QList<Message>> HomeState::history(const QString &ipAddress)
{
    return m_historyDb.history(ipAddress);
}

Result<void> HomeState::storeSent(const Message &message)
{
    Result<void> stored = m_historyDb.insertMessage(message);
    if (stored)
        m_devices.setPreview(message.destIP, message.preview());
    return stored;
}

Result<void> HomeState::deleteConversation(const QString &ipAddress)
{
    Result<void> deleted = m_historyDb.deleteConversation(ipAddress);
    m_devices.reloadPreview(ipAddress);
    return deleted;
}

} // namespace ryvo
