#include "shell/homestate.h"

#include "common/console.h"
#include "common/devicetype.h"
#include "common/ipv4.h"
#include "common/preferences.h"
#include "common/typedobject.h"
#include "discovery/datagrams.h"
#include "discovery/localaddresses.h"
#include "discovery/ssdp.h"
#include "offer/listdownloads.h"
#include "security/tlssettings.h"
#include "download/securefetch.h"
#include "offer/fileofferserver.h"
#include "shell/pinnedpeercheck.h"
#include "shell/searchindexer.h"
#include "store/message.h"
#include "store/pinfile.h"
#include "store/statements.h"
#include "transport/tcpserver.h"
#include "transport/wireformat.h"

#include <QFileInfo>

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
    m_indexer = std::make_unique<SearchIndexer>(m_historyDb);
    m_indexer->start();
    openIdentity();
    m_pinnedCheck = std::make_unique<PinnedPeerCheck>(
        m_devices, *m_trust,
        PinnedPeerCheck::Settings{m_endpoints.peerSecurePort, [this] { return tlsConfiguration(); },
                                  m_endpoints.pinnedCheckLimit, m_endpoints.pinnedCheckInterval,
                                  m_endpoints.peerMessagePort, ConsoleLimits{}});
    connect(m_trust.get(), &PeerTrust::trustChanged, m_pinnedCheck.get(), &PinnedPeerCheck::trustChanged);

    m_discoveryStartTimer.setSingleShot(true);
    m_discoveryStartTimer.setInterval(kDiscoveryStartDelay);
    connect(m_discovery.get(), &ssdp::bound, this, [this] {
        emit discoveryStarted(true);
        checkNetwork();
    });
    connect(m_discovery.get(), &ssdp::bindFailed, this, [this] {
        m_discoveryFailed = true;
        emit discoveryStarted(false);
        checkNetwork();
    });
    m_interfaceProbe = [] {
        const std::optional<QList<QNetworkInterface>> interfaces = readSystemInterfaces();
        if (!interfaces)
            return true; // not known: the search goes on as if
        for (const InterfaceAddresses &entry : selectInterfaces(*interfaces, AddressFilter::OwnIPv4)) {
            const auto flags = entry.interface.flags();
            if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning))
                return true;
        }
        return false;
    };
    m_networkTimer.setInterval(kNetworkCheckInterval);
    connect(&m_networkTimer, &QTimer::timeout, this, &HomeState::checkNetwork);
    connect(&m_discoveryStartTimer, &QTimer::timeout, this, [this] {
        if (const Result<QStringList> added = Preferences::addedAddresses())
            m_discovery->setAddedAddresses(*added);
        else
            console(QStringLiteral("cannot read the added addresses: ") + added.error());
        m_discovery->start([this](const TypedObject &datagram, const QString &address) {
            return foundServer(datagram, address);
        });
    });

    connect(&m_devices, &PeerTable::peerAdded, this, &HomeState::peerAdded);
    connect(&m_devices, &PeerTable::peerRemoved, this, &HomeState::peerRemoved);
    connect(&m_devices, &PeerTable::peerChanged, this, &HomeState::peerChanged);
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
    // Messages read together are stored in one transaction and acknowledged once it committed.
    m_tcpServer->setNameAnswer([this] { return datagrams::announcement(nameInUse(), m_discovery->deviceType()); });
    m_tcpServer->setCommitCallback([this] { return storeReceived(); }, [this] { tellStored(); });
    m_tcpServer->start([this](int status, const QString &address, const QString &text, const QString &fingerprint) {
        return takeReceived(status, address, text, fingerprint);
    });
    if (m_identity && m_endpoints.securePort != 0) {
        m_tcpServer->startSecure(
            m_endpoints.securePort, [this] { return tlsConfiguration(); },
            [this](const QString &address, const QString &fingerprint) { m_trust->secureContact(address, fingerprint); });
    }
    m_discoveryStartTimer.start();
    checkNetwork();
    m_networkTimer.start();
}

void HomeState::setInterfaceProbe(std::function<bool()> probe)
{
    m_interfaceProbe = std::move(probe);
    checkNetwork();
}

