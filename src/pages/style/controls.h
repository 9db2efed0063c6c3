#pragma once

#include <QFont>
#include <QString>

class QIcon;
class QToolButton;
class QWidget;

namespace ryvo {

// An icon-only button with what every such control needs: the icon at `iconSide` logical pixels,
// raised only under the mouse, a tool tip, and an accessible name (the tool tip's text unless
// another is given).
QToolButton *iconButton(const QIcon &icon, int iconSide, const QString &toolTip, QWidget *parent,
                        const QString &accessibleName = {});

// `font` at `factor` times its point size (a font sized in pixels keeps its size).
QFont scaledFont(QFont font, qreal factor);

// `text` wrapped into at most `lines` lines of `width` pixels, the last cut with an ellipsis.
QString elidedLines(const QString &text, const QFont &font, int width, int lines);

} // namespace ryvo
