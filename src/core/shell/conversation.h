#pragma once

#include "common/result.h"
#include "shell/deviceinfo.h"
#include "shell/messagesender.h"
#include "shell/outbox.h"
#include "store/message.h"
#include "transport/tcpclient.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>

namespace ryvo {

class HomeState;

// What a front needs to talk to one peer at a time: the open peer, the sending steps, the
// history and the delete. The messages and the connection to each peer are the peer's Outbox,
// kept by the home state: a conversation opens the outbox of the peer it shows and leaves it when
// it shows another, and the messages it accepted keep going out on the peer's connection until
// they are answered or given up. The desktop conversation page and the headless front each own a
// Conversation; neither keeps connection logic of its own. Lives on the event loop thread of its
// HomeState, which must outlive it.
//
// A connection attempt started by upDateConnect() or reconnect() ends with connectResult and the
// console line "connect true" or "connect false"; one made for sending is silent. A send waiting
// for a connection is dropped when the conversation moves on (another peer opened, disconnect(),
// the conversation destroyed).
//
// messageDelivered() and messageUndelivered() tell the open peer's answered and given-up
// messages, whichever conversation sent them.
class Conversation : public QObject
{
    Q_OBJECT

public:
    explicit Conversation(HomeState &home, QObject *parent = nullptr);
    // Leaves the open peer; a send still waiting for a connection is dropped without running.
    ~Conversation() override;

    // The open peer; every field empty when none is open.
    DeviceInfo device() const { return m_device; }
    // Switches to `peer` and connects to it anew (unless its address is empty).
    void upDateConnect(const DeviceInfo &peer);
    // Makes `peer` the open peer without connecting.
    void open(const DeviceInfo &peer);
    // "Reconnect": connects again to the open peer (nothing when none is open).
    void reconnect();
    // Leaves the open peer's connection, which closes once nothing waits on it; a send or an
    // ensureConnected() waiting for a connection is dropped or told false.
    void disconnect();
    // The open peer's connection: TCPClient::kIdle, kConnected or kClosed; only kConnected counts
    // as connected.
    int connectState() const;
    // Why the last connection attempt to the open peer was refused for its identity (a changed
    // certificate, a downgrade), in plain words; empty when it was not.
    QString refusal() const;
    // The open peer's connection is a secure one.
    bool isSecure() const;

    // Makes sure there is a connection to the open peer, waiting at most `limit`, then calls
    // `done` exactly once with the outcome: at once when it is up, otherwise when the attempt
    // ends or the limit runs out (Outbox::ensureConnected). Never called after disconnect() or
    // the conversation's end.
    void ensureConnected(std::chrono::milliseconds limit, std::function<void(bool connected)> done);

    // How long a send waits for the connection to be made.
    static constexpr std::chrono::milliseconds kReconnectLimit{5000};

    // Runs `send` (the sending steps below) once there is a connection to the open peer: at once
    // when it is up; otherwise after one silent attempt to make it, waiting at most `limit`, and
    // then connected or not (the sending steps find out). Superseded sends never run.
    void whenConnected(std::chrono::milliseconds limit, std::function<void()> send);

    // The sending steps to the open peer (MessageSender): stored, then queued on the peer's
    // outbox, where it waits when the peer cannot be reached. `done` gets the outcome once the
    // store returned (at once for a refusal), unless the conversation is gone by then.
    void sendText(const QString &text, MessageSender::Sent done);
    // Offers the file: its base name is sent and stored, its full path registered ("addDownload");
    // a path that cannot be offered is refused first (MessageSender::refusedFile).
    void sendFile(const QString &path, MessageSender::Sent done);
    // What sendFile(path) would refuse, asked before waiting for the connection.
    std::optional<MessageSender::Result> refusedFile(const QString &path) const { return m_sender.refusedFile(m_device, path); }
    // The full path under which the file named by our own offer `message` was offered to the
    // open peer; nothing when it is not known.
    std::optional<QString> offeredPath(const Message &message) const;

    // The open peer's newest 100 messages, oldest first; empty when no peer is open.
    Result<QList<Message>> history() const;
    // The delete of the conversation: the console line "delete", the rows of both directions
    // removed, the peer's preview read again.
    void deleteHistory();
    // The window showed the open peer's conversation to its person (shown and the window
    // active): the peer's messages received over the secure channel are reported seen to it
    // (SeenNotices::reportShown). Nothing when no peer is open.
    void markShown();
    // True when `message` was received from the open peer: the filter of what the page shows.
    bool acceptsIncoming(const Message &message) const;

    // The text shown when a send finds the client not connected, translated where a translation
    // is loaded (the window shows it; the headless front prints it as is, having none).
    static QString connectionFailedText();

signals:
    void connectResult(const QString &name, const QString &address, bool ok);
    // A message sent to the open peer was answered and its row marked delivered; `message` is
    // the record as sent, with the delivered status.
    void messageDelivered(const ryvo::Message &message);
    // A message sent to the open peer was given up; its row is marked not delivered.
    void messageUndelivered(const ryvo::Message &message);

private:
    // Leaves the outbox held (if any); waiting sends are superseded.
    void leave();
    void hold(const QString &address);

    HomeState &m_home;
    MessageSender m_sender;
    DeviceInfo m_device;
    QPointer<Outbox> m_outbox; // the open peer's, while held; the home state keeps it
    quint64 m_generation = 0;   // changes whenever a waiting send becomes superseded
};

} // namespace ryvo
