#pragma once

#include "common/result.h"
#include "store/chatdb.h"
#include "store/historypage.h"
#include "store/message.h"
#include "store/searchindex.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>

namespace ryvo {

class PeerTable;
class SearchIndexer;
class StoreThread;

// The history of every conversation for the fronts: the store (chatDB) opened in the data folder
// for the whole run, its search index kept current (SearchIndexer), and every listed peer's
// preview in the peer table kept as the newest message exchanged with it. A store that cannot be
// opened leaves the program running without history; every statement on it then fails with a
// console line. Owned by the home state; lives on the event loop thread.
//
// Every durable write of the message road is made on the store thread (StoreThread), whose own
// connection commits it, so that no flush ever holds the event loop: received messages, sent
// messages with their place in the queue of the outboxes, their delivery marks, the records of
// fetched and offered files, the seen notices, the search index, and the pins file beside the
// history (DeviceIdentity, through runOnStoreThread()). The writes run there one at
// a time in the order they were handed in, so a status update never lands before the insert of
// its row; what follows a commit (an acknowledgement, the outbox taking a sent message, the
// previews, the signals) runs on the event loop once it returned, in the same order. The reads
// the pages need at once run on the event loop's own connection: in WAL mode a reader never
// waits for the writer and sees every commit that returned, so a completion's followers read
// what it wrote. A search and a delete wait for the store thread (what was handed in before, then
// their own work there): a person asked for them and waits for their answer. The few writes
// still made on the event loop's connection (storeSent(), storeReceivedNow()) are for tools and
// tests that set a history up; the program's own roads never call them.
class ChatHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHistoryPageSize = 100;
    static constexpr qint64 kNewest = std::numeric_limits<qint64>::max();

    // `dataFolder` empty: the per-application data folder. `devices` must outlive this.
    ChatHistory(const QString &dataFolder, PeerTable &devices, QObject *parent = nullptr);
    ~ChatHistory() override;

    // Stops the index builder, commits every write handed in and closes the store; harmless when
    // repeated.
    void close();
    // The store itself, for what lives beside it (the pins of the peers' identities).
    chatDB &store() { return m_db; }
    // The store thread, for what is written beside the history off the event loop (the
    // downloads' states): its jobs run after every write handed in before.
    StoreThread &writer() { return *m_writer; }
    // The preview of the newest message exchanged with `ipAddress`; empty when there is none.
    Result<QString> newestPreview(const QString &ipAddress);

    // The newest 100 messages exchanged with the peer at `ipAddress`, oldest first.
    Result<QList<Message>> history(const QString &ipAddress);
    // Pages of the conversation with `ipAddress`, by row id (chatDB::historyBefore and
    // historyAfter): the `limit` rows before `beforeId` (kNewest: the newest rows) or after
    // `afterId`, oldest first.
    Result<HistoryPage> historyBefore(const QString &ipAddress, qint64 beforeId, int limit = kHistoryPageSize);
    Result<HistoryPage> historyAfter(const QString &ipAddress, qint64 afterId, int limit = kHistoryPageSize);
    // Stores a sent message on the event loop's connection and gives the stored row's id; once
    // stored, it is the preview of the peer it went to. For tools and tests (see above).
    Result<qint64> storeSent(const Message &message);
    // Stores a message that its peer's outbox takes, with the identifier `uid` and the date-time
    // text `since` in the queue beside the table (chatDB::insertOutgoing), on the store thread
    // after every write handed in before; then, on the event loop and unless `context` is gone,
    // sets the peer's preview and calls `done` with the new row's id, or with why nothing was
    // stored (the store printed it).
    void storeQueued(const Message &message, const QString &uid, const QString &since, QObject *context,
                     std::function<void(Result<qint64>)> done);
    // The queued messages that still wait for their peer's answer, oldest first; and one queued row.
    Result<QList<OutgoingRow>> pendingOutgoing();
    Result<std::optional<OutgoingRow>> outgoing(qint64 rowId);
    // Puts the queued row `rowId` back into the queue since `since` (chatDB::requeueOutgoing), on
    // the store thread; then `done` as for storeQueued().
    void requeueOutgoing(qint64 rowId, const QString &since, QObject *context, std::function<void(Result<void>)> done);
    Result<std::optional<qint64>> outgoingRowOf(const Message &message);
    // A message received over the secure channel with this identifier is stored already.
    Result<bool> isReceivedIdKnown(const QString &uid);
    // The broker the received message with identifier `uid`, stored, came through: remembered
    // for the run, by its row (viaOf(); empty for a row that came on the LAN). The history file
    // does not keep it.
    void noteVia(const QString &uid, const QString &via);
    QString viaOf(qint64 rowId) const { return m_via.value(rowId); }
    // Sets the delivery status of the sent row `rowId` on the store thread, after every write
    // handed in before; then `done` on the event loop with whether it was kept (when not, the
    // store printed why), unless this history is gone by then (statusChanged() first, when it was kept).
    void updateStatus(qint64 rowId, const QString &status, std::function<void(bool kept)> done);
    // Removes both directions of the conversation with `ipAddress` and reads the peer's preview
    // again (empty when nothing is left).
    Result<void> deleteConversation(const QString &ipAddress);

