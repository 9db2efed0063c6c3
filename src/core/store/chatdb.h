#pragma once

#include "common/result.h"
#include "store/historypage.h"
#include "store/message.h"
#include "store/peerpin.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace ryvo {

class HistoryReads;
class NativeStatements;
class SearchIndex;

// A file offer sent to a peer that the peer fetched: the offer's content and datetime (which
// tell its entry) and the date-time text of the fetch.
struct OfferFetch
{
    QString content;
    QString offeredAt;
    QString fetchedAt;

    bool operator==(const OfferFetch &other) const = default;
};

// A file this device offered, as it was when offered (size, modification time in nanoseconds since
// the epoch, device and inode), kept in the table `offered_file` beside the message of its offer.
struct KeptOffer
{
    qint64 messageId = 0;
    QString path;
    QString peerAddress;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const KeptOffer &other) const = default;
};

// A file a peer offered this device, as far as its download came (the table `received_file`):
// the peer's address and the offered name, the download's final path (the partial file is that
// path with ".part"), its state, the bytes received and the size and Last-Modified the peer
// announced (-1 and empty before it answered), and for a failed one the reason and the peer's
// HTTP refusal (0 when it did not refuse).
struct KeptDownload
{
    enum class State { Done, Partial, Failed };

    QString peerAddress;
    QString name;
    QString path;
    State state = State::Partial;
    qint64 received = 0;
    qint64 total = -1;
    QString lastModified;
    QString error;
    int refusedStatus = 0;

    bool operator==(const KeptDownload &other) const = default;
};

// The history store: the SQLite file "chatdb.db" with its table `message` and, beside it, the
// tables `offer_fetch` of the offers the peers fetched, `received_file` of the downloads of what
// the peers offered, `peer_identity` of the peers' pinned
// identities and `message_unverified` of the received messages that did not come from the
// pinned identity of their sender.
//
// Every chatDB of one thread that opens the same file shares one Qt SQL connection (named after
// the file's canonical path and the thread), so statements of that thread run one after the
// other in the order they are issued. closeDB on any of them closes that connection for all of
// them; the program lets only the history's owner do so, at shutdown. Destroying a chatDB leaves
// the connection open for the others. Two threads have two connections to the file: in WAL mode
// one writes while the other reads what was committed; a second writer waits for the first
// (SQLite's busy timeout) rather than failing.
//
// The file also gets the search index (SearchIndex) when it is opened; a file on which it cannot
// be made still opens, without search.
//
// Statements run synchronously on the calling thread, which must be the thread that opened the
// store (Qt SQL connections are bound to their thread). The inserts and the two reads of the
// pages run through SQLite's own interface on the same connection (NativeStatements). The file runs in WAL mode with
// synchronous=FULL: a row whose insert returned true survives a crash of the process and a loss
// of power.
//
// A file that cannot be opened or is not a history file gives one console line naming the path
// and the reason; the store then stays closed, and each later statement fails with a console line
// of its own and a failed Result carrying the same reason. Nothing is thrown. A file that opens
// but cannot be written (read-only, on a read-only mount) is reported by a console line at open
// and stays open for reading; every insert then fails.
// A sent message queued for its peer (the side table message_outgoing): its row, the record, the
// identifier it carries on the secure channel and when it was queued (a date-time text).
struct OutgoingRow
{
    qint64 rowId = 0;
    Message message;
    QString uid;
    QString since;
};

class chatDB
{
public:
    static constexpr auto kFileName = "chatdb.db";

    chatDB() = default;
    chatDB(const chatDB &) = delete;
    chatDB &operator=(const chatDB &) = delete;

    // Opens (or joins the already open connection to) folder/chatdb.db, creating the folder and a
    // new file with the table when missing. An empty folder means the application data folder.
    // A store that is already open stays on its file and succeeds.
    Result<void> initDB(const QString &folder = {});
    // The shared connection, or an invalid QSqlDatabase when this store is not open.
    QSqlDatabase getDataBase() const;
    // Closes the shared connection for every store on this file. Harmless when already closed.
    void closeDB();
    bool isOpen() const;
    // The file's path as given to initDB (empty before the first initDB).
    QString filePath() const;

