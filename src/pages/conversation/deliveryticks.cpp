#include "pages/conversation/deliveryticks.h"

#include "pages/style/pagestyle.h"

#include <QPainter>
#include <QPainterPath>

namespace ryvo {

DeliveryTicks::DeliveryTicks(bool delivered, QWidget *parent)
    : QWidget(parent)
    , m_delivered(delivered)
{
    setObjectName(QStringLiteral("deliveryTicks"));
    setFixedSize(style::kDeliveryTicksSize);
    describe();
}

void DeliveryTicks::setDelivered(bool delivered)
{
    if (delivered == m_delivered)
        return;
    m_delivered = delivered;
    describe();
    update();
}

QSize DeliveryTicks::sizeHint() const
{
    return style::kDeliveryTicksSize;
}

void DeliveryTicks::describe()
{
    const QString text = m_delivered ? tr("Delivered") : tr("Sent");
    setToolTip(text);
    setAccessibleName(text);
}

void DeliveryTicks::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal h = height();
    const qreal w = h; // one tick fills a square
    const auto tick = [&](qreal left) {
        QPainterPath path;
        path.moveTo(left + w * 0.08, h * 0.55);
        path.lineTo(left + w * 0.38, h * 0.85);
        path.lineTo(left + w * 0.92, h * 0.18);
        return path;
    };
    QPen pen(m_delivered ? style::kDeliveredTickColour : style::kStoredTickColour, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The second tick overlaps the first, as the two marks of delivery usually do.
    const qreal offset = width() - w;
    if (m_delivered) {
        painter.drawPath(tick(0));
        painter.drawPath(tick(offset));
    } else {
        painter.drawPath(tick(offset));
    }
}

} // namespace ryvo