void HomeState::checkNetwork()
{
    const NetworkState state = m_discoveryFailed ? NetworkState::DiscoveryFailed
        : m_interfaceProbe()                     ? NetworkState::Usable
                                                 : NetworkState::NoNetwork;
    if (state == m_networkState)
        return;
    m_networkState = state;
    emit networkStateChanged(state);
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
    m_networkTimer.stop();
    m_discovery->stop();
    m_tcpServer->close();
    // Nothing will write them any more: they are not left waiting in the history.
    for (const auto &[address, outbox] : m_outboxes)
        outbox->giveUpAll();
    m_indexer->stop();
    m_historyDb.closeDB();
}

void HomeState::openIdentity()
{
    const QString folder = QFileInfo(m_historyDb.filePath()).absolutePath();
    Result<Identity::Opened> opened = m_historyDb.filePath().isEmpty()
        ? Result<Identity::Opened>(failure(QStringLiteral("there is no data folder for the identity")))
        : Identity::open(folder);
    if (opened) {
        m_identity = std::move(opened->identity);
    } else {
        m_identityProblem = opened.error();
        console(m_identityProblem);
    }
    // The pins live in a file of their own, so that a damaged history cannot drop them; the
    // history's are taken over once, when there is no such file yet.
    m_pinFile = std::make_unique<PinFile>(folder);
    QList<PeerPin> pins;
    QString pinsProblem;
    if (Result<QList<PeerPin>> kept = m_pinFile->open([this] {
            return m_historyDb.isOpen() || !QFileInfo::exists(m_historyDb.filePath())
                ? m_historyDb.pins()
                : Result<QList<PeerPin>>(failure(QStringLiteral("the history cannot be opened")));
        })) {
        pins = std::move(*kept);
    } else {
        pinsProblem = QStringLiteral("the pinned identities of the peers cannot be read (") + kept.error()
            + QStringLiteral("): no peer is pinned or trusted until the file is repaired or removed");
        console(pinsProblem);
    }
    m_trust = std::make_unique<PeerTrust>(m_identity ? m_identity->fingerprint() : QString(), pins,
                                          [this](const PeerPin &pin) { return m_pinFile->save(pin); });
    m_trust->setPinsProblem(pinsProblem);
    connect(m_trust.get(), &PeerTrust::identityChanged, this, &HomeState::identityChanged);
    connect(m_trust.get(), &PeerTrust::trustChanged, this, &HomeState::trustChanged);
}

void HomeState::serveFilesSecurely(FileOfferServer &server)
{
    server.setPlainRefusal([this](const QString &address) { return filesGoSecurely(address); });
    if (!m_identity || m_endpoints.fileSecurePort == 0)
        return;
    server.startSecureServer(
        m_endpoints.fileSecurePort, [this] { return tlsConfiguration(); },
        [this](const QString &address, const QString &fingerprint) {
            return m_trust->acceptCertificate(address, fingerprint);
        });
}

bool HomeState::filesGoSecurely(const QString &address) const
{
    return m_trust->filesGoSecurely(address);
}

void HomeState::fillSecureFetch(SecureFetch &fetch)
{
    fetch.port = m_endpoints.peerFileSecurePort;
    fetch.required = [this](const QString &address) {
        return m_endpoints.peerFileSecurePort != 0 && filesGoSecurely(address);
    };
    fetch.configuration = [this] { return tlsConfiguration(); };
    fetch.acceptPeer = [this](const QString &address, const QString &fingerprint) {
        return m_trust->acceptCertificate(address, fingerprint);
    };
}

const QSslConfiguration *HomeState::tlsConfiguration()
{
    if (m_tls)
        return &*m_tls;
    if (!m_identity || m_tlsUnusable)
        return nullptr;
    QSslConfiguration configuration = tls::configuration(*m_identity);
    if (configuration.privateKey().isNull() || configuration.localCertificate().isNull()) {
        m_tlsUnusable = true;
        console(QStringLiteral("the secure channel is off: the TLS backend cannot use this device's identity"));
        return nullptr;
    }
    m_tls = std::move(configuration);
    return &*m_tls;
}

Result<void> HomeState::tcpServerResult(int status, const QString &address, const QString &text)
{
    if (const Result<void> taken = takeReceived(status, address, text); !taken)
        return taken;
    const Result<void> stored = storeReceived();
    if (stored)
        tellStored();
    return stored;
}

