/*
 * Keeps the chat history over two connections to one store: m_db serves the event loop, and
 * m_writer's thread has its own, which it hands to each job. A typical write copies its arguments
 * into a job, writes, tells the indexer that rows changed, and passes its result to a completion
 * that sets previews, emits signals or calls `done`. Once started, the indexer is called only from
 * inside such jobs, as it belongs to that thread. After close() the queued writes that take a
 * `done` report failure instead of handing in a job.
 */
#include "shell/chathistory.h"

#include "common/console.h"
#include "shell/peertable.h"
#include "shell/searchindexer.h"
#include "store/statements.h"
#include "store/storethread.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>

namespace ryvo {

// The order of construction matters: m_db settles where the file is, the store thread opens the
// same folder, and the indexer needs that thread's store. The folder is taken from the opened
// file, so an empty `dataFolder` still leads both connections to one place: a file /a/b/h.db gives
// /a/b. Only when m_db has no file path is `dataFolder` passed on as it came.
ChatHistory::ChatHistory(const QString &dataFolder, PeerTable &devices, QObject *parent)
    : QObject(parent)
    , m_devices(devices)
{
    (void)m_db.initDB(dataFolder);
    // Opened after the event loop's connection, which made the file and its tables.
    m_writer = std::make_unique<StoreThread>(m_db.filePath().isEmpty() ? dataFolder : QFileInfo(m_db.filePath()).path());
    // The index is written where the messages are, so that its steps never wait on this thread.
    m_indexer = std::make_unique<SearchIndexer>(m_writer->store());
    // Moved before its first job: Qt lets an object be pushed to another thread only from the
    // thread it lives in, here still the event loop's.
    m_indexer->moveToThread(m_writer->storeThread());
    // Jobs capture this bare pointer instead of the history, so they never touch the event loop's
    // members. It holds as long as the thread is stopped before m_indexer is destroyed.
    SearchIndexer *indexer = m_indexer.get();
    m_writer->run([indexer](chatDB &) { indexer->start(); });
}

ChatHistory::~ChatHistory()
{
    // Must come before the members go: m_indexer is declared last and so destroyed first, while
    // jobs still queued would hold a pointer to it.
    close();
}

void ChatHistory::close()
{
    SearchIndexer *indexer = m_indexer.get();
    // Handed in while the thread still takes jobs; after m_writer->stop() the indexer could no
    // longer be stopped on its own thread.
    m_writer->run([indexer](chatDB &) { indexer->stop(); });
    // Every write handed in is committed before the file is closed.
    m_writer->stop();
    m_db.closeDB();
}

// For writes made through m_db on the event loop. Jobs that change rows on the store thread call
// historyChanged() themselves, right after their write.
void ChatHistory::indexLater()
{
    SearchIndexer *indexer = m_indexer.get();
    m_writer->run([indexer](chatDB &) { indexer->historyChanged(); });
}

Result<QString> ChatHistory::newestPreview(const QString &ipAddress)
{
    const Result<std::optional<Message>> newest = m_db.lastMessage(ipAddress);
    if (!newest)
        return failure(newest.error());
    // The Result holds an optional: no message at all is an empty preview, not a failure.
    return *newest ? (*newest)->preview() : QString();
}

Result<QList<Message>> ChatHistory::history(const QString &ipAddress)
{
    return m_db.history(ipAddress);
}

Result<HistoryPage> ChatHistory::historyBefore(const QString &ipAddress, qint64 beforeId, int limit)
{
    return m_db.historyBefore(ipAddress, beforeId, limit);
}

Result<HistoryPage> ChatHistory::historyAfter(const QString &ipAddress, qint64 afterId, int limit)
{
    return m_db.historyAfter(ipAddress, afterId, limit);
}

Result<qint64> ChatHistory::storeSent(const Message &message)
{
    Result<qint64> stored = m_db.insertMessage(message);
    // The index and the preview follow only a row that exists, so the peer table never shows a
    // message the history lacks.
    if (stored) {
        indexLater();
        m_devices.setPreview(message.destIP, message.preview());
    }
    return stored;
}

void ChatHistory::storeQueued(const Message &message, const QString &uid, const QString &since, QObject *context,
                              std::function<void(Result<qint64>)> done)
{
    // Here `done` runs before this call returns, not later from the event loop, so the caller must
    // be ready for it by then. The same holds for the other methods that begin with this test.
    if (!m_writer->isRunning()) {
        done(failure(QStringLiteral("not stored: the history is closed")));
        return;
    }
    SearchIndexer *indexer = m_indexer.get();
    m_writer->run(
        [message, uid, since, indexer](chatDB &db) {
            // The row and its place in the queue are made by one call, and its result travels to
            // the completion below, where the new row's id reaches `done`.
            Result<qint64> stored = db.insertOutgoing(message, uid, since);
            if (stored)
                indexer->historyChanged();
            return stored;
        },
        context,
        [devices = &m_devices, history = QPointer<ChatHistory>(this), address = message.destIP,
         preview = message.preview(), done = std::move(done)](Result<qint64> stored) {
            // The completion is tied to `context`, not to this object, so the history may be gone
            // when it runs. The QPointer tells, and guards `devices` as well, which is only
            // promised to outlive the history. `done` is called in either case.
            if (stored && history)
                devices->setPreview(address, preview);
            done(std::move(stored));
        });
}

Result<QList<OutgoingRow>> ChatHistory::pendingOutgoing()
{
    return m_db.pendingOutgoing();
}

Result<std::optional<OutgoingRow>> ChatHistory::outgoing(qint64 rowId)
{
    return m_db.outgoing(rowId);
}

Result<std::optional<qint64>> ChatHistory::outgoingRowOf(const Message &message)
{
    return m_db.outgoingRowOf(message);
}

void ChatHistory::requeueOutgoing(qint64 rowId, const QString &since, QObject *context,
                                  std::function<void(Result<void>)> done)
{
    if (!m_writer->isRunning()) {
        done(failure(QStringLiteral("the history is closed")));
        return;
    }
    m_writer->run([rowId, since](chatDB &db) { return db.requeueOutgoing(rowId, since); }, context, std::move(done));
}

void ChatHistory::noteVia(const QString &uid, const QString &via)
{
    // Looks the row up on the event loop's connection, so the message must be committed first.
    // When the lookup fails or finds no row, nothing is remembered and viaOf() stays empty.
    if (const Result<std::optional<qint64>> row = m_db.receivedRowOf(uid); row && *row)
        m_via.insert(**row, via);
}

Result<bool> ChatHistory::isReceivedIdKnown(const QString &uid)
{
    return m_db.isReceivedIdKnown(uid);
}

void ChatHistory::updateStatus(qint64 rowId, const QString &status, std::function<void(bool kept)> done)
{
    if (!m_writer->isRunning()) {
        done(false);
        return;
    }
    // Only whether the update succeeded crosses back to the event loop; the Result's error text is
    // dropped here.
    m_writer->run([rowId, status](chatDB &db) { return bool(db.updateStatus(rowId, status)); }, this,
                  [this, rowId, status, done = std::move(done)](bool kept) {
                      if (kept)
                          emit statusChanged(rowId, status);
                      done(kept);
                  });
}

Result<void> ChatHistory::deleteConversation(const QString &ipAddress)
{
    // Waited for: the person asked for it, and the conversation must not show the rows again.
    // On the store thread, as the index must lose the rows in the same transaction.
    Result<void> deleted = failure(QStringLiteral("the history is closed"));
    // The job may borrow `deleted` and `ipAddress` by reference because runAndWait() returns only
    // when it is over. If the job is not run, `deleted` keeps the failure it began with.
    SearchIndexer *indexer = m_indexer.get();
    (void)m_writer->runAndWait([&deleted, &ipAddress, indexer](chatDB &db) {
        deleted = db.deleteConversation(ipAddress);
        indexer->historyChanged();
    });
    // Read again from the store whatever the outcome, so after a failed delete the preview still
    // matches the rows that remain.
    m_devices.reloadPreview(ipAddress);
    return deleted;
}

void ChatHistory::runOnStoreThread(std::function<void()> job)
{
    m_writer->run([job = std::move(job)](chatDB &) { job(); });
}

bool ChatHistory::runOnStoreThreadAndWait(const std::function<void()> &job)
{
    return m_writer->runAndWait([&job](chatDB &) { job(); });
}

void ChatHistory::storeReceived(const QList<Message> &messages, std::function<void(Result<void>)> done)
{
    if (!m_writer->isRunning()) {
        done(failure(QStringLiteral("not stored: the history is closed")));
        return;
    }
    SearchIndexer *indexer = m_indexer.get();
    // The batch is copied into the job, as the caller's list may be gone when it runs. With this
    // object as context, a destroyed history drops the completion, and the messages then go
    // unacknowledged.
    m_writer->run(
        [messages, indexer](chatDB &db) -> Result<void> {
            // Printed by the store when it failed.
            if (const Result<void> stored = db.insertMessages(messages); !stored)
                return failure(QStringLiteral("not stored: ") + stored.error());
            indexer->historyChanged();
            return {};
        },
        this, std::move(done));
}

Result<void> ChatHistory::storeReceivedNow(const QList<Message> &messages)
{
    // Acknowledged means stored: messages the store did not keep are not acknowledged and not
    // shown, so the sender can tell they did not arrive. The store has printed why.
    if (const Result<void> stored = m_db.insertMessages(messages); !stored)
        return failure(QStringLiteral("not stored: ") + stored.error());
    indexLater();
    return {};
}

void ChatHistory::tellReceived(const QList<Message> &messages)
{
    for (const Message &message : messages) {
        // Set before the signal, so a slot that reads the peer table finds this message there.
        // Several messages from one peer leave the last in the list as its preview, so the list
        // must be in order of arrival.
        m_devices.setPreview(message.ipAddress, message.preview());
        emit messageReceived(message);
    }
}

Result<ChatHistory::SearchResult> ChatHistory::search(const QString &text)
{
    SearchResult result;
    // Waited for: what was stored a moment ago is indexed first, where the index is written.
    SearchIndexer *indexer = m_indexer.get();
    // Stays false when the job is not run, so a search without a catch-up never claims to be
    // complete.
    result.complete = false;
    (void)m_writer->runAndWait([&result, indexer](chatDB &) { result.complete = indexer->catchUp(); });
    // The query runs on the event loop's connection and finds what catchUp() has just committed on
    // the other one.
    SearchIndex *index = m_db.searchIndex();
    if (!index)
        return failure(QStringLiteral("the history has no search index"));
    Result<QList<SearchHit>> hits = index->search(text, sql::kSearchLimit);
    if (!hits)
        return failure(hits.error());
    result.hits = std::move(*hits);
    return result;
}

Result<QList<OfferFetch>> ChatHistory::fetchedOffers(const QString &ipAddress)
{
    return m_db.fetchedOffers(ipAddress);
}

void ChatHistory::recordOfferFetched(qint64 messageId, const QString &peerAddress)
{
    // Taken when the fetch is reported, not when the job runs, so time spent behind other writes
    // does not shift it.
    const QString now = dateTimeText(QDateTime::currentDateTime());
    m_writer->run([messageId, now](chatDB &db) { return db.recordOfferFetched(messageId, now); }, this,
                  [this, peerAddress](const Result<void> &recorded) {
                      if (recorded)
                          emit offerFetched(peerAddress);
                  });
}

void ChatHistory::recordOfferedFile(const KeptOffer &offer, const QString &path)
{
    // The console line comes from the store thread: nothing waits for it on the event loop.
    m_writer->run([offer, path](chatDB &db) {
        // `path` serves only this message; what is stored comes from `offer`.
        if (const Result<void> recorded = db.recordOfferedFile(offer); !recorded)
            console(QStringLiteral("the offer of ") + path + QStringLiteral(" is not kept for the next start: ")
                    + recorded.error());
    });
}

void ChatHistory::recordSeen(const QString &peer, const QStringList &ids, const QString &seenAt, QObject *context,
                             std::function<void(Result<QList<std::pair<QString, qint64>>>)> done)
{
    if (!m_writer->isRunning()) {
        done(failure(QStringLiteral("the history is closed")));
        return;
    }
    // The identifiers are copied into the job, and its result goes to `done` unchanged.
    m_writer->run([peer, ids, seenAt](chatDB &db) { return db.recordSeenAll(peer, ids, seenAt); }, context,
                  std::move(done));
}

void ChatHistory::recordSeenTold(const QList<qint64> &rowIds, QObject *context, std::function<void(Result<void>)> done)
{
    if (!m_writer->isRunning()) {
        done(failure(QStringLiteral("the history is closed")));
        return;
    }
    m_writer->run([rowIds](chatDB &db) { return db.recordSeenTold(rowIds); }, context, std::move(done));
}

} // namespace ryvo
