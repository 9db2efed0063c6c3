#include "shell/peertable.h"

#include "common/console.h"
#include "common/graphemes.h"
#include "discovery/datagrams.h"

namespace ryvo {

namespace {

// A name or type code as the table keeps it: at most kMaxNameLength units, never half a character.
QString kept(const QString &name)
{
    return name.left(graphemes::boundaryWithin(name, PeerTable::kMaxNameLength));
}

} // namespace

PeerTable::PeerTable(PreviewSource previewSource, QObject *parent)
    : QObject(parent)
    , m_previewSource(std::move(previewSource))
{
}

Result<void> PeerTable::foundServer(const TypedObject &datagram, const QString &address)
{
    if (datagram.type == QLatin1String(datagrams::kLeaveType)) {
        if (const DeviceInfoPtr device = m_byAddress.take(address)) {
            m_devices.removeOne(device);
            emit peerRemoved(address);
        }
        return {};
    }

    const QJsonValue name = datagram.object.value(QStringLiteral("deviceName"));
    if (!name.isString())
        return failure(QStringLiteral("\"deviceName\" is missing or not a text"));

    if (m_byAddress.contains(address))
        return {};
    if (m_devices.size() >= kMaxPeers) {
        // The datagram itself is fine; a flood of them must not flood the console as well.
        if (!m_sinceFullNotice.isValid() || m_sinceFullNotice.elapsed() >= std::chrono::milliseconds(kFullNoticeInterval).count()) {
            console(QStringLiteral("peer table full (%1 peers), not listed: ").arg(kMaxPeers) + address);
            m_sinceFullNotice.start();
        }
        return {};
    }
    // Only the newcomer's preview is read: the others are kept current as they change, so a
    // thousand peers arriving cost a thousand reads, not one read per listed peer per arrival.
    auto device = std::make_shared<DeviceInfo>(
        DeviceInfo{kept(name.toString()), address, kept(datagram.type), initialPreview(address)});
    m_devices.append(device);
    m_byAddress.insert(address, device);
    emit peerAdded(device);
    return {};
}

DeviceInfoPtr PeerTable::find(const QString &ipAddress) const
{
    return m_byAddress.value(ipAddress);
}

void PeerTable::clear()
{
    m_devices.clear();
    m_byAddress.clear();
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

QString PeerTable::initialPreview(const QString &ipAddress) const
{
    if (!m_previewSource)
        return {};
    return m_previewSource(ipAddress).value_or(QString());
}

} // namespace ryvo
