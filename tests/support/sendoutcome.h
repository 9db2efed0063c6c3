#pragma once

#include "shell/conversation.h"

#include <QTest>

#include <optional>

namespace ryvo::test {

// The outcome of a send through `conversation`, waited for: a stored message is answered from
// the event loop once its commit returned. NotConnected with "no outcome in time" when none came.
template <typename Send>
MessageSender::Result waitForOutcome(Send send)
{
    std::optional<MessageSender::Result> result;
    send([&result](const MessageSender::Result &outcome) { result = outcome; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10'000))
        return {MessageSender::Outcome::NotConnected, Message(), 0, QStringLiteral("no outcome in time")};
    return *result;
}

inline MessageSender::Result sentText(Conversation &conversation, const QString &text)
{
    return waitForOutcome([&](MessageSender::Sent done) { conversation.sendText(text, std::move(done)); });
}

inline MessageSender::Result sentFile(Conversation &conversation, const QString &path)
{
    return waitForOutcome([&](MessageSender::Sent done) { conversation.sendFile(path, std::move(done)); });
}

} // namespace ryvo::test
