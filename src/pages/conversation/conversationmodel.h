#pragma once

#include "common/result.h"
#include "store/chatdb.h"
#include "store/historypage.h"

#include <QAbstractListModel>
#include <QHash>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

namespace ryvo {

class ChatHistory;

// The rows of one peer's conversation that the page holds, oldest first, each keyed by the id of
// its stored row. It holds a window of the stored conversation, read page by page through the
// history: at first the newest page; then the page before its first row or after its last one as
// the view asks (fetchOlder, fetchNewer); opened at a found message, the rows around it. However
// far the view pages, the window holds at most kWindowRows: rows are dropped at the end away from
// the page just read, and read again when the view comes back there. Messages stored meanwhile
// come in at the end while the window reaches the newest row (appendStored). A row's delivery
// status, its "Fetched by" and how far the peer fetching it has got change by its id, with
// dataChanged for that row alone.
class ConversationModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The most rows the window holds: four pages, so a view that pages back and forth over a
    // page boundary does not read the same page again and again.
    static constexpr int kWindowRows = 400;
    // The peer's file offers that follow one another, each at most this long after the one
    // before, came together: the first of them can save them all.
    static constexpr int kGroupSeconds = 5;

    enum Role {
        IdRole = Qt::UserRole + 1, // qint64, the stored row's id
        MessageRole,               // Message
        StatusRole,                // QString, Message::status
        FetchedRole,               // QString, when the peer fetched an own offer ("" for not yet)
        OwnRole,                   // bool
        SeenRole,                  // bool, the peer's window showed an own delivered message
        WaitingSinceRole,          // QDateTime, since when an own message waits (invalid: it does not)
        TicksRole,                 // int, the DeliveryTicks::State an own row shows
        SendingRole,               // int, how many percent of an own offer the peer has been sent (-1: none)
        GroupRole,                 // QStringList, on the first of the peer's offers that came together: all their names
        ViaRole,                   // QString, the broker a received row came through this run ("" for the LAN)
    };

    // `history` null: the rows are only those given to setRows(), every read fails.
    explicit ConversationModel(ChatHistory *history, QObject *parent = nullptr);

    // The conversation with `ipAddress` (empty: none), nothing read yet.
    void open(const QString &ipAddress);
    QString peerAddress() const { return m_peer; }
    // The peer's name, as the rows' accessible texts say who wrote them.
    void setPeerName(const QString &name);
    // Everything dropped, as after the conversation was deleted.
    void clear();
    // `rows` in place of what is held, as one run of the conversation ending at its newest row.
    void setRows(const QList<StoredMessage> &rows);

    // The newest page in place of what is held.
    Result<void> loadNewest();
    // The rows around the stored row `rowId`: `around` before it, itself, `around` after it.
    // Fails, leaving the window as it was, when it is not a row of this conversation.
    Result<void> loadAround(qint64 rowId, int around);
    // The rows held read again from the first one on, with those stored after the last one while
    // the window reaches the newest row; nothing held: the newest page.
    Result<void> reload();
    // The page before the first row held / after the last one; nothing when the window already
    // reaches that end.
    Result<void> fetchOlder();
    Result<void> fetchNewer();
    // The rows stored after the last one held, while the window reaches the newest row.
    Result<void> appendStored();

    bool reachesStart() const { return m_atStart; }
    bool reachesEnd() const { return m_atEnd; }

    // The view's way of asking for more: the rows before the first one.
    bool canFetchMore(const QModelIndex &parent) const override;
    // A view that pages by where its reader scrolls turns this off: an item view asks for more
    // whenever its last row is on screen, which for a conversation is its newest row.
    void setFetchMoreEnabled(bool enabled) { m_fetchMoreEnabled = enabled; }
    void fetchMore(const QModelIndex &parent) override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const StoredMessage &at(int row) const { return m_rows.at(row); }
    const QList<StoredMessage> &rows() const { return m_rows; }
    // The row holding the stored row `rowId`; -1 when it is not held.
    int rowOf(qint64 rowId) const;
    QModelIndex indexOf(qint64 rowId) const;
    QString fetchedAt(int row) const;

    // The stored row `rowId` has a new delivery status; nothing when it is not held.
    void setStatus(qint64 rowId, const QString &status);
    // Which own offers the peer fetched, and when: the rows of those held say so.
    void setFetchedOffers(const QList<OfferFetch> &fetched);
    // The peer fetching the own offer stored as `rowId` has been sent `position` of its `size`
    // bytes; nothing when it is not held or the whole percent is unchanged.
    void setSendingProgress(qint64 rowId, qint64 position, qint64 size);
    int sendingPercent(int row) const { return m_sending.value(m_rows.at(row).id, -1); }
    // The names of the peer's offers that came together, when `row` is the first of two or more
    // such; otherwise none.
    QStringList groupNames(int row) const;
    // The own messages (content and datetime) the peer's window showed.
    void setSeenRecords(const QSet<std::pair<QString, QString>> &seen);
    bool isSeen(int row) const;
    // The stored row `rowId` waits for its peer since `since` (invalid: it does not).
    void setWaitingSince(qint64 rowId, const QDateTime &since);
    QDateTime waitingSince(int row) const { return m_waiting.value(m_rows.at(row).id); }
    // The delivery mark of the own row `row`, from its status, its seen record and its wait.
    int ticksState(int row) const;

private:
    static QString offerKey(const QString &content, const QString &datetime);
    void replaceAll(QList<StoredMessage> rows, bool atStart, bool atEnd);
    void append(const QList<StoredMessage> &rows);
    void prepend(const QList<StoredMessage> &rows);
    void trimFront();
    void trimBack();
    void reindex();
    // Whether the row `row` and the one after it are the peer's offers that came together.
    bool joinsNext(int row) const;
    // The first row of the group `row` is in (itself when it is in none).
    int groupStart(int row) const;
    // The group `row` is in has new names: its first row is told.
    void groupChangedAround(int row);

    // The history's page reads, failing without a history.
    Result<HistoryPage> before(qint64 beforeId, int limit) const;
    Result<HistoryPage> after(qint64 afterId, int limit) const;

    ChatHistory *m_history;
    QString m_peer;
    QString m_peerName;
    QList<StoredMessage> m_rows;
    QHash<qint64, int> m_rowOf;
    QHash<QString, QString> m_fetched; // offer (content and datetime) -> when it was fetched
    QSet<std::pair<QString, QString>> m_seen;
    QHash<qint64, QDateTime> m_waiting; // row id -> since when it waits
    QHash<qint64, int> m_sending;       // row id -> percent sent to the peer fetching it
    bool m_atStart = true;
    bool m_atEnd = true;
    bool m_fetchMoreEnabled = true;
};

} // namespace ryvo
