#pragma once

#include <QStyledItemDelegate>

namespace ryvo {

// Draws a search result (a SearchResultsModel row): the peer's name in bold, elided, "not
// verified" where it applies and the time on the right in small type, and below them the excerpt
// wrapped to the list's width with the words found marked. The row's height follows the wrapped
// excerpt.
class SearchResultDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The room around a row's content, as the rows of the device list keep it.
    static constexpr int kHorizontalMargin = 6;
    static constexpr int kVerticalMargin = 5;
    static constexpr int kLineSpacing = 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The excerpt of `index` as it is drawn: rich text of the escaped text with the marks tinted
    // for `palette`.
    static QString excerptHtml(const QModelIndex &index, const QPalette &palette);

private:
    static int topLineHeight(const QFont &font);
};

} // namespace ryvo
