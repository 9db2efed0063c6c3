#pragma once

#include "shell/deviceinfo.h"
#include "shell/peertable.h"
#include "shell/peertrust.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>

namespace ryvo {

// The rows of the device list: one per peer of the peer table, in the table's order, kept in step
// with the table's own signals. A peer added is a row inserted at the end, a peer removed (its
// leave notice, or room made in a full table) that row removed, the table emptied (a refresh) a
// reset, a preview, a name, a presence or the trust in its identity changed that row's data changed; the keyboard's current
// row and the scroll position stay where they are.
// The records are shared with the table, so names and previews are read as they are now; the
// model keeps its own list of them because the table tells of a removal after it has made it.
// Lives on the event loop thread, like the table.
class DeviceListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        PreviewRole = Qt::UserRole + 1, // the record's lastMessage
        TypeRole,
        AddressRole,
        HighlightedRole, // true for the row drawn selected
        UnreadRole,      // how many of the peer's messages are unread
        AwayRole,        // true while the peer has not been heard for PeerTable::kAwayAfter
        LastHeardRole,   // when the peer was last heard (QDateTime)
        TrustRole,       // what this device trusts of the peer's identity (PeerTrust::State)
        WaitingRole,     // how many of the messages sent to the peer wait for it
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Shows the peers of `table` from now on and follows its changes; null shows no rows.
    void setTable(const PeerTable *table);
    const PeerTable *table() const { return m_table; }
    // The rows show what `trust` holds of each peer's identity and follow its changes; null: no
    // peer is shown as secure. It must outlive the model or be replaced first.
    void setTrust(const PeerTrust *trust);

    // The address of the row drawn selected; "" for none.
    void setHighlightedAddress(const QString &address);
    DeviceInfoPtr device(int row) const;
    // The row of the record `device`; -1 when it is not shown.
    int rowOf(const DeviceInfoPtr &device) const;
    // The unread count shown on the row of the peer at `address`, also while it is not listed.
    void setUnreadCount(const QString &address, int count);
    // The count of waiting messages shown on the row of the peer at `address`.
    void setWaitingCount(const QString &address, int count);
    // "Away: last heard at <time>".
    static QString awayText(const DeviceInfo &device);
    // What a screen reader reads for a row: "<name>, <type>, <n> unread, away", the parts that
    // apply.
    static QString accessibleText(const DeviceInfo &device, int unread, int waiting = 0);
    // The name of the kind of device a type code stands for; empty for an unknown code.
    static QString typeName(const QString &typeCode);

private:
    void onPeerAdded(const DeviceInfoPtr &device);
    void onPeerRemoved(const QString &ipAddress);
    void onCleared();
    void onPreviewChanged(const DeviceInfoPtr &device);
    void onPeerChanged(const DeviceInfoPtr &device);
    void onPresenceChanged(const DeviceInfoPtr &device);
    void onTrustChanged(const QString &address);
    PeerTrust::State trustOf(const DeviceInfo &device) const;
    // The row of the peer at `address`; -1 when it is not shown.
    int rowOfAddress(const QString &address) const;
    void emitRowChanged(int row, const QList<int> &roles = {});

    QPointer<const PeerTable> m_table;
    QPointer<const PeerTrust> m_trust;
    DeviceList m_rows;
    QString m_highlighted;
    QHash<QString, int> m_unread;
    QHash<QString, int> m_waiting;
};

} // namespace ryvo
