/*
 * Measures and paints conversation rows straight from the model, and makes a MessageEntry widget
 * for a row the view opens an editor on. sizeHint goes through rowHeight, which sums up a text row
 * from textShape and takes a file row from fileHeight; paint calls textShape again and divides the
 * row by the same sums, so a change on one side needs the same change on the other. Heights,
 * documents and font metrics sit in mutable caches that the const methods fill. The height and
 * document caches do not notice a new geometry or peer: forget() has to be called then.
 */
#include "pages/conversation/messagedelegate.h"

#include "common/basename.h"
#include "pages/conversation/bubbletext.h"
#include "pages/conversation/conversationmodel.h"
#include "pages/conversation/deliveryticks.h"
#include "pages/conversation/messageentry.h"
#include "pages/conversation/messagelistview.h"
#include "pages/conversation/showtime.h"
#include "pages/style/controls.h"
#include "pages/style/icons.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace ryvo {

namespace {

// The room around an entry and between its parts, as MessageEntry lays itself out.
constexpr int kSideMargin = 6;
constexpr int kTopMargin = 4;
constexpr int kRowSpacing = 6;    // icon to column
constexpr int kColumnSpacing = 2; // time row to body
// Measured text documents kept for the rows being drawn.
constexpr int kKeptDocuments = 96;

Message messageOf(const QModelIndex &index)
{
    return index.data(ConversationModel::MessageRole).value<Message>();
}

// Translated in MessageEntry's context, so the painted button reads as the real one does. The
// count is that of the whole content, not of the shortened text.
QString foldText(const Message &message)
{
    return MessageEntry::tr("Show all (%n characters)", nullptr, int(message.content.size()));
}

} // namespace

struct MessageDelegate::Metrics
{
    QFont font;
    QFont small;
    int labelHeight = 0;  // a one-line label in small type
    int buttonHeight = 0; // a flat push button
    int foldSpacing = 0;  // between the fold's two buttons
    mutable QPushButton button; // measures the fold's buttons
};

