/*
 * Tells clicks, pulls and key presses apart and reports them as a chosen row or a request for a
 * refresh. A left press records where it began; moves at the top of the list turn into a pull
 * distance, which paintEvent() draws as a circle over the rows; the release chooses a row only if
 * no pull took place. Touch pad scrolling adds up a distance of its own, m_wheelPull, with nothing
 * drawn for it. The view only emits signals and leaves acting on them to its owner.
 */
#include "pages/devicelist/devicelistview.h"

#include "pages/style/icons.h"
#include "pages/style/pagestyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <climits>

namespace ryvo {

DeviceListView::DeviceListView(QWidget *parent)
    : QListView(parent)
{
    // One row is measured and its size reused for the others, so a change of row height needs a
    // reset() of the view.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

QItemSelectionModel::SelectionFlags DeviceListView::selectionCommand(const QModelIndex &, const QEvent *) const
{
    return QItemSelectionModel::NoUpdate;
}

// clearSelection() brings control back here with nothing selected, and the early return ends that
// second pass. The persistent index follows its row if rows move before the queued call runs, and
// turns invalid if the row is removed, in which case nothing is chosen.
void DeviceListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QListView::selectionChanged(selected, deselected);
    if (selected.isEmpty())
        return;
    // Chosen once the accessibility call has returned; the row is looked up again then.
    const QPersistentModelIndex chosen(selected.indexes().constFirst());
    QMetaObject::invokeMethod(this, [this, chosen] {
        clearSelection();
        if (chosen.isValid())
            emit rowChosen(chosen.row());
    }, Qt::QueuedConnection);
}

bool DeviceListView::atTop() const
{
    return verticalScrollBar()->value() == verticalScrollBar()->minimum();
}

void DeviceListView::setPull(int distance)
{
    if (distance == m_pull)
        return;
    m_pull = distance;
    viewport()->update(0, 0, viewport()->width(), style::kPullRefreshDistance + style::kToolIconSize);
}

void DeviceListView::keyPressEvent(QKeyEvent *event)
{
    // Enter on the number pad carries KeypadModifier; without masking it out, that key would fail
    // the test for no modifiers.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        if (currentIndex().isValid())
            emit rowChosen(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void DeviceListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pullFired = false;
        m_pressPos = event->position().toPoint();
    }
    QListView::mousePressEvent(event);
}

void DeviceListView::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking delivers moves with no button down too, so m_pressed is what makes a move
    // part of a pull.
    if (m_pressed && !m_pullFired && atTop()) {
        const int distance = event->position().toPoint().y() - m_pressPos.y();
        setPull(qBound(0, distance, style::kPullRefreshDistance));
        if (distance >= style::kPullRefreshDistance) {
            m_pullFired = true;
            setPull(0); // the indicator goes away as soon as the refresh starts
            emit pullRefreshRequested();
        }
        if (distance > 0)
            return; // a pull, not a drag selection
    }
    QListView::mouseMoveEvent(event);
}

void DeviceListView::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before setPull(0) wipes m_pull. m_pullFired covers a pull that already asked for its
    // refresh and so has its distance back at 0.
    const bool pulled = m_pullFired || m_pull > 0;
    m_pressed = false;
    setPull(0);
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || pulled)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index == indexAt(m_pressPos))
        emit rowChosen(index.row());
}

void DeviceListView::wheelEvent(QWheelEvent *event)
{
    // Only a touch pad's pixel scrolling can pull: a mouse wheel turned upwards at the top of
    // the list must not start a search by surprise.
    if (atTop() && !event->pixelDelta().isNull() && event->pixelDelta().y() > 0) {
        if (event->phase() == Qt::ScrollBegin)
            m_wheelPull = 0;
        m_wheelPull += event->pixelDelta().y();
        if (m_wheelPull >= style::kPullRefreshDistance * 2) {
            // Half of INT_MIN keeps the sum far below the threshold while the same gesture goes
            // on, and leaves room to add to it without overflow.
            m_wheelPull = INT_MIN / 2; // once per gesture
            emit pullRefreshRequested();
        }
    } else if (event->phase() == Qt::ScrollEnd || event->pixelDelta().y() < 0) {
        m_wheelPull = 0;
    }
    QListView::wheelEvent(event);
}

void DeviceListView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (m_pull <= 0)
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = style::kToolIconSize + 12;
    // The circle's centre lies m_pull pixels below the top edge, so it slides in from above as the
    // pull grows. The 12 pixels added to the side are the 6 taken off each edge for the icon.
    const QRect circle((viewport()->width() - side) / 2, m_pull - side / 2, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(circle);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    painter.setOpacity(qreal(m_pull) / style::kPullRefreshDistance);
    materialIcon(QStringLiteral("refresh"), style::kPrimaryColor)
        .paint(&painter, circle.adjusted(6, 6, -6, -6));
}

} // namespace ryvo
