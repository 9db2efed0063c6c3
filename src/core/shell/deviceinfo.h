#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace ryvo {

// One known peer. Records are shared by reference between the peer table and the pages, so a
// preview written by the device list is seen wherever the record is held.
struct DeviceInfo
{
    QString deviceName;
    QString ipAddress; // dotted IPv4 text; the peer's identity, compared as text
    QString type;      // device type code ("01" Android, "02" macOS, "03" iOS, "04" Windows, "")
    QString lastMessage;
};

using DeviceInfoPtr = std::shared_ptr<DeviceInfo>;
using DeviceList = QList<DeviceInfoPtr>;

} // namespace ryvo
