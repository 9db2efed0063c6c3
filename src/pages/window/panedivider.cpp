/*
 * Paints a line and keeps a separate shadow widget against its left side. The shadow is a sibling,
 * as a child could not paint outside the line's own area; each move, resize or show of the line
 * therefore places it anew.
 */
#include "pages/window/panedivider.h"

#include "pages/style/pagestyle.h"

#include <QLinearGradient>
#include <QPainter>

namespace ryvo {

namespace {

class DividerShadow : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The gradient runs from right to left, strongest beside the line and fading out over the
        // list.
        QLinearGradient gradient(width(), 0, 0, 0);
        gradient.setColorAt(0, style::kDividerShadowColor);
        gradient.setColorAt(1, Qt::transparent);
        painter.fillRect(rect(), gradient);
    }
};

} // namespace

PaneDivider::PaneDivider(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paneDivider"));
    setFixedSize(style::kDividerWidth, style::kDividerHeight);
    m_shadow = new DividerShadow(parent);
    m_shadow->setObjectName(QStringLiteral("paneDividerShadow"));
    m_shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shadow->setAttribute(Qt::WA_NoSystemBackground);
    m_shadow->setFocusPolicy(Qt::NoFocus);
}

PaneDivider::~PaneDivider()
{
    // The shadow belongs to the line's parent, so without this it would stay behind when only the
    // line is deleted.
    delete m_shadow;
}

void PaneDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
}

void PaneDivider::placeShadow()
{
    // With the line at x = 300 and a shadow 10 wide, it would cover 290 to 299. The geometry is in
    // the parent's coordinates, which both widgets share.
    m_shadow->setGeometry(x() - style::kDividerShadowWidth, y(), style::kDividerShadowWidth, height());
    // Siblings made later would otherwise lie on top of it.
    m_shadow->raise();
    m_shadow->setVisible(isVisible());
}

void PaneDivider::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placeShadow();
}

void PaneDivider::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeShadow();
}

void PaneDivider::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeShadow();
}

} // namespace ryvo
