#pragma once

#include "pages/style/palettecolours.h"

#include <QWidget>

namespace ryvo {

// Paints the rounded, coloured background of a bubble behind its text, in the colour of the
// palette's kind.
class Bubble : public QWidget
{
public:
    Bubble(const style::ColourPair &colour, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    style::ColourPair m_colour;
};

} // namespace ryvo
