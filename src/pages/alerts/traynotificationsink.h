#pragma once

#include "pages/alerts/notificationsink.h"

#include <QPointer>

namespace ryvo {

class TrayIcon;

// Notifications as the tray icon's own balloon, where the desktop has a tray but no notification
// service. A balloon shows one message at a time and cannot be taken back: withdraw() does
// nothing. A click on the balloon activates the peer it was about.
class TrayNotificationSink : public NotificationSink
{
    Q_OBJECT

public:
    // `tray` must outlive this, or be deleted before it (nothing is shown then).
    explicit TrayNotificationSink(TrayIcon &tray, QObject *parent = nullptr);

    void show(const Notification &notification) override;
    void withdraw(const QString &peerAddress) override;
    QString shownPeer() const { return m_shownPeer; }

private:
    QPointer<TrayIcon> m_tray;
    QString m_shownPeer;
};

} // namespace ryvo