// Documents enter the cache at the default cost of 1, so kKeptDocuments is the largest number of
// them held at once.
MessageDelegate::MessageDelegate(MessageListView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_documents(kKeptDocuments)
{
}

// Defaulted here and not in the header, since the unique_ptr can delete Metrics only where the
// struct is complete.
MessageDelegate::~MessageDelegate() = default;

// Keeps the measurements of the last font asked for. A call with another font destroys the old
// Metrics, so a reference from before must not be used after it; within one paint the view's font
// is passed throughout, and the nested calls return the same object.
const MessageDelegate::Metrics &MessageDelegate::metrics(const QFont &font) const
{
    if (m_metrics && m_metrics->font == font)
        return *m_metrics;
    m_metrics = std::make_unique<Metrics>();
    m_metrics->font = font;
    m_metrics->small = scaledFont(font, MessageEntry::kSmallTextScale);
    // Real widgets are asked for their size hints, so what the style adds around the text is
    // counted in.
    QLabel label;
    label.setFont(m_metrics->small);
    label.setText(QStringLiteral("0"));
    m_metrics->labelHeight = label.sizeHint().height();
    QWidget box;
    box.setFont(font);
    auto *row = new QHBoxLayout(&box);
    m_metrics->foldSpacing = std::max(0, row->spacing());
    m_metrics->button.setFont(font);
    m_metrics->button.setFlat(true);
    m_metrics->button.setText(MessageEntry::tr("Copy all"));
    m_metrics->buttonHeight = m_metrics->button.sizeHint().height();
    return *m_metrics;
}

// Documents go with the heights because their wrap width was set when they were made. m_metrics
// stays, as metrics() compares the font by itself.
void MessageDelegate::forget()
{
    m_heights.clear();
    m_fileHeights.clear();
    m_documents.clear();
}

// m_fileHeights is left alone, as its heights belong to shapes and not to rows: a forgotten file
// row gets its shape's height again, unless setMeasuredHeight gives it one of its own.
void MessageDelegate::forget(qint64 rowId)
{
    m_heights.remove(rowId);
    m_documents.remove(rowId);
}

void MessageDelegate::setMeasuredHeight(qint64 rowId, int height)
{
    m_heights.insert(rowId, height);
}

// Wraps the shown text in a throwaway document to learn its height. Font, margin, wrap mode and
// width must stay the same as in document(), or the painted text would not fit the box measured
// here.
MessageDelegate::TextShape MessageDelegate::textShape(const Message &message, const EntryGeometry &geometry) const
{
    // As BubbleText sizes itself: as wide as the widest line needs, within the bounds, then as
    // high as the text wrapped to that width.
    const Metrics &shared = metrics(m_view->font());
    TextShape shape;
    shape.shown = MessageEntry::shownText(message.content);
    const QFontMetrics fontMetrics(shared.font);
    int widest = 0;
    for (const QStringView line : QStringView(shape.shown).split(QLatin1Char('\n'))) {
        widest = std::max(widest, fontMetrics.horizontalAdvance(line.toString()));
        // The width is capped at the label width below, so the remaining lines can no longer
        // change the result.
        if (widest >= geometry.labelWidth)
            break;
    }
    // Padding on both sides and 2 pixels to spare: with a padding of 8, a widest line of 100 asks
    // for 118. The label width must not be below kBubbleMinWidth, as std::clamp is undefined for
    // crossed bounds.
    shape.textWidth = std::clamp(widest + 2 * BubbleText::kPadding + 2, style::kBubbleMinWidth, geometry.labelWidth);
    QTextDocument measure;
    measure.setDefaultFont(shared.font);
    measure.setDocumentMargin(BubbleText::kPadding);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    measure.setDefaultTextOption(wrap);
    measure.setPlainText(shape.shown);
    measure.setTextWidth(shape.textWidth);
    // Rounded up, since paint clips to this height and a lost fraction would cut into the text's
    // lower edge.
    shape.textHeight = int(std::ceil(measure.size().height()));
    shape.folded = shape.shown.size() != message.content.size();
    if (shape.folded)
        shape.foldHeight = shared.buttonHeight + BubbleText::kPadding / 2;
    return shape;
}

// Looked up by row id alone: on a hit the shape and font are ignored, so a row whose text, width
// or font changed must be forgotten first. The cache owns the document and may delete it at a
// later insert, so the pointer is for immediate use.
QTextDocument *MessageDelegate::document(qint64 rowId, const TextShape &shape, const QFont &font) const
{
    if (QTextDocument *kept = m_documents.object(rowId))
        return kept;
    auto *document = new QTextDocument;
    document->setDefaultFont(font);
    document->setDocumentMargin(BubbleText::kPadding);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(wrap);
    document->setPlainText(shape.shown);
    document->setTextWidth(shape.textWidth);
    m_documents.insert(rowId, document);
    return document;
}

int MessageDelegate::fileHeight(const QModelIndex &index, const EntryGeometry &geometry) const
{
    // A file's entry is as high as its parts, which depend only on its side, its marks and the
    // lines of its name: one entry of each shape is laid out and measured. A download panel
    // that shows more is measured on its own widget once that is open.
    const Message message = messageOf(index);
    const Metrics &shared = metrics(m_view->font());
    const QString name = baseNameOnAnySystem(message.content);
    const bool twoLines = MessageEntry::twoLines(name, shared.small, style::kFileNameWidth).contains(QLatin1Char('\n'));
    // One digit each for own, unverified and a two-line name: a peer's unverified file with a
    // short name gives "010", and later rows of that shape reuse its height.
    const QString key = QStringLiteral("%1%2%3").arg(message.ipAddress.isEmpty() ? 1 : 0).arg(message.unverified ? 1 : 0).arg(twoLines ? 1 : 0);
    const auto kept = m_fileHeights.constFind(key);
    if (kept != m_fileHeights.constEnd())
        return *kept;
    // Built without DownloadActions, so the sample has no download panel to add to the height.
    MessageEntry sample(message, m_view->peer(), geometry);
    sample.setFont(shared.font);
    const int height = sample.sizeHint().height();
    m_fileHeights.insert(key, height);
    return height;
}

// The answer is kept by row id after the first call. Text rows are summed up without making a
// widget; any other type is treated as a file.
int MessageDelegate::rowHeight(const QModelIndex &index) const
{
    const qint64 id = index.data(ConversationModel::IdRole).toLongLong();
    const auto kept = m_heights.constFind(id);
    if (kept != m_heights.constEnd())
        return *kept;
    const EntryGeometry &geometry = m_view->geometry();
    const Message message = messageOf(index);
    int height = 0;
    if (message.type == QLatin1String(Message::kTextType)) {
        const TextShape shape = textShape(message, geometry);
        const int timeRow = std::max(metrics(m_view->font()).labelHeight,
                                     message.ipAddress.isEmpty() ? style::kDeliveryTicksSize.height() : 0);
        // The icon and the column stand side by side, so the taller one decides. With a time row
        // of 16, a text of 30, no fold and an icon of 40, the column needs 16 + 2 + 30 = 48 and
        // the row is 56 high; an icon of 60 makes it 68.
        height = 2 * kTopMargin + std::max(geometry.deviceIconSize, timeRow + kColumnSpacing + shape.textHeight + shape.foldHeight);
    } else {
        height = fileHeight(index, geometry);
    }
    m_heights.insert(id, height);
    return height;
}

// The option's width has no part in the height, which follows the view's geometry. An option
// without a rectangle falls back to the viewport's width.
QSize MessageDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {option.rect.width() > 0 ? option.rect.width() : m_view->viewport()->width(), rowHeight(index)};
}

