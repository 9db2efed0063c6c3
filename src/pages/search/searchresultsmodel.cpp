#include "pages/search/searchresultsmodel.h"

#include "pages/conversation/showtime.h"

namespace ryvo {

void SearchResultsModel::setRows(QList<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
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
        if (message.unverified)
            return tr("%1, %2: %3, %4", "who, when: what, mark")
                .arg(row.peerName, getShowTime(message.datetime), excerpt, tr("not verified"));
        return tr("%1, %2: %3", "who, when: what").arg(row.peerName, getShowTime(message.datetime), excerpt);
    }
    case HitRole:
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
