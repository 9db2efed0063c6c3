#include "shell/peertable.h"

#include "discovery/datagrams.h"

namespace ryvo {

PeerTable::PeerTable(PreviewSource previewSource, QObject *parent)
    : QObject(parent)
    , m_previewSource(std::move(previewSource))
{
}

Result<void> PeerTable::foundServer(const TypedObject &datagram, const QString &address)
{
    if (datagram.type == QLatin1String(datagrams::kLeaveType)) {
        for (qsizetype i = 0; i < m_devices.size(); ++i) {
            if (m_devices.at(i)->ipAddress == address) {
                m_devices.removeAt(i);
                emit peerRemoved(address);
                break;
            }
        }
        return {};
    }

    const QJsonValue name = datagram.object.value(QStringLiteral("deviceName"));
    if (!name.isString())
        return failure(QStringLiteral("\"deviceName\" is missing or not a text"));

    if (find(address))
        return {};
    // Only the newcomer's preview is read: the others are kept current as they change, so a
    // thousand peers arriving cost a thousand reads, not one read per listed peer per arrival.
    auto device = std::make_shared<DeviceInfo>(
        DeviceInfo{name.toString(), address, datagram.type, initialPreview(address)});
    m_devices.append(device);
    emit peerAdded(device);
    return {};
}

DeviceInfoPtr PeerTable::find(const QString &ipAddress) const
{
    for (const DeviceInfoPtr &device : m_devices) {
        if (device->ipAddress == ipAddress)
            return device;
    }
    return nullptr;
}

void PeerTable::clear()
{
    m_devices.clear();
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
