/*
 * Holds a window of one peer's stored messages as list rows, oldest first, and answers the roles a
 * view draws them by. Reads go through before and after to the history, and their pages enter by
 * replaceAll, append or prepend; trimFront and trimBack then cut the far end back to kWindowRows.
 * m_atStart and m_atEnd say whether the window touches the first and the newest stored message,
 * and decide which fetches do anything. Offers fetched, seen records, waits and sending progress
 * are kept beside the rows, so they outlast a reload but not open.
 */
#include "pages/conversation/conversationmodel.h"

#include "pages/conversation/deliveryticks.h"
#include "pages/conversation/messageentry.h"
#include "shell/chathistory.h"

#include <algorithm>

namespace ryvo {

ConversationModel::ConversationModel(ChatHistory *history, QObject *parent)
    : QAbstractListModel(parent)
    , m_history(history)
{
}

// The state beside the rows is emptied before the reset, so a view that reads again finds nothing
// of the last peer. m_fetched and m_seen are keyed by content and time without the peer, and could
// otherwise match another peer's rows.
void ConversationModel::open(const QString &ipAddress)
{
    m_peer = ipAddress;
    m_fetched.clear();
    m_seen.clear();
    m_waiting.clear();
    m_sending.clear();
    clear();
}

void ConversationModel::setPeerName(const QString &name)
{
    if (name == m_peerName)
        return;
    m_peerName = name;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::AccessibleTextRole});
}

void ConversationModel::clear()
{
    // Both ends count as reached, so fetchOlder and fetchNewer do nothing on an empty model, while
    // appendStored may still load the newest page.
    replaceAll({}, true, true);
}

// The rows are taken as the whole conversation: nothing is fetched before or after them.
void ConversationModel::setRows(const QList<StoredMessage> &rows)
{
    replaceAll(rows, true, true);
}

Result<HistoryPage> ConversationModel::before(qint64 beforeId, int limit) const
{
    if (!m_history)
        return failure(QStringLiteral("no history to read the conversation with %1 from").arg(m_peer));
    return m_history->historyBefore(m_peer, beforeId, limit);
}

Result<HistoryPage> ConversationModel::after(qint64 afterId, int limit) const
{
    if (!m_history)
        return failure(QStringLiteral("no history to read the conversation with %1 from").arg(m_peer));
    return m_history->historyAfter(m_peer, afterId, limit);
}

// A fetched offer comes without a row id, so content and time stand for it. Two own rows equal in
// both share one entry.
QString ConversationModel::offerKey(const QString &content, const QString &datetime)
{
    return content + QLatin1Char('\n') + datetime;
}

// Needed whenever rows already held change their position. append and trimBack leave the others in
// place and so update only their own entries.
void ConversationModel::reindex()
{
    m_rowOf.clear();
    m_rowOf.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_rowOf.insert(m_rows.at(i).id, i);
}

// The end flags and the index change inside the reset, so a view that asks during endResetModel
// sees them match the new rows.
void ConversationModel::replaceAll(QList<StoredMessage> rows, bool atStart, bool atEnd)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_atStart = atStart;
    m_atEnd = atEnd;
    reindex();
    endResetModel();
}

void ConversationModel::append(const QList<StoredMessage> &rows)
{
    if (rows.isEmpty())
        return;
    // With 3 rows held and 2 new ones, rows 3 and 4 are announced. In a model that was empty,
    // first - 1 is -1, which joinsNext answers with false.
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (const StoredMessage &row : rows) {
        m_rowOf.insert(row.id, int(m_rows.size()));
        m_rows.append(row);
    }
    endInsertRows();
    // The rows before may be a group that now goes on, or an offer that now starts one.
    if (joinsNext(first - 1))
        groupChangedAround(first - 1);
}

