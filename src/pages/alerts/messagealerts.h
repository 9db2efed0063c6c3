#pragma once

#include "pages/alerts/unreadcounts.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace ryvo {

class AlertsWindow;
class HomeState;
class NotificationSink;
class TrayIcon;
struct Message;

// Keeps the user aware of received messages they have not seen, for the window that owns it.
// A message counts as unread for its sender unless the window is active with the sender's
// conversation on screen; opening that conversation, or the window becoming active on it,
// clears the count. The device list shows the counts as badges and the tray icon (where the
// desktop has a tray) their total. While the window is not active, each message also goes to
// the notification sink, unless the "notifications" preference is off (read at each message;
// "notificationtext" off names the sender only); activating a notification raises the window on
// that conversation. The counts are kept in the preferences as they change and come back at the
// next start.
//
// Counting is a matter of the window alone (what is on screen, whether it is active), so it
// lives here and not in the core: the headless front prints every message as it comes.
class MessageAlerts : public QObject
{
    Q_OBJECT

public:
    MessageAlerts(HomeState &home, AlertsWindow &window, std::unique_ptr<NotificationSink> sink,
                  QObject *parent = nullptr);
    ~MessageAlerts() override;

    const UnreadCounts &counts() const { return m_counts; }
    NotificationSink *notificationSink() const { return m_sink.get(); }
    void setNotificationSink(std::unique_ptr<NotificationSink> sink);
    // The desktop's notification service when it runs (`serviceSink`), else the tray's balloon
    // where there is a tray, else none; returns the console line that says which.
    QString chooseNotificationSink(std::unique_ptr<NotificationSink> serviceSink, bool serviceRuns);

    // Made at construction where the desktop has a tray; null elsewhere.
    TrayIcon *trayIcon() const;
    // Makes the tray icon whether or not the desktop shows it (tests).
    TrayIcon *createTrayIcon();

    // Shows the window in front, active, on the conversation with the peer at `peerAddress`
    // (as it is when that peer is no longer listed).
    void raiseOn(const QString &peerAddress);
    void raiseWindow();

    // The window calls these when what it shows changes: a conversation opened is seen, and
    // after a page is pushed or popped over it, the conversation on screen (if any) is seen.
    void markSeen(const QString &peerAddress);
    void clearShownConversation();

signals:
    // The tray menu's Quit.
    void quitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onMessageReceived(const Message &message);
    // An offer of a peer chosen for saving without a click was saved as `path` (AutoAccept).
    void onSavedWithoutClick(const QString &peerAddress, const QString &name);
    bool notificationsWanted() const;
    bool notificationTextWanted() const;
    void restoreCounts();
    void keepCounts();
    QString peerName(const QString &peerAddress) const;

    HomeState &m_home;
    AlertsWindow &m_window;
    UnreadCounts m_counts;
    std::unique_ptr<NotificationSink> m_sink;
    QPointer<TrayIcon> m_tray;
};

} // namespace ryvo