Result<void> HomeState::takeReceived(int status, const QString &address, const QString &text,
                                     const QString &fingerprint)
{
    if (status != TCPServer::kMessageReceived)
        return {};

    // Messages as senders write them are read in one pass; anything else goes to the full JSON
    // parser, which takes what JSON allows and says what is wrong with the rest.
    Message message;
    if (std::optional<wire::ChatMessage> chat = wire::readChatMessage(text)) {
        message = Message::received(address, chat->type, chat->content);
    } else {
        const Result<TypedObject> received = readTypedObject(text);
        if (!received)
            return failure(received.error());
        const QJsonValue content = received->object.value(QStringLiteral("content"));
        if (!content.isString())
            return failure(QStringLiteral("\"content\" is missing or not a text"));
        message = Message::received(address, received->type, content.toString());
    }
    message.unverified = m_trust->isUnverified(address, fingerprint);
    m_received.append(std::move(message));
    return {};
}

Result<void> HomeState::storeReceived()
{
    const QList<Message> messages = std::exchange(m_received, {});
    // Acknowledged means stored: messages the store did not keep are not acknowledged and not
    // shown, so the sender can tell they did not arrive. The store has printed why.
    if (const Result<void> stored = m_historyDb.insertMessages(messages); !stored)
        return failure(QStringLiteral("not stored: ") + stored.error());
    m_stored.append(messages);
    return {};
}

void HomeState::tellStored()
{
    const QList<Message> messages = std::exchange(m_stored, {});
    if (!messages.isEmpty())
        m_indexer->historyChanged();
    for (const Message &message : messages) {
        m_devices.setPreview(message.ipAddress, message.preview());
        emit messageReceived(message);
    }
}

Result<void> HomeState::foundServer(const TypedObject &datagram, const QString &address)
{
    if (m_pinnedCheck->take(datagram, address))
        return {};
    return m_devices.foundServer(datagram, address);
}

void HomeState::addDownload(const QString &path, const QString &peerAddress, qint64 messageId)
{
    console(QStringLiteral("processDownload addDownload ") + path);
    m_downloads.append(path, peerAddress, messageId);
}

void HomeState::fileServed(const QString &name, const QHostAddress &requester)
{
    const std::optional<OfferedFile> offer = m_downloads.newestMatch(name, requester);
    if (!offer || offer->messageId <= 0)
        return;
    if (const Result<void> recorded = m_historyDb.recordOfferFetched(offer->messageId, dateTimeText(QDateTime::currentDateTime()));
        !recorded)
        return;
    emit offerFetched(offer->peerAddress);
}

Result<QList<OfferFetch>> HomeState::fetchedOffers(const QString &ipAddress)
{
    return m_historyDb.fetchedOffers(ipAddress);
}

