#include "shell/peertable.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace ryvo {

namespace {

constexpr auto kLeaveType = "100";

} // namespace

std::optional<QString> PeerTable::foundServer(const QString &text, const QString &address)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("not JSON: ") + error.errorString();
    if (!doc.isObject())
        return QStringLiteral("not a JSON object");
    const QJsonObject object = doc.object();
    const QJsonValue type = object.value(QStringLiteral("type"));
    if (!type.isString())
        return QStringLiteral("\"type\" is missing or not a text");

    if (type.toString() == QLatin1String(kLeaveType)) {
        for (qsizetype i = 0; i < m_devices.size(); ++i) {
            if (m_devices.at(i)->ipAddress == address) {
                m_devices.removeAt(i);
                emit peerRemoved(address);
                break;
            }
        }
        return std::nullopt;
    }

    const QJsonValue name = object.value(QStringLiteral("deviceName"));
    if (!name.isString())
        return QStringLiteral("\"deviceName\" is missing or not a text");

    for (const DeviceInfoPtr &device : std::as_const(m_devices)) {
        if (device->ipAddress == address)
            return std::nullopt;
    }
    auto device = std::make_shared<DeviceInfo>(DeviceInfo{name.toString(), address, type.toString(), {}});
    m_devices.append(device);
    emit peerAdded(device);
    return std::nullopt;
}

} // namespace ryvo
