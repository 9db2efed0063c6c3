#pragma once

#include <QString>

class QWidget;

namespace ryvo {

// What the message alerts need of the window they serve; the main window implements it, so that
// the alerts know nothing of the pages it holds. The window also tells its alerts when what it
// shows changes (MessageAlerts::markSeen, MessageAlerts::clearShownConversation).
class AlertsWindow
{
public:
    // The top-level widget: whether it is active, its title, raising it.
    virtual QWidget &alertedWidget() = 0;
    // The address of the peer whose conversation is open; empty when none is.
    virtual QString shownConversationAddress() const = 0;
    // Opens the conversation with the peer at `peerAddress`; false when that peer is not listed.
    virtual bool showConversation(const QString &peerAddress) = 0;
    // The count of unread messages shown for the peer at `peerAddress` in the device list.
    virtual void showUnreadCount(const QString &peerAddress, int count) = 0;

protected:
    ~AlertsWindow() = default;
};

} // namespace ryvo
