#include "shell/peertable.h"

#include "common/typedobject.h"
#include "discovery/datagrams.h"

namespace ryvo {

std::optional<QString> PeerTable::foundServer(const QString &text, const QString &address)
{
    QString error;
    const std::optional<TypedObject> datagram = readTypedObject(text, &error);
    if (!datagram)
        return error;

    if (datagram->type == QLatin1String(datagrams::kLeaveType)) {
        for (qsizetype i = 0; i < m_devices.size(); ++i) {
            if (m_devices.at(i)->ipAddress == address) {
                m_devices.removeAt(i);
                emit peerRemoved(address);
                break;
            }
        }
        return std::nullopt;
    }

    const QJsonValue name = datagram->object.value(QStringLiteral("deviceName"));
    if (!name.isString())
        return QStringLiteral("\"deviceName\" is missing or not a text");

    for (const DeviceInfoPtr &device : std::as_const(m_devices)) {
        if (device->ipAddress == address)
            return std::nullopt;
    }
    auto device = std::make_shared<DeviceInfo>(DeviceInfo{name.toString(), address, datagram->type, {}});
    m_devices.append(device);
    emit peerAdded(device);
    return std::nullopt;
}

} // namespace ryvo
