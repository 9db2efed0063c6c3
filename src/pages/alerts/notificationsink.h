#pragma once

#include <QObject>
#include <QString>

namespace ryvo {

struct Message;

// One desktop notification about a received message, as plain text: the peer's name as the
// title, and as the body the first line of a text or "File " and the file's name, both cut to
// a length a notification bubble shows.
struct Notification
{
    // Characters as a reader counts them (grapheme clusters); a cut text ends in "…".
    static constexpr qsizetype kMaxTitleCharacters = 64;
    static constexpr qsizetype kMaxBodyCharacters = 120;

    QString peerAddress;
    QString title;
    QString body;

    // peerName: the name the device list shows; the address when the sender is not listed.
    static Notification forMessage(const Message &message, const QString &peerName);
    // The first line of `text` that is not blank, without surrounding blanks.
    static QString firstLine(const QString &text);
    // `text` cut after maxCharacters - 1 characters with "…" added, when it is longer than that.
    static QString shortened(const QString &text, qsizetype maxCharacters);

    bool operator==(const Notification &) const = default;
};

// Where the window's notifications go. The desktop's notification service is one sink
// (DBusNotificationSink); tests put a recording sink in its place. A sink shows at most one
// notification per peer at a time and may drop one silently when the desktop has no service.
class NotificationSink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void show(const Notification &notification) = 0;
    // Takes back what is shown about the peer (its conversation was opened); harmless when nothing is.
    virtual void withdraw(const QString &peerAddress) = 0;

signals:
    // The user activated the notification about that peer.
    void activated(const QString &peerAddress);
};

} // namespace ryvo
