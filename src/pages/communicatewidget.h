#pragma once

#include "shell/deviceinfo.h"
#include "store/message.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace ryvo {

class HomeState;

// The conversation page. This is the stand-in that the home page is built against: it keeps the
// page's interface, shows the welcome pane and, on phones, a top bar with the peer's name and the
// way back.
class CommunicateWidget : public QWidget
{
    Q_OBJECT

public:
    // device: the peer on phones (a page per chosen peer); nothing on desktops (one long-lived pane
    // that shows the welcome view until upDateConnect).
    CommunicateWidget(HomeState &home, std::optional<DeviceInfo> device, QWidget *parent = nullptr);

    // Desktop: the user chose a peer (also the one already open).
    void upDateConnect(const DeviceInfo &peer);
    // Every received message.
    void upDateMessage(const Message &message);

signals:
    // Phones: the top bar's back button was pressed; the home page closes the page.
    void backRequested();

private:
    HomeState &m_home;
    std::optional<DeviceInfo> m_device;
    QLabel *m_welcome = nullptr;
};

} // namespace ryvo
