#include "pages/style/controls.h"

#include <QIcon>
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
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

} // namespace ryvo
