#include "pages/conversation/bubbletext.h"

#include "pages/conversation/messageentry.h"

#include "pages/conversation/messagelistview.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace ryvo {

BubbleText::BubbleText(const QString &text, int minWidth, int maxWidth, QWidget *parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("bubbleText"));
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Drops belong to the list around the bubble.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(kPadding);
    // Taken by a click, to select and copy; Tab reaches the list instead (focusNextPrevChild).
    setFocusPolicy(Qt::ClickFocus);
    // Dark text on the light bubbles; the palette's own on the dark ones.
    style::followPalette(this, [this] {
        if (style::isDark(palette())) {
            setPalette(QPalette());
            return;
        }
        QPalette colours = palette();
        colours.setColor(QPalette::Text, style::kBubbleTextColour);
        setPalette(colours);
    });
    setPlainText(text);

    // As wide as the widest line needs, within the bounds; then wrapped to that width.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
        if (widest >= maxWidth)
            break;
    }
    const int width = std::clamp(widest + 2 * kPadding + 2, minWidth, maxWidth);
    // Measured on a document of its own: the edit's document is laid out lazily for the
    // widget's size at the time, which is not yet the bubble's.
    QTextDocument measure;
    measure.setDefaultFont(font());
    measure.setDocumentMargin(kPadding);
    QTextOption wrap = document()->defaultTextOption();
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    measure.setDefaultTextOption(wrap);
    measure.setPlainText(text);
    measure.setTextWidth(width);
    setFixedSize(width, int(std::ceil(measure.size().height())));
    connect(this, &QWidget::customContextMenuRequested, this, &BubbleText::showMenu);
}

bool BubbleText::focusNextPrevChild(bool next)
{
    // Tab leaves the conversation's list as a whole, as it does from the list itself.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *list = qobject_cast<MessageListView *>(ancestor))
            return list->leaveFocus(next);
    }
    return QTextEdit::focusNextPrevChild(next);
}

void BubbleText::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) && !textCursor().hasSelection()) {
        for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
            if (auto *entry = qobject_cast<MessageEntry *>(ancestor)) {
                entry->copyText();
                event->accept();
                return;
            }
        }
    }
    QTextEdit::keyPressEvent(event);
}

void BubbleText::showMenu(const QPoint &position)
{
    // The entry's one menu, wherever in the entry it is asked for. A scroll area's menu position
    // is the viewport's.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *entry = qobject_cast<MessageEntry *>(ancestor)) {
            entry->openMenu(viewport()->mapToGlobal(position));
            return;
        }
    }
}

} // namespace ryvo
