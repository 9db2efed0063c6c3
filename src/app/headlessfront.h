#pragma once

#include "shell/conversation.h"
#include "shell/deviceinfo.h"
#include "shell/messagesender.h"
#include "store/message.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace ryvo {

class Downloader;
class HomeState;
class LineWriter;

// The front of `ryvo --headless`: one command per input line, one compact JSON object per output
// line for every answer and every event. Commands run one at a time in the order they arrived;
// a command that waits (a connection attempt) holds back the ones behind it. Talks to peers
// through a Conversation of its own, as the desktop front's conversation page does: `send` and
// `offer` open the addressed peer in it and reuse the connection while the peer stays the same.
// `download` and `cancel` go to the program's Downloader, whose progress arrives as events.
class HeadlessFront : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kConnectTimeout{5000};
    // As long as the desktop front waits between answering a close request and closing the page.
    static constexpr std::chrono::milliseconds kQuitDelay{200};

    HeadlessFront(HomeState &home, LineWriter &output, Downloader &downloader, QObject *parent = nullptr);

    void handleLine(const QByteArray &line);
    // Answers a command line that the reader dropped for its length, in its place in the order.
    void handleOversizedLine();
    // The shutdown of `quit`, SIGINT and SIGTERM: stops the services, then ends the event loop.
    void quit();

private:
    // A handler runs one command; a command that waits calls finishCommand() when it is done.
    using Handler = void (HeadlessFront::*)(const QString &arguments);

    void runPending();
    void finishCommand();

    void peersCommand(const QString &arguments);
    void searchCommand(const QString &arguments);
    void nameCommand(const QString &arguments);
    void quitCommand(const QString &arguments);
    void historyCommand(const QString &arguments);
    void sendCommand(const QString &arguments);
    void offerCommand(const QString &arguments);
    void disconnectCommand(const QString &arguments);
    void downloadCommand(const QString &arguments);
    void cancelCommand(const QString &arguments);
    void addCommand(const QString &arguments);
    void forgetCommand(const QString &arguments);
    void addedCommand(const QString &arguments);
    void answerAddressSearch(const QString &address);

    // Opens the peer at `address` in the conversation, waits at most kConnectTimeout for the
    // connection, then runs `then` (connected or not: the sending steps look at the state).
    void withConnection(const QString &address, std::function<void()> then);
    DeviceInfo peerFor(const QString &address) const;
    void answerSend(const MessageSender::Result &result);

    void onPeerAdded(const DeviceInfoPtr &device);
    void onPeerRemoved(const QString &ipAddress);
    void onMessageReceived(const Message &message);
    void onMessageDelivered(const Message &message);
    void onDownloadProgressed(int id, qint64 received, qint64 total);
    void onDownloadFinished(int id, const QString &path);
    void onDownloadFailed(int id, const QString &error);

    void write(const QByteArray &json);
    void writeError(const QString &reason);

    HomeState &m_home;
    LineWriter &m_output;
    Downloader &m_downloader;
    Conversation m_conversation;

    QList<std::optional<QByteArray>> m_pending; // nothing: a line dropped for its length
    bool m_busy = false;
    bool m_quitting = false;
};

} // namespace ryvo
