/*
 * Writes and reads chat messages with prepared statements on the SQLite handle that a Qt
 * connection already holds. Each operation gets its statement from prepared, which compiles it on
 * first use, then binds, steps and resets it for the next call. Writes that touch several rows run
 * inside inTransaction, so they are kept or dropped together. Error texts and the last row id
 * belong to the shared connection, so they are taken before another statement runs on it.
 */
#include "store/nativestatements.h"

#include "common/console.h"
#include "store/sqliterows.h"
#include "store/statements.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>
#include <utility>

namespace ryvo {

namespace {

// The insert names the columns in the order of the insert's column map, one placeholder each.
const QByteArray &insertStatement()
{
    // The names come from the column map of an empty message, the same map insertRow binds from,
    // so names and values cannot drift apart. Seven columns give seven placeholders. The static
    // keeps the bytes alive for the pointer that statementText hands out.
    static const QByteArray statement = [] {
        QStringList names;
        QStringList placeholders;
        for (const auto &column : Message().toMapForInsert()) {
            names << column.first;
            placeholders << QStringLiteral("?");
        }
        return (QStringLiteral("INSERT INTO message (") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                + placeholders.join(QLatin1Char(',')) + QLatin1Char(')'))
            .toLatin1();
    }();
    return statement;
}

// The numbers must match the values of Kind, which callers pass in. A kind added without a case
// here would silently get the text of kRecordOutgoing.
const char *statementText(int kind)
{
    switch (kind) {
    case 0: return insertStatement().constData();
    case 1: return sql::kHistory;
    case 2: return sql::kLastMessage;
    case 3: return "BEGIN";
    case 4: return "COMMIT";
    case 5: return "ROLLBACK";
    case 6: return sql::kMarkUnverified;
    case 7: return sql::kUpdateStatus;
    case 8: return sql::kRecordReceivedId;
    case 9: return sql::kReceivedIdKnown;
    default: return sql::kRecordOutgoing;
    }
}

// Column names in the order of the Message fields that MessageRowReader uses.
constexpr const char *kReadColumns[] = {"sourceName", "ipAddress", "destIP", "type", "content", "status", "datetime"};

using sqliterows::bindText;
using sqliterows::columnText;

} // namespace

// Gives null for a closed connection, a missing driver or a driver whose handle is not an SQLite
// one. The handle still belongs to the Qt connection and must not be closed through this pointer.
sqlite3 *NativeStatements::handleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // An invalid variant has no type name to compare, so validity is tested first.
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant stores the pointer itself, so constData points to a sqlite3 pointer and is
    // dereferenced once.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

NativeStatements::NativeStatements(sqlite3 *db)
    : m_db(db)
{
}

NativeStatements::~NativeStatements()
{
    // Slots of statements never used are still null, which sqlite3_finalize accepts.
    for (sqlite3_stmt *statement : m_statements)
        sqlite3_finalize(statement);
}

// The slot is filled only after a successful prepare, so a failed kind is tried again on its next
// use. The returned pointer stays owned by this object; callers reset it but never finalize it.
Result<sqlite3_stmt *> NativeStatements::prepared(Kind kind)
{
    if (sqlite3_stmt *statement = m_statements[kind])
        return statement;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(m_db, statementText(kind), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        return failed(kind);
    m_statements[kind] = statement;
    if (kind == History || kind == LastMessage) {
        std::array<int, 7> &columns = m_columns[kind];
        // A field whose column is missing from the result keeps -1, which read treats as
        // unreadable.
        columns.fill(-1);
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            for (std::size_t field = 0; field < columns.size(); ++field) {
                // Matching by name makes the column order of the query irrelevant: if datetime is
                // result column 1, columns[6] becomes 1. A column such as id matches no field and
                // is skipped.
                if (std::strcmp(sqlite3_column_name(statement, c), kReadColumns[field]) == 0)
                    columns[field] = c;
            }
        }
    }
    return statement;
}

// Must be called straight after the failing call, since the message is that of the connection's
// latest error. The result converts to a Result of any value type.
std::unexpected<QString> NativeStatements::failed(Kind kind)
{
    const QString reason = QString::fromLatin1(statementText(kind)) + QStringLiteral(": ")
        + QString::fromUtf8(sqlite3_errmsg(m_db));
    console(QStringLiteral("history database statement failed: ") + reason);
    return failure(reason);
}

// For statements without parameters whose rows are of no interest, as BEGIN, COMMIT and ROLLBACK
// are; a returned row therefore counts as success.
Result<void> NativeStatements::run(Kind kind)
{
    const Result<sqlite3_stmt *> statement = prepared(kind);
    if (!statement)
        return failure(statement.error());
    const int done = sqlite3_step(*statement);
    Result<void> result;
    if (done != SQLITE_DONE && done != SQLITE_ROW)
        result = failed(kind);
    sqlite3_reset(*statement);
    return result;
}

// Stores the row first, because the side tables refer to it by its id. A failure after that leaves
// the row in place, so a message with a received id or an unverified mark needs a transaction
// around this call.
Result<qint64> NativeStatements::insertRow(const Message &message)
{
    const Result<sqlite3_stmt *> statement = prepared(Insert);
    if (!statement)
        return failure(statement.error());
    const ColumnValues columns = message.toMapForInsert();
    // SQLite numbers parameters from 1, the list from 0.
    for (qsizetype i = 0; i < columns.size(); ++i)
        bindText(*statement, int(i) + 1, columns.at(i).second);
    // The row id is read at once, as the inserts into the side tables below can change the
    // connection's last row id.
    Result<qint64> stored = sqlite3_step(*statement) == SQLITE_DONE ? Result<qint64>(sqlite3_last_insert_rowid(m_db))
                                                                      : Result<qint64>(failed(Insert));
    // A stepped statement takes no new bindings until it is reset, and a reset alone keeps the old
    // values.
    sqlite3_reset(*statement);
    sqlite3_clear_bindings(*statement);
    if (stored && !message.receivedId.isEmpty()) {
        const Result<sqlite3_stmt *> known = prepared(RecordReceivedId);
        if (!known)
            return failure(known.error());
        bindText(*known, 1, message.receivedId);
        sqlite3_bind_int64(*known, 2, *stored);
        if (sqlite3_step(*known) != SQLITE_DONE)
            stored = failed(RecordReceivedId);
        sqlite3_reset(*known);
        sqlite3_clear_bindings(*known);
    }
    if (!stored || !message.unverified)
        return stored;
    const Result<sqlite3_stmt *> mark = prepared(MarkUnverified);
    if (!mark)
        return failure(mark.error());
    sqlite3_bind_int64(*mark, 1, *stored);
    if (sqlite3_step(*mark) != SQLITE_DONE)
        stored = failed(MarkUnverified);
    sqlite3_reset(*mark);
    return stored;
}

// Commits when the work succeeds and returns the work's own error when it does not, whatever the
// rollback gives. SQLite refuses a BEGIN inside a transaction, so the work must call insertRow and
// not insert, which may open one itself.
template <typename Work>
auto NativeStatements::inTransaction(Work &&work) -> decltype(work())
{
    if (const Result<void> begun = run(Begin); !begun)
        return failure(begun.error());
    auto done = work();
    if (done) {
        if (const Result<void> committed = run(Commit); !committed)
            done = failure(committed.error());
    }
    // A failed COMMIT may leave the transaction open (SQLITE_BUSY, a full disk): nothing of it
    // may stay behind to be committed by a later statement.
    if (!done && !sqlite3_get_autocommit(m_db))
        (void)run(Rollback);
    return done;
}

Result<qint64> NativeStatements::insert(const Message &message)
{
    // A row alone needs no transaction of its own; a row and its marks are one.
    if (!message.unverified && message.receivedId.isEmpty())
        return insertRow(message);
    return inTransaction([&] { return insertRow(message); });
}

Result<void> NativeStatements::updateStatus(qint64 rowId, const QString &status)
{
    const Result<sqlite3_stmt *> statement = prepared(UpdateStatus);
    if (!statement)
        return failure(statement.error());
    bindText(*statement, 1, status);
    sqlite3_bind_int64(*statement, 2, rowId);
    Result<void> done;
    // SQLITE_DONE tells only that the statement ran; whether a row had this id is not reported.
    if (sqlite3_step(*statement) != SQLITE_DONE)
        done = failed(UpdateStatus);
    sqlite3_reset(*statement);
    sqlite3_clear_bindings(*statement);
    return done;
}

// All messages are stored or none: if the third of five fails, the first two are rolled back with
// it. A single message goes through insert, which opens a transaction only when there are marks to
// store.
Result<void> NativeStatements::insertAll(const QList<Message> &messages)
{
    if (messages.isEmpty())
        return {};
    if (messages.size() == 1) {
        if (const Result<qint64> stored = insert(messages.front()); !stored)
            return failure(stored.error());
        return {};
    }
    return inTransaction([&]() -> Result<void> {
        for (const Message &message : messages) {
            if (const Result<qint64> inserted = insertRow(message); !inserted)
                return failure(inserted.error());
        }
        return {};
    });
}

Result<QList<Message>> NativeStatements::read(Kind kind, const QString &ip, const char *what)
{
    const Result<sqlite3_stmt *> prepared = this->prepared(kind);
    if (!prepared)
        return failure(prepared.error());
    sqlite3_stmt *statement = *prepared;
    // Every parameter gets the same address, so a query may name it several times.
    for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i)
        bindText(statement, i, ip);
    const std::array<int, 7> &columns = m_columns[kind];
    QList<Message> messages;
    int step = SQLITE_ROW;
    bool unreadable = false;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        // Checked before any text is taken, so that a NULL is not mistaken for an empty text.
        for (const int column : columns) {
            if (column < 0 || sqlite3_column_type(statement, column) == SQLITE_NULL)
                unreadable = true;
        }
        if (unreadable)
            break;
        // The order is that of the fields in Message, which kReadColumns must follow. The fields
        // after datetime keep their defaults, so unverified stays false here.
        messages.append(Message{columnText(statement, columns[0]), columnText(statement, columns[1]),
                                columnText(statement, columns[2]), columnText(statement, columns[3]),
                                columnText(statement, columns[4]), columnText(statement, columns[5]),
                                columnText(statement, columns[6])});
    }
    Result<QList<Message>> result = std::move(messages);
    if (unreadable) {
        // One unreadable row fails the whole load, so the page never shows a history with
        // silent holes in it.
        const QString reason = QStringLiteral("history database row unreadable (a NULL column) in the ")
            + QLatin1String(what) + QStringLiteral(" of ") + ip;
        console(reason);
        result = failure(reason);
    } else if (step != SQLITE_DONE) {
        result = failed(kind);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result;
}

