#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

namespace ryvo::test {

// The contrast ratio of two colours as WCAG 2 defines it: (L1 + 0.05) / (L2 + 0.05) of their
// relative luminances, 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

// One text as drawn: where, in which colour, on which background, and the ratio it needs (4.5:1
// for body text, 3:1 for large text).
struct TextContrast
{
    QString where;
    QColor text;
    QColor background;
    double ratio = 0;
    double required = 4.5;
};

// Renders `root` and measures every text shown on it, widget by widget (labels, buttons, fields
// and their placeholders, the message bubbles, the rows of item views): the background is the
// colour most of the text's area has, the text the colour most of the rest has. The application
// font must be drawn without antialiasing (QFont::NoAntialias), so that every pixel of a glyph is
// the text's own colour. Disabled widgets are left out, as WCAG leaves out inactive controls.
QList<TextContrast> measureTextContrast(QWidget &root);

} // namespace ryvo::test
