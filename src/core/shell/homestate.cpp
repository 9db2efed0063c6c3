#include "shell/homestate.h"

#include "common/console.h"
#include "common/typedobject.h"
#include "discovery/ssdp.h"
#include "offer/listdownloads.h"
#include "store/message.h"
#include "transport/tcpserver.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShell, "ryvo.shell")

namespace ryvo {

namespace {

// The last component of a path by this system's rules: the name a file offer is known by.
QString fileBaseName(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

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
    , m_tcpServer(std::make_unique<TCPServer>(m_endpoints.messagePort, m_endpoints.messageAddress))
{
    // Opened here, before the message server can accept anything, so no received message ever
    // meets an unopened store. A store that cannot be opened leaves the program running without
    // history; every statement on it then fails with a console line.
    m_historyDb.initDB(m_endpoints.dataFolder);

    m_discoveryStartTimer.setSingleShot(true);
    m_discoveryStartTimer.setInterval(kDiscoveryStartDelay);
    connect(&m_discoveryStartTimer, &QTimer::timeout, this, [this] {
        m_discovery->start([this](const QString &text, const QString &address) {
            return foundServer(text, address);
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

std::optional<QString> HomeState::tcpServerResult(int status, const QString &address, const QString &text)
{
    if (status != TCPServer::kMessageReceived)
        return std::nullopt;

    QString error;
    const std::optional<TypedObject> received = readTypedObject(text, &error);
    if (!received)
        return error;
    const QJsonValue content = received->object.value(QStringLiteral("content"));
    if (!content.isString())
        return QStringLiteral("\"content\" is missing or not a text");

    Message message;
    message.ipAddress = address;
    message.type = received->type;
    message.content = content.toString();
    message.datetime = dateTimeText(QDateTime::currentDateTime());
    if (message.type == QLatin1String(Message::kFileOfferType))
        message.sourceName = fileBaseName(message.content);
    message.status = QStringLiteral("0");
    message.destIP = QString();

    // The store reports its own failure; the pages are told all the same.
    m_historyDb.insertMessage(message);
    emit messageReceived(message);
    return std::nullopt;
}

std::optional<QString> HomeState::foundServer(const QString &text, const QString &address)
{
    return m_devices.foundServer(text, address);
}

void HomeState::pageCallback(const QString &action, const QString &argument, const QString &peerAddress)
{
    if (action == QLatin1String("newMessage")) {
        emit previewsOutdated();
        return;
    }
    processDownload(action, argument, peerAddress);
}

void HomeState::processDownload(const QString &action, const QString &argument, const QString &peerAddress)
{
    console(QStringLiteral("processDownload ") + action + QLatin1Char(' ') + argument);
    if (action == QLatin1String("addDownload"))
        m_downloads.append(argument, peerAddress);
}

void HomeState::refresh()
{
    m_devices.devices().clear();
    m_discovery->search();
}

} // namespace ryvo