Result<QList<Message>> NativeStatements::history(const QString &ip)
{
    return read(History, ip, "history");
}

// A conversation without rows is a success holding an empty optional, which keeps it apart from a
// failed read.
Result<std::optional<Message>> NativeStatements::lastMessage(const QString &ip)
{
    Result<QList<Message>> rows = read(LastMessage, ip, "last message");
    if (!rows)
        return failure(rows.error());
    if (rows->isEmpty())
        return std::optional<Message>();
    return std::optional<Message>(std::move(rows->front()));
}

Result<void> NativeStatements::recordOutgoing(qint64 rowId, const QString &uid, const QString &since)
{
    const Result<sqlite3_stmt *> statement = prepared(RecordOutgoing);
    if (!statement)
        return failure(statement.error());
    sqlite3_bind_int64(*statement, 1, rowId);
    // A null text stays NULL, as Qt SQL binds it: the table refuses a row without either.
    for (const auto &[index, text] : {std::pair{2, &uid}, std::pair{3, &since}}) {
        if (text->isNull())
            sqlite3_bind_null(*statement, index);
        else
            bindText(*statement, index, *text);
    }
    Result<void> done;
    if (sqlite3_step(*statement) != SQLITE_DONE)
        done = failed(RecordOutgoing);
    sqlite3_reset(*statement);
    sqlite3_clear_bindings(*statement);
    return done;
}

