#include "pages/alerts/traynotificationsink.h"

#include "pages/alerts/trayicon.h"

#include <QSystemTrayIcon>

namespace ryvo {

TrayNotificationSink::TrayNotificationSink(TrayIcon &tray, QObject *parent)
    : NotificationSink(parent)
    , m_tray(&tray)
{
    connect(tray.trayIcon(), &QSystemTrayIcon::messageClicked, this, [this] {
        if (!m_shownPeer.isEmpty())
            emit activated(m_shownPeer);
    });
}

void TrayNotificationSink::show(const Notification &notification)
{
    if (!m_tray)
        return;
    m_shownPeer = notification.peerAddress;
    m_tray->trayIcon()->showMessage(notification.title, notification.body, QSystemTrayIcon::Information);
}

void TrayNotificationSink::withdraw(const QString &)
{
}

} // namespace ryvo
