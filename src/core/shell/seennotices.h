#pragma once

#include "transport/nameprobe.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace ryvo {

class ChatHistory;
class PeerTrust;

// The third mark between copies of this program: "seen". A person's window reports the messages
// it showed from a peer (reportShown); what the peer sent over the secure channel, with an
// identifier, and was not reported before goes back in one notice on a connection of our own to
// the peer's secure port, under the certificate pinned for it. A peer reached on the plain wire
// only is told nothing. The other way, a notice taken from a peer under the certificate pinned for
// it (take) marks the rows sent to that peer with those identifiers seen, once. Both records are
// written on the history's store thread; seen() comes once the marks are committed, and a
// notice is not sent again for rows whose "told" record is still being written. Sending is
// turned off by the "seennotices" preference (Preferences::seenNoticesSent). Lives on the event
// loop thread.
class SeenNotices : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        quint16 peerSecurePort = 0;
        std::function<const QSslConfiguration *()> tls;
        std::chrono::milliseconds limit{5000};
        // Where the notice leaves from: this device's message server address when it is bound
        // to one (null or Any: where the system picks).
        QHostAddress localAddress;
    };
    SeenNotices(Settings settings, ChatHistory &history, PeerTrust &trust, QObject *parent = nullptr);
    ~SeenNotices() override;

    // The window showed the conversation with `address` to its person.
    void reportShown(const QString &address);
    // A seen notice read on the secure channel from `address` under `fingerprint`.
    void take(const QString &address, const QString &fingerprint, const QStringList &ids);

signals:
    // The row `rowId` sent to `address` with the identifier `id` was seen by its peer's person.
    void seen(const QString &address, const QString &id, qint64 rowId);

private:
    Settings m_settings;
    ChatHistory &m_history;
    PeerTrust &m_trust;
    QHash<QString, NameProbe *> m_sending; // one notice under way per peer (null: its record)
    QHash<QString, bool> m_again;          // shown again while one was under way
};

} // namespace ryvo
