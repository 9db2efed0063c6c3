#pragma once

// The reads of the history store written plainly, with the conversation's where clause as the
// file format defines it. SQLite collects and sorts every row of the conversation for them; the
// store runs faster forms (store/statements.h). The tests check that both return the same rows
// and the store benchmark measures both.

namespace ryvo::sql::reference {

// The newest 100 rows of a conversation, oldest first.
inline constexpr char kHistory[] =
    "SELECT * FROM (SELECT * FROM message WHERE destIP =? or ipAddress=? ORDER BY id DESC "
    "LIMIT 100) ORDER BY id";

// The newest row of a conversation.
inline constexpr char kLastMessage[] =
    "SELECT * FROM message WHERE ipAddress=? or destIP=? ORDER BY id desc LIMIT 1";

} // namespace ryvo::sql::reference
