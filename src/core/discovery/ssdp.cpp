#include "discovery/ssdp.h"

#include "common/console.h"
#include "common/devicetype.h"
#include "common/preferences.h"
#include "discovery/datagrams.h"

#include <QLoggingCategory>
#include <QSysInfo>
#include <QUdpSocket>
#include <QVariant>

#if defined(Q_OS_ANDROID)
#include <QJniObject>
#endif

Q_LOGGING_CATEGORY(lcDiscovery, "ryvo.discovery")

namespace ryvo {

namespace {

const QString kDroppedLines = QStringLiteral("dropped datagrams");

struct PlatformIdentity
{
    QString name;
    // Platforms without a type code leave the current one as it is.
    std::optional<QString> type;
};

// Android gives the model name; the desktops and iOS have no Qt access to the computer or
// owner-set name, so they announce the host name, as every platform without a name of its own
// does. (The program builds on POSIX systems only, so Windows has no branch.)
Result<PlatformIdentity> platformIdentity()
{
#if defined(Q_OS_ANDROID)
    const QJniObject model = QJniObject::getStaticObjectField("android/os/Build", "MODEL", "Ljava/lang/String;");
    if (!model.isValid())
        return failure(QStringLiteral("cannot read android.os.Build.MODEL"));
    return PlatformIdentity{model.toString(), QString(deviceTypeCode(DeviceType::Android))};
#elif defined(Q_OS_MACOS)
    return PlatformIdentity{QSysInfo::machineHostName(), QString(deviceTypeCode(DeviceType::MacOS))};
#elif defined(Q_OS_IOS)
    return PlatformIdentity{QSysInfo::machineHostName(), QString(deviceTypeCode(DeviceType::IOS))};
#else
    return PlatformIdentity{QSysInfo::machineHostName(), std::nullopt};
#endif
}

QString addressListText(const QList<QHostAddress> &addresses)
{
    QStringList texts;
    for (const QHostAddress &address : addresses)
        texts.append(address.toString());
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

ssdp::ssdp(quint16 port, QHostAddress multicastAddress, QHostAddress broadcastAddress, QObject *parent)
    : QObject(parent)
    , m_multicastAddress(std::move(multicastAddress))
    , m_broadcastAddress(std::move(broadcastAddress))
    , m_droppedLines(ConsoleLimits{}, [this] { return m_clock(); },
                     [](const QString &line) { qCWarning(lcDiscovery).noquote() << line; })
    , m_port(port)
{
    // A precise timer: a coarse one may fire up to 5 % early, before the announced delay.
    m_firstAnnouncementTimer.setSingleShot(true);
    m_firstAnnouncementTimer.setTimerType(Qt::PreciseTimer);
    m_firstAnnouncementTimer.setInterval(kFirstAnnouncementDelay);
    connect(&m_firstAnnouncementTimer, &QTimer::timeout, this, [this] {
        broadcastSelf();
        search();
    });
    connect(&m_timer, &QTimer::timeout, this, &ssdp::refresh);
}

ssdp::~ssdp() = default;

bool ssdp::isBound() const
{
    return m_dataSocket && m_dataSocket->state() == QAbstractSocket::BoundState;
}

void ssdp::start()
{
    if (m_state != State::Created) {
        qCWarning(lcDiscovery) << "start ignored: the service was started or stopped before";
        return;
    }
    getHostName();
    recordLocalIP();

    auto *socket = new QUdpSocket(this);
    // Address reuse lets other copies and tools share the port; on Linux Qt maps these flags to
    // SO_REUSEADDR alone, leaving port reuse off.
    if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), m_port,
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        const QString reason = socket->errorString();
        delete socket;
        m_state = State::BindFailed;
        qCWarning(lcDiscovery).noquote() << "cannot bind UDP port" << m_port << "-" << reason;
        emit bindFailed(reason);
        return;
    }
    // Options apply to the native socket, which exists only once bound. Peers may sit a few
    // routers away, hence the time-to-live above 1. Qt enables SO_BROADCAST on every UDP socket.
    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(kMulticastTtl));
    socket->setSocketOption(QAbstractSocket::MulticastLoopbackOption, QVariant(0));
    m_dataSocket = socket;
    m_state = State::Running;
    emit bound();

