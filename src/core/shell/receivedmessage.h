#pragma once

#include "common/result.h"
#include "store/message.h"

#include <QString>

namespace ryvo {

// The record of a chat message received from `address` as the text `text`; fails with the reason
// when the text is not a chat message. Peer input: never throws.
Result<Message> readReceivedMessage(const QString &address, const QString &text);

} // namespace ryvo
