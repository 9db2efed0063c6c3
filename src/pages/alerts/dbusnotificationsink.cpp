/*
 * Sends notifications to the desktop's service over D-Bus and remembers which notification belongs
 * to which peer. show() connects to the bus, then either sends at once or queues the notification
 * until the service has told its capabilities; that reply sends the queue or drops it. Each
 * successful Notify reply records the id in two hashes, one for each direction, which later serve
 * to replace or withdraw a notification and to find the peer behind a click. The service's signals
 * carry only an id, so ids missing from the hashes are ignored.
 */
#include "pages/alerts/dbusnotificationsink.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QVariantMap>

#include <utility>

Q_LOGGING_CATEGORY(lcNotifications, "ryvo.pages.notifications")

namespace ryvo {

namespace {

QDBusMessage methodCall(const char *method)
{
    return QDBusMessage::createMethodCall(QLatin1String(DBusNotificationSink::kService),
                                          QLatin1String(DBusNotificationSink::kPath),
                                          QLatin1String(DBusNotificationSink::kInterface), QLatin1String(method));
}

// The service's own default time on screen.
constexpr int kServerDefaultTimeout = -1;

} // namespace

DBusNotificationSink::DBusNotificationSink(const QString &appName, QObject *parent)
    : NotificationSink(parent)
    , m_appName(appName)
{
}

DBusNotificationSink::DBusNotificationSink(const QDBusConnection &bus, const QString &appName, QObject *parent)
    : NotificationSink(parent)
    , m_bus(bus)
    , m_appName(appName)
{
}

bool DBusNotificationSink::connectBus()
{
    // The session bus is reached only when there is something to show.
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    if (!m_bus->isConnected()) {
        reportUnavailable(QStringLiteral("no D-Bus session bus: ") + m_bus->lastError().message());
        return false;
    }
    // A failure here costs only the reactions to clicks and closings: the notification is still
    // sent, and the next call tries to connect again.
    if (!m_signalsConnected) {
        const QString service = QLatin1String(kService);
        const QString path = QLatin1String(kPath);
        const QString interface = QLatin1String(kInterface);
        m_signalsConnected =
            m_bus->connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                           SLOT(onActionInvoked(uint,QString)))
            && m_bus->connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                              SLOT(onNotificationClosed(uint,uint)));
        if (!m_signalsConnected)
            qCWarning(lcNotifications).noquote() << "cannot follow the notification service's signals:"
                                                 << m_bus->lastError().message();
    }
    return true;
}

void DBusNotificationSink::reportUnavailable(const QString &reason)
{
    // The flag is cleared when the service answers askCapabilities(), so a later outage is logged
    // again.
    if (m_unavailableReported)
        return;
    m_unavailableReported = true;
    qCInfo(lcNotifications).noquote() << "desktop notifications are not shown:" << reason;
}

void DBusNotificationSink::show(const Notification &notification)
{
    if (!connectBus())
        return;
    // Only a notification that finds the state Unknown asks; those that follow just join the
    // queue. Three messages before the reply make one GetCapabilities call and, after it, three
    // Notify calls.
    switch (m_capabilities) {
    case Capabilities::Known:
        send(notification);
        return;
    case Capabilities::Unknown:
        m_waiting.append(notification);
        askCapabilities();
        return;
    case Capabilities::Asked:
        m_waiting.append(notification);
        return;
    }
}

void DBusNotificationSink::askCapabilities()
{
    m_capabilities = Capabilities::Asked;
    // The watcher is a child of the sink, and the sink is also the connection's context, so the
    // lambda does not run once the sink is destroyed.
    auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(methodCall("GetCapabilities")), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QStringList> reply = *call;
        // The queue is emptied before the reply is judged, so after an error these notifications
        // are dropped and do not appear late beside a newer one.
        const QList<Notification> waiting = std::exchange(m_waiting, {});
        if (reply.isError()) {
            // Asked again with the next notification: the service may start later.
            m_capabilities = Capabilities::Unknown;
            reportUnavailable(reply.error().name() + QStringLiteral(": ") + reply.error().message());
            return;
        }
        m_capabilities = Capabilities::Known;
        m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
        m_unavailableReported = false;
        for (const Notification &notification : waiting)
            send(notification);
    });
}

void DBusNotificationSink::send(const Notification &notification)
{
    const QString desktopEntry = QGuiApplication::desktopFileName();
    QVariantMap hints{{QStringLiteral("category"), QStringLiteral("im.received")}};
    if (!desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), desktopEntry);

    QDBusMessage call = methodCall("Notify");
    // The order and types of the arguments form the D-Bus signature of Notify; 0u keeps the id
    // unsigned. The id names the notification to replace, and 0 asks for a new one.
    call << m_appName << m_idByPeer.value(notification.peerAddress, 0u) << desktopEntry << notification.title
         << (m_bodyMarkup ? notification.body.toHtmlEscaped() : notification.body)
         << QStringList{QLatin1String(kDefaultAction), tr("Open the conversation")} << hints
         << kServerDefaultTimeout;
    auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call), this);
    const QString peer = notification.peerAddress;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, peer](QDBusPendingCallWatcher *pending) {
        pending->deleteLater();
        const QDBusPendingReply<uint> reply = *pending;
        if (reply.isError()) {
            // The failed notification is not sent again, but the next one asks for the
            // capabilities first, as the service may have been replaced by another.
            m_capabilities = Capabilities::Unknown;
            reportUnavailable(reply.error().name() + QStringLiteral(": ") + reply.error().message());
            return;
        }
        const uint id = reply.value();
        // Two messages sent before the first reply both go out with id 0 and may come back as 7
        // and 9. The entry for 7 is then dropped and the peer keeps 9. A replaced notification
        // returns its own id and needs no clearing.
        if (const uint previous = m_idByPeer.value(peer); previous != 0 && previous != id)
            forget(previous);
        m_idByPeer.insert(peer, id);
        m_peerById.insert(id, peer);
    });
}

void DBusNotificationSink::withdraw(const QString &peerAddress)
{
    const uint id = m_idByPeer.value(peerAddress);
    if (id == 0 || !m_bus || !m_bus->isConnected())
        return;
    // Forgotten before the call, so the closing signal that follows finds nothing left to remove.
    forget(id);
    QDBusMessage call = methodCall("CloseNotification");
    call << id;
    auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher *pending) {
        pending->deleteLater();
        if (pending->isError())
            qCDebug(lcNotifications).noquote() << "a notification could not be closed:" << pending->error().message();
    });
}

void DBusNotificationSink::forget(uint id)
{
    // Calling this twice for one id does no harm, as the second take() gives an empty peer. The
    // peer's entry goes only if it still holds this id: a late closing of 7 must not remove 9.
    const QString peer = m_peerById.take(id);
    if (!peer.isEmpty() && m_idByPeer.value(peer) == id)
        m_idByPeer.remove(peer);
}

void DBusNotificationSink::onActionInvoked(uint id, const QString &actionKey)
{
    // The service tells every client of every program: only our own notifications count.
    const QString peer = m_peerById.value(id);
    if (peer.isEmpty() || actionKey != QLatin1String(kDefaultAction))
        return;
    emit activated(peer);
}

// The reason is ignored: expired and dismissed notifications are treated alike. The peer's next
// message then goes out with id 0, as a new notification.
void DBusNotificationSink::onNotificationClosed(uint id, uint)
{
    forget(id);
}

} // namespace ryvo
