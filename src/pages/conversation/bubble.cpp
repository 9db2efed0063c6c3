#include "pages/conversation/bubble.h"

#include "pages/style/pagestyle.h"

#include <QPainter>

namespace ryvo {

Bubble::Bubble(const style::ColourPair &colour, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
{
}

void Bubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::pick(palette(), m_colour));
    painter.drawRoundedRect(rect(), style::kBubbleRadius, style::kBubbleRadius);
}

} // namespace ryvo