void ConversationModel::prepend(const QList<StoredMessage> &rows)
{
    if (rows.isEmpty())
        return;
    // Taken before the rows are joined; in an empty model there is no old first row to tell about.
    const bool had = !m_rows.isEmpty();
    beginInsertRows({}, 0, int(rows.size()) - 1);
    m_rows = rows + m_rows;
    reindex();
    endInsertRows();
    // The first row held before may now be inside a group that starts earlier.
    const int oldFirst = int(rows.size());
    if (had && joinsNext(oldFirst - 1))
        emit dataChanged(index(oldFirst), index(oldFirst), {GroupRole});
}

// Drops the oldest rows beyond the window: the view is at the newest end.
void ConversationModel::trimFront()
{
    // With 30 rows too many, rows 0 to 29 go and the index is built anew, since the rest move up.
    // Clearing m_atStart lets fetchOlder bring them back later.
    const int excess = int(m_rows.size()) - kWindowRows;
    if (excess <= 0)
        return;
    beginRemoveRows({}, 0, excess - 1);
    m_rows.remove(0, excess);
    reindex();
    m_atStart = false;
    endRemoveRows();
    // A group cut at its start starts anew at the first row kept.
    if (joinsNext(0))
        emit dataChanged(index(0), index(0), {GroupRole});
}

// Drops the newest rows beyond the window: the view is at the oldest end.
void ConversationModel::trimBack()
{
    const int excess = int(m_rows.size()) - kWindowRows;
    if (excess <= 0)
        return;
    const int first = kWindowRows;
    beginRemoveRows({}, first, first + excess - 1);
    // The ids are taken out of the index while the rows still exist. The rows kept do not move, so
    // no reindex is needed.
    for (int i = first; i < m_rows.size(); ++i)
        m_rowOf.remove(m_rows.at(i).id);
    m_rows.resize(kWindowRows);
    m_atEnd = false;
    endRemoveRows();
}

Result<void> ConversationModel::loadNewest()
{
    if (m_peer.isEmpty())
        return failure(QStringLiteral("no conversation is open"));
    // A failed read returns before replaceAll, so what is shown stays. In a page read backwards,
    // more means that older messages are stored.
    const Result<HistoryPage> page = before(ChatHistory::kNewest, ChatHistory::kHistoryPageSize);
    if (!page)
        return failure(page.error());
    replaceAll(page->rows, !page->more, true);
    return {};
}

Result<void> ConversationModel::loadAround(qint64 rowId, int around)
{
    if (m_peer.isEmpty())
        return failure(QStringLiteral("no conversation is open"));
    // before leaves out the id it is given, hence the two + 1. For row 70 and around 50 it asks
    // for 51 rows before 71, which are 70 itself and up to 50 older; after then adds up to 50
    // newer ones.
    const Result<HistoryPage> older = before(rowId + 1, around + 1);
    if (!older)
        return failure(older.error());
    // If the row is gone or belongs to another peer, the page ends at some other id. The rows are
    // replaced only once both reads went well, so a failure changes nothing.
    if (older->rows.isEmpty() || older->rows.last().id != rowId)
        return failure(QStringLiteral("message %1 is not in the conversation with %2").arg(rowId).arg(m_peer));
    const Result<HistoryPage> newer = after(rowId, around);
    if (!newer)
        return failure(newer.error());
    replaceAll(older->rows + newer->rows, !older->more, !newer->more);
    return {};
}

