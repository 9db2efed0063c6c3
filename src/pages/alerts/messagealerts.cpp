/*
 * Decides for each received message whether it counts as unread and whether it raises a
 * notification, and undoes both once the conversation is seen. UnreadCounts holds the numbers and
 * its signals carry changes to the window, the preferences and the tray icon, while notifications
 * go to m_sink, which may be null. Activating the window, clicking a notification and calling
 * markSeen() all end in clearing the peer's count and withdrawing its notification.
 */
#include "pages/alerts/messagealerts.h"

#include "common/preferences.h"
#include "pages/alerts/alertswindow.h"
#include "pages/alerts/notificationsink.h"
#include "pages/alerts/trayicon.h"
#include "pages/alerts/traynotificationsink.h"
#include "shell/autoaccept.h"
#include "shell/homestate.h"
#include "store/message.h"

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QSystemTrayIcon>
#include <QWidget>

Q_LOGGING_CATEGORY(lcAlerts, "ryvo.pages.alerts")

namespace ryvo {

MessageAlerts::MessageAlerts(HomeState &home, AlertsWindow &window, std::unique_ptr<NotificationSink> sink,
                             QObject *parent)
    : QObject(parent)
    , m_home(home)
    , m_window(window)
{
    setNotificationSink(std::move(sink));
    connect(&m_home.chatHistory(), &ChatHistory::messageReceived, this, &MessageAlerts::onMessageReceived);
    if (AutoAccept *autoAccept = m_home.autoAccept())
        connect(autoAccept, &AutoAccept::saved, this,
                [this](const QString &peerAddress, const QString &name) { onSavedWithoutClick(peerAddress, name); });
    connect(&m_counts, &UnreadCounts::countChanged, this,
            [this](const QString &peer, int count) { m_window.showUnreadCount(peer, count); });
    m_window.alertedWidget().installEventFilter(this);
    // The place between the two connections matters: changes announced while restoring reach the
    // window, but are not written straight back to the preferences.
    restoreCounts();
    connect(&m_counts, &UnreadCounts::countChanged, this, &MessageAlerts::keepCounts);

    if (QSystemTrayIcon::isSystemTrayAvailable())
        createTrayIcon();
}

void MessageAlerts::restoreCounts()
{
    const auto kept = Preferences::unreadCounts();
    if (!kept) {
        qCWarning(lcAlerts).noquote() << "the unread counts could not be read:" << kept.error();
        return;
    }
    m_counts.restore(*kept);
}

void MessageAlerts::keepCounts()
{
    if (const auto saved = Preferences::setUnreadCounts(m_counts.all()); !saved)
        qCWarning(lcAlerts).noquote() << "the unread counts could not be kept:" << saved.error();
}

// Prefers the service, then the tray, then nothing, and returns a text naming the choice. When the
// service does not run, serviceSink is destroyed unused.
QString MessageAlerts::chooseNotificationSink(std::unique_ptr<NotificationSink> serviceSink, bool serviceRuns)
{
    if (serviceRuns) {
        setNotificationSink(std::move(serviceSink));
        return QStringLiteral("notifications: the desktop's notification service");
    }
    if (TrayIcon *tray = trayIcon()) {
        setNotificationSink(std::make_unique<TrayNotificationSink>(*tray));
        return QStringLiteral("notifications: the tray icon's balloon (no notification service)");
    }
    setNotificationSink(nullptr);
    return QStringLiteral("notifications: none (no notification service, no tray)");
}

MessageAlerts::~MessageAlerts()
{
    // The tray icon is a child of this object. Left to ~QObject, it would be deleted only after
    // the members here are gone.
    delete m_tray;
}

void MessageAlerts::setNotificationSink(std::unique_ptr<NotificationSink> sink)
{
    // The former sink is destroyed here and its connection ends with it. A null sink turns
    // notifications off, while counting goes on.
    m_sink = std::move(sink);
    if (m_sink)
        connect(m_sink.get(), &NotificationSink::activated, this, &MessageAlerts::raiseOn);
}

TrayIcon *MessageAlerts::trayIcon() const
{
    return m_tray;
}

TrayIcon *MessageAlerts::createTrayIcon()
{
    // A second call returns the same icon, so its signals are not connected twice.
    if (m_tray)
        return m_tray;
    auto *tray = new TrayIcon(m_window.alertedWidget().windowTitle(), QApplication::windowIcon(), this);
    m_tray = tray;
    // totalChanged reports later changes only, so the restored total has to be set by hand.
    tray->setUnreadTotal(m_counts.total());
    connect(&m_counts, &UnreadCounts::totalChanged, tray, &TrayIcon::setUnreadTotal);
    connect(tray, &TrayIcon::showRequested, this, &MessageAlerts::raiseWindow);
    connect(tray, &TrayIcon::quitRequested, this, &MessageAlerts::quitRequested);
    return tray;
}

bool MessageAlerts::eventFilter(QObject *watched, QEvent *event)
{
    // This event comes both when the window gains and when it loses activation;
    // clearShownConversation() tells them apart. The event is only observed and goes on to the
    // widget.
    if (watched == &m_window.alertedWidget() && event->type() == QEvent::ActivationChange)
        clearShownConversation();
    return QObject::eventFilter(watched, event);
}

void MessageAlerts::onMessageReceived(const Message &message)
{
    const QString sender = message.ipAddress;
    if (sender.isEmpty())
        return;
    // Three cases: in the active window with the sender's conversation open, nothing happens; in
    // the active window with another one open, the message is only counted; in an inactive window
    // it is counted and notified, even if that conversation is open.
    const bool active = m_window.alertedWidget().isActiveWindow();
    if (active && m_window.shownConversationAddress() == sender)
        return;
    m_counts.add(sender);
    if (active || !m_sink || !notificationsWanted())
        return;
    Notification notification = Notification::forMessage(message, peerName(sender));
    if (!notificationTextWanted())
        notification.body = tr("New message");
    m_sink->show(notification);
}

void MessageAlerts::onSavedWithoutClick(const QString &peerAddress, const QString &name)
{
    // Any active window suppresses this, whichever conversation it shows. The unread count is not
    // changed by a saved file.
    if (m_window.alertedWidget().isActiveWindow() || !m_sink || !notificationsWanted())
        return;
    const QString body = notificationTextWanted() ? tr("Saved %1").arg(name) : tr("File saved");
    m_sink->show({peerAddress, Notification::shortened(peerName(peerAddress), Notification::kMaxTitleCharacters),
                  Notification::shortened(body, Notification::kMaxBodyCharacters)});
}

void MessageAlerts::clearShownConversation()
{
    if (!m_window.alertedWidget().isActiveWindow())
        return;
    if (const QString shown = m_window.shownConversationAddress(); !shown.isEmpty())
        markSeen(shown);
}

void MessageAlerts::markSeen(const QString &peerAddress)
{
    // This runs at each activation of the window, so a peer with nothing unread ends here, without
    // a call to the sink.
    if (m_counts.count(peerAddress) == 0)
        return;
    m_counts.clear(peerAddress);
    if (m_sink)
        m_sink->withdraw(peerAddress);
}

// Read anew for each message, so a changed setting applies from the next one. An unreadable
// setting counts as on, the opposite of notificationTextWanted().
bool MessageAlerts::notificationsWanted() const
{
    const auto enabled = Preferences::notificationsEnabled();
    if (!enabled) {
        qCWarning(lcAlerts).noquote() << "the notification setting could not be read, notifying:" << enabled.error();
        return true;
    }
    return *enabled;
}

bool MessageAlerts::notificationTextWanted() const
{
    const auto shown = Preferences::notificationTextShown();
    if (!shown) {
        // A text the person asked to keep off the screen stays off when the choice is unknown.
        qCWarning(lcAlerts).noquote() << "the notification text setting could not be read, hiding it:"
                                      << shown.error();
        return false;
    }
    return *shown;
}

QString MessageAlerts::peerName(const QString &peerAddress) const
{
    const DeviceInfoPtr peer = m_home.devices().find(peerAddress);
    return peer ? peer->deviceName : peerAddress;
}

void MessageAlerts::raiseOn(const QString &peerAddress)
{
    raiseWindow();
    if (!m_window.showConversation(peerAddress))
        qCInfo(lcAlerts).noquote() << "the peer of the notification is no longer listed:" << peerAddress;
    // Needed when the window was active already: no activation event comes then, and the
    // conversation just opened would stay unread. If activation comes later, this does nothing and
    // eventFilter() clears the count.
    clearShownConversation();
}

void MessageAlerts::raiseWindow()
{
    QWidget &window = m_window.alertedWidget();
    // Only the minimized bit is removed, so a maximized window comes back maximized.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace ryvo
