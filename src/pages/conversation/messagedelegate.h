#pragma once

#include "pages/conversation/entrygeometry.h"

#include <QCache>
#include <QHash>
#include <QStyledItemDelegate>

#include <memory>

class QTextDocument;

namespace ryvo {

class MessageListView;
struct Message;

// Draws the rows of a conversation's list (MessageListView) as its entries look: the time above
// the bubble or the file, the peer's device icon on its side, the delivery mark after an own
// entry's time, "not verified" after a peer's, the fold of a long text, the tint of a found entry
// and the frame of the entry the keyboard is on. Text rows are painted here; a row the person
// works in (the one under the mouse, the one holding the focus, a file row on screen with its
// buttons) gets a MessageEntry as its editor from createEditor, laid out exactly where the painting
// would be, so the two look the same. Row heights are kept by row id, so a page read above the
// view measures only its own rows.
class MessageDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MessageDelegate(MessageListView *view);
    ~MessageDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Everything measured is measured again (another width, font or peer).
    void forget();
    // The row `rowId` is measured again when next asked (its editor grew or shrank).
    void forget(qint64 rowId);
    void setMeasuredHeight(qint64 rowId, int height);

private:
    struct TextShape
    {
        QString shown;     // the text in the bubble, cut at MessageEntry::kShownTextLength
        int textWidth = 0; // the text's box inside the bubble
        int textHeight = 0;
        bool folded = false;
        int foldHeight = 0;
    };
    struct Metrics; // what every row shares: fonts and the heights of labels and buttons

    TextShape textShape(const Message &message, const EntryGeometry &geometry) const;
    int fileHeight(const QModelIndex &index, const EntryGeometry &geometry) const;
    int rowHeight(const QModelIndex &index) const;
    const Metrics &metrics(const QFont &font) const;
    QTextDocument *document(qint64 rowId, const TextShape &shape, const QFont &font) const;
    void paintTimeRow(QPainter *painter, const QRect &column, int height, const QModelIndex &index,
                      const QPalette &palette) const;
    void paintFile(QPainter *painter, const QRect &column, const QModelIndex &index, const QPalette &palette) const;

    MessageListView *m_view;
    mutable QHash<qint64, int> m_heights; // row id -> height at the current geometry
    mutable QHash<QString, int> m_fileHeights; // a file row's shape -> height, measured once
    mutable QCache<qint64, QTextDocument> m_documents;
    mutable std::unique_ptr<Metrics> m_metrics;
};

} // namespace ryvo
