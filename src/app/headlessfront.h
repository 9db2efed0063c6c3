#pragma once

#include "common/result.h"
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

class AutoAccept;
class Downloader;
class HomeState;
class LineWriter;

// The front of `ryvo --headless`: one command per input line, one compact JSON object per output
// line for every answer and every event. Commands run one at a time in the order they arrived;
// a command that waits (a connection attempt) holds back the ones behind it. Talks to peers
// through a Conversation of its own, as the desktop front's conversation page does: `send` and
// `offer` open the addressed peer in it, are answered once the message is stored and queued on
// the peer's connection, and leave the rest to the events "delivered" and "undelivered".
// `download` and `cancel` go to the program's Downloader, whose progress arrives as events.
class HeadlessFront : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kConnectTimeout{5000};
    // As long as the desktop front waits between answering a close request and closing the page.
    static constexpr std::chrono::milliseconds kQuitDelay{200};

    HeadlessFront(HomeState &home, LineWriter &output, Downloader &downloader, AutoAccept *autoAccept = nullptr,
                  QObject *parent = nullptr);

    void handleLine(const QByteArray &line);
    // Answers a command line that the reader dropped for its length, in its place in the order.
    void handleOversizedLine();
    // The shutdown of `quit`, SIGINT and SIGTERM: stops the services, then ends the event loop.
    void quit();

private:
    // How a command takes the rest of its line; arguments that do not fit are answered with the
    // command's usage error before it runs.
    enum class Takes {
        Nothing,        // no arguments ("<name> takes no arguments")
        Text,           // anything, even nothing: the rest of the line exactly
        SomeText,       // anything but nothing
        Address,        // one dotted IPv4 address
        AddressAndText, // a dotted IPv4 address, one blank, then text (blanks kept) that is not empty
        Number,         // one whole number
        AddressAndRowId, // a dotted IPv4 address, then optionally one blank and a row id (> 0)
        AddressAndMaybeText, // a dotted IPv4 address, then optionally one blank and text (blanks kept)
    };
    struct Arguments
    {
        QString text;    // Text, SomeText: the rest of the line; AddressAndText: what follows the address
        QString address; // Address, AddressAndText, AddressAndMaybeText
        int number = 0;  // Number
        qint64 rowId = 0; // AddressAndRowId: 0 when none was given
    };
    // A handler runs one command; a command that waits calls finishCommand() when it is done.
    using Handler = void (HeadlessFront::*)(const Arguments &arguments);
    struct Command
    {
        const char *name;
        Takes takes;
        const char *usage; // what follows "usage: <name> " in the error; unused for Takes::Nothing
        Handler handler;
    };
    static const Command kCommands[];

    // The arguments as `takes` reads them; nothing when they do not fit.
    static std::optional<Arguments> parseArguments(Takes takes, const QString &text);
    static QString usageError(const Command &command);

    void runPending();
    void finishCommand();

    void peersCommand(const Arguments &arguments);
    void autoAcceptCommand(const Arguments &arguments);
    void searchCommand(const Arguments &arguments);
    void nameCommand(const Arguments &arguments);
    void quitCommand(const Arguments &arguments);
    void historyCommand(const Arguments &arguments);
    void sendCommand(const Arguments &arguments);
    void offerCommand(const Arguments &arguments);
    void disconnectCommand(const Arguments &arguments);
    void downloadCommand(const Arguments &arguments);
    void cancelCommand(const Arguments &arguments);
    void downloadsCommand(const Arguments &arguments);
    void waitingCommand(const Arguments &arguments);
    void resendCommand(const Arguments &arguments);
    void addCommand(const Arguments &arguments);
    void forgetCommand(const Arguments &arguments);
    void addedCommand(const Arguments &arguments);
    void rangesCommand(const Arguments &arguments);
    void rangeAddCommand(const Arguments &arguments);
    void rangeRemoveCommand(const Arguments &arguments);
    void netcheckCommand(const Arguments &arguments);
    void findCommand(const Arguments &arguments);
    void identityCommand(const Arguments &arguments);
    void codeCommand(const Arguments &arguments);
    void trustCommand(const Arguments &arguments);
    void linkCommand(const Arguments &arguments);
    void writeLinkState(bool event);

    // Opens the peer at `address` in the conversation and runs `then` once connected: at once
    // when the connection is up, otherwise after one attempt of at most kConnectTimeout (connected
    // or not: the sending steps look at the state). `then` finishes the command (finishCommand()),
    // once its answer is written.
    void withConnection(const QString &address, std::function<void()> then);
    // Offers `paths` from `index` on, one after the other, each once the one before is stored;
    // then answers with the offers made.
    void offerFrom(QStringList paths, qsizetype index, QList<QByteArray> offers);
    DeviceInfo peerFor(const QString &address) const;
    void answerSend(const MessageSender::Result &result, const QList<QByteArray> &offered = {});

    void onPeerAdded(const DeviceInfoPtr &device);
    // peer-added and peer-changed: the peer's record as it is now.
    void onPeerChanged(const DeviceInfoPtr &device);
    void writePeerEvent(const char *event, const DeviceInfo &device);
    void onPeerRemoved(const QString &ipAddress);
    void onMessageReceived(const Message &message);
    void onMessageDelivered(const Message &message);
    void onMessageUndelivered(const Message &message);
    void onMessageWaiting(qint64 rowId, const Message &message);
    void onIdentityChanged(const QString &address);
    void onDownloadProgressed(int id, qint64 received, qint64 total);
    void onDownloadFinished(int id, const QString &path);
    void onDownloadFailed(int id, const QString &error);

    void write(const QByteArray &json);
    void writeError(const QString &reason);
    // {"ok":true}, or the failure's reason as an error.
    void answer(const Result<void> &outcome);

    HomeState &m_home;
    LineWriter &m_output;
    Downloader &m_downloader;
    AutoAccept *m_autoAccept;
    Conversation m_conversation;

    QList<std::optional<QByteArray>> m_pending; // nothing: a line dropped for its length
    bool m_busy = false;
    bool m_quitting = false;
};

} // namespace ryvo