    m_firstAnnouncementTimer.start();
    m_timer.start(m_refreshInterval);
    connect(socket, &QUdpSocket::readyRead, this, &ssdp::onReadyRead);
    join();
}

void ssdp::search()
{
    if (!m_dataSocket)
        return;
    const QByteArray datagram = datagrams::search();
    send(datagram, m_multicastAddress);
    send(datagram, m_broadcastAddress);
    recordLocalIP();
    const QList<InterfaceAddresses> routable = interfaces(AddressFilter::Routable);
    for (const InterfaceAddresses &entry : routable) {
        for (const QHostAddress &address : entry.addresses) {
            if (address.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const QHostAddress target = datagrams::directedBroadcast(address);
            console(QStringLiteral("send to broadcast ") + target.toString());
            send(datagram, target);
        }
    }
    searchAdded();
}

Result<void> ssdp::searchAddress(const QString &address)
{
    if (!m_dataSocket)
        return failure(QStringLiteral("discovery is not running, no search sent to ") + address);
    if (const QString reason = send(datagrams::search(), QHostAddress(address)); !reason.isEmpty())
        return failure(QStringLiteral("cannot send the search to ") + address + QStringLiteral(": ") + reason);
    return {};
}

void ssdp::searchAdded()
{
    for (const QString &address : std::as_const(m_addedAddresses))
        searchOne(address);
}

void ssdp::stop()
{
    if (m_state == State::Closed)
        return;
    m_firstAnnouncementTimer.stop();
    m_timer.stop();
    const bool running = m_state == State::Running;
    m_state = State::Closed;
    if (running)
        leave();
    emit stopped();
}

QString ssdp::platformDeviceName()
{
    const Result<PlatformIdentity> identity = platformIdentity();
    return identity ? identity->name : QString();
}

bool ssdp::getHostName()
{
    const Result<std::optional<QString>> stored = Preferences::deviceName();
    if (!stored) {
        qCWarning(lcDiscovery).noquote() << "cannot read the device name:" << stored.error();
        return false;
    }
    const Result<PlatformIdentity> identity = platformIdentity();
    if (!identity) {
        qCWarning(lcDiscovery).noquote() << "cannot read the device information:" << identity.error();
        return false;
    }
    QString name = identity->name;
    if (*stored) {
        console(QStringLiteral("save name = ") + **stored);
        name = **stored;
    }
    m_deviceName = name;
    m_deviceType = identity->type.value_or(m_deviceType);
    m_selfInfo = QString::fromUtf8(datagrams::announcement(m_deviceName, m_deviceType));
    return true;
}

QList<InterfaceAddresses> ssdp::interfaces(AddressFilter filter)
{
    // Without the list, the own addresses would be forgotten and this device's own broadcasts
    // taken for a peer's; the last list read is the better guess until a read works again.
    if (std::optional<QList<QNetworkInterface>> current = readSystemInterfaces())
        m_interfaces = std::move(*current);
    else
        qCWarning(lcDiscovery) << "cannot read the network interfaces; using the list read last";
    return selectInterfaces(m_interfaces, filter);
}

void ssdp::recordLocalIP()
{
    QStringList addresses;
    const QList<InterfaceAddresses> own = interfaces(AddressFilter::OwnIPv4);
    for (const InterfaceAddresses &entry : own) {
        for (const QHostAddress &address : entry.addresses)
            addresses.append(address.toString());
    }
    m_localIPs = addresses;
}

void ssdp::broadcastSelf()
{
    const QByteArray datagram = m_selfInfo.toUtf8();
    send(datagram, m_multicastAddress);
    send(datagram, m_broadcastAddress);
}

void ssdp::join()
{
    m_joinedInterfaces.clear();
    const QList<InterfaceAddresses> routable = interfaces(AddressFilter::Routable);
    for (const InterfaceAddresses &entry : routable) {
        for (const QHostAddress &address : entry.addresses)
            console(address.toString());
        if (!m_dataSocket->joinMulticastGroup(m_multicastAddress, entry.interface)) {
            qCWarning(lcDiscovery).noquote()
                << "cannot join" << m_multicastAddress.toString() << "on" << entry.interface.name() << "-"
                << m_dataSocket->errorString();
            return;
        }
        m_joinedInterfaces.append(entry.interface.name());
    }
}

void ssdp::leave()
{
    send(datagrams::leave(), m_multicastAddress);
    const QList<InterfaceAddresses> routable = interfaces(AddressFilter::Routable);
    for (const InterfaceAddresses &entry : routable) {
        console(QStringLiteral("leave multicast ") + addressListText(entry.addresses));
        if (!m_dataSocket->leaveMulticastGroup(m_multicastAddress, entry.interface)) {
            qCWarning(lcDiscovery).noquote()
                << "cannot leave" << m_multicastAddress.toString() << "on" << entry.interface.name() << "-"
                << m_dataSocket->errorString();
            break;
        }
    }
    // Closed even when leaving failed: a socket left open after the leave notice would go on
    // answering searches, and peers would list a device that said it left. Closing also drops
    // every membership still held.
    m_dataSocket->close();
    m_joinedInterfaces.clear();
    // Later, not now: stop() may run from inside this socket's own readyRead handling.
    m_dataSocket->deleteLater();
    m_dataSocket = nullptr;
}

void ssdp::refresh()
{
    // A refresh that could not read the identity announces nothing rather than a stale name.
    if (!getHostName())
        return;
    console(QStringLiteral("broadcast ") + m_selfInfo);
    recordLocalIP();
    broadcastSelf();
    searchAdded();
}

void ssdp::onReadyRead()
{
    // All pending datagrams at once: one readyRead may stand for several of them. m_dataSocket is
    // checked anew each turn because the callback may stop the service.
    while (m_dataSocket && m_dataSocket->hasPendingDatagrams()) {
        const qint64 size = m_dataSocket->pendingDatagramSize();
        QByteArray data(qMax<qint64>(size, 0), Qt::Uninitialized);
        QHostAddress sender;
        const qint64 read = m_dataSocket->readDatagram(data.data(), data.size(), &sender);
        if (read < 0) {
            qCWarning(lcDiscovery).noquote() << "cannot read a datagram -" << m_dataSocket->errorString();
            return;
        }
        data.truncate(read);
        processComing(data, sender);
    }
}

void ssdp::processComing(const QByteArray &data, const QHostAddress &sender)
{
    const QString address = sender.toString();
    if (m_localIPs.contains(address))
        return;
    const datagrams::Incoming incoming = datagrams::readIncoming(data);
    if (incoming.kind == datagrams::Incoming::Kind::Empty)
        return;
    // Recorded (and searched) before the datagram is acted on, whatever it turns out to be.
    addDeviceAddress(address);
    emit heard(address, incoming.kind == datagrams::Incoming::Kind::Malformed ? QStringLiteral("malformed datagram")
                        : incoming.kind == datagrams::Incoming::Kind::Search  ? QStringLiteral("search")
                        : incoming.datagram.type == QLatin1String(datagrams::kLeaveType) ? QStringLiteral("leave")
                                                                                          : QStringLiteral("announcement"));

    switch (incoming.kind) {
    case datagrams::Incoming::Kind::Empty:
        return;
    case datagrams::Incoming::Kind::Malformed:
        m_droppedLines.print(kDroppedLines, address, QStringLiteral("datagram from %1 dropped: %2").arg(address, incoming.error));
        return;
    case datagrams::Incoming::Kind::Search:
        if (m_answerBudget.take(address, m_clock())) {
            m_deferredAnswers.remove(address);
            send(m_selfInfo.toUtf8(), sender);
        } else {
            deferAnswer(address, sender);
        }
        return;
    case datagrams::Incoming::Kind::PassOn:
        break;
    }
    emit datagramHeard(incoming.datagram, address);
}

void ssdp::datagramDropped(const QString &address, const QString &reason)
{
    m_droppedLines.print(kDroppedLines, address, QStringLiteral("datagram from %1 dropped: %2").arg(address, reason));
}

void ssdp::deferAnswer(const QString &address, const QHostAddress &sender)
{
    // A copy that restarts, or a user who refreshes twice, searches again within the interval:
    // one answer is still owed to it, at the end of the interval. At most one is owed to a source,
    // and few at once, so this adds nothing to what a flood gets.
    // The copies of one search (multicast, broadcast, directed broadcast) arrive together: the
    // answer to the first is theirs too.
    if (m_answerBudget.answeredWithin(address, m_clock(), kSameSearchWindow) || m_deferredAnswers.contains(address)
        || m_deferredAnswers.size() >= kMaxDeferredAnswers) {
        qCDebug(lcDiscovery).noquote() << "search from" << address << "not answered: over the answer budget";
        return;
    }
    m_deferredAnswers.insert(address);
    QTimer::singleShot(SearchAnswerBudget::kPerSourceInterval, this, [this, address, sender] {
        if (!m_deferredAnswers.remove(address))
            return; // answered meanwhile
        if (isBound() && m_answerBudget.take(address, m_clock()))
            send(m_selfInfo.toUtf8(), sender);
        else
            qCDebug(lcDiscovery).noquote() << "search from" << address << "not answered: over the answer budget";
    });
}

void ssdp::addDeviceAddress(const QString &address)
{
    const quint64 heard = ++m_heardCount;
    if (const auto known = m_lastHeard.find(address); known != m_lastHeard.end()) {
        m_byLastHeard.erase(*known);
        *known = heard;
        m_byLastHeard.emplace(heard, address);
        return;
    }
    if (m_deviceAddresses.size() >= kMaxDeviceAddresses && !m_byLastHeard.empty()) {
        const auto oldest = m_byLastHeard.begin();
        const QString forgotten = oldest->second;
        m_byLastHeard.erase(oldest);
        m_lastHeard.remove(forgotten);
        m_deviceAddresses.removeOne(forgotten);
        // A flood of new senders would print a line for each; one now and then says enough.
        ++m_forgottenSinceNotice;
        if (m_fullNoticeDue.hasExpired()) {
            console(QStringLiteral("too many senders heard, forgot the one heard least recently (")
                    + QString::number(m_forgottenSinceNotice) + QStringLiteral(" since the last notice): ") + forgotten);
            m_forgottenSinceNotice = 0;
            m_fullNoticeDue.setRemainingTime(kFullNoticeInterval);
        }
    }
    searchOne(address);
    m_deviceAddresses.append(address);
    m_lastHeard.insert(address, heard);
    m_byLastHeard.emplace(heard, address);
}

void ssdp::searchOne(const QString &address)
{
    send(datagrams::search(), QHostAddress(address));
}

QString ssdp::send(const QByteArray &datagram, const QHostAddress &destination)
{
    if (!m_dataSocket)
        return QStringLiteral("no socket");
    if (m_dataSocket->writeDatagram(datagram, destination, m_port) < 0) {
        const QString reason = m_dataSocket->errorString();
        qCWarning(lcDiscovery).noquote() << "cannot send to" << destination.toString() << "port" << m_port << "-"
                                         << reason;
        return reason.isEmpty() ? QStringLiteral("the datagram was refused") : reason;
    }
    return {};
}

} // namespace ryvo
