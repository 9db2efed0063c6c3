/*
 * Reads one page of a conversation, below or above a row id, through SQLite's C interface. Both
 * directions share read, which collects the rows, trims the page and then has readMarks set the
 * unverified flags from a second query. Statements are prepared on first use and kept in
 * m_statements, and each is reset after its rows so that the next page can reuse it.
 */
#include "store/historyreads.h"

#include "common/console.h"
#include "store/sqliterows.h"
#include "store/statements.h"

#include <algorithm>

namespace ryvo {

namespace {

// The numbers follow Kind: 0 is Before, 1 is After, and any other value gets the marks query, so a
// new kind needs its own case here.
const char *statementText(int kind)
{
    return kind == 0 ? sql::kHistoryBefore : kind == 1 ? sql::kHistoryAfter : sql::kUnverifiedBetween;
}

} // namespace

HistoryReads::HistoryReads(sqlite3 *db)
    : m_db(db)
{
}

HistoryReads::~HistoryReads()
{
    for (sqlite3_stmt *statement : m_statements)
        sqlite3_finalize(statement);
}

Result<HistoryPage> HistoryReads::before(const QString &ip, qint64 beforeId, int limit)
{
    return read(Before, ip, beforeId, limit);
}

Result<HistoryPage> HistoryReads::after(const QString &ip, qint64 afterId, int limit)
{
    return read(After, ip, afterId, limit);
}

Result<HistoryPage> HistoryReads::read(Kind kind, const QString &ip, qint64 id, int limit)
{
    const auto failed = [&](const QString &reason) {
        const QString line = QString::fromLatin1(statementText(kind)) + QStringLiteral(": ") + reason;
        console(QStringLiteral("history database statement failed: ") + line);
        return failure(line);
    };
    // A reference to the slot, so a successful prepare fills the cache directly. A failed one
    // leaves it null, and the next call tries again.
    sqlite3_stmt *&statement = m_statements[kind];
    if (!statement
        && sqlite3_prepare_v3(m_db, statementText(kind), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        return failed(QString::fromUtf8(sqlite3_errmsg(m_db)));

    // One row more than asked tells whether the page is the last one in its direction.
    const bool bounded = limit >= 0;
    sqliterows::bindText(statement, 1, ip);
    sqlite3_bind_int64(statement, 2, id);
    // A limit of 50 binds 51. Widening to qint64 first keeps the largest int from overflowing, and
    // SQLite takes a negative LIMIT as no limit.
    sqlite3_bind_int64(statement, 3, bounded ? qint64(limit) + 1 : -1);
    const sqliterows::MessageColumns columns = sqliterows::MessageColumns::of(statement);
    HistoryPage page;
    int step = SQLITE_ROW;
    bool unreadable = false;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        if (columns.id < 0 || !columns.readable(statement)) {
            unreadable = true;
            break;
        }
        page.rows.append(StoredMessage{columns.rowId(statement), columns.message(statement)});
    }
    // Copied before further calls on the connection can replace the message.
    const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Tested before `step`, which still holds SQLITE_ROW after the break and would be reported as
    // a failed statement.
    if (unreadable) {
        const QString reason = QStringLiteral("history database row unreadable (a NULL column) in the history of ") + ip;
        console(reason);
        return failure(reason);
    }
    if (step != SQLITE_DONE)
        return failed(error);

    if (bounded && page.rows.size() > limit) {
        page.more = true;
        // The extra row is the one farthest from `id`.
        if (kind == Before)
            page.rows.removeFirst();
        else
            page.rows.removeLast();
    }
    readMarks(page);
    return page;
}

void HistoryReads::readMarks(HistoryPage &page)
{
    if (page.rows.isEmpty())
        return;
    sqlite3_stmt *&statement = m_statements[Marks];
    // A file that could not get the side table (read-only) has no marks to read.
    if (!statement
        && sqlite3_prepare_v3(m_db, statementText(Marks), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        return;
    // Rows are in id order: the page spans the ids from its first row to its last.
    sqlite3_bind_int64(statement, 1, page.rows.front().id);
    sqlite3_bind_int64(statement, 2, page.rows.back().id);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const qint64 marked = sqlite3_column_int64(statement, 0);
        // A marked id within the span need not be on the page: with rows 4, 9 and 12, a mark on 7
        // finds row 9, and the equality test rejects it.
        const auto row = std::lower_bound(page.rows.begin(), page.rows.end(), marked,
                                          [](const StoredMessage &stored, qint64 id) { return stored.id < id; });
        if (row != page.rows.end() && row->id == marked)
            row->message.unverified = true;
    }
    sqlite3_reset(statement);
}

} // namespace ryvo
