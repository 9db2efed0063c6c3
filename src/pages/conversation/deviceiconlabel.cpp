/*
 * Paints a device icon over the whole label, picking the colour at each paint so a palette change
 * shows.
 */
#include "pages/conversation/deviceiconlabel.h"

#include "pages/style/icons.h"

#include <QPainter>

namespace ryvo {

DeviceIconLabel::DeviceIconLabel(const QString &type, QWidget *parent)
    : QLabel(parent)
    , m_type(type)
{
}

void DeviceIconLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    deviceIcon(m_type, palette().color(QPalette::WindowText)).paint(&painter, rect());
}

} // namespace ryvo
