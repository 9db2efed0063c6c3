#pragma once

#include "shell/deviceinfo.h"
#include "store/message.h"

#include <QString>

#include <functional>

namespace ryvo {

class TCPClient;
class chatDB;

// The sending steps of a conversation, shared by the conversation page and the headless front so
// that the two cannot drift apart: hand the chat message to the client first, then look at the
// connection state, then store the record and report the page actions. The caller owns the
// client and the store; this class only borrows them.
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
    };

    // Receives the page actions "newMessage" (argument "") and "addDownload" (the offered path),
    // with the peer's address.
    using PageCallback = std::function<void(const QString &action, const QString &argument, const QString &peerAddress)>;

    MessageSender(TCPClient &client, chatDB &store, PageCallback pageCallback, bool isPhone);

    Result sendText(const DeviceInfo &peer, const QString &text);
    Result sendFile(const DeviceInfo &peer, const QString &path);

private:
    Result storeAndReport(Message message, const QString &offeredPath);

    TCPClient &m_client;
    chatDB &m_store;
    PageCallback m_pageCallback;
    bool m_isPhone;
};

} // namespace ryvo
