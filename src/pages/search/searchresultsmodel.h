#pragma once

#include "store/searchindex.h"

#include <QAbstractListModel>
#include <QList>

namespace ryvo {

// The hits of one search as rows, in the order found (newest first), each with the name of the
// peer it was exchanged with as the panel resolved it. Replaced whole by each search.
class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        HitRole = Qt::UserRole + 1, // SearchHit
        PeerNameRole,               // QString
        TimeRole,                   // QString, the time as the conversation shows it
        UnverifiedRole,             // bool
    };

    struct Row
    {
        SearchHit hit;
        QString peerName;
    };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<Row> rows);
    const Row &at(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Row> m_rows;
};

} // namespace ryvo

Q_DECLARE_METATYPE(ryvo::SearchHit)
