#pragma once

#include "shell/deviceinfo.h"
#include "store/message.h"

#include <QByteArray>
#include <QString>

class QObject;

#include <functional>
#include <optional>

namespace ryvo {

class HomeState;
class Outbox;

// The sending steps of a conversation: refuse what cannot be sent, look at the connection to the
// peer (a peer whose identity was refused gets nothing; one that is only away is waited for),
// store the record with its identifier, register an offered file's path with the home state
// (OfferedFiles::addDownload), then hand the message to the peer's outbox, which writes it in its
// turn. Nothing reaches the wire before the record is stored, so a message the person was told
// about is always in the history. The record is stored on the history's store thread: the
// outcome of a send that got that far comes once the commit returned, and a store that failed
// is told as StoreFailed, never as sent. What can be sent at all (a text's size, an offered path) is
// decided here, for every front alike. Used by Conversation; the home state owns the store and
// the outboxes.
class MessageSender
{
public:
    enum class Outcome {
        Sent,           // stored and queued on the peer's outbox (sent now, or waiting for the peer)
        Empty,          // an empty text: nothing was done
        TooLarge,       // its wire form is larger than a peer's server takes: nothing was done
        NotConnected,   // no peer is open: nothing stored
        Refused,        // the peer's identity is not trusted (changed, downgraded): nothing stored
        StoreFailed,    // connected, but the row could not be stored: nothing sent or registered
        NotRegularFile, // a file offer whose path names no regular file (links followed): nothing was done
        NotReadable,    // a file offer of a regular file this program may not read: nothing was done
        FolderRefused,  // a folder to a peer that cannot fetch it securely, or too large to list: nothing was done
    };

    struct Result
    {
        Outcome outcome;
        Message message; // the record built for the send (stored only when Sent)
        qint64 rowId = 0; // the stored row, when Sent
        QString error = {}; // TooLarge, NotRegularFile, NotReadable, FolderRefused, Refused: why, in plain words
    };

    // Gets the outcome of a send.
    using Sent = std::function<void(const Result &result)>;

    explicit MessageSender(HomeState &home);

    // `outbox` is the open peer's; none when no peer is open. `done` gets the outcome exactly
    // once unless `context` is gone first: within this call when nothing is stored (a refusal),
    // otherwise once the store returned.
    void sendText(const DeviceInfo &peer, Outbox *outbox, const QString &text, QObject *context, Sent done);
    // Offers the file at `path` unless refusedFile() refuses it: its base name is sent and
    // stored, its absolute path registered; `done` as for sendText(). A folder is offered as its
    // base name followed by '/', only to a peer whose files go over the secure channel
    // (FolderRefused otherwise, or when it is too large to list).
    void sendFile(const DeviceInfo &peer, Outbox *outbox, const QString &path, QObject *context, Sent done);

    // Nothing when `text` can be sent; otherwise the refusal that sendText() gives (Empty,
    // TooLarge). A front asks before it waits for a connection.
    static std::optional<Result> refusedText(const QString &text);
    // Nothing when `path` can be offered: it names a regular file or a folder (links followed)
    // that this program may read. Otherwise the refusal that sendFile() gives. A front asks before it waits
    // for a connection, so that a path that cannot be offered is refused at once.
    static std::optional<Result> refusedFile(const QString &path);
    // refusedFile(), and for a folder whether it can go to `peer` (FolderRefused): what
    // sendFile() would refuse, so that a batch is refused whole before its first offer.
    std::optional<Result> refusedFile(const DeviceInfo &peer, const QString &path) const;

private:
    void storeAndQueue(Outbox *outbox, const Message &message, const QByteArray &bytes, const QString &offeredPath,
                       QObject *context, Sent done);

    HomeState &m_home;
};

} // namespace ryvo