// Three layouts share this line: an own time ahead of its ticks, a peer's time with an optional
// broker, and a peer's time with the warning. The widths repeat those the MessageEntry constructor
// gives its labels, so the words do not shift when the widget opens over the row.
void MessageDelegate::paintTimeRow(QPainter *painter, const QRect &column, int height, const QModelIndex &index,
                                   const QPalette &palette) const
{
    const Metrics &shared = metrics(m_view->font());
    const Message message = messageOf(index);
    const bool own = message.ipAddress.isEmpty();
    const QString shown = getShowTime(message.datetime);
    const QFontMetrics small(shared.small);
    painter->setFont(shared.small);
    const QColor secondary = style::secondaryText(palette);
    if (own) {
        const QSize ticks = style::kDeliveryTicksSize;
        const int labelWidth = column.width() - ticks.width() - style::kDeliveryTicksGap;
        const QRect label(column.left(), column.top(), labelWidth, height);
        painter->setPen(secondary);
        painter->drawText(label, Qt::AlignRight | Qt::AlignVCenter, small.elidedText(shown, Qt::ElideRight, labelWidth));
        // QRect::right() is left + width - 1, hence the + 1: a column from 10 with a width of 100
        // ends at 109, and ticks 16 wide start at 94.
        const QRect box(column.right() - ticks.width() + 1, column.top() + (height - ticks.height()) / 2, ticks.width(),
                        ticks.height());
        DeliveryTicks::paint(*painter, box, DeliveryTicks::State(index.data(ConversationModel::TicksRole).toInt()), palette);
        return;
    }
    if (!message.unverified) {
        painter->setPen(secondary);
        const int labelWidth = m_view->geometry().labelWidth;
        const QString time = small.elidedText(shown, Qt::ElideRight, labelWidth);
        painter->drawText(QRect(column.left(), column.top(), labelWidth, height), Qt::AlignLeft | Qt::AlignVCenter, time);
        // The broker a message came through follows its time, as the open entry shows it.
        if (!message.via.isEmpty()) {
            const int timeWidth = std::min(labelWidth, small.horizontalAdvance(time) + 2);
            const int viaLeft = timeWidth + style::kDeliveryTicksGap * 2;
            // At least 1, since a long time can leave nothing or less of the label width.
            const int viaWidth = std::max(1, labelWidth - viaLeft);
            painter->drawText(QRect(column.left() + viaLeft, column.top(), viaWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
                              small.elidedText(MessageEntry::tr("via %1").arg(message.via), Qt::ElideMiddle, viaWidth));
        }
        return;
    }
    // The mark follows the time closely; both stay inside the time label's box.
    const QString markText = MessageEntry::tr("not verified");
    const int markWidth = small.horizontalAdvance(markText) + 2;
    // The warning gets its full width first, so it is the time that gives way when room is short.
    const int timeBox = m_view->geometry().labelWidth - markWidth - style::kDeliveryTicksGap * 2;
    const QString time = small.elidedText(shown, Qt::ElideRight, timeBox);
    const int timeWidth = std::min(timeBox, small.horizontalAdvance(time) + 2);
    painter->setPen(secondary);
    painter->drawText(QRect(column.left(), column.top(), timeWidth, height), Qt::AlignLeft | Qt::AlignVCenter, time);
    painter->setPen(style::pick(palette, style::kIdentityWarningColour));
    painter->drawText(QRect(column.left() + timeWidth + style::kDeliveryTicksGap * 2, column.top(), markWidth, height),
                      Qt::AlignLeft | Qt::AlignVCenter, markText);
}

void MessageDelegate::paintFile(QPainter *painter, const QRect &column, const QModelIndex &index, const QPalette &palette) const
{
    // Drawn until the entry's own widget, with its buttons, is open over it.
    const Metrics &shared = metrics(m_view->font());
    const Message message = messageOf(index);
    const bool own = message.ipAddress.isEmpty();
    // The block is as wide as the name's box and ends at the column's right edge for an own file;
    // a peer's starts at the left edge. The icon is centred in that width.
    const int left = own ? column.right() + 1 - style::kFileNameWidth : column.left();
    const QRect icon(left + (style::kFileNameWidth - style::kFileIconSize) / 2, column.top(), style::kFileIconSize,
                     style::kFileIconSize);
    const QIcon symbol = own ? materialIcon(QStringLiteral("share"), style::kShareSymbolColour)
                             : materialIcon(QStringLiteral("file_download"), style::pick(palette, style::kDownloadColour));
    symbol.paint(painter, icon);
    const QString name = baseNameOnAnySystem(message.content);
    painter->setFont(shared.small);
    painter->setPen(palette.color(QPalette::WindowText));
    painter->drawText(QRect(left, icon.bottom() + 1 + kColumnSpacing, style::kFileNameWidth, column.bottom() - icon.bottom()),
                      Qt::AlignHCenter | Qt::AlignTop, MessageEntry::twoLines(name, shared.small, style::kFileNameWidth));
}

void MessageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // An open entry does not fill its background, so a painted row would show through beneath it.
    if (m_view->isOpen(index))
        return;
    const EntryGeometry &geometry = m_view->geometry();
    const Metrics &shared = metrics(m_view->font());
    const Message message = messageOf(index);
    const bool own = message.ipAddress.isEmpty();
    const QPalette &palette = m_view->palette();
    const QRect rect = option.rect;
    const qint64 id = index.data(ConversationModel::IdRole).toLongLong();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The entry a search result opened: a tint beneath the bubble.
    if (id != 0 && id == m_view->m_highlighted) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(style::isDark(palette) ? style::kFoundEntryColourOnDark : style::kFoundEntryColour);
        painter->drawRoundedRect(QRectF(rect).adjusted(2, 1, -2, -1), style::kBubbleRadius, style::kBubbleRadius);
    }

    const int iconSize = geometry.deviceIconSize;
    // With a right edge of 399 and an icon of 40, an own icon starts at 399 - 6 - 40 + 1 = 354 and
    // covers 354 to 393, which leaves the 6 pixels of margin.
    const QRect icon(own ? rect.right() - kSideMargin - iconSize + 1 : rect.left() + kSideMargin, rect.top() + kTopMargin,
                     iconSize, iconSize);
    if (!own)
        deviceIcon(m_view->peer().type, palette.color(QPalette::WindowText)).paint(painter, icon);

    const int timeRowMin = std::max(shared.labelHeight, own ? style::kDeliveryTicksSize.height() : 0);
    // Takes off the margins rowHeight added. With an icon of 60, a time row of 16 and a text of
    // 30, the row is 68 and inner is 60: the bubble grows to 60 - 2 - 16 = 42 and its text starts
    // 6 pixels down.
    const int inner = rect.height() - 2 * kTopMargin;
    if (message.type == QLatin1String(Message::kTextType)) {
        const TextShape shape = textShape(message, geometry);
        const int timeRow = timeRowMin;
        // The bubble takes what the column has to spare beside a taller icon.
        const int bubbleHeight = std::max(shape.textHeight + shape.foldHeight, inner - kColumnSpacing - timeRow);
        int columnWidth = geometry.labelWidth;
        if (!own && message.unverified) {
            const QFontMetrics small(shared.small);
            const QString markText = MessageEntry::tr("not verified");
            const int markWidth = small.horizontalAdvance(markText) + 2;
            const int timeBox = geometry.labelWidth - markWidth - style::kDeliveryTicksGap * 2;
            const int timeWidth = std::min(timeBox, small.horizontalAdvance(small.elidedText(getShowTime(message.datetime), Qt::ElideRight, timeBox)) + 2);
            columnWidth = std::max(timeWidth + markWidth + style::kDeliveryTicksGap * 2, shape.textWidth);
        }
        const QRect column(own ? icon.left() - kRowSpacing - columnWidth : icon.right() + 1 + kRowSpacing, rect.top() + kTopMargin,
                           columnWidth, inner);
        paintTimeRow(painter, column, timeRow, index, palette);
        int bubbleWidth = shape.textWidth;
        QString fold;
        int foldWidth = 0;
        int copyWidth = 0;
        // The shared button takes each label in turn just to be measured. With a padding of 8,
        // buttons of 150 and 70 and a spacing of 6, the bubble is at least 16 + 150 + 6 + 70 = 242
        // wide, even around a narrower text.
        if (shape.folded) {
            fold = foldText(message);
            shared.button.setText(fold);
            foldWidth = shared.button.sizeHint().width();
            shared.button.setText(MessageEntry::tr("Copy all"));
            copyWidth = shared.button.sizeHint().width();
            bubbleWidth = std::max(bubbleWidth, 2 * BubbleText::kPadding + foldWidth + shared.foldSpacing + copyWidth);
        }
        const QRect bubble(own ? column.right() + 1 - bubbleWidth : column.left(), column.top() + timeRow + kColumnSpacing,
                           bubbleWidth, bubbleHeight);
        painter->setPen(Qt::NoPen);
        painter->setBrush(style::pick(palette, own ? style::kOwnBubbleColour : style::kPeerBubbleColour));
        painter->drawRoundedRect(bubble, style::kBubbleRadius, style::kBubbleRadius);
        QTextDocument *text = document(id, shape, shared.font);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette;
        // The text colour comes with the paint context and not from the document, so a kept
        // document can be drawn again after the palette changes.
        context.palette.setColor(QPalette::Text, style::isDark(palette) ? palette.color(QPalette::Text) : style::kBubbleTextColour);
        // A bubble taller than its text holds the text in its middle, as a box layout does.
        const QPoint textAt = bubble.topLeft() + QPoint(0, (bubbleHeight - shape.textHeight - shape.foldHeight) / 2);
        // The layout draws from the origin, so the painter is moved to the text's corner and moved
        // back before the buttons, whose rectangles are in row coordinates.
        painter->translate(textAt);
        painter->setClipRect(QRect(0, 0, shape.textWidth, shape.textHeight));
        text->documentLayout()->draw(painter, context);
        // The fold's buttons lie below the text's box and would be cut away by its clip. The
        // caller's own clip returns with restore().
        painter->setClipping(false);
        painter->translate(-textAt);
        if (shape.folded) {
            QStyleOptionButton button;
            button.features = QStyleOptionButton::Flat;
            button.state = QStyle::State_Enabled;
            button.palette = palette;
            button.fontMetrics = QFontMetrics(shared.font);
            painter->setFont(shared.font);
            const int top = textAt.y() + shape.textHeight;
            button.rect = QRect(bubble.left() + BubbleText::kPadding, top, foldWidth, shared.buttonHeight);
            button.text = fold;
            QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, &shared.button);
            button.rect = QRect(button.rect.right() + 1 + shared.foldSpacing, top, copyWidth, shared.buttonHeight);
            button.text = MessageEntry::tr("Copy all");
            QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, &shared.button);
        }
    } else {
        const QRect column(own ? icon.left() - kRowSpacing - geometry.labelWidth : icon.right() + 1 + kRowSpacing,
                           rect.top() + kTopMargin, geometry.labelWidth, inner);
        paintTimeRow(painter, column, timeRowMin, index, palette);
        paintFile(painter, column.adjusted(0, timeRowMin + kColumnSpacing, 0, 0), index, palette);
    }

    // The entry the keyboard is on: a frame in the highlight colour around it.
    if (m_view->isCurrentShown(index.row())) {
        painter->setPen(QPen(palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 6, 6);
    }
    painter->restore();
}

