#pragma once

#include "common/result.h"
#include "shell/deviceinfo.h"
#include "shell/messagesender.h"
#include "store/message.h"
#include "transport/tcpclient.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

namespace ryvo {

class HomeState;

// What a front needs to talk to one peer at a time: the open peer, the outgoing connection to it
// (one TCPClient, reused for every peer opened in turn), the sending steps, the history and the
// delete. The desktop conversation page and the headless front each own one; neither keeps
// connection logic of its own. Lives on the event loop thread of its HomeState, which must
// outlive it.
//
// A connection attempt started by upDateConnect() or reconnect() ends with connectResult and the
// console line "connect true" or "connect false"; one started by ensureConnected() is silent.
// Choosing another peer, disconnect() and a time limit running out abandon a pending attempt:
// its late answer never reaches the conversation.
//
// A sent message that the peer's server acknowledges is marked delivered in the store and
// reported by messageDelivered(); one whose connection ends first stays sent, not known to be
// delivered.
class Conversation : public QObject
{
    Q_OBJECT

public:
    explicit Conversation(HomeState &home, QObject *parent = nullptr);
    // Disconnects; an ensureConnected() still waiting is dropped without being called.
    ~Conversation() override;

    // The open peer; every field empty when none is open.
    DeviceInfo device() const { return m_device; }
    // Switches to `peer`: disconnects, and connects to it unless its address is empty.
    void upDateConnect(const DeviceInfo &peer);
    // Makes `peer` the open peer without connecting; a different address disconnects first.
    void open(const DeviceInfo &peer);
    // "Reconnect": connects again to the open peer (nothing when none is open).
    void reconnect();
    // Abandons a pending attempt and closes the connection; a waiting ensureConnected() gets false.
    void disconnect();
    // TCPClient::kIdle, kConnected or kClosed; only kConnected counts as connected.
    int connectState() const { return m_client.connectState(); }

    // Makes sure the client is connected to the open peer, waiting at most `limit`, then calls
    // `done` exactly once with the outcome: at once when the connection to that peer is up,
    // otherwise when the attempt (started here unless one is pending) ends or the limit runs out,
    // whichever comes first; an attempt cut off by the limit is abandoned. A call while another
    // is waiting joins it, and both end together, the limit restarted.
    void ensureConnected(std::chrono::milliseconds limit, std::function<void(bool connected)> done);

    // How long a send waits for the connection to be made again after the peer ended it.
    static constexpr std::chrono::milliseconds kReconnectLimit{5000};

    // Runs `send` (the sending steps below) once the connection can carry it: at once, unless
    // the peer ended the connection to the open peer (its message server closes connections
    // idle too long), in which case the connection is made again first, silently, waiting at
    // most `limit` as ensureConnected() does; `send` then runs connected or not, and finds out.
    // A send still waiting when another peer is opened, disconnect() is called or the
    // conversation ends is superseded and dropped: it never runs. After a failed attempt or
    // disconnect() nothing is retried here ("Reconnect" is the person's to press).
    void reconnectIfEndedByPeer(std::chrono::milliseconds limit, std::function<void()> send);

    // The sending steps to the open peer (MessageSender): the chat message is handed to the
    // client first, then the record is stored only if the client is connected.
    MessageSender::Result sendText(const QString &text);
    // Offers the file: its base name is sent and stored, its full path registered ("addDownload");
    // a path that cannot be offered is refused first (MessageSender::refusedFile).
    MessageSender::Result sendFile(const QString &path);

    // The open peer's newest 100 messages, oldest first; empty when no peer is open.
    Result<QList<Message>> history() const;
    // The delete of the conversation: the console line "delete", the rows of both directions
    // removed, the peer's preview read again.
    void deleteHistory();
    // True when `message` was received from the open peer: the filter of what the page shows.
    bool acceptsIncoming(const Message &message) const;

    // The text shown when a send finds the client not connected, translated where a translation
    // is loaded (the window shows it; the headless front prints it as is, having none).
    static QString connectionFailedText();

signals:
    void connectResult(const QString &name, const QString &address, bool ok);
    // A message sent in this conversation was acknowledged and its row marked delivered;
    // `message` is the record as sent, with the delivered status.
    void messageDelivered(const ryvo::Message &message);

private:
    struct AwaitingAck
    {
        qint64 rowId;
        Message message;
    };

    MessageSender::Result remember(MessageSender::Result result);
    void onMessageAcknowledged(quint64 ticket);
    void startAttempt(bool report);
    void onAttemptEnded(quint64 attempt, bool report, const QString &name, const QString &address, bool connected);
    void finishWaiting(bool connected);

    HomeState &m_home;
    TCPClient m_client;
    MessageSender m_sender;
    DeviceInfo m_device;
    QString m_connectedAddress; // the peer the last successful attempt reached
    quint64 m_attempt = 0;      // number of the latest attempt; answers of earlier ones are ignored
    quint64 m_disconnects = 0;  // how often disconnect() ran; a waiting send from before is dropped
    bool m_attemptPending = false;
    QList<std::function<void(bool)>> m_waiting;
    QTimer m_limitTimer;
    QMap<quint64, AwaitingAck> m_awaitingAck; // by the client's ticket
};

} // namespace ryvo
