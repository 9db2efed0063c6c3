/*
 * Small stateless helpers for controls and text: one builds a tool button, one scales a font, one
 * wraps text and cuts it to fit.
 */
#include "pages/style/controls.h"

#include <QFontMetrics>
#include <QIcon>
#include <QTextLayout>
#include <QToolButton>

namespace ryvo {

QToolButton *iconButton(const QIcon &icon, int iconSide, const QString &toolTip, QWidget *parent,
                        const QString &accessibleName)
{
    auto *button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(iconSide, iconSide));
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setAccessibleName(accessibleName.isEmpty() ? toolTip : accessibleName);
    return button;
}

QFont scaledFont(QFont font, qreal factor)
{
    // A font sized in pixels reports -1 here.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// All lines but the last come from QTextLayout; whatever text remains is elided into the last.
// With `lines` at 1 or less the loop is skipped and the whole text becomes one elided line.
QString elidedLines(const QString &text, const QFont &font, int width, int lines)
{
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList shown;
    int start = 0;
    for (int i = 0; i < lines - 1; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        shown.append(flat.mid(line.textStart(), line.textLength()).trimmed());
        start = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (start < flat.size())
        shown.append(QFontMetrics(font).elidedText(flat.mid(start).trimmed(), Qt::ElideRight, width));
    // Trimming can leave a line empty; it is dropped.
    shown.removeAll(QString());
    return shown.join(QLatin1Char('\n'));
}

} // namespace ryvo