    // Succeeds with the new row's id when the row was handed to SQLite (committed).
    Result<qint64> insertMessage(const Message &m);
    // The rows in one transaction, in order: succeeds when all were committed; on failure none
    // was stored.
    Result<void> insertMessages(const QList<Message> &messages);
    // The newest 100 messages exchanged with the peer at ip, oldest first.
    Result<QList<Message>> history(const QString &ip);
    // The newest message exchanged with the peer at ip; nothing when there is none.
    Result<std::optional<Message>> lastMessage(const QString &ip);
    // Removes the messages of both directions with the peer at ip, and takes them out of the
    // search index in the same transaction.
    Result<void> deleteConversation(const QString &ip);
    // Sets the `status` of the row with this id; a row deleted meanwhile is no failure.
    Result<void> updateStatus(qint64 rowId, const QString &status);
    // Stores a sent message and queues it with `uid` since `since`, in one transaction; the new
    // row's id.
    Result<qint64> insertOutgoing(const Message &m, const QString &uid, const QString &since);
    // The queued rows still waiting for an answer (status "0"), oldest first.
    Result<QList<OutgoingRow>> pendingOutgoing();
    // The queued row `rowId` whatever its status (its since left empty); nothing when the row is
    // not one of the queue.
    Result<std::optional<OutgoingRow>> outgoing(qint64 rowId);
    // The newest queued row holding the sent record `m` (its address, type, content and
    // datetime); nothing when there is none.
    Result<std::optional<qint64>> outgoingRowOf(const Message &m);
    // Puts the queued row `rowId` back into the queue since `since`: its status back to sent.
    Result<void> requeueOutgoing(qint64 rowId, const QString &since);
    // A message received over the secure channel with this identifier is stored already.
    Result<bool> isReceivedIdKnown(const QString &uid);
    // The row stored for the received identifier `uid`; nothing when none is.
    Result<std::optional<qint64>> receivedRowOf(const QString &uid);
    // Records the sent row with identifier `uid` to `peer` as seen at `seenAt`: its row id, or
    // nothing when no such row is there or it was recorded seen before.
    Result<std::optional<qint64>> recordSeen(const QString &peer, const QString &uid, const QString &seenAt);
    // The same for each of `uids`, in one transaction: the identifiers and rows recorded now, in
    // the order of `uids`; on failure none is recorded.
    Result<QList<std::pair<QString, qint64>>> recordSeenAll(const QString &peer, const QStringList &uids,
                                                           const QString &seenAt);
    // The sent rows to `peer` recorded seen, with when.
    Result<QHash<qint64, QString>> seenOf(const QString &peer);
    // The same rows by what a page keeps of them: their content and datetime.
    Result<QSet<std::pair<QString, QString>>> seenRecordsOf(const QString &peer);
    // The identifiers and row ids of the messages received from `peer` over the secure channel
    // that it was not told were seen, oldest first, `limit` at most.
    Result<QList<std::pair<QString, qint64>>> seenUntold(const QString &peer, int limit);
    // Records the received rows `rowIds` as told seen, in one transaction.
    Result<void> recordSeenTold(const QList<qint64> &rowIds);
    // Records that the peer fetched the file offered in the row `messageId`, at `datetime` (a
    // date-time text); a later fetch replaces the time of an earlier one.
    Result<void> recordOfferFetched(qint64 messageId, const QString &datetime);
    // The offers sent to the peer at ip that it fetched, in no particular order.
    Result<QList<OfferFetch>> fetchedOffers(const QString &ip);
    // Keeps the file offered in the row `offer.messageId`; keptOffers() gives back those whose
    // message is still there, oldest first.
    Result<void> recordOfferedFile(const KeptOffer &offer);
    Result<QList<KeptOffer>> keptOffers();
    // Keeps what became of the newest download of the file `download.name` offered by
    // `download.peerAddress`, replacing what was kept for it; forgetDownload() drops it.
    // keptDownloads() gives back those whose offer is still in the history, the least recently
    // kept first.
    Result<void> recordDownload(const KeptDownload &download);
    Result<void> forgetDownload(const QString &peerAddress, const QString &name);
    Result<QList<KeptDownload>> keptDownloads();

    // The identities pinned for peers, in no particular order; savePin() keeps one, replacing
    // what was kept for its address.
    Result<QList<PeerPin>> pins();
    Result<void> savePin(const PeerPin &pin);

    // Pages of the conversation with the peer at ip, by row id, oldest first (HistoryReads):
    // the newest `limit` rows before the row `beforeId`, and the oldest `limit` rows after the
    // row `afterId` (neither row included; limit < 0: every row).
    Result<HistoryPage> historyBefore(const QString &ip, qint64 beforeId, int limit);
    Result<HistoryPage> historyAfter(const QString &ip, qint64 afterId, int limit);
    // The full-text index of the open file; null while the store is closed, and when the file
    // cannot have one (the reason was printed when it was opened).
    SearchIndex *searchIndex();

private:
    // The statements of the message path on this store's connection, prepared on first use.
    Result<NativeStatements *> native(const char *statement);
    Result<QSqlQuery> run(const QString &statement, const QVariantList &values);
    Result<HistoryReads *> historyReads();

    QString m_filePath;
    QString m_connectionName;
};

} // namespace ryvo
