/*
 * Finds texts in a widget tree that lack room, and makes longer texts that provoke such cases. The
 * search has two passes: the first walks the root's visible descendants, works out the room each
 * shown text needs, compares it with the widget's size and the rectangles of its ancestors, and
 * remembers what it measured; the second compares the remembered widgets in pairs for overlap.
 * Sizes are read as they stand, so layouts must have settled before the search. The translator
 * shares no state with it and pads a source text when asked for it.
 */
#include "textfit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace ryvo::test {

namespace {

// Rounding of layouts and font metrics.
constexpr int kSlack = 1;

struct Measured
{
    QWidget *widget;
    QString text;
};

// Falls back to the class name when the widget has no object name. Newlines become spaces and the
// text is cut to 60 characters, so a problem stays on one line.
QString describe(const QWidget *widget, const QString &text)
{
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    return name + QStringLiteral(" \"") + text.left(60).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QStringLiteral("\"");
}

// The parent whose rectangle cuts `widget` off: the nearest one that is not a scroll area's
// viewport (whose contents scroll) and not `root`'s own frame.
bool cutByParent(const QWidget *widget, const QWidget *root, QString &which)
{
    for (const QWidget *child = widget; child != root && child->parentWidget(); child = child->parentWidget()) {
        const QWidget *parent = child->parentWidget();
        // Reaching a viewport ends the climb, so ancestors above the scroll area are not tested
        // either.
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()); area && area->viewport() == parent)
            return false;
        if (!parent->rect().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(child->geometry())) {
            which = describe(parent, QString());
            return true;
        }
    }
    return false;
}

// The text a widget shows and the room it needs for it, or nothing to measure.
std::optional<QString> neededRoom(QWidget *widget, QSize &needed)
{
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->text().isEmpty())
            return std::nullopt;
        // A wrapped label's height depends on its width, so it is asked for at the width the
        // layout gave.
        needed = label->wordWrap() ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
                                   : label->sizeHint();
        return label->text();
    }
    // Must come before the QAbstractButton case: a QToolButton matches that too, and the undrawn
    // text of an icon-only button would be measured there.
    if (auto *tool = qobject_cast<QToolButton *>(widget)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly || tool->text().isEmpty())
            return std::nullopt;
        needed = tool->sizeHint();
        return tool->text();
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        if (button->text().isEmpty())
            return std::nullopt;
        needed = button->sizeHint();
        return button->text();
    }
    if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        if (field->placeholderText().isEmpty() || !field->text().isEmpty())
            return std::nullopt;
        QStyleOptionFrame option;
        option.initFrom(field);
        // The field's width minus this room is what frame and margins take, and it is added to the
        // placeholder's width. With a field of 200, a room of 188 and a placeholder of 190, the
        // need is 190 + 4 + 12 = 206, reported as cut.
        const QRect room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field)
                               .marginsRemoved(field->textMargins());
        // Two pixels of the cursor's margin on each side, as QLineEdit paints.
        needed = QSize(field->fontMetrics().horizontalAdvance(field->placeholderText()) + 4 + field->width() - room.width(),
                       field->height());
        return field->placeholderText();
    }
    return std::nullopt;
}

} // namespace

QStringList textsThatDoNotFit(QWidget &root)
{
    QStringList problems;
    QList<Measured> measured;
    const QList<QWidget *> widgets = root.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(&root) || widget->isWindow())
            continue;
        QSize needed;
        const std::optional<QString> text = neededRoom(widget, needed);
        if (!text)
            continue;
        // Kept even when the text fits, because the overlap pass needs it.
        measured.append({widget, *text});
        if (needed.width() > widget->width() + kSlack || needed.height() > widget->height() + kSlack) {
            problems.append(QStringLiteral("cut: %1 needs %2x%3, has %4x%5")
                                .arg(describe(widget, *text))
                                .arg(needed.width()).arg(needed.height()).arg(widget->width()).arg(widget->height()));
        }
        if (QString parent; cutByParent(widget, &root, parent))
            problems.append(QStringLiteral("cut off by %1: %2").arg(parent, describe(widget, *text)));
    }
    for (qsizetype i = 0; i < measured.size(); ++i) {
        const QWidget *a = measured.at(i).widget;
        const QRect ra(a->mapTo(&root, QPoint(0, 0)), a->size());
        for (qsizetype j = i + 1; j < measured.size(); ++j) {
            const QWidget *b = measured.at(j).widget;
            if (a->isAncestorOf(b) || b->isAncestorOf(a) || a->window() != b->window())
                continue;
            const QRect rb(b->mapTo(&root, QPoint(0, 0)), b->size());
            const QRect overlap = ra.intersected(rb);
            // Both directions must exceed the slack, so neighbours that touch or share a single
            // row of pixels pass.
            if (overlap.width() > kSlack && overlap.height() > kSlack)
                problems.append(QStringLiteral("overlap: %1 and %2").arg(describe(a, measured.at(i).text), describe(b, measured.at(j).text)));
        }
    }
    return problems;
}

// A null result means "no translation here", so Qt goes on to other translators or the source
// text.
QString LongTextTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    const QString source = QString::fromUtf8(sourceText);
    // Qt's own question about the direction of the language: left to right.
    if (source == QLatin1String("QT_LAYOUT_DIRECTION"))
        return {};
    return lengthened(source);
}

QString LongTextTranslator::lengthened(const QString &text)
{
    static const QString kLetters = QStringLiteral("ÅÉÎÕÜßæøĳŋ");
    // Four tenths of the length, rounded up, and at least 2. The joining space counts as one: 10
    // characters give (40 + 9) / 10 = 4, a space and "ÅÉÎ".
    const qsizetype extra = std::max<qsizetype>(2, (text.size() * 4 + 9) / 10);
    QString filler;
    for (qsizetype i = 0; i < extra - 1; ++i)
        filler.append((i + 1) % 7 == 0 ? QChar(QLatin1Char(' ')) : kLetters.at(i % kLetters.size()));
    // Before the closing markup of rich text, after everything else.
    const qsizetype end = text.endsWith(QLatin1Char('>')) ? text.lastIndexOf(QLatin1Char('<')) : text.size();
    QString longer = text;
    // Inserting leaves the original characters in order, so placeholders and shortcuts survive:
    // "<b>Hi</b>" becomes "<b>Hi ÅÉÎ</b>".
    longer.insert(end, QLatin1Char(' ') + filler);
    return longer;
}

} // namespace ryvo::test
