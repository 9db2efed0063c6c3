/*
 * Paints one row of the results list: a top line with the name, an optional mark and the time, and
 * a wrapped rich-text excerpt below it. The row's data come from the model through its roles.
 * sizeHint() and paint() have to agree on the geometry, so both take the top line from
 * topLineHeight() and lay the excerpt out through prepare() with the same font and margins. A
 * change to one of the two has to be made in the other, or the excerpt is cut or leaves a gap.
 */
#include "pages/search/searchresultdelegate.h"

#include "pages/search/searchpanel.h"
#include "pages/search/searchresultsmodel.h"
#include "pages/style/controls.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace ryvo {

namespace {

// The time and the mark are in smaller type than the name and the excerpt.
constexpr qreal kSmallScale = 0.85;

QFont boldOf(QFont font)
{
    font.setBold(true);
    return font;
}

// Sets up `document` so that its size().height() is the height of the wrapped text. The margin is
// zeroed because a document's default margin would add to that height, and the wrap mode breaks a
// long word without spaces rather than letting it run past `width`.
void prepare(QTextDocument &document, const QString &html, const QFont &font, int width)
{
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(wrap);
    document.setHtml(html);
    document.setTextWidth(width);
}

} // namespace

QString SearchResultDelegate::excerptHtml(const QModelIndex &index, const QPalette &palette)
{
    return SearchPanel::markedHtml(index.data(SearchResultsModel::HitRole).value<SearchHit>(),
                                   style::isDark(palette) ? style::kFoundEntryColourOnDark : style::kFoundEntryColour);
}

// Takes the larger of the two heights, so neither the bold name nor the small type beside it is
// cut.
int SearchResultDelegate::topLineHeight(const QFont &font)
{
    return std::max(QFontMetrics(boldOf(font)).height(), QFontMetrics(scaledFont(font, kSmallScale)).height());
}

QSize SearchResultDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A text width of -1 tells QTextDocument not to wrap at all: a row 11 wide would give 11 - 12
    // = -1, so the width is kept at 1 or more.
    const int width = std::max(1, option.rect.width() - 2 * kHorizontalMargin);
    QTextDocument excerpt;
    prepare(excerpt, excerptHtml(index, option.palette), option.font, width);
    // The document's height is fractional and is rounded up to keep the last line whole: with a
    // top line of 18 and an excerpt of 30.2 the row is 10 + 18 + 2 + 31 = 61 high.
    return {option.rect.width(),
            2 * kVerticalMargin + topLineHeight(option.font) + kLineSpacing + int(std::ceil(excerpt.size().height()))};
}

void SearchResultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Works on a copy, since initStyleOption() fills it from the model, the DisplayRole text
    // included. That text is cleared because the row's text is drawn below.
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    panel.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The row's background: selected, hovered or plain, as the style draws an item view's rows.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

    const QPalette &palette = option.palette;
    // On the selected row's highlight, the highlight's own text colour, so the time stays readable.
    const bool selected = option.state & QStyle::State_Selected;
    const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText);
    const QRect content = option.rect.adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
    const int lineHeight = topLineHeight(option.font);
    const QFont small = scaledFont(option.font, kSmallScale);
    const QFontMetrics smallMetrics(small);
    // Paired with restore() at the end: the font, pen, translation and clip set below must not
    // carry over to the next row drawn with this painter.
    painter->save();

    // The time on the right, the mark before it, the name in what is left.
    int right = content.right() + 1;
    const QString time = index.data(SearchResultsModel::TimeRole).toString();
    const int timeWidth = smallMetrics.horizontalAdvance(time);
    painter->setFont(small);
    painter->setPen(selected ? text : style::secondaryText(palette));
    painter->drawText(QRect(right - timeWidth, content.top(), timeWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter, time);
    // `right` is one past the last free pixel. With `right` at 200 and a time 30 wide, the time
    // covers 170 to 199 and 200 - 36 = 164 is left for what comes before it.
    right -= timeWidth + kHorizontalMargin;
    if (index.data(SearchResultsModel::UnverifiedRole).toBool()) {
        // As in the conversation: the text may not be from the peer it is shown under.
        const QString mark = SearchPanel::tr("not verified");
        const int markWidth = smallMetrics.horizontalAdvance(mark);
        painter->setPen(style::pick(palette, style::kIdentityWarningColour));
        painter->drawText(QRect(right - markWidth, content.top(), markWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter, mark);
        right -= markWidth + kHorizontalMargin;
    }
    const QFont bold = boldOf(option.font);
    painter->setFont(bold);
    painter->setPen(text);
    const QString name = index.data(SearchResultsModel::PeerNameRole).toString();
    // On a narrow row the time and the mark can use up the whole line and leave `right` before the
    // content's left edge; the name then gets a width of 0, not a negative one.
    const int nameWidth = std::max(0, right - content.left());
    painter->drawText(QRect(content.left(), content.top(), nameWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(bold).elidedText(name, Qt::ElideRight, nameWidth));

    QTextDocument excerpt;
    QString html = excerptHtml(index, palette);
    if (selected) {
        // The marked words keep the text colour that reads on their tint.
        const QColor onTint = style::isDark(palette) ? palette.color(QPalette::WindowText) : style::kBubbleTextColour;
        // Depends on markedHtml() ending a mark's style with exactly this text. If that wording
        // changes, nothing is replaced and the marks are drawn in the highlight's text colour.
        html.replace(QStringLiteral("; font-weight:600\">"), QStringLiteral("; font-weight:600; color:%1\">").arg(onTint.name()));
    }
    prepare(excerpt, html, option.font, content.width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    // The layout draws text without a colour of its own in the palette's Text role, so the row's
    // colour is put there.
    context.palette.setColor(QPalette::Text, text);
    const QPoint at(content.left(), content.top() + lineHeight + kLineSpacing);
    painter->translate(at);
    // Set after translate(), so the clip is in the excerpt's own coordinates. It ends at the
    // content's bottom edge, so a row lower than its text does not draw into the next one.
    painter->setClipRect(QRect(0, 0, content.width(), content.bottom() - at.y() + 1));
    excerpt.documentLayout()->draw(painter, context);
    painter->restore();
}

} // namespace ryvo
