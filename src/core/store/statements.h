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
// The files this device offered, as they were when offered, so that a restart still serves them
// to the peer they were offered to while they are unchanged. Rows whose message went (a history
// deleted) are not read back.
inline constexpr char kCreateOfferedFileTable[] =
    "CREATE TABLE IF NOT EXISTS offered_file(messageId INTEGER PRIMARY KEY, path TEXT NOT NULL, size INTEGER NOT NULL,"
    " mtime INTEGER NOT NULL, device INTEGER NOT NULL, inode INTEGER NOT NULL)";
inline constexpr char kRecordOfferedFile[] =
    "INSERT OR REPLACE INTO offered_file(messageId, path, size, mtime, device, inode) VALUES(?, ?, ?, ?, ?, ?)";
inline constexpr char kKeptOffers[] =
    "SELECT offered_file.messageId, offered_file.path, message.destIP, offered_file.size, offered_file.mtime,"
    " offered_file.device, offered_file.inode FROM offered_file JOIN message ON message.id = offered_file.messageId"
    " WHERE message.destIP <> '' ORDER BY offered_file.messageId";
// What became of the files peers offered this device, by the peer's address and the offered
// name: the download's final path, whether it is whole ("done"), partly there ("partial", the
// bytes in "<path>.part") or failed, what the peer said of its file (size, Last-Modified) and the
// failure's reason and HTTP refusal. One row per offered name and peer, the newest download's;
// a table of its own beside the message table. Rows whose offer is no longer in the history (a
// conversation deleted) are not read back.
inline constexpr char kCreateReceivedFileTable[] =
    "CREATE TABLE IF NOT EXISTS received_file(peer TEXT NOT NULL, name TEXT NOT NULL, path TEXT NOT NULL,"
    " state TEXT NOT NULL, received INTEGER NOT NULL, total INTEGER NOT NULL, lastModified TEXT NOT NULL,"
    " error TEXT NOT NULL, refused INTEGER NOT NULL, PRIMARY KEY(peer, name))";
inline constexpr char kRecordReceivedFile[] =
    "INSERT OR REPLACE INTO received_file(peer, name, path, state, received, total, lastModified, error, refused)"
    " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)";
inline constexpr char kForgetReceivedFile[] = "DELETE FROM received_file WHERE peer = ? AND name = ?";
inline constexpr char kKeptDownloads[] =
    "SELECT peer, name, path, state, received, total, lastModified, error, refused FROM received_file"
    " WHERE EXISTS(SELECT 1 FROM message WHERE message.ipAddress = received_file.peer AND message.ipAddress <> ''"
    " AND message.type = '2' AND message.content = received_file.name) ORDER BY rowid";
inline constexpr char kRecordOfferFetch[] = "INSERT OR REPLACE INTO offer_fetch(messageId, datetime) VALUES(?, ?)";
// The fetched offers sent to one peer: the offer's content and datetime, and when it was fetched.
inline constexpr char kFetchedOffers[] =
    "SELECT message.content, message.datetime, offer_fetch.datetime FROM offer_fetch "
    "JOIN message ON message.id = offer_fetch.messageId WHERE message.destIP = ? AND message.destIP <> ''";
// The identities of the peers reached over the secure channel, by address: the certificate
// fingerprint pinned at the first secure contact, whether the person compared the verification
// code, a different certificate seen since and not yet trusted, and whether the person accepted
// the plain wire from a peer that spoke securely before. A table of its own, like offer_fetch.
inline constexpr char kCreatePeerIdentityTable[] =
    "CREATE TABLE IF NOT EXISTS peer_identity(ipAddress TEXT PRIMARY KEY, fingerprint TEXT NOT NULL, "
    "verified INTEGER NOT NULL DEFAULT 0, changedTo TEXT NOT NULL DEFAULT '', "
    "plainAccepted INTEGER NOT NULL DEFAULT 0, firstSeen TEXT NOT NULL)";
inline constexpr char kPins[] =
    "SELECT ipAddress, fingerprint, verified, changedTo, plainAccepted, firstSeen FROM peer_identity";
inline constexpr char kSavePin[] =
    "INSERT OR REPLACE INTO peer_identity(ipAddress, fingerprint, verified, changedTo, plainAccepted, firstSeen) "
    "VALUES(?, ?, ?, ?, ?, ?)";
// The received messages that did not come over the secure channel from the identity pinned for
// their sender (plain text from a peer known to speak securely, or another certificate), by row.
inline constexpr char kCreateUnverifiedTable[] =
    "CREATE TABLE IF NOT EXISTS message_unverified(messageId INTEGER PRIMARY KEY)";
