#include "pages/conversation/deliveryticks.h"

#include "pages/style/pagestyle.h"
#include "store/message.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ryvo {

DeliveryTicks::DeliveryTicks(State state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("deliveryTicks"));
    setFixedSize(style::kDeliveryTicksSize);
    describe();
}

DeliveryTicks::State DeliveryTicks::stateOf(const QString &status)
{
    if (status == QLatin1String(Message::kDeliveredStatus))
        return State::Delivered;
    if (status == QLatin1String(Message::kNotDeliveredStatus))
        return State::NotDelivered;
    return State::Sent;
}

void DeliveryTicks::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    describe();
    update();
}

void DeliveryTicks::setWaitingSince(const QDateTime &since)
{
    if (!since.isValid()) {
        if (m_state == State::Waiting)
            setState(State::Sent);
        return;
    }
    m_since = since;
    m_state = State::Waiting;
    describe();
    update();
}

int DeliveryTicks::tickCount() const
{
    switch (m_state) {
    case State::Waiting:
        return 0;
    case State::Sent:
        return 1;
    case State::Delivered:
    case State::Seen:
        return 2;
    case State::NotDelivered:
        return 0;
    }
    return 0;
}

QSize DeliveryTicks::sizeHint() const
{
    return style::kDeliveryTicksSize;
}

void DeliveryTicks::describe()
{
    QString text;
    switch (m_state) {
    case State::Sent:
        text = tr("Sent");
        break;
    case State::Delivered:
        text = tr("Delivered");
        break;
    case State::Seen:
        text = tr("Seen");
        break;
    case State::NotDelivered:
        text = tr("Not delivered");
        break;
    case State::Waiting:
        text = tr("Waiting for the peer since %1").arg(QLocale().toString(m_since, QLocale::ShortFormat));
        break;
    }
    setToolTip(text);
    setAccessibleName(text);
    const bool button = m_state == State::NotDelivered;
    setAccessibleDescription(button ? tr("Activate to send the message again") : QString());
    setFocusPolicy(button ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(button ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DeliveryTicks::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_state == State::NotDelivered && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit sendAgainRequested();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DeliveryTicks::keyPressEvent(QKeyEvent *event)
{
    if (m_state == State::NotDelivered
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        emit sendAgainRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeliveryTicks::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal h = height();
    const qreal w = h; // one tick, or the mark, fills a square at the right
    const qreal offset = width() - w;

    if (m_state == State::NotDelivered) {
        const QRectF circle(offset + 0.5, 0.5, w - 1, h - 1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::kNotDeliveredColour);
        painter.drawEllipse(circle);
        // A white exclamation mark: readable on the red in either palette.
        QPen mark(Qt::white, 1.6);
        mark.setCapStyle(Qt::RoundCap);
        painter.setPen(mark);
        const qreal x = circle.center().x();
        painter.drawLine(QPointF(x, h * 0.25), QPointF(x, h * 0.58));
        painter.drawPoint(QPointF(x, h * 0.76));
        if (hasFocus()) {
            QPen focus(palette().color(QPalette::Highlight), 1);
            painter.setPen(focus);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
        }
        return;
    }

    if (m_state == State::Waiting) {
        QPen pen(style::kStoredTickColour, 1.4);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF face(offset + 1, 1, w - 2, h - 2);
        painter.drawEllipse(face);
        const QPointF centre = face.center();
        painter.drawLine(centre, QPointF(centre.x(), face.top() + h * 0.22));
        painter.drawLine(centre, QPointF(face.right() - w * 0.25, centre.y()));
        return;
    }

    const auto tick = [&](qreal left) {
        QPainterPath path;
        path.moveTo(left + w * 0.08, h * 0.55);
        path.lineTo(left + w * 0.38, h * 0.85);
        path.lineTo(left + w * 0.92, h * 0.18);
        return path;
    };
    const bool seen = m_state == State::Seen;
    const bool delivered = m_state == State::Delivered || seen;
    QPen pen(seen ? palette().color(QPalette::Highlight) : delivered ? style::kDeliveredTickColour : style::kStoredTickColour, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The second tick overlaps the first, as the two marks of delivery usually do.
    if (delivered) {
        painter.drawPath(tick(0));
        painter.drawPath(tick(offset));
    } else {
        painter.drawPath(tick(offset));
    }
}

} // namespace ryvo
