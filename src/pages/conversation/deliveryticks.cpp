/*
 * Keeps one delivery state and turns it into a painted mark, a tooltip and an accessible text. A
 * change of state stores the new value, then refreshes the texts, focus policy and cursor, then
 * schedules a repaint, so what is seen and what is read out stay in step. The drawing and the
 * wording are static functions that take all they need as arguments, so they work without a widget
 * too. Mouse and keyboard do something only in the not-delivered state, where both end in the same
 * signal.
 */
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

// Any status other than the two compared here, an empty one included, counts as sent. Waiting and
// Seen never come from here, as the status text alone does not tell them.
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

// A valid time overrides whatever state was shown. It does not go through setState(), which
// returns early when the clock is already shown and would leave the old time in the tooltip.
void DeliveryTicks::setWaitingSince(const QDateTime &since)
{
    if (!since.isValid()) {
        // Only a clock falls back to one tick; a delivered, seen or failed mark is left as it is.
        if (m_state == State::Waiting)
            setState(State::Sent);
        return;
    }
    m_since = since;
    m_state = State::Waiting;
    describe();
    update();
}

// This count is separate from paint(), so a new state has to be added to both.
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

// The focus policy follows the state, so Tab stops here only while there is something to activate.
// The time is passed in every state but read only for Waiting, so one left from an earlier wait
// does no harm.
void DeliveryTicks::describe()
{
    const QString text = describe(m_state, m_since);
    setToolTip(text);
    setAccessibleName(text);
    const bool button = m_state == State::NotDelivered;
    setAccessibleDescription(button ? tr("Activate to send the message again") : QString());
    setFocusPolicy(button ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(button ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DeliveryTicks::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the widget does not count, so a press can be called off by dragging away.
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
    // Other keys, and every key in the other states, go to the base class, so they can still reach
    // the parent.
    QWidget::keyPressEvent(event);
}

void DeliveryTicks::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect(), m_state, palette(), hasFocus());
}

// The painter may be in use for other drawing, so each of the three ways out restores what was
// saved here. After the translation all coordinates are relative to the box; in a box 20 wide and
// 12 high, w is 12 and offset is 8.
void DeliveryTicks::paint(QPainter &painter, const QRect &box, State state, const QPalette &palette, bool focused)
{
    painter.save();
    painter.translate(box.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal h = box.height();
    const qreal w = h; // one tick, or the mark, fills a square at the right
    const qreal offset = box.width() - w;

    if (state == State::NotDelivered) {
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
        if (focused) {
            QPen focus(palette.color(QPalette::Highlight), 1);
            painter.setPen(focus);
            // Without this the red brush still set from the circle would fill the frame and cover
            // the mark.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(0.5, 0.5, box.width() - 1, box.height() - 1));
        }
        painter.restore();
        return;
    }

    if (state == State::Waiting) {
        QPen pen(style::kStoredTickColour, 1.4);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF face(offset + 1, 1, w - 2, h - 2);
        painter.drawEllipse(face);
        const QPointF centre = face.center();
        // The hands run up and to the right from the centre. With h and w at 12 the face spans 1
        // to 11, so the upright hand ends at 1 + 2.64 = 3.64.
        painter.drawLine(centre, QPointF(centre.x(), face.top() + h * 0.22));
        painter.drawLine(centre, QPointF(face.right() - w * 0.25, centre.y()));
        painter.restore();
        return;
    }

    // One tick as three points in fractions of the square, shifted right by `left`; at w = 12 and
    // left = 8 it runs from x 8.96 to 19.04.
    const auto tick = [&](qreal left) {
        QPainterPath path;
        path.moveTo(left + w * 0.08, h * 0.55);
        path.lineTo(left + w * 0.38, h * 0.85);
        path.lineTo(left + w * 0.92, h * 0.18);
        return path;
    };
    const bool seen = state == State::Seen;
    const bool delivered = state == State::Delivered || seen;
    QPen pen(seen ? palette.color(QPalette::Highlight) : delivered ? style::kDeliveredTickColour : style::kStoredTickColour, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // The ticks are open paths, and a brush left by the caller would fill them.
    painter.setBrush(Qt::NoBrush);
    // The second tick overlaps the first, as the two marks of delivery usually do.
    if (delivered) {
        painter.drawPath(tick(0));
        painter.drawPath(tick(offset));
    } else {
        painter.drawPath(tick(offset));
    }
    painter.restore();
}

QString DeliveryTicks::describe(State state, const QDateTime &since)
{
    switch (state) {
    case State::Sent:
        return tr("Sent");
    case State::Delivered:
        return tr("Delivered");
    case State::Seen:
        return tr("Seen");
    case State::NotDelivered:
        return tr("Not delivered");
    case State::Waiting:
        return tr("Waiting for the peer since %1").arg(QLocale().toString(since, QLocale::ShortFormat));
    }
    // Reached only by a value outside the enumerators.
    return {};
}

} // namespace ryvo
