/*
 * Announcements arrive in foundServer(), which lists, updates or removes a record; heardFrom()
 * refreshes presence alone, and a timer runs checkPresence() to find the peers that fell silent.
 * The list, the address index and the two maps of turns hold the same set of records, so
 * foundServer(), remove() and clear() change them together before they emit. The turns given out
 * by heard() decide which peer makeRoomFor() drops.
 */
#include "shell/peertable.h"

#include "common/console.h"
#include "common/graphemes.h"
#include "discovery/datagrams.h"

namespace ryvo {

// Stored and announced texts both pass through here before they are compared. A 300-unit name
// therefore equals its shortened record, where comparing the raw text would report a change at
// each announcement.
QString PeerTable::kept(const QString &name)
{
    return name.left(graphemes::boundaryWithin(name, kMaxNameLength));
}

PeerTable::PeerTable(PreviewSource previewSource, QObject *parent)
    : QObject(parent)
    , m_previewSource(std::move(previewSource))
{
    m_presenceTimer.setInterval(kPresenceCheckInterval);
    connect(&m_presenceTimer, &QTimer::timeout, this, &PeerTable::checkPresence);
    m_presenceTimer.start();
}

Result<void> PeerTable::foundServer(const TypedObject &datagram, const QString &address)
{
    // Handled before the name is looked at, so a leave notice needs no "deviceName"; one from an
    // unlisted address succeeds and changes nothing.
    if (datagram.type == QLatin1String(datagrams::kLeaveType)) {
        if (const DeviceInfoPtr device = m_byAddress.value(address))
            remove(device);
        return {};
    }

    const QJsonValue name = datagram.object.value(QStringLiteral("deviceName"));
    if (!name.isString())
        return failure(QStringLiteral("\"deviceName\" is missing or not a text"));

    if (const DeviceInfoPtr known = m_byAddress.value(address)) {
        heard(known);
        const QString newName = kept(name.toString());
        const QString newType = kept(datagram.type);
        if (known->deviceName != newName || known->type != newType) {
            known->deviceName = newName;
            known->type = newType;
            emit peerChanged(known);
        }
        if (known->away) {
            known->away = false;
            emit presenceChanged(known);
        }
        return {};
    }
    // Room is made before the append: with 4096 records one leaves and the newcomer is again the
    // 4096th, so the limit is never passed.
    if (m_devices.size() >= kMaxPeers)
        makeRoomFor(address);
    // Only the newcomer's preview is read: the others are kept current as they change, so a
    // thousand peers arriving cost a thousand reads, not one read per listed peer per arrival.
    auto device = std::make_shared<DeviceInfo>(
        DeviceInfo{kept(name.toString()), address, kept(datagram.type), initialPreview(address)});
    m_devices.append(device);
    m_byAddress.insert(address, device);
    heard(device);
    emit peerAdded(device);
    return {};
}

bool PeerTable::shows(const QString &address, const TypedObject &announcement) const
{
    const DeviceInfoPtr known = m_byAddress.value(address);
    const QJsonValue name = announcement.object.value(QStringLiteral("deviceName"));
    return known && name.isString() && known->deviceName == kept(name.toString())
        && known->type == kept(announcement.type);
}

void PeerTable::heardFrom(const QString &address)
{
    const DeviceInfoPtr known = m_byAddress.value(address);
    if (!known)
        return;
    heard(known);
    if (known->away) {
        known->away = false;
        emit presenceChanged(known);
    }
}

// Moves the record to the end of the turn order. With A, B and C at turns 0, 1 and 2, hearing A
// again drops turn 0 and gives it 3, which leaves B first in line to go.
void PeerTable::heard(const DeviceInfoPtr &device)
{
    device->lastHeard = m_clock();
    if (const auto turn = m_heardTurn.constFind(device.get()); turn != m_heardTurn.constEnd())
        m_byLastHeard.remove(*turn);
    const quint64 turn = m_nextTurn++;
    m_byLastHeard.insert(turn, device);
    m_heardTurn.insert(device.get(), turn);
}

void PeerTable::remove(const DeviceInfoPtr &device)
{
    m_byAddress.remove(device->ipAddress);
    // Relies on the record having a turn, which foundServer() gives it on listing: take() returns
    // 0 for a missing one, and 0 is a real turn.
    m_byLastHeard.remove(m_heardTurn.take(device.get()));
    m_devices.removeOne(device);
    emit peerRemoved(device->ipAddress);
}

void PeerTable::makeRoomFor(const QString &newcomer)
{
    if (m_byLastHeard.isEmpty())
        return;
    // A copy, not a reference into the map: remove() erases that entry and still reads the record
    // afterwards.
    const DeviceInfoPtr leaving = m_byLastHeard.first();
    // A flood of spoofed newcomers must not flood the console as well.
    if (!m_sinceFullNotice.isValid()
        || m_sinceFullNotice.elapsed() >= std::chrono::milliseconds(kFullNoticeInterval).count()) {
        console(QStringLiteral("peer table full (%1 peers): %2, heard least recently, makes room for %3")
                    .arg(kMaxPeers)
                    .arg(leaving->ipAddress, newcomer));
        m_sinceFullNotice.start();
    }
    remove(leaving);
}

DeviceInfoPtr PeerTable::find(const QString &ipAddress) const
{
    return m_byAddress.value(ipAddress);
}

void PeerTable::clear()
{
    // The turn counter is not reset, so later turns still only grow. Followers get one cleared()
    // and no peerRemoved() per record.
    m_devices.clear();
    m_byAddress.clear();
    m_byLastHeard.clear();
    m_heardTurn.clear();
    emit cleared();
}

void PeerTable::setPreview(const QString &ipAddress, const QString &preview)
{
    const DeviceInfoPtr device = find(ipAddress);
    if (!device || device->lastMessage == preview)
        return;
    device->lastMessage = preview;
    emit previewChanged(device);
}

void PeerTable::reloadPreview(const QString &ipAddress)
{
    if (!m_previewSource || !find(ipAddress))
        return;
    // A failed read keeps the preview shown; the store has printed why.
    if (const Result<QString> preview = m_previewSource(ipAddress))
        setPreview(ipAddress, *preview);
}

void PeerTable::checkPresence()
{
    const QDateTime now = m_clock();
    const qint64 awayAfter = std::chrono::milliseconds(kAwayAfter).count();
    // Collected first: whoever follows the signal may change the table.
    DeviceList turnedAway;
    for (const DeviceInfoPtr &device : std::as_const(m_devices)) {
        // Silence of exactly 180 seconds already counts as away. Records already away are skipped,
        // so the signal comes once per absence.
        if (!device->away && device->lastHeard.msecsTo(now) >= awayAfter)
            turnedAway.append(device);
    }
    for (const DeviceInfoPtr &device : std::as_const(turnedAway)) {
        device->away = true;
        emit presenceChanged(device);
    }
}

QString PeerTable::initialPreview(const QString &ipAddress) const
{
    if (!m_previewSource)
        return {};
    return m_previewSource(ipAddress).value_or(QString());
}

} // namespace ryvo
