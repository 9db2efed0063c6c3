#pragma once

#include "common/result.h"
#include "common/typedobject.h"
#include "shell/deviceinfo.h"

#include <QObject>

#include <functional>

namespace ryvo {

// The table of peers heard on the network, in the order they were first heard, at most one
// record per address, each with the preview of the last message exchanged with it. Owned by the
// home state; lives on the event loop thread. Every change is told by a signal, so a view can
// follow it without reading the whole table again.
class PeerTable : public QObject
{
    Q_OBJECT

public:
    // The preview a newly listed peer starts with, read from the history for that one address;
    // a failure leaves the preview empty.
    using PreviewSource = std::function<Result<QString>(const QString &ipAddress)>;

    explicit PeerTable(PreviewSource previewSource = {}, QObject *parent = nullptr);

    // Applies one datagram that discovery passed on: type "100" removes the sender's record,
    // any other type adds one unless the address is known already (the first record wins).
    // Fails with the reason when the datagram is not usable; the table is then left untouched.
    Result<void> foundServer(const TypedObject &datagram, const QString &address);

    const DeviceList &devices() const { return m_devices; }
    // The record listed for the address; nullptr when there is none.
    DeviceInfoPtr find(const QString &ipAddress) const;

    // Empties the table (a refresh).
    void clear();
    // Sets the preview of the peer listed at `ipAddress`; nothing happens for an unlisted address.
    void setPreview(const QString &ipAddress, const QString &preview);
    // Reads the preview of the peer listed at `ipAddress` again from the preview source.
    void reloadPreview(const QString &ipAddress);

signals:
    // Appended at the end of the table, with its preview already filled in.
    void peerAdded(const ryvo::DeviceInfoPtr &device);
    // Removed by its leave notice.
    void peerRemoved(const QString &ipAddress);
    // Emptied by a refresh.
    void cleared();
    // device->lastMessage changed.
    void previewChanged(const ryvo::DeviceInfoPtr &device);

private:
    QString initialPreview(const QString &ipAddress) const;

    PreviewSource m_previewSource;
    DeviceList m_devices;
};

} // namespace ryvo
