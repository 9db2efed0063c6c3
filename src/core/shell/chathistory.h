#pragma once

#include "common/result.h"
#include "store/chatdb.h"
#include "store/historypage.h"
#include "store/message.h"
#include "store/searchindex.h"

#include <QList>
#include <QObject>
#include <QString>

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
// Received messages and the records of fetched offers are written on the store thread
// (StoreThread), whose own connection commits them, so their flushes never hold the event loop;
// what follows a commit (the acknowledgement, the previews, the signals) runs on the event loop
// once it returned. The reads the pages need at once run on the event loop's own connection: in
// WAL mode a reader never waits for the writer and sees every commit that returned, so a
// completion's followers read what it wrote. The search index is built and followed on the
// store thread too. A search and a delete wait for the store thread (what was handed in before,
// then their own work there): a person asked for them and waits for their answer. The delivery
// marks of sent messages are written there as well. The sent messages themselves are still
// written on the event loop's connection, each commit with its flush before it returns (and
// waiting for a commit of the store thread under way): the sender needs the row's id at once.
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
    // Stores a sent message and gives the stored row's id; once stored, it is the preview of the
    // peer it went to.
    Result<qint64> storeSent(const Message &message);
    // The same for a message that its peer's outbox takes: stored with the identifier `uid` and
    // the date-time text `since` in the queue beside the table (chatDB::insertOutgoing).
    Result<qint64> storeQueued(const Message &message, const QString &uid, const QString &since);
    // The queued messages that still wait for their peer's answer, oldest first; and one queued row.
    Result<QList<OutgoingRow>> pendingOutgoing();
    Result<std::optional<OutgoingRow>> outgoing(qint64 rowId);
    Result<void> requeueOutgoing(qint64 rowId, const QString &since);
    Result<std::optional<qint64>> outgoingRowOf(const Message &message);
    // A message received over the secure channel with this identifier is stored already.
    Result<bool> isReceivedIdKnown(const QString &uid);
    // Sets the delivery status of the sent row `rowId` on the store thread, after every write
    // handed in before; then `done` on the event loop with whether it was kept (when not, the
    // store printed why), unless this history is gone by then (statusChanged() first, when it was kept).
    void updateStatus(qint64 rowId, const QString &status, std::function<void(bool kept)> done);
    // Removes both directions of the conversation with `ipAddress` and reads the peer's preview
    // again (empty when nothing is left).
    Result<void> deleteConversation(const QString &ipAddress);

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
    std::unique_ptr<StoreThread> m_writer;
    std::unique_ptr<SearchIndexer> m_indexer;
};

} // namespace ryvo
