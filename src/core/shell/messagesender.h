#pragma once

#include "shell/deviceinfo.h"
#include "store/message.h"

#include <QString>

#include <optional>

namespace ryvo {

class HomeState;
class TCPClient;

// The sending steps of a conversation: hand the chat message to the client first, then look at
// the connection state, then store the record and, for a file offer, register the offered path
// with the home state (HomeState::addDownload). Whether a path can be offered at all is decided
// here, before anything is sent, for every front alike. Used by Conversation, which owns the
// client; the home state owns the store.
class MessageSender
{
public:
    enum class Outcome {
        Sent,           // handed to a connected client and stored
        Empty,          // an empty text: nothing was done
        NotConnected,   // handed to the client, but it is not connected: nothing stored
        StoreFailed,    // connected, but the row could not be stored: nothing registered
        NotRegularFile, // a file offer whose path names no regular file (links followed): nothing was done
        NotReadable,    // a file offer of a regular file this program may not read: nothing was done
    };

    struct Result
    {
        Outcome outcome;
        Message message; // the record built for the send (stored only when Sent)
        qint64 rowId = 0; // the stored row, when Sent
        std::optional<quint64> ticket = {}; // the client's ticket, when the message was written
        QString error = {}; // NotRegularFile, NotReadable: why the path cannot be offered, naming it
    };

    MessageSender(TCPClient &client, HomeState &home);

    Result sendText(const DeviceInfo &peer, const QString &text);
    // Offers the file at `path` unless refusedFile() refuses it: its base name is sent and
    // stored, its absolute path registered.
    Result sendFile(const DeviceInfo &peer, const QString &path);

    // Nothing when `path` can be offered: it names a regular file (links followed) that this
    // program may read. Otherwise the refusal that sendFile() gives. A front asks before it waits
    // for a connection, so that a path that cannot be offered is refused at once.
    static std::optional<Result> refusedFile(const QString &path);

private:
    Result storeAndReport(const Message &message, const QString &offeredPath, std::optional<quint64> ticket);

    TCPClient &m_client;
    HomeState &m_home;
};

} // namespace ryvo