inline constexpr char kMarkUnverified[] = "INSERT OR IGNORE INTO message_unverified(messageId) VALUES(?)";
// The marked rows among ids ?1 to ?2: a page of a conversation reads the range it spans.
inline constexpr char kUnverifiedBetween[] =
    "SELECT messageId FROM message_unverified WHERE messageId BETWEEN ?1 AND ?2";

// The messages sent to a peer that are queued for it, with the identifier the secure channel
// carries for them and when they were queued (a date-time text). A row of `message` with status
// "0" and an entry here still waits for its peer's answer; the entry is kept once it is answered
// or given up, so that sending the row again reuses its identifier.
inline constexpr char kCreateOutgoingTable[] =
    "CREATE TABLE IF NOT EXISTS message_outgoing(messageId INTEGER PRIMARY KEY, uid TEXT NOT NULL, since TEXT NOT NULL)";
inline constexpr char kRecordOutgoing[] =
    "INSERT OR REPLACE INTO message_outgoing(messageId, uid, since) VALUES(?, ?, ?)";
inline constexpr char kPendingOutgoing[] =
    "SELECT m.id, m.destIP, m.type, m.content, m.datetime, o.uid, o.since FROM message m "
    "JOIN message_outgoing o ON o.messageId = m.id WHERE m.status = '0' AND m.destIP <> '' ORDER BY m.id";
inline constexpr char kRequeueOutgoing[] = "UPDATE message_outgoing SET since = ? WHERE messageId = ?";
// The newest queued row of a sent record, found by what the record holds (a page keeps records,
// not row ids).
inline constexpr char kOutgoingRowOf[] =
    "SELECT m.id FROM message m JOIN message_outgoing o ON o.messageId = m.id "
    "WHERE m.destIP = ? AND m.type = ? AND m.content = ? AND m.datetime = ? ORDER BY m.id DESC LIMIT 1";
inline constexpr char kOutgoingOf[] =
    "SELECT m.destIP, m.type, m.content, m.datetime, o.uid FROM message m "
    "JOIN message_outgoing o ON o.messageId = m.id WHERE m.id = ?";
// The identifiers of the messages received over the secure channel and stored, so that one that
// comes again is acknowledged without a second row.
inline constexpr char kCreateReceivedIdTable[] =
    "CREATE TABLE IF NOT EXISTS message_received_id(uid TEXT PRIMARY KEY, messageId INTEGER NOT NULL)";
inline constexpr char kRecordReceivedId[] = "INSERT OR IGNORE INTO message_received_id(uid, messageId) VALUES(?, ?)";
inline constexpr char kReceivedIdKnown[] = "SELECT 1 FROM message_received_id WHERE uid = ?";
inline constexpr char kReceivedRowOfId[] = "SELECT messageId FROM message_received_id WHERE uid = ?";
// The sent messages whose peer told that its window showed them, with when (a date-time text);
// the first time told is kept.
inline constexpr char kCreateSeenTable[] =
    "CREATE TABLE IF NOT EXISTS message_seen(messageId INTEGER PRIMARY KEY, seenAt TEXT NOT NULL)";
// The sent row with identifier ?1 to the peer at ?2.
inline constexpr char kSentRowOfUid[] =
    "SELECT o.messageId FROM message_outgoing o JOIN message m ON m.id = o.messageId WHERE o.uid = ?1 AND m.destIP = ?2";
inline constexpr char kRecordSeen[] = "INSERT OR IGNORE INTO message_seen(messageId, seenAt) VALUES(?, ?)";
inline constexpr char kSeenOf[] =
    "SELECT s.messageId, s.seenAt FROM message_seen s JOIN message m ON m.id = s.messageId WHERE m.destIP = ?";
inline constexpr char kSeenRecordsOf[] =
    "SELECT m.content, m.datetime FROM message_seen s JOIN message m ON m.id = s.messageId WHERE m.destIP = ?";
// The received messages whose sender this device told it showed them.
inline constexpr char kCreateSeenToldTable[] =
    "CREATE TABLE IF NOT EXISTS message_seen_told(messageId INTEGER PRIMARY KEY)";
inline constexpr char kRecordSeenTold[] = "INSERT OR IGNORE INTO message_seen_told(messageId) VALUES(?)";
// The identifiers of the messages received from ?1 over the secure channel that it was not told
// of yet, oldest first, ?2 at most.
inline constexpr char kSeenUntold[] =
    "SELECT r.uid, r.messageId FROM message_received_id r JOIN message m ON m.id = r.messageId "
    "WHERE m.ipAddress = ?1 AND r.messageId NOT IN (SELECT messageId FROM message_seen_told) ORDER BY r.messageId LIMIT ?2";