void HomeState::setPresenceClock(PeerTable::Clock clock)
{
    m_devices.setClock(std::move(clock));
    m_devices.checkPresence();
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

Result<void> HomeState::addAddress(const QString &address)
{
    if (const Result<void> usable = checkHostIPv4(address); !usable)
        return usable;
    // Searching this device itself would have it answer itself and list itself as a peer.
    const std::optional<QList<QNetworkInterface>> interfaces = readSystemInterfaces();
    if (!interfaces)
        console(QStringLiteral("cannot read the network interfaces, so only loopback is refused for ") + address);
    if (const Result<void> foreign = checkNotThisDevice(QHostAddress(address), ipv4Entries(interfaces.value_or(QList<QNetworkInterface>())));
        !foreign)
        return foreign;
    Result<QStringList> added = Preferences::addedAddresses();
    if (!added)
        return failure(added.error());
    if (!added->contains(address)) {
        added->append(address);
        if (const Result<void> stored = Preferences::setAddedAddresses(*added); !stored)
            return failure(QStringLiteral("cannot remember ") + address + QStringLiteral(": ") + stored.error());
    }
    console(QStringLiteral("add address ") + address);
    m_discovery->setAddedAddresses(*added);
    // Before discovery runs, its first search carries the address.
    if (m_discovery->isStarting())
        return {};
    return m_discovery->searchAddress(address);
}

Result<void> HomeState::forgetAddress(const QString &address)
{
    if (!isDottedIPv4(address))
        return failure(QStringLiteral("not an IPv4 address in the dotted form (such as 192.168.1.20): ") + address);
    Result<QStringList> added = Preferences::addedAddresses();
    if (!added)
        return failure(added.error());
    if (added->removeAll(address) > 0) {
        if (const Result<void> stored = Preferences::setAddedAddresses(*added); !stored)
            return failure(QStringLiteral("cannot forget ") + address + QStringLiteral(": ") + stored.error());
    }
    console(QStringLiteral("forget address ") + address);
    m_discovery->setAddedAddresses(*added);
    return {};
}

Result<QStringList> HomeState::addedAddresses() const
{
    return Preferences::addedAddresses();
}

Result<void> HomeState::searchAddress(const QString &address)
{
    return m_discovery->searchAddress(address);
}

bool HomeState::isDiscoveryStarting() const
{
    return m_discovery->isStarting();
}

Result<std::optional<QString>> HomeState::deviceName() const
{
    return Preferences::deviceName();
}

QString HomeState::nameInUse() const
{
    if (const Result<std::optional<QString>> stored = Preferences::deviceName(); stored && stored->has_value())
        return **stored;
    return ssdp::platformDeviceName();
}

Result<void> HomeState::saveDeviceName(const QString &name)
{
    // Measured with a device type code (all are equally long), so the name fits whichever
    // platform announces it.
    const qsizetype size = datagrams::announcement(name, QString(deviceTypeCode(DeviceType::Android))).size();
    if (size > kMaxAnnouncementSize)
        return failure(QStringLiteral("the name does not fit in one announcement datagram (%1 bytes, at most %2)")
                           .arg(size)
                           .arg(kMaxAnnouncementSize));
    console(name);
    return Preferences::setDeviceName(name);
}

Result<QList<Message>> HomeState::history(const QString &ipAddress)
{
    return m_historyDb.history(ipAddress);
}

Result<qint64> HomeState::storeSent(const Message &message)
{
    Result<qint64> stored = m_historyDb.insertMessage(message);
    if (stored) {
        m_indexer->historyChanged();
        m_devices.setPreview(message.destIP, message.preview());
    }
    return stored;
}

Outbox &HomeState::outbox(const QString &address)
{
    std::unique_ptr<Outbox> &outbox = m_outboxes[address];
    if (!outbox) {
        RouteSecurity secure;
        secure.trust = m_endpoints.peerSecurePort != 0 ? m_trust.get() : nullptr;
        secure.port = m_endpoints.peerSecurePort;
        secure.configuration = [this] { return tlsConfiguration(); };
        secure.attemptLimit = m_endpoints.secureAttemptLimit;
        outbox = std::make_unique<Outbox>(address, m_endpoints.peerMessagePort, m_endpoints.answerLimit,
                                          [this](qint64 rowId, const QString &status) {
                                              return m_historyDb.updateStatus(rowId, status);
                                          },
                                          std::move(secure));
        connect(outbox.get(), &Outbox::delivered, this, &HomeState::messageDelivered);
        connect(outbox.get(), &Outbox::undelivered, this, &HomeState::messageUndelivered);
    }
    return *outbox;
}

const Outbox *HomeState::findOutbox(const QString &address) const
{
    const auto found = m_outboxes.find(address);
    return found == m_outboxes.end() ? nullptr : found->second.get();
}

std::optional<QString> HomeState::offeredPath(const QString &name, const QString &peerAddress) const
{
    const std::optional<OfferedFile> offered = m_downloads.match(name, QHostAddress(peerAddress));
    if (!offered)
        return std::nullopt;
    return offered->path;
}

Result<void> HomeState::deleteConversation(const QString &ipAddress)
{
    Result<void> deleted = m_historyDb.deleteConversation(ipAddress);
    m_indexer->historyChanged();
    m_devices.reloadPreview(ipAddress);
    return deleted;
}

Result<HistoryPage> HomeState::historyBefore(const QString &ipAddress, qint64 beforeId, int limit)
{
    return m_historyDb.historyBefore(ipAddress, beforeId, limit);
}

Result<HistoryPage> HomeState::historyAfter(const QString &ipAddress, qint64 afterId, int limit)
{
    return m_historyDb.historyAfter(ipAddress, afterId, limit);
}

Result<HomeState::SearchResult> HomeState::search(const QString &text)
{
    SearchResult result;
    result.complete = m_indexer->catchUp();
    SearchIndex *index = m_historyDb.searchIndex();
    if (!index)
        return failure(QStringLiteral("the history has no search index"));
    Result<QList<SearchHit>> hits = index->search(text, sql::kSearchLimit);
    if (!hits)
        return failure(hits.error());
    result.hits = std::move(*hits);
    return result;
}

} // namespace ryvo
