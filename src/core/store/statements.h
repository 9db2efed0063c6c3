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
// scan the whole table. Every row leaves one of the two addresses empty (a received message has
// no destination, a sent one no sender), and no conversation has the empty address, so each index
// leaves those rows out: a received message then writes one index page instead of two, and each
// index is half the size. SQLite uses a partial index only for a query that names its condition,
// so every read below repeats it next to the address.
inline constexpr char kCreateIpAddressIndex[] =
    "CREATE INDEX IF NOT EXISTS message_ipAddress_set ON message(ipAddress) WHERE ipAddress <> ''";
inline constexpr char kCreateDestIpIndex[] =
    "CREATE INDEX IF NOT EXISTS message_destIP_set ON message(destIP) WHERE destIP <> ''";
inline constexpr const char *kCreateIndexes[] = {kCreateIpAddressIndex, kCreateDestIpIndex};
// The full address indexes of earlier files, replaced by the two above when a file is opened.
inline constexpr const char *kDropFormerIndexes[] = {"DROP INDEX IF EXISTS message_ipAddress",
                                                     "DROP INDEX IF EXISTS message_destIP"};

// The reads below look a conversation up through the address indexes: they read at most a
// hundred entries of each (ordered by id within one address, so read newest first without
// touching the table) and then fetch only the rows they return. Each takes the peer's address
// bound to each placeholder; the empty address is no conversation and matches no row. The tests
// check them against the plain form of the conversation's where clause
// (tests/core/store/referencestatements.h).

// The newest 100 rows of a conversation, oldest first.
inline constexpr char kHistory[] =
    "SELECT * FROM message WHERE id IN ("
    "SELECT id FROM (SELECT id FROM message WHERE destIP = ? AND destIP <> '' ORDER BY id DESC LIMIT 100) "
    "UNION "
    "SELECT id FROM (SELECT id FROM message WHERE ipAddress = ? AND ipAddress <> '' ORDER BY id DESC LIMIT 100) "
    "ORDER BY id DESC LIMIT 100) ORDER BY id";
inline constexpr int kHistoryLimit = 100;

// The newest row of a conversation.
inline constexpr char kLastMessage[] =
    "SELECT * FROM message WHERE id = (SELECT max(newest) FROM ("
    "SELECT max(id) AS newest FROM message WHERE ipAddress = ? AND ipAddress <> '' "
    "UNION ALL "
    "SELECT max(id) FROM message WHERE destIP = ? AND destIP <> ''))";

// Both directions of a conversation.
inline constexpr char kDeleteConversation[] =
    "DELETE FROM message WHERE id IN ("
    "SELECT id FROM message WHERE destIP = ? AND destIP <> '' "
    "UNION ALL "
    "SELECT id FROM message WHERE ipAddress = ? AND ipAddress <> '')";

// The delivery state of one row, by its id.
inline constexpr char kUpdateStatus[] = "UPDATE message SET status = ? WHERE id = ?";

// When the peer fetched the whole of a file this device offered it, by the offer's row. A table
// of its own, made when missing, so that the message table keeps its fixed format and a file
// keeps working with programs that know only that table. Rows of deleted offers are never read
// (the message ids are never used again).
inline constexpr char kCreateOfferFetchTable[] =
    "CREATE TABLE IF NOT EXISTS offer_fetch(messageId INTEGER PRIMARY KEY, datetime TEXT NOT NULL)";
inline constexpr char kRecordOfferFetch[] = "INSERT OR REPLACE INTO offer_fetch(messageId, datetime) VALUES(?, ?)";
// The fetched offers sent to one peer: the offer's content and datetime, and when it was fetched.
inline constexpr char kFetchedOffers[] =
    "SELECT message.content, message.datetime, offer_fetch.datetime FROM offer_fetch "
    "JOIN message ON message.id = offer_fetch.messageId WHERE message.destIP = ? AND message.destIP <> ''";

} // namespace ryvo::sql
