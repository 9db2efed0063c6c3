/*
 * Presents the peers of a PeerTable as a flat list, one row each, and adds what the table does not
 * hold: trust, the highlighted address, and the unread and waiting counts. The table's signals
 * drive the rows: adding and removing change m_rows between the begin and end calls, while other
 * changes only announce the roles affected, and data() reads the current values when the view
 * asks. Highlight and counts are stored by address rather than by row, so they may be set before a
 * peer is listed and they outlast its removal.
 */
#include "pages/devicelist/devicelistmodel.h"

#include "common/devicetype.h"
#include "pages/conversation/showtime.h"
#include "pages/style/icons.h"
#include "pages/trust/trustmark.h"
#include "store/message.h"

#include <QTextDocument>

namespace ryvo {

int DeviceListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DeviceListModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid indexes, those of another model and rows out of range, which makes the
    // unchecked access below valid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DeviceInfo &device = *m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return device.deviceName;
    case Qt::AccessibleTextRole:
        // An address without an entry gives 0, and accessibleText() leaves a zero count out.
        return accessibleText(device, m_unread.value(device.ipAddress), m_waiting.value(device.ipAddress));
    case Qt::AccessibleDescriptionRole: {
        // What the mark after the name says comes first: a warning must not be missed.
        QString description = TrustMark::description(trustOf(device));
        if (!description.isEmpty())
            description += QLatin1Char(' ');
        if (device.away)
            return description + awayText(device) + QStringLiteral(". ") + device.lastMessage;
        return description + device.lastMessage;
    }
    case PreviewRole:
        return device.lastMessage;
    case Qt::DecorationRole:
        return deviceIcon(device.type);
    case Qt::ToolTipRole: {
        // Tool tips take rich text: the peer's words go in escaped, so they show literally.
        QString tip = device.deviceName + QLatin1Char('\n') + device.ipAddress;
        if (device.away)
            tip += QLatin1Char('\n') + awayText(device);
        if (const QString trust = TrustMark::description(trustOf(device)); !trust.isEmpty())
            tip += QLatin1Char('\n') + trust;
        // The conversion also turns the line feeds added above into markup breaks, so it has to
        // come after the whole tip is put together.
        return Qt::convertFromPlainText(tip);
    }
    case TrustRole:
        // Stored as the enum type itself, which is what the delegate takes out again with value().
        return QVariant::fromValue(trustOf(device));
    case AwayRole:
        return device.away;
    case LastHeardRole:
        return device.lastHeard;
    case TypeRole:
        return device.type;
    case AddressRole:
        return device.ipAddress;
    case HighlightedRole:
        // An empty m_highlighted means no row; without the first test, a device with an empty
        // address would match it.
        return !m_highlighted.isEmpty() && device.ipAddress == m_highlighted;
    case UnreadRole:
        return m_unread.value(device.ipAddress);
    case WaitingRole:
        return m_waiting.value(device.ipAddress);
    default:
        return {};
    }
}

// Joins the parts that apply, for example "Kitchen, Windows, 2 unread, away". An unknown type and
// counts of 0 are left out rather than read aloud.
QString DeviceListModel::accessibleText(const DeviceInfo &device, int unread, int waiting)
{
    QStringList parts{device.deviceName};
    if (const QString type = typeName(device.type); !type.isEmpty())
        parts.append(type);
    if (unread > 0)
        parts.append(tr("%n unread", nullptr, unread));
    if (waiting > 0)
        parts.append(tr("%n waiting to be sent", nullptr, waiting));
    if (device.away)
        parts.append(tr("away"));
    return parts.join(tr(", ", "between the parts of a device row read aloud"));
}

QString DeviceListModel::typeName(const QString &typeCode)
{
    // Without a default case, compilers can warn here when a device type is added. Unknown falls
    // through to the empty text, which accessibleText() skips.
    switch (deviceTypeFromCode(typeCode)) {
    case DeviceType::Android: return tr("Android");
    case DeviceType::MacOS: return tr("Mac");
    case DeviceType::IOS: return tr("iPhone or iPad");
    case DeviceType::Windows: return tr("Windows");
    case DeviceType::OtherComputer: return tr("computer");
    case DeviceType::Unknown: break;
    }
    return {};
}

QString DeviceListModel::awayText(const DeviceInfo &device)
{
    // Without a valid time there is nothing to show after "at", so the short form is used.
    if (!device.lastHeard.isValid())
        return tr("Away");
    return tr("Away: last heard at %1").arg(getShowTime(dateTimeText(device.lastHeard)));
}

