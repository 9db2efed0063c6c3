#pragma once

// The SQL issued on the history file. Kept in one place so the tests and the benchmark run the
// very texts the store runs.

namespace ryvo::sql {

inline constexpr int kSchemaVersion = 1;

// The table of a new file, exactly as the file format fixes it.
inline constexpr char kCreateTable[] =
    "CREATE TABLE message(id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE,sourceName TEXT(2048), "
    "ipAddress TEXT(64), destIP TEXT(64),datetime TEXT, content TEXT, type TEXT, status TEXT)";

// Both directions of a conversation are looked up by address; without these every read would
// scan the whole table.
inline constexpr char kCreateIpAddressIndex[] =
    "CREATE INDEX IF NOT EXISTS message_ipAddress ON message(ipAddress)";
inline constexpr char kCreateDestIpIndex[] =
    "CREATE INDEX IF NOT EXISTS message_destIP ON message(destIP)";

// The reads below look a conversation up through the address indexes: they read at most a
// hundred entries of each (ordered by id within one address, so read newest first without
// touching the table) and then fetch only the rows they return. Each takes the peer's address
// bound to each placeholder. The tests check them against the plain form of the conversation's
// where clause (tests/core/store/referencestatements.h).

// The newest 100 rows of a conversation, oldest first.
inline constexpr char kHistory[] =
    "SELECT * FROM message WHERE id IN ("
    "SELECT id FROM (SELECT id FROM message WHERE destIP = ? ORDER BY id DESC LIMIT 100) "
    "UNION "
    "SELECT id FROM (SELECT id FROM message WHERE ipAddress = ? ORDER BY id DESC LIMIT 100) "
    "ORDER BY id DESC LIMIT 100) ORDER BY id";
inline constexpr int kHistoryLimit = 100;

// The newest row of a conversation.
inline constexpr char kLastMessage[] =
    "SELECT * FROM message WHERE id = (SELECT max(newest) FROM ("
    "SELECT max(id) AS newest FROM message WHERE ipAddress = ? "
    "UNION ALL "
    "SELECT max(id) FROM message WHERE destIP = ?))";

// Both directions of a conversation.
inline constexpr char kDeleteConversation[] = "DELETE FROM message WHERE destIP =? or ipAddress=?";

// The delivery state of one row, by its id.
inline constexpr char kUpdateStatus[] = "UPDATE message SET status = ? WHERE id = ?";

} // namespace ryvo::sql
