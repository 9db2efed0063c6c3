/*
 * Draws a device row from the roles of DeviceListModel and measures it for the view. paint() works
 * out the geometry in left-to-right coordinates, from the right edge inwards: unread badge, then
 * waiting count, then whatever width is left for the name and preview. Each rectangle is mirrored
 * only when it is drawn. The static helpers hold the text and geometry rules, and sizeHint() uses
 * the same fonts and line gap as paint(), so a change to one has to be made in the other.
 */
#include "pages/devicelist/devicedelegate.h"

#include "pages/devicelist/devicelistmodel.h"
#include "pages/style/controls.h"
#include "pages/style/icons.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "pages/trust/trustmark.h"

#include <QPainter>
#include <QTextOption>
#include <QStyle>

namespace ryvo {

namespace {

// A preview shows one line: line breaks and tabs of a message become blanks.
QString oneLine(QString text)
{
    // Works on the by-value copy, one character for one: "a\r\nb" becomes "a  b" with two blanks.
    for (QChar &c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

QFont previewFont(const QFont &base)
{
    return scaledFont(base, 0.92);
}

} // namespace

QFont DeviceDelegate::nameFont(const QFont &base)
{
    QFont font = scaledFont(base, 1.08);
    font.setWeight(QFont::DemiBold);
    return font;
}

// Shared by the unread badge and the waiting count. The maximum itself is still shown in figures;
// one more gives the maximum followed by "+". Zero and negative counts give an empty text, which
// the callers take as nothing to draw.
QString DeviceDelegate::badgeText(int unread)
{
    if (unread <= 0)
        return {};
    if (unread > style::kUnreadBadgeMaxCount)
        return QString::number(style::kUnreadBadgeMaxCount) + QLatin1Char('+');
    return QString::number(unread);
}

QFont DeviceDelegate::badgeFont(const QFont &base)
{
    QFont font = scaledFont(base, 0.85);
    font.setWeight(QFont::Bold);
    return font;
}

QRect DeviceDelegate::badgeRect(const QRect &content, const QString &text, const QFont &base)
{
    if (text.isEmpty())
        return {};
    const int height = style::kUnreadBadgeHeight;
    // Never narrower than high, so that a single figure sits in a circle rather than a squeezed
    // oval.
    const int width = qMax(height, QFontMetrics(badgeFont(base)).horizontalAdvance(text) + 2 * style::kUnreadBadgePadding);
    // QRect::right() is the last pixel inside, hence the + 1: content from x 10 and 200 wide has
    // right() 209, its edge is 210, and a badge 20 wide starts at 190.
    return {content.right() + 1 - width, content.top() + (content.height() - height) / 2, width, height};
}

QString DeviceDelegate::nameLine(const QString &name, const QFontMetrics &metrics, int width)
{
    // Line breaks go before the text is measured, so the width checked is that of the text drawn.
    return metrics.elidedText(oneLine(name), Qt::ElideRight, width);
}

QString DeviceDelegate::previewLine(const QString &preview, const QFontMetrics &metrics, int width)
{
    return metrics.elidedText(oneLine(preview), Qt::ElideRight, width);
}

// Room for the mark and its gap is taken off before the name is elided; on a very narrow row the
// result stops at 0 instead of going negative.
int DeviceDelegate::nameWidth(int width, bool marked)
{
    return qMax(0, marked ? width - style::kTrustMarkSize - style::kTrustMarkSpacing : width);
}

void DeviceDelegate::drawPeerText(QPainter *painter, const QRect &rect, Qt::LayoutDirection rowDirection, const QString &text)
{
    // At the row's start, in the text's own direction: a name or message in a left-to-right
    // script keeps its punctuation at its end in a right-to-left window, and the other way round.
    QTextOption option(Qt::AlignAbsolute | Qt::AlignVCenter
                       | (rowDirection == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    // Qt swaps left and right alignment for right-to-left text unless AlignAbsolute is set, as it
    // is above. With it, an Arabic name in an English window keeps its own reading order but still
    // sits at the left, beside the icon.
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // QTextOption wraps at words by default, which could push the end of a line out of its
    // rectangle.
    option.setWrapMode(QTextOption::NoWrap);
    painter->drawText(QRectF(rect), text, option);
}

// Expects the name as elided, since the mark follows the text actually drawn. The minimum keeps
// the mark from running past the end of the line when the name fills it.
QRect DeviceDelegate::trustMarkRect(const QRect &line, const QString &shownName, const QFontMetrics &metrics)
{
    const int left = line.left() + metrics.horizontalAdvance(shownName) + style::kTrustMarkSpacing;
    return {qMin(left, line.right() + 1 - style::kTrustMarkSize), line.top() + (line.height() - style::kTrustMarkSize) / 2,
            style::kTrustMarkSize, style::kTrustMarkSize};
}

QSize DeviceDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The 4 is the gap between the two lines, the same as in paint(). The taller of icon and texts
    // decides: with the icon at 42, texts of 38 give 42 and texts of 50 give 50, plus the padding
    // above and below.
    const int texts = QFontMetrics(nameFont(option.font)).height() + 4
                      + QFontMetrics(previewFont(option.font)).height();
    return {option.rect.width(), qMax(m_iconSize, texts) + 2 * style::kDeviceRowPadding};
}

void DeviceDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    // Fills the copy with the index's own data, such as its font, which the measuring below relies
    // on.
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    const bool highlighted = index.data(DeviceListModel::HighlightedRole).toBool();
    const bool away = index.data(DeviceListModel::AwayRole).toBool();
    const bool dark = style::isDark(opt.palette);
    const QColor background = highlighted ? style::pick(opt.palette, style::kSelectedRowColour)
                                          : opt.palette.color(QPalette::Base);
    // On the light tint the text is dark whatever the palette; elsewhere it is the palette's.
    const QColor text = highlighted && !dark ? style::kSelectedRowText : opt.palette.color(QPalette::Text);
    // A peer away is greyed: its texts and icon toward the row's background, still readable
    // (4.5:1 and more on every background a row has).
    const QColor titleColor = away ? style::mix(text, background, 0.7) : text;

    // The clip, pen, brush and font set below must not reach the next row, which the view paints
    // with the same painter; restore() at the end undoes them.
    painter->save();
    painter->setClipRect(opt.rect);
    // The highlight wins over hover. A row with neither is not filled, and the view's background
    // shows through.
    if (highlighted) {
        painter->fillRect(opt.rect, background);
    } else if (opt.state & QStyle::State_MouseOver) {
        QColor hover = opt.palette.color(QPalette::Highlight);
        // 28 of 255 is about 11 percent, a faint wash over which the texts keep their colours.
        hover.setAlpha(28);
        painter->fillRect(opt.rect, hover);
    }

    const QRect content = opt.rect.adjusted(style::kDeviceRowPadding, style::kDeviceRowPadding,
                                            -style::kDeviceRowPadding, -style::kDeviceRowPadding);
    const QRect iconRect(content.left(), content.top() + (content.height() - m_iconSize) / 2, m_iconSize, m_iconSize);
    const QString type = index.data(DeviceListModel::TypeRole).toString();
    const QIcon icon = deviceIcon(type, titleColor);
    // The row is laid out left to right and mirrored for a right-to-left language.
    const auto visual = [&opt](const QRect &rect) { return QStyle::visualRect(opt.direction, opt.rect, rect); };
    // Mirroring is about the whole row: in one 300 wide, an icon at x 10 and 42 wide moves to x
    // 248, which is 300 - 10 - 42.
    icon.paint(painter, visual(iconRect), Qt::AlignCenter,
               (opt.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled);

    const QString badge = badgeText(index.data(DeviceListModel::UnreadRole).toInt());
    const QRect badgeArea = badgeRect(content, badge, opt.font);
    const QString waiting = badgeText(index.data(DeviceListModel::WaitingRole).toInt());
    QRect waitingArea;
    if (!waiting.isEmpty()) {
        const int height = style::kWaitingCountHeight;
        // The extra height makes room for the clock face drawn before the figures. These are
        // measured in the row's plain font, the one they are drawn with below.
        const int width = height + QFontMetrics(opt.font).horizontalAdvance(waiting) + 2 * style::kWaitingCountPadding;
        // An edge just past the pill: the end of the content, or half a spacing before the badge
        // if there is one.
        const int right = badge.isEmpty() ? content.right() + 1 : badgeArea.left() - style::kUnreadBadgeSpacing / 2;
        waitingArea = QRect(right - width, content.top() + (content.height() - height) / 2, width, height);
    }
    const int textLeft = iconRect.right() + 1 + style::kDeviceRowSpacing;
    // The waiting count is asked first because it stands left of the badge; when both are shown,
    // it is the one the texts must stop at.
    const int textRight = !waiting.isEmpty() ? waitingArea.left() - style::kUnreadBadgeSpacing
                          : badge.isEmpty()  ? content.right() + 1
                                             : badgeArea.left() - style::kUnreadBadgeSpacing;
    const int textWidth = qMax(0, textRight - textLeft);
    const QFont titleFont = nameFont(opt.font);
    const QFont subtitleFont = previewFont(opt.font);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const int textHeight = titleMetrics.height() + 4 + subtitleMetrics.height();
    const int top = content.top() + (content.height() - textHeight) / 2;

    // The preview says less than the name, and is still readable.
    const QColor subtitleColor = away ? titleColor : style::mix(text, background, 0.75);

    const auto trust = index.data(DeviceListModel::TrustRole).value<PeerTrust::State>();
    // A null icon means no mark, and the name then gets the full width.
    const QIcon mark = TrustMark::icon(trust, opt.palette, away ? titleColor : subtitleColor);
    const QRect nameRect(textLeft, top, textWidth, titleMetrics.height());
    // Elided before the mark is placed, because trustMarkRect() measures this shortened text.
    const QString name = nameLine(index.data(Qt::DisplayRole).toString(), titleMetrics, nameWidth(textWidth, !mark.isNull()));
    painter->setFont(titleFont);
    painter->setPen(titleColor);
    drawPeerText(painter, visual(nameRect), opt.direction, name);
    if (!mark.isNull())
        mark.paint(painter, visual(trustMarkRect(nameRect, name, titleMetrics)));
    painter->setFont(subtitleFont);
    painter->setPen(subtitleColor);
    drawPeerText(painter, visual(QRect(textLeft, top + titleMetrics.height() + 4, textWidth, subtitleMetrics.height())),
                 opt.direction, previewLine(index.data(DeviceListModel::PreviewRole).toString(), subtitleMetrics, textWidth));

    if (!waiting.isEmpty()) {
        // Outlined in the preview's colour: a fact about our own messages, quieter than unread.
        painter->setRenderHint(QPainter::Antialiasing);
        // A 1 pixel pen is centred on its path; the half pixel inset puts the straight edges on
        // whole pixels, so antialiasing does not blur them.
        const QRectF pill = QRectF(visual(waitingArea)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(QPen(subtitleColor, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        // Leaves 3 pixels above and below: the face starts 2.5 below the pill's top, which is
        // itself inset by 0.5.
        const qreal d = waitingArea.height() - 6.0;
        const bool rtl = opt.direction == Qt::RightToLeft;
        const QRectF face(rtl ? pill.right() - style::kWaitingCountPadding - d : pill.left() + style::kWaitingCountPadding,
                          pill.top() + 2.5, d, d);
        painter->drawEllipse(face);
        const QPointF centre = face.center();
        // The hands, each 0.3 of the diameter long, point up and to the right. They are not
        // mirrored, since a clock looks the same in either direction.
        painter->drawLine(centre, QPointF(centre.x(), face.top() + d * 0.2));
        painter->drawLine(centre, QPointF(centre.x() + d * 0.3, centre.y()));
        // The figures are centred in what the face leaves free, so only the edge next to the face
        // is moved, to 2 pixels beyond it.
        QRect figures = visual(waitingArea);
        if (rtl)
            figures.setRight(int(face.left()) - 2);
        else
            figures.setLeft(int(face.right()) + 2);
        painter->setPen(subtitleColor);
        painter->setFont(opt.font);
        painter->drawText(figures, Qt::AlignCenter | Qt::TextSingleLine, waiting);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }

    if (!badge.isEmpty()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(style::kUnreadBadgeColor);
        // Half the height rounds the ends fully, and makes a circle of a badge as wide as it is
        // high.
        const qreal radius = badgeArea.height() / 2.0;
        painter->drawRoundedRect(QRectF(visual(badgeArea)), radius, radius);
        painter->setFont(badgeFont(opt.font));
        painter->setPen(style::kUnreadBadgeText);
        painter->drawText(visual(badgeArea), Qt::AlignCenter | Qt::TextSingleLine, badge);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }

    // The keyboard's current row: a frame in the highlight colour, inside the row.
    if ((opt.state & QStyle::State_HasFocus) && widget && widget->hasFocus()) {
        // The pen is 2 wide and centred on its path, so an inset of 1 covers exactly the outer two
        // pixels of the row and nothing is lost to the clip.
        painter->setPen(QPen(opt.palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(opt.rect).adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

} // namespace ryvo