Result<void> ConversationModel::reload()
{
    if (m_peer.isEmpty())
        return failure(QStringLiteral("no conversation is open"));
    if (m_rows.isEmpty())
        return loadNewest();
    // The id less one makes the read include the first row held. At the newest end it is not bound
    // to the number of rows held, so messages stored since come too; elsewhere it asks for just as
    // many as are held.
    const Result<HistoryPage> page
        = after(m_rows.first().id - 1, m_atEnd ? -1 : int(m_rows.size()));
    if (!page)
        return failure(page.error());
    const QList<StoredMessage> &fresh = page->rows;
    // What is held and still stored, in the same order: the rows stay, changed ones are told,
    // the ones stored since come at the end. Anything else (rows deleted meanwhile): read anew.
    const bool samePrefix = fresh.size() >= m_rows.size()
        && std::equal(m_rows.cbegin(), m_rows.cend(), fresh.cbegin(),
                      [](const StoredMessage &a, const StoredMessage &b) { return a.id == b.id; });
    if (!samePrefix) {
        // Nothing is stored from the first held row on, so there is no place left to keep and the
        // newest page is shown.
        if (fresh.isEmpty())
            return loadNewest();
        replaceAll(fresh, m_atStart, m_atEnd || !page->more);
        return {};
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        // Only rows that differ are told, which spares the view a reset. The signal names no
        // roles, so it covers all of them.
        if (m_rows.at(i).message != fresh.at(i).message) {
            m_rows[i].message = fresh.at(i).message;
            emit dataChanged(index(i), index(i));
        }
    }
    append(fresh.mid(m_rows.size()));
    // A window that did not reach the newest message may do so now. The flag is never taken back
    // here, as trimFront only cuts the old end.
    if (!m_atEnd)
        m_atEnd = !page->more;
    trimFront();
    return {};
}

Result<void> ConversationModel::fetchOlder()
{
    // Without rows there is no first id to read before; loadNewest has to come first.
    if (m_peer.isEmpty() || m_atStart || m_rows.isEmpty())
        return {};
    const Result<HistoryPage> page = before(m_rows.first().id, ChatHistory::kHistoryPageSize);
    if (!page)
        return failure(page.error());
    // Set before the rows go in, so a view that asks canFetchMore during the insertion gets the
    // new answer. trimBack may then clear m_atEnd, after which appendStored does nothing until
    // fetchNewer has reached the end again.
    m_atStart = !page->more;
    prepend(page->rows);
    trimBack();
    return {};
}

Result<void> ConversationModel::fetchNewer()
{
    if (m_peer.isEmpty() || m_atEnd || m_rows.isEmpty())
        return {};
    const Result<HistoryPage> page = after(m_rows.last().id, ChatHistory::kHistoryPageSize);
    if (!page)
        return failure(page.error());
    m_atEnd = !page->more;
    // The mirror of fetchOlder: the rows grow at the newest end and the oldest are cut.
    append(page->rows);
    trimFront();
    return {};
}

Result<void> ConversationModel::appendStored()
{
    // Away from the newest end, new messages are left to fetchNewer; reading all that follows
    // could pull in a long stretch of the conversation.
    if (m_peer.isEmpty() || !m_atEnd)
        return {};
    if (m_rows.isEmpty())
        return loadNewest();
    const Result<HistoryPage> page = after(m_rows.last().id, -1);
    if (!page)
        return failure(page.error());
    append(page->rows);
    trimFront();
    return {};
}

bool ConversationModel::canFetchMore(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has nothing to fetch. Only older messages come this way;
    // newer ones need fetchNewer.
    return m_fetchMoreEnabled && !parent.isValid() && !m_atStart && !m_rows.isEmpty();
}

void ConversationModel::fetchMore(const QModelIndex &parent)
{
    // The result is dropped because the view cannot take one. A failed read leaves rows and flags
    // as they were, so the next request tries again.
    if (!parent.isValid())
        (void)fetchOlder();
}

int ConversationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ConversationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const StoredMessage &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.message.content;
    case IdRole:
        return row.id;
    case MessageRole: {
        if (!m_history)
            return QVariant::fromValue(row.message);
        // The copy is filled in and the held row left alone; viaOf is asked at each read, so the
        // answer is as fresh as the history's.
        Message message = row.message;
        message.via = m_history->viaOf(row.id);
        return QVariant::fromValue(message);
    }
    case ViaRole:
        return m_history ? m_history->viaOf(row.id) : QString();
    case StatusRole:
        return row.message.status;
    case FetchedRole:
        return fetchedAt(index.row());
    // An empty address marks a message as one's own; the checks on ipAddress throughout the model
    // rest on this.
    case OwnRole:
        return row.message.ipAddress.isEmpty();
    case SeenRole:
        return isSeen(index.row());
    case WaitingSinceRole:
        return waitingSince(index.row());
    case TicksRole:
        return ticksState(index.row());
    case SendingRole:
        return sendingPercent(index.row());
    case GroupRole:
        return groupNames(index.row());
    // Delivery is described for own messages only; a received one gets an empty text in its place.
    case Qt::AccessibleTextRole: {
        const bool own = row.message.ipAddress.isEmpty();
        const auto state = DeliveryTicks::State(ticksState(index.row()));
        return MessageEntry::describe(row.message, m_peerName,
                                      own ? DeliveryTicks::describe(state, waitingSince(index.row())) : QString());
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ConversationModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "rowId");
    names.insert(MessageRole, "message");
    names.insert(StatusRole, "status");
    names.insert(FetchedRole, "fetched");
    names.insert(OwnRole, "own");
    names.insert(ViaRole, "via");
    return names;
}

// Gives -1 for an id outside the window, which callers must check before they use it as a row.
int ConversationModel::rowOf(qint64 rowId) const
{
    return m_rowOf.value(rowId, -1);
}

QModelIndex ConversationModel::indexOf(qint64 rowId) const
{
    const int row = rowOf(rowId);
    return row < 0 ? QModelIndex() : index(row);
}

// Empty for a received message and for an own one without a fetch on record.
QString ConversationModel::fetchedAt(int row) const
{
    const Message &message = m_rows.at(row).message;
    if (!message.ipAddress.isEmpty())
        return {};
    return m_fetched.value(offerKey(message.content, message.datetime));
}

void ConversationModel::setStatus(qint64 rowId, const QString &status)
{
    const int row = rowOf(rowId);
    // An unchanged status tells nothing, and nothing is remembered for a row outside the window.
    if (row < 0 || m_rows.at(row).message.status == status)
        return;
    m_rows[row].message.status = status;
    emit dataChanged(index(row), index(row), {StatusRole, MessageRole});
}

void ConversationModel::setFetchedOffers(const QList<OfferFetch> &fetched)
{
    // After the swap, before holds the old records and m_fetched is filled from empty, so fetches
    // missing from the new list vanish. Only own rows whose time differs between the two are told.
    QHash<QString, QString> before;
    before.swap(m_fetched);
    for (const OfferFetch &offer : fetched)
        m_fetched.insert(offerKey(offer.content, offer.offeredAt), offer.fetchedAt);
    for (int i = 0; i < m_rows.size(); ++i) {
        const Message &message = m_rows.at(i).message;
        if (!message.ipAddress.isEmpty())
            continue;
        const QString key = offerKey(message.content, message.datetime);
        if (before.value(key) != m_fetched.value(key))
            emit dataChanged(index(i), index(i), {FetchedRole});
    }
}

void ConversationModel::setSendingProgress(qint64 rowId, qint64 position, qint64 size)
{
    const int row = rowOf(rowId);
    if (row < 0 || !m_rows.at(row).message.ipAddress.isEmpty())
        return;
    // 512 of 2048 bytes give 25. A position past the end is held at 100, and a size of 0 counts as
    // done instead of dividing by zero.
    const int percent = size > 0 ? int(std::clamp<qint64>(position, 0, size) * 100 / size) : 100;
    // Many reports fall on the same percent and are dropped here. The default of -1 lets the first
    // report of 0 through.
    if (m_sending.value(rowId, -1) == percent)
        return;
    m_sending.insert(rowId, percent);
    emit dataChanged(index(row), index(row), {SendingRole});
}

