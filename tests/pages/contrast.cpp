#include "contrast.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QWidget>

#include <cmath>

namespace ryvo::test {

namespace {

double channel(double value)
{
    value /= 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

bool isLarge(const QFont &font)
{
    const qreal points = font.pointSizeF();
    return points >= 18 || (font.bold() && points >= 14);
}

QString describe(const QWidget *widget, const QString &text)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    return name + QStringLiteral(" \"") + text.left(40) + QLatin1Char('"');
}

// Glyphs drawn without antialiasing leave at least this many pixels of their colour.
constexpr int kMinInk = 10;

// The colours of `area` of `image`: the most common is the background; of the others that cover
// at least kMinInk pixels, the one that stands out most from it is the text (a line or a gradient
// band in the area stands out less than the text drawn on it). Nothing when no other colour is
// there (no text drawn in the area).
std::optional<TextContrast> measure(const QImage &image, QRect area)
{
    area &= image.rect();
    if (area.isEmpty())
        return std::nullopt;
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    std::optional<TextContrast> found;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.key() == background || it.value() < kMinInk)
            continue;
        const double ratio = contrastRatio(QColor(it.key()), QColor(background));
        if (!found || ratio > found->ratio) {
            found = TextContrast{};
            found->text = QColor(it.key());
            found->background = QColor(background);
            found->ratio = ratio;
        }
    }
    return found;
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QList<TextContrast> measureTextContrast(QWidget &root)
{
    // Views lay their rows out a moment later; what is measured is what they show then.
    QCoreApplication::processEvents();
    const QImage image = root.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<TextContrast> found;
    QList<QWidget *> widgets = root.findChildren<QWidget *>();
    widgets.prepend(&root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(&root) || !widget->isEnabled())
            continue;
        const QPoint origin = widget->mapTo(&root, QPoint(0, 0));
        // Only what is on screen: a widget scrolled out of a list lies under other widgets.
        const QRect shown = widget->visibleRegion().boundingRect();
        const auto add = [&](const QRect &local, const QString &text, const QFont &font) {
            std::optional<TextContrast> measured = measure(image, (local & shown).translated(origin));
            if (!measured)
                return;
            measured->where = describe(widget, text);
            measured->required = isLarge(font) ? 3.0 : 4.5;
            found.append(*measured);
        };

        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (!label->text().isEmpty())
                add(label->contentsRect(), label->text(), label->font());
        } else if (auto *field = qobject_cast<QLineEdit *>(widget)) {
            const QString text = field->text().isEmpty() ? field->placeholderText() : field->text();
            // The line of text, inside the field's frame.
            const int lineHeight = field->fontMetrics().height();
            if (!text.isEmpty())
                add(QRect(6, (field->height() - lineHeight) / 2, field->width() - 12, lineHeight), text, field->font());
        } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
            QStyleOptionButton option;
            option.initFrom(check);
            add(check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check), check->text(), check->font());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (button->text().isEmpty() || qobject_cast<QPushButton *>(button) == nullptr)
                continue;
            QRect area = button->contentsRect().adjusted(3, 3, -3, -3);
            if (!button->icon().isNull()) {
                // Icon and text sit side by side in the middle: the text is the part right of the icon.
                const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
                const int block = button->iconSize().width() + 4 + textWidth;
                area.setLeft(std::max(area.left(), (button->width() - block) / 2 + button->iconSize().width() + 4));
            }
            add(area, button->text(), button->font());
        } else if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
            if (!edit->toPlainText().isEmpty()) {
                const QRect viewport(edit->viewport()->mapTo(widget, QPoint(0, 0)), edit->viewport()->size());
                add(viewport, edit->toPlainText(), edit->font());
            }
        } else if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            const QAbstractItemModel *model = view->model();
            if (!model)
                continue;
            const QPoint viewportOrigin = view->viewport()->mapTo(widget, QPoint(0, 0));
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                QRect rect = view->visualRect(index);
                if (!rect.intersects(view->viewport()->rect()))
                    continue;
                // The texts of a row are right of its icon, one line above the other: each is measured.
                rect.setLeft(rect.left() + view->iconSize().width() + 24);
                rect.translate(viewportOrigin);
                const QRect upper(rect.left(), rect.top(), rect.width(), rect.height() / 2);
                add(upper, index.data().toString(), view->font());
                add(QRect(rect.left(), upper.bottom() + 1, rect.width(), rect.height() - upper.height()),
                    index.data().toString() + QStringLiteral(" (second line)"), view->font());
            }
        }
    }
    return found;
}

} // namespace ryvo::test
