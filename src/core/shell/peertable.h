#pragma once

#include "shell/deviceinfo.h"

#include <QObject>

#include <optional>

namespace ryvo {

// The table of peers heard on the network, in the order they were first heard, at most one
// record per address. Owned by the home state; lives on the event loop thread.
class PeerTable : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Applies one datagram that discovery passed on: type "100" removes the sender's record,
    // any other type adds one unless the address is known already (the first record wins).
    // Returns the reason when the datagram is not usable; the table is then left untouched.
    std::optional<QString> foundServer(const QString &text, const QString &address);

    const DeviceList &devices() const { return m_devices; }
    // The device list page empties this same list on refresh.
    DeviceList &devices() { return m_devices; }

signals:
    void peerAdded(const ryvo::DeviceInfoPtr &device);
    void peerRemoved(const QString &ipAddress);

private:
    DeviceList m_devices;
};

} // namespace ryvo