// Two neighbours join when both are received, not text, from the same address, and the second is
// at most kGroupSeconds later. Only neighbours are compared, so a long group may span more than
// that in all. A time that cannot be read or runs backwards splits the group.
bool ConversationModel::joinsNext(int row) const
{
    if (row < 0 || row + 1 >= m_rows.size())
        return false;
    const Message &one = m_rows.at(row).message;
    const Message &next = m_rows.at(row + 1).message;
    const auto offered = [](const Message &message) {
        return !message.ipAddress.isEmpty() && message.type != QLatin1String(Message::kTextType);
    };
    if (!offered(one) || !offered(next) || one.ipAddress != next.ipAddress)
        return false;
    const std::optional<QDateTime> at = parseDateTimeText(one.datetime);
    const std::optional<QDateTime> nextAt = parseDateTimeText(next.datetime);
    if (!at || !nextAt)
        return false;
    const qint64 apart = at->secsTo(*nextAt);
    return apart >= 0 && apart <= kGroupSeconds;
}

int ConversationModel::groupStart(int row) const
{
    // Ends at row 0 at the latest, since joinsNext(-1) is false.
    while (joinsNext(row - 1))
        --row;
    return row;
}

QStringList ConversationModel::groupNames(int row) const
{
    // Only the first row of a group carries the names. If rows 4, 5 and 6 join, row 4 gives three
    // names and rows 5 and 6 none; a row that stands alone gives none either.
    if (joinsNext(row - 1) || !joinsNext(row))
        return {};
    QStringList names{m_rows.at(row).message.content};
    for (int i = row; joinsNext(i); ++i)
        names.append(m_rows.at(i + 1).message.content);
    return names;
}

// The names hang on the group's first row, so that row is told, however far above the change it
// lies.
void ConversationModel::groupChangedAround(int row)
{
    const int first = groupStart(row);
    emit dataChanged(index(first), index(first), {GroupRole});
}

void ConversationModel::setSeenRecords(const QSet<std::pair<QString, QString>> &seen)
{
    // The copy and the swap leave the new records in m_seen and the old ones in before. Only own
    // rows that are in one set and not in the other are told.
    QSet<std::pair<QString, QString>> before = seen;
    before.swap(m_seen);
    for (int i = 0; i < m_rows.size(); ++i) {
        const Message &message = m_rows.at(i).message;
        if (!message.ipAddress.isEmpty())
            continue;
        const std::pair<QString, QString> key{message.content, message.datetime};
        if (before.contains(key) != m_seen.contains(key))
            emit dataChanged(index(i), index(i), {SeenRole, TicksRole});
    }
}

bool ConversationModel::isSeen(int row) const
{
    const Message &message = m_rows.at(row).message;
    return m_seen.contains({message.content, message.datetime});
}

void ConversationModel::setWaitingSince(qint64 rowId, const QDateTime &since)
{
    // An id without an entry yields an invalid time, so ending a wait that was never noted does
    // nothing.
    if (m_waiting.value(rowId) == since)
        return;
    if (since.isValid())
        m_waiting.insert(rowId, since);
    else
        m_waiting.remove(rowId);
    // The wait is kept even when the row is not in the window, and shows once its page is loaded.
    const int row = rowOf(rowId);
    if (row >= 0)
        emit dataChanged(index(row), index(row), {WaitingSinceRole, TicksRole});
}

// Waiting can replace only Sent, and Seen only Delivered. A seen record for a message with any
// other status changes nothing.
int ConversationModel::ticksState(int row) const
{
    using State = DeliveryTicks::State;
    const Message &message = m_rows.at(row).message;
    const State state = DeliveryTicks::stateOf(message.status);
    // A wait lasts until the message is answered or given up, whatever else the row says.
    if (state == State::Sent && waitingSince(row).isValid())
        return int(State::Waiting);
    if (state == State::Delivered && isSeen(row))
        return int(State::Seen);
    return int(state);
}

} // namespace ryvo
