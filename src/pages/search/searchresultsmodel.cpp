/*
 * Keeps the hits of one search as a flat list and answers views and the delegate role by role.
 * setRows() replaces the list whole, and data() works out its answers from the stored row at each
 * call, so nothing formatted is kept that could go stale.
 */
#include "pages/search/searchresultsmodel.h"

#include "pages/conversation/messageentry.h"
#include "pages/conversation/showtime.h"
#include "pages/search/searchpanel.h"

namespace ryvo {

void SearchResultsModel::setRows(QList<Row> rows)
{
    beginResetModel();
    // Has to stay between the two reset calls: attached views then drop their old indexes and
    // selection and read the new rows afterwards.
    m_rows = std::move(rows);
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for the children of a row, and a list's rows have none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // An invalid index or one past the end gets an empty value, as at() must not be called out of
    // range.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    const Message &message = row.hit.stored.message;
    switch (role) {
    case Qt::DisplayRole:
        return row.hit.excerpt;
    case Qt::AccessibleTextRole: {
        // One pass of arg(): a text that holds "%1" stays as it is.
        const QString excerpt = QString(row.hit.excerpt).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Read as the conversation's entries are.
        if (message.unverified)
            return MessageEntry::tr("%1, %2: %3, %4", "who, when: what, mark")
                .arg(row.peerName, getShowTime(message.datetime), excerpt, MessageEntry::tr("not verified"));
        return MessageEntry::tr("%1, %2: %3", "who, when: what").arg(row.peerName, getShowTime(message.datetime), excerpt);
    }
    case Qt::ToolTipRole:
        if (message.unverified)
            return SearchPanel::tr("This message did not come over the secure channel from the identity this device knows "
                                   "for its sender: it may not be from them.");
        return {};
    case HitRole:
        // Wrapping the hit in a QVariant needs the Q_DECLARE_METATYPE in the header; the delegate
        // unwraps it with value<SearchHit>().
        return QVariant::fromValue(row.hit);
    case PeerNameRole:
        return row.peerName;
    case TimeRole:
        return getShowTime(message.datetime);
    case UnverifiedRole:
        return message.unverified;
    default:
        return {};
    }
}

} // namespace ryvo
