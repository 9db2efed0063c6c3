#pragma once

#include "shell/deviceinfo.h"

#include <QAbstractListModel>
#include <QHash>

namespace ryvo {

// The rows of the device list: a snapshot of the peer table taken at each redraw of the list area
// (sync()). Between two redraws the view reads only the snapshot, so a record that the table
// drops (a leave notice, a refresh) stays on screen, safely, until the next redraw; the records
// themselves are shared with the table, so names and previews are always read as they are now.
// sync() turns the difference into row removals and insertions, which keeps the keyboard's
// current row and the scroll position while peers come and go.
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
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void sync(const DeviceList &devices);
    // The address of the row drawn selected; "" for none.
    void setHighlightedAddress(const QString &address);
    DeviceInfoPtr device(int row) const;
    // The unread count shown on the row of the peer at `address`, also while it is not listed.
    void setUnreadCount(const QString &address, int count);

private:
    DeviceList m_rows;
    QString m_highlighted;
    QHash<QString, int> m_unread;
};

} // namespace ryvo