// The message and its outgoing record share one transaction: if the record is refused, the error
// returned from the work rolls the message back too.
Result<qint64> NativeStatements::insertOutgoing(const Message &message, const QString &uid, const QString &since)
{
    return inTransaction([&]() -> Result<qint64> {
        Result<qint64> stored = insertRow(message);
        if (stored) {
            if (const Result<void> queued = recordOutgoing(*stored, uid, since); !queued)
                return failure(queued.error());
        }
        return stored;
    });
}

// A failed query is returned as an error and not as false, so the caller can tell it from an id
// that is not known.
Result<bool> NativeStatements::isReceivedIdKnown(const QString &uid)
{
    const Result<sqlite3_stmt *> statement = prepared(ReceivedIdKnown);
    if (!statement)
        return failure(statement.error());
    bindText(*statement, 1, uid);
    const int step = sqlite3_step(*statement);
    const Result<bool> known = step == SQLITE_ROW ? Result<bool>(true)
        : step == SQLITE_DONE                     ? Result<bool>(false)
                                                  : Result<bool>(failed(ReceivedIdKnown));
    // One row settles the answer, so the query may be unfinished here; the reset ends it and lets
    // go of its read lock.
    sqlite3_reset(*statement);
    sqlite3_clear_bindings(*statement);
    return known;
}

} // namespace ryvo
