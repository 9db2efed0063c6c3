#pragma once

#include "common/devicetype.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace ryvo {

// One known peer. Records are shared by reference between the peer table and the pages, so a
// preview, a new name or a change of presence the peer table sets is seen wherever the record is
// held.
struct DeviceInfo
{
    QString deviceName;
    QString ipAddress; // dotted IPv4 text; the peer's identity, compared as text
    QString type;      // device type code as announced; deviceTypeFromCode() names the known ones
    QString lastMessage;
    // Presence, kept by the peer table: when the peer's last announcement was heard (the
    // table's clock), and whether it has not been heard for PeerTable::kAwayAfter since.
    QDateTime lastHeard = {};
    bool away = false;
};

using DeviceInfoPtr = std::shared_ptr<DeviceInfo>;
using DeviceList = QList<DeviceInfoPtr>;

} // namespace ryvo
