#include "pages/communicatewidget.h"

#include "pages/appbar.h"
#include "pages/pagestyle.h"
#include "shell/homestate.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ryvo {

CommunicateWidget::CommunicateWidget(HomeState &home, std::optional<DeviceInfo> device, QWidget *parent)
    : QWidget(parent)
    , m_home(home)
    , m_device(std::move(device))
{
    setObjectName(QStringLiteral("communicatePage"));
    m_welcome = new QLabel(QStringLiteral("RYVO"), this);
    m_welcome->setTextFormat(Qt::PlainText);
    m_welcome->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_device) {
        auto *bar = new AppBar(m_device->deviceName, style::kPrimaryColor, style::kOnPrimaryColor, this);
        bar->addBackButton(tr("Back to the device list (Esc)"));
        connect(bar, &AppBar::backRequested, this, &CommunicateWidget::backRequested);
        layout->addWidget(bar);
    }
    layout->addWidget(m_welcome, 1);
}

void CommunicateWidget::upDateConnect(const DeviceInfo &peer)
{
    m_device = peer;
}

void CommunicateWidget::upDateMessage(const Message &)
{
}

} // namespace ryvo
