#pragma once

#include "pages/alerts/notificationsink.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>

#include <optional>

namespace ryvo {

// Shows notifications through the desktop's notification service (org.freedesktop.Notifications
// on a D-Bus bus, the session bus unless one is given). Every call is asynchronous: nothing waits
// for the service. The service's capabilities are asked once, before the first notification; a
// service that reads markup in the body gets the text escaped, so a peer's words always show
// literally. A newer message from a peer replaces the notification still shown about it.
// Without a bus or a service the notifications are dropped, with one log line in
// ryvo.pages.notifications; a service that appears later is used from then on.
class DBusNotificationSink : public NotificationSink
{
    Q_OBJECT

public:
    static constexpr auto kService = "org.freedesktop.Notifications";
    static constexpr auto kPath = "/org/freedesktop/Notifications";
    static constexpr auto kInterface = "org.freedesktop.Notifications";
    // The action every service offers as a click on the notification itself.
    static constexpr auto kDefaultAction = "default";

    // appName: the name the service shows as the sender of the notifications.
    explicit DBusNotificationSink(const QString &appName, QObject *parent = nullptr);
    DBusNotificationSink(const QDBusConnection &bus, const QString &appName, QObject *parent = nullptr);

    void show(const Notification &notification) override;
    void withdraw(const QString &peerAddress) override;
    // The service's id of the notification shown about the peer; 0 for none.
    uint notificationId(const QString &peerAddress) const { return m_idByPeer.value(peerAddress); }

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    enum class Capabilities { Unknown, Asked, Known };

    bool connectBus();
    void askCapabilities();
    void send(const Notification &notification);
    void forget(uint id);
    void reportUnavailable(const QString &reason);

    std::optional<QDBusConnection> m_bus;
    bool m_signalsConnected = false;
    QString m_appName;
    Capabilities m_capabilities = Capabilities::Unknown;
    bool m_bodyMarkup = false;
    bool m_unavailableReported = false;
    QList<Notification> m_waiting; // until the capabilities are known
    QHash<uint, QString> m_peerById;
    QHash<QString, uint> m_idByPeer;
};

} // namespace ryvo
