#pragma once

#include "common/result.h"
#include "store/message.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

namespace ryvo {

// The statements of the message path (the insert, the delivery mark, the two reads the pages
// issue and the duplicate check of every received message), prepared once per connection on SQLite's own interface, under the connection Qt SQL opened. Qt SQL's
// binding costs about as much per message as SQLite's work (a variant and a copy per value, a
// record per row), and the message server acknowledges only after the insert. Everything else on
// the file stays in Qt SQL. Owned by the store for one connection on one thread; destroyed (its
// statements finalized) before that connection is closed.
//
// A failing statement prints the console line of the store and returns the statement and
// SQLite's reason.
class NativeStatements
{
public:
    // The sqlite3 handle under an open Qt SQL connection of the QSQLITE driver; null otherwise.
    static sqlite3 *handleOf(const QSqlDatabase &db);

    explicit NativeStatements(sqlite3 *db);
    ~NativeStatements();
    NativeStatements(const NativeStatements &) = delete;
    NativeStatements &operator=(const NativeStatements &) = delete;

    // Succeeds with the new row's id. An unverified message is marked so in the same transaction.
    Result<qint64> insert(const Message &message);
    // All rows (and the marks of the unverified ones) in one transaction: every one is stored,
    // or none.
    Result<void> insertAll(const QList<Message> &messages);
    // Sets the status of the row `rowId`; no row of that id (deleted meanwhile) is no failure.
    Result<void> updateStatus(qint64 rowId, const QString &status);
    Result<QList<Message>> history(const QString &ip);
    Result<std::optional<Message>> lastMessage(const QString &ip);
    // Succeeds with the new row's id: the row and its place in the queue of what waits for its
    // peer, in one transaction.
    Result<qint64> insertOutgoing(const Message &message, const QString &uid, const QString &since);
    // Whether a message of this identifier was stored before.
    Result<bool> isReceivedIdKnown(const QString &uid);

private:
    enum Kind { Insert, History, LastMessage, Begin, Commit, Rollback, MarkUnverified, UpdateStatus, RecordReceivedId, ReceivedIdKnown, RecordOutgoing, kKinds };

    Result<sqlite3_stmt *> prepared(Kind kind);
    std::unexpected<QString> failed(Kind kind);
    Result<void> run(Kind kind);
    // The row and, for an unverified message, its mark; inside a transaction the caller runs.
    Result<qint64> insertRow(const Message &message);
    // The rows of a read whose placeholders all take `ip`; a row with a NULL column fails it.
    Result<QList<Message>> read(Kind kind, const QString &ip, const char *what);
    Result<void> recordOutgoing(qint64 rowId, const QString &uid, const QString &since);
    // Runs `work` in one transaction: committed when it succeeded, rolled back when it or the
    // commit failed.
    template <typename Work>
    auto inTransaction(Work &&work) -> decltype(work());

    sqlite3 *m_db;
    std::array<sqlite3_stmt *, kKinds> m_statements{};
    // Per read, the result column of each Message field (in MessageRowReader's order).
    std::array<std::array<int, 7>, kKinds> m_columns{};
};

} // namespace ryvo
