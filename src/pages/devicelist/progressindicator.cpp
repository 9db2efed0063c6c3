/*
 * Draws a turning arc in the middle of the widget: a timer advances one angle, from which the
 * arc's start and length are computed, and showing or hiding the widget starts or stops that
 * timer.
 */
#include "pages/devicelist/progressindicator.h"

#include "pages/style/pagestyle.h"

#include <QPainter>
#include <QtMath>

namespace ryvo {

namespace {
constexpr int kFrameInterval = 16; // ms, about 60 frames a second
constexpr int kDegreesPerFrame = 6;
} // namespace

ProgressIndicator::ProgressIndicator(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(tr("Searching for devices"));
    m_timer.setInterval(kFrameInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + kDegreesPerFrame) % 360;
        update();
    });
}

QSize ProgressIndicator::sizeHint() const
{
    return {style::kProgressIndicatorSize, style::kProgressIndicatorSize};
}

void ProgressIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = style::kProgressIndicatorSize;
    const QRectF circle(QPointF((width() - side) / 2.0, (height() - side) / 2.0), QSizeF(side, side));
    const qreal stroke = 4;
    QPen pen(style::kPrimaryColor, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The arc grows and shrinks as it turns, as the Material indicator does.
    const int span = 60 + int(200 * (0.5 + 0.5 * qSin(m_angle * M_PI / 180.0)));
    // Qt counts in sixteenths of a degree, negative being clockwise. The start moves at twice
    // m_angle, so the wrap at 360 is two whole turns and does not show. The span runs from 60
    // degrees at m_angle 270 to 260 at 90. The half-stroke inset keeps the line inside the square.
    painter.drawArc(circle.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), -m_angle * 16 * 2, span * 16);
}

void ProgressIndicator::showEvent(QShowEvent *event)
{
    m_timer.start();
    QWidget::showEvent(event);
}

void ProgressIndicator::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

} // namespace ryvo