// The entry gets the view's download actions, unlike the sample in fileHeight, so a peer's file
// can open with its panel. State that changes later is left to setEditorData.
QWidget *MessageDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *entry = new MessageEntry(messageOf(index), m_view->peer(), m_view->geometry(), m_view->downloadActions(), parent);
    entry->setRowId(index.data(ConversationModel::IdRole).toLongLong());
    entry->setAutoFillBackground(false);
    connect(entry, &MessageEntry::sendAgainRequested, m_view, &MessageListView::sendAgainRequested);
    connect(entry, &MessageEntry::cancelSendingRequested, m_view, &MessageListView::cancelSendingRequested);
    return entry;
}

// Brings an open entry up to date from the model's roles. The status comes first because setSeen
// acts only on an entry whose stored status is delivered.
void MessageDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *entry = qobject_cast<MessageEntry *>(editor);
    if (!entry)
        return;
    const QString status = index.data(ConversationModel::StatusRole).toString();
    if (entry->message().status != status)
        entry->setStatus(status);
    entry->setFetched(index.data(ConversationModel::FetchedRole).toString());
    entry->setSending(index.data(ConversationModel::SendingRole).toInt());
    entry->setGroup(index.data(ConversationModel::GroupRole).toStringList());
    if (entry->isOwn()) {
        entry->setWaitingSince(index.data(ConversationModel::WaitingSinceRole).toDateTime());
        entry->setSeen(index.data(ConversationModel::SeenRole).toBool());
    }
    // Id 0 is left out, so a row with that id does not light up when m_highlighted is 0 as well.
    entry->setHighlighted(entry->rowId() != 0 && entry->rowId() == m_view->m_highlighted);
    entry->setCurrent(m_view->isCurrentShown(index.row()));
}

void MessageDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The editor covers the full row: the margins paint works out by hand are part of the entry's
    // own layout.
    editor->setGeometry(option.rect);
}

} // namespace ryvo
