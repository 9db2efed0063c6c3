#pragma once

#include "shell/deviceinfo.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QIcon>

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

    // The icon of a row for its peer's device type code (an exact comparison of the texts):
    // "01" android, "02" computer, "03" phone_iphone, "04" desktop_windows, "05" the sharp-style
    // computer, anything else the computer. The conversation page has a table of its own.
    static QString deviceIconName(const QString &type);
    static QIcon deviceIcon(const QString &type, const QColor &color = {});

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
