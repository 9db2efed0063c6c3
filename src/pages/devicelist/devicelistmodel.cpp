#include "pages/devicelist/devicelistmodel.h"

#include "pages/style/icons.h"

#include <QHash>
#include <QSet>
#include <QTextDocument>

namespace ryvo {

int DeviceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DeviceListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DeviceInfo &device = *m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return device.deviceName;
    case Qt::AccessibleTextRole:
        if (const int unread = m_unread.value(device.ipAddress); unread > 0)
            return tr("%1, %2 unread").arg(device.deviceName).arg(unread);
        return device.deviceName;
    case Qt::AccessibleDescriptionRole:
    case PreviewRole:
        return device.lastMessage;
    case Qt::DecorationRole:
        return deviceIcon(device.type);
    case Qt::ToolTipRole:
        // Tool tips take rich text: the peer's words go in escaped, so they show literally.
        return Qt::convertFromPlainText(device.deviceName + QLatin1Char('\n') + device.ipAddress);
    case TypeRole:
        return device.type;
    case AddressRole:
        return device.ipAddress;
    case HighlightedRole:
        return !m_highlighted.isEmpty() && device.ipAddress == m_highlighted;
    case UnreadRole:
        return m_unread.value(device.ipAddress);
    default:
        return {};
    }
}

void DeviceListModel::sync(const DeviceList &devices)
{
    // The table only appends, removes single records and empties itself, so after the removals
    // below the remaining rows are in the table's order and only insertions are left.
    if (!(m_rows.size() <= devices.size()
          && std::equal(m_rows.cbegin(), m_rows.cend(), devices.cbegin()))) {
        QSet<const DeviceInfo *> wanted;
        wanted.reserve(devices.size());
        for (const DeviceInfoPtr &device : devices)
            wanted.insert(device.get());
        for (qsizetype last = m_rows.size() - 1; last >= 0;) {
            if (wanted.contains(m_rows.at(last).get())) {
                --last;
                continue;
            }
            qsizetype first = last;
            while (first > 0 && !wanted.contains(m_rows.at(first - 1).get()))
                --first;
            beginRemoveRows({}, int(first), int(last));
            m_rows.remove(first, last - first + 1);
            endRemoveRows();
            last = first - 1;
        }
    }

    qsizetype row = 0;
    for (qsizetype i = 0; i < devices.size(); ++i) {
        if (row < m_rows.size() && m_rows.at(row) == devices.at(i)) {
            ++row;
            continue;
        }
        if (row < m_rows.size() && devices.indexOf(m_rows.at(row), i) < 0) {
            // Not an order the table makes; show it all the same.
            beginResetModel();
            m_rows = devices;
            endResetModel();
            return;
        }
        qsizetype end = i + 1;
        while (end < devices.size() && (row >= m_rows.size() || devices.at(end) != m_rows.at(row)))
            ++end;
        beginInsertRows({}, int(row), int(row + end - i - 1));
        for (qsizetype k = i; k < end; ++k)
            m_rows.insert(row + (k - i), devices.at(k));
        endInsertRows();
        row += end - i;
        i = end - 1;
    }
    if (m_rows != devices) {
        beginResetModel();
        m_rows = devices;
        endResetModel();
        return;
    }
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

void DeviceListModel::setHighlightedAddress(const QString &address)
{
    if (address == m_highlighted)
        return;
    m_highlighted = address;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {HighlightedRole});
}

void DeviceListModel::setUnreadCount(const QString &address, int count)
{
    if (count > 0)
        m_unread.insert(address, count);
    else if (!m_unread.remove(address))
        return;
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row)->ipAddress == address)
            emit dataChanged(index(int(row)), index(int(row)), {UnreadRole, Qt::AccessibleTextRole});
    }
}

DeviceInfoPtr DeviceListModel::device(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

} // namespace ryvo