    // Runs `job` on the store thread after every write handed in before, with no completion: for
    // what lives beside the history and keeps its own files in order with it (the pins).
    void runOnStoreThread(std::function<void()> job);
    // The same, waited for: for a change the person asked for and waits to see. False, without
    // running it, once the history is closed.
    bool runOnStoreThreadAndWait(const std::function<void()> &job);

    // Stores received messages in one transaction on the store thread, after every write handed
    // in before; then `done` on the event loop with the outcome (on failure none is stored), in
    // the order of the calls, unless this history is gone by then. The caller acknowledges them
    // there, then tells them with tellReceived().
    void storeReceived(const QList<Message> &messages, std::function<void(Result<void>)> done);
    // The same on the event loop's connection, done when it returns: for the tools and tests
    // that hand messages in one at a time (HomeState::tcpServerResult), not for the message road.
    Result<void> storeReceivedNow(const QList<Message> &messages);
    // Each stored received message sets its sender's preview and is announced by messageReceived().
    void tellReceived(const QList<Message> &messages);

    // The newest sql::kSearchLimit messages of every conversation whose text holds the words of
    // `text` (SearchIndex::search), newest first. Messages stored a moment ago are indexed
    // first; while a large history is still being indexed, the result covers only the indexed
    // part and says so. Fails when the history has no search index.
    struct SearchResult
    {
        QList<SearchHit> hits;
        bool complete = true;
    };
    Result<SearchResult> search(const QString &text);
    // Builds and follows the search index; its signals tell a build's progress.
    const SearchIndexer &searchIndexer() const { return *m_indexer; }

    // The offers sent to the peer at `ipAddress` that it fetched, with when.
    Result<QList<OfferFetch>> fetchedOffers(const QString &ipAddress);
    // Records the offer stored as `messageId` as fetched now by `peerAddress` (offerFetched()).
    void recordOfferFetched(qint64 messageId, const QString &peerAddress);
    // Keeps the file of an offer beside its row (chatDB::recordOfferedFile), on the store thread;
    // a record that cannot be made is told on the console with `path`.
    void recordOfferedFile(const KeptOffer &offer, const QString &path);
    // Records the sent rows to `peer` with the identifiers `ids` as seen at `seenAt`, in one
    // transaction on the store thread; then `done` on the event loop with the identifiers and
    // rows that were recorded now (chatDB::recordSeen), unless `context` is gone.
    void recordSeen(const QString &peer, const QStringList &ids, const QString &seenAt, QObject *context,
                    std::function<void(Result<QList<std::pair<QString, qint64>>>)> done);
    // Records the received rows `rowIds` as told seen to their sender, on the store thread; then
    // `done` as for recordSeen().
    void recordSeenTold(const QList<qint64> &rowIds, QObject *context, std::function<void(Result<void>)> done);

signals:
    // A chat message was received and stored; the sender's preview already shows it.
    void messageReceived(const ryvo::Message &message);
    // The peer at `peerAddress` fetched a file offered to it; fetchedOffers() tells which.
    void offerFetched(const QString &peerAddress);
    // The sent row `rowId` now has the delivery status `status`.
    void statusChanged(qint64 rowId, const QString &status);

private:
    // Stored or deleted rows: the index follows them on the store thread a moment later.
    void indexLater();

    PeerTable &m_devices;
    chatDB m_db;
    QHash<qint64, QString> m_via;
    std::unique_ptr<StoreThread> m_writer;
    std::unique_ptr<SearchIndexer> m_indexer;
};

} // namespace ryvo
