#pragma once

#include "shell/deviceinfo.h"
#include "store/message.h"

#include <QString>

#include <optional>

namespace ryvo {

class HomeState;
class TCPClient;

// The sending steps of a conversation: hand the chat message to the client first, then look at
// the connection state, then store the record and report the page actions ("newMessage" on
// desktops, "addDownload" for a file offer) to the home state. Used by Conversation, which owns
// the client; the home state owns the store.
class MessageSender
{
public:
    enum class Outcome {
        Sent,         // handed to a connected client and stored
        Empty,        // an empty text: nothing was done
        NotConnected, // handed to the client, but it is not connected: nothing stored
        StoreFailed,  // connected, but the row could not be stored: nothing reported
    };

    struct Result
    {
        Outcome outcome;
        Message message; // the record built for the send (stored only when Sent)
        qint64 rowId = 0; // the stored row, when Sent
        std::optional<quint64> ticket = {}; // the client's ticket, when the message was written
    };

    MessageSender(TCPClient &client, HomeState &home);

    Result sendText(const DeviceInfo &peer, const QString &text);
    Result sendFile(const DeviceInfo &peer, const QString &path);

private:
    Result storeAndReport(const Message &message, const QString &offeredPath, std::optional<quint64> ticket);

    TCPClient &m_client;
    HomeState &m_home;
};

} // namespace ryvo