// Pages of a conversation, read by id rather than by position, so that a page deep in a long
// conversation costs what the first one does. ?1 the peer's address, ?2 the id the page starts
// from (not included), ?3 how many rows at most (-1: all). Both give the rows oldest first.
// The rows before ?2, the newest of them:
inline constexpr char kHistoryBefore[] =
    "SELECT * FROM message WHERE id IN ("
    "SELECT id FROM (SELECT id FROM message WHERE destIP = ?1 AND destIP <> '' AND id < ?2 ORDER BY id DESC LIMIT ?3) "
    "UNION "
    "SELECT id FROM (SELECT id FROM message WHERE ipAddress = ?1 AND ipAddress <> '' AND id < ?2 ORDER BY id DESC LIMIT ?3) "
    "ORDER BY id DESC LIMIT ?3) ORDER BY id";
// The rows after ?2, the oldest of them:
inline constexpr char kHistoryAfter[] =
    "SELECT * FROM message WHERE id IN ("
    "SELECT id FROM (SELECT id FROM message WHERE destIP = ?1 AND destIP <> '' AND id > ?2 ORDER BY id LIMIT ?3) "
    "UNION "
    "SELECT id FROM (SELECT id FROM message WHERE ipAddress = ?1 AND ipAddress <> '' AND id > ?2 ORDER BY id LIMIT ?3) "
    "ORDER BY id LIMIT ?3) ORDER BY id";

// The full-text index of the contents: an FTS5 table with external content, so it holds only the
// index and reads the texts from `message`, which it never changes. Words are folded for case and
// accents (unicode61 with remove_diacritics 2). A word typed is matched as the beginning of a
// word; FTS5 answers that from a prefix index of the word's length, and without one it reads and
// merges the whole postings of every word it begins before returning the first row (about 100 ms
// for a word found in most of 1,000,000 rows). The prefix indexes of two to six characters cover
// what people type; they make the index about a quarter larger than with two and three only. The
// store compares the table's text in the file with this one and makes the table anew when they
// differ.
inline constexpr char kCreateSearchTable[] =
    "CREATE VIRTUAL TABLE message_fts USING fts5(content, content='message', content_rowid='id', "
    "tokenize='unicode61 remove_diacritics 2', prefix='2 3 4 5 6')";
inline constexpr char kSearchTable[] = "message_fts";
// How far the index reaches: one row per indexed message in FTS5's own table of document sizes.
inline constexpr char kIndexedUpTo[] = "SELECT coalesce(max(id), 0) FROM message_fts_docsize";
inline constexpr char kNewestRow[] = "SELECT coalesce(max(id), 0) FROM message";
// The index is always the rows up to one id (?1); a step adds the rows after it up to ?2.
inline constexpr char kStepEnd[] = "SELECT max(id) FROM (SELECT id FROM message WHERE id > ?1 ORDER BY id LIMIT ?2)";
inline constexpr char kIndexRows[] =
    "INSERT INTO message_fts(rowid, content) SELECT id, content FROM message WHERE id > ?1 AND id <= ?2";
// Takes the indexed rows (id up to ?2) of the conversation with ?1 out of the index, before they
// are deleted. FTS5 must be told the very text it indexed, which is still in the row.
inline constexpr char kUnindexConversation[] =
    "INSERT INTO message_fts(message_fts, rowid, content) SELECT 'delete', id, content FROM message WHERE id IN ("
    "SELECT id FROM message WHERE destIP = ?1 AND destIP <> '' AND id <= ?2 "
    "UNION ALL "
    "SELECT id FROM message WHERE ipAddress = ?1 AND ipAddress <> '' AND id <= ?2)";
// The newest ?2 messages that match the FTS5 expression ?1, newest first, each with an excerpt of
// its text in which every matched word is enclosed in U+E000 and U+E001.
inline constexpr char kSearch[] =
    "SELECT message.*, snippet(message_fts, 0, char(57344), char(57345), '\u2026', 12) AS excerpt "
    "FROM message_fts JOIN message ON message.id = message_fts.rowid "
    "WHERE message_fts MATCH ?1 ORDER BY message_fts.rowid DESC LIMIT ?2";
inline constexpr int kSearchLimit = 100;

} // namespace ryvo::sql