// Switches to another table, or to none with null, which empties the list. The old table is
// disconnected first, or its signals would go on changing rows that are no longer its own. The
// highlight and the counts are kept.
void DeviceListModel::setTable(const PeerTable *table)
{
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    beginResetModel();
    m_table = table;
    // Takes over the table's list as it stands; from here on the slots connected below keep it up
    // to date.
    m_rows = table ? table->devices() : DeviceList();
    endResetModel();
    if (!table)
        return;
    connect(table, &PeerTable::peerAdded, this, &DeviceListModel::onPeerAdded);
    connect(table, &PeerTable::peerRemoved, this, &DeviceListModel::onPeerRemoved);
    connect(table, &PeerTable::cleared, this, &DeviceListModel::onCleared);
    connect(table, &PeerTable::previewChanged, this, &DeviceListModel::onPreviewChanged);
    connect(table, &PeerTable::peerChanged, this, &DeviceListModel::onPeerChanged);
    connect(table, &PeerTable::presenceChanged, this, &DeviceListModel::onPresenceChanged);
}

void DeviceListModel::setTrust(const PeerTrust *trust)
{
    // Also keeps a second call with the same object from connecting it twice.
    if (m_trust)
        disconnect(m_trust, nullptr, this, nullptr);
    m_trust = trust;
    if (trust)
        connect(trust, &PeerTrust::trustChanged, this, &DeviceListModel::onTrustChanged);
    // Trust is looked up on demand, so a new source changes it for the whole list at once. With no
    // rows there is no valid index to announce.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1),
                         {TrustRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

PeerTrust::State DeviceListModel::trustOf(const DeviceInfo &device) const
{
    return m_trust ? m_trust->state(device.ipAddress) : PeerTrust::State::Unknown;
}

void DeviceListModel::onTrustChanged(const QString &address)
{
    if (const int row = rowOfAddress(address); row >= 0)
        emitRowChanged(row, {TrustRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

// New peers go to the end, so no existing row moves: with three rows, the new one is row 3. The
// view must be told the row number before the list grows.
void DeviceListModel::onPeerAdded(const DeviceInfoPtr &device)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(device);
    endInsertRows();
}

// An address not listed is ignored. Its counts stay in the maps and show again if a peer with that
// address is added later.
void DeviceListModel::onPeerRemoved(const QString &ipAddress)
{
    const int row = rowOfAddress(ipAddress);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void DeviceListModel::onCleared()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// The row holds the same device object the signal carries, so nothing is copied; the view only has
// to read the preview again.
void DeviceListModel::onPreviewChanged(const DeviceInfoPtr &device)
{
    if (const int row = rowOf(device); row >= 0)
        emitRowChanged(row, {PreviewRole, Qt::AccessibleDescriptionRole});
}

void DeviceListModel::onPeerChanged(const DeviceInfoPtr &device)
{
    if (const int row = rowOf(device); row >= 0)
        emitRowChanged(row, {Qt::DisplayRole, Qt::AccessibleTextRole, Qt::ToolTipRole, Qt::DecorationRole, TypeRole});
}

void DeviceListModel::onPresenceChanged(const DeviceInfoPtr &device)
{
    if (const int row = rowOf(device); row >= 0)
        emitRowChanged(row, {AwayRole, LastHeardRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

// Looks for the very object, not for an equal address: another object with the same address gives
// -1, as null does.
int DeviceListModel::rowOf(const DeviceInfoPtr &device) const
{
    return device ? int(m_rows.indexOf(device)) : -1;
}

// A linear search that returns the first match, or -1, on which the callers do nothing.
int DeviceListModel::rowOfAddress(const QString &address) const
{
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row)->ipAddress == address)
            return int(row);
    }
    return -1;
}

void DeviceListModel::emitRowChanged(int row, const QList<int> &roles)
{
    emit dataChanged(index(row), index(row), roles);
}

// The address need not be listed yet; its row is highlighted once it is.
void DeviceListModel::setHighlightedAddress(const QString &address)
{
    if (address == m_highlighted)
        return;
    m_highlighted = address;
    // Both the row that loses the highlight and the one that gains it change, so the whole range
    // is announced instead of looking up the two.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {HighlightedRole});
}

// The map holds positive counts only: 0 or less removes the entry, and if there was none nothing
// has changed and no signal is sent. The accessible text is announced too, because it speaks the
// number.
void DeviceListModel::setUnreadCount(const QString &address, int count)
{
    if (count > 0)
        m_unread.insert(address, count);
    else if (!m_unread.remove(address))
        return;
    if (const int row = rowOfAddress(address); row >= 0)
        emitRowChanged(row, {UnreadRole, Qt::AccessibleTextRole});
}

// Follows the rules of setUnreadCount() with a map of its own, so a peer can have both counts at
// once.
void DeviceListModel::setWaitingCount(const QString &address, int count)
{
    if (count > 0)
        m_waiting.insert(address, count);
    else if (!m_waiting.remove(address))
        return;
    if (const int row = rowOfAddress(address); row >= 0)
        emitRowChanged(row, {WaitingRole, Qt::AccessibleTextRole});
}

// Null for a row out of range, -1 included, so callers must test the result before using it.
DeviceInfoPtr DeviceListModel::device(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

} // namespace ryvo
