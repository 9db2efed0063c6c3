#pragma once

#include "store/message.h"

#include <QList>

namespace ryvo {

// A message as read back from the history file, with the id of its row: the key by which a
// conversation is paged and a search result is found again.
struct StoredMessage
{
    qint64 id = 0;
    Message message;

    bool operator==(const StoredMessage &other) const = default;
};

// Consecutive messages of one conversation, read by id (keyset), oldest first.
struct HistoryPage
{
    QList<StoredMessage> rows;
    // The conversation has further rows beyond the page, in the direction it was read.
    bool more = false;
};

} // namespace ryvo
