#include "shell/chathistory.h"

#include "shell/peertable.h"
#include "shell/searchindexer.h"
#include "store/statements.h"

#include <QDateTime>

namespace ryvo {

ChatHistory::ChatHistory(const QString &dataFolder, PeerTable &devices, QObject *parent)
    : QObject(parent)
    , m_devices(devices)
{
    (void)m_db.initDB(dataFolder);
    m_indexer = std::make_unique<SearchIndexer>(m_db);
    m_indexer->start();
}

ChatHistory::~ChatHistory() = default;

void ChatHistory::close()
{
    m_indexer->stop();
    m_db.closeDB();
}

Result<QString> ChatHistory::newestPreview(const QString &ipAddress)
{
    const Result<std::optional<Message>> newest = m_db.lastMessage(ipAddress);
    if (!newest)
        return failure(newest.error());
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
    if (stored) {
        m_indexer->historyChanged();
        m_devices.setPreview(message.destIP, message.preview());
    }
    return stored;
}

Result<qint64> ChatHistory::storeQueued(const Message &message, const QString &uid, const QString &since)
{
    Result<qint64> stored = m_db.insertOutgoing(message, uid, since);
    if (stored) {
        m_indexer->historyChanged();
        m_devices.setPreview(message.destIP, message.preview());
    }
    return stored;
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

Result<void> ChatHistory::requeueOutgoing(qint64 rowId, const QString &since)
{
    return m_db.requeueOutgoing(rowId, since);
}

Result<bool> ChatHistory::isReceivedIdKnown(const QString &uid)
{
    return m_db.isReceivedIdKnown(uid);
}

Result<void> ChatHistory::updateStatus(qint64 rowId, const QString &status)
{
    Result<void> updated = m_db.updateStatus(rowId, status);
    if (updated)
        emit statusChanged(rowId, status);
    return updated;
}

Result<void> ChatHistory::deleteConversation(const QString &ipAddress)
{
    Result<void> deleted = m_db.deleteConversation(ipAddress);
    m_indexer->historyChanged();
    m_devices.reloadPreview(ipAddress);
    return deleted;
}

Result<void> ChatHistory::storeReceived(const QList<Message> &messages)
{
    // Acknowledged means stored: messages the store did not keep are not acknowledged and not
    // shown, so the sender can tell they did not arrive. The store has printed why.
    if (const Result<void> stored = m_db.insertMessages(messages); !stored)
        return failure(QStringLiteral("not stored: ") + stored.error());
    return {};
}

void ChatHistory::tellReceived(const QList<Message> &messages)
{
    if (!messages.isEmpty())
        m_indexer->historyChanged();
    for (const Message &message : messages) {
        m_devices.setPreview(message.ipAddress, message.preview());
        emit messageReceived(message);
    }
}

Result<ChatHistory::SearchResult> ChatHistory::search(const QString &text)
{
    SearchResult result;
    result.complete = m_indexer->catchUp();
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
    if (const Result<void> recorded = m_db.recordOfferFetched(messageId, dateTimeText(QDateTime::currentDateTime()));
        !recorded)
        return;
    emit offerFetched(peerAddress);
}

} // namespace ryvo
