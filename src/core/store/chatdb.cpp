/*
 * Keeps a conversation history in one SQLite file and gives typed reads and writes over it.
 * initDB() picks the file, opens or joins the connection of the calling thread, brings the schema
 * up to date and attaches the search index; until it succeeds, the other calls find no open
 * connection. A store holds just a path and a connection name, while the connection and its
 * prepared-statement objects live in registries keyed by that name, so stores on one thread and
 * file share them. Message rows and pages go through objects working on the raw SQLite handle, and
 * the side tables go through run(), which prepares, binds and executes one statement. Both work on
 * the same connection, so a transaction begun here covers the two kinds of call.
 */
#include "store/chatdb.h"

#include "common/console.h"
#include "common/privatefiles.h"
#include "store/historyreads.h"
#include "store/nativestatements.h"
#include "store/searchindex.h"
#include "store/statements.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QThread>

#include <sqlite3.h>

#include <array>
#include <map>
#include <memory>

Q_LOGGING_CATEGORY(lcStore, "ryvo.store")

namespace ryvo {

namespace {

// Qt keeps connection names in one table for the whole process, so the prefix keeps the store's
// names apart from those of other users of Qt SQL.
const auto kConnectionPrefix = QStringLiteral("ryvo.chatdb:");

// Runs one statement that needs no bound values; on failure the statement and SQLite's reason,
// which the caller prints.
Result<void> execute(QSqlDatabase &db, const QString &statement, QSqlQuery *result = nullptr)
{
    // With `result` given, the query is handed over still active and placed before its first row:
    // the caller has to call next() before reading a value, and finish() once the value is taken.
    // Without it the query ends with this call.
    QSqlQuery query(db);
    if (!query.exec(statement))
        return failure(statement + QStringLiteral(": ") + query.lastError().text());
    if (result)
        *result = std::move(query);
    return {};
}

// Gives the file the address indexes of this version: files of earlier versions carry full
// indexes, which are dropped. Only indexes change, in one transaction, so an interrupted open
// leaves the file as it was; the table and its rows are never touched. A file that cannot be
// written keeps whatever indexes it has: every read still gives the same rows.
void replaceIndexes(QSqlDatabase &db)
{
    if (!db.transaction()) {
        qCWarning(lcStore) << "indexes of" << db.databaseName() << "left as they are:" << db.lastError().text();
        return;
    }
    // A default Result<void> counts as success, so the first statement runs; after a failure the
    // `if (done)` guards skip the remaining ones, and the first error is the one reported below.
    Result<void> done;
    for (const char *statement : sql::kDropFormerIndexes) {
        if (done)
            done = execute(db, QString::fromLatin1(statement));
    }
    for (const char *statement : sql::kCreateIndexes) {
        if (done)
            done = execute(db, QString::fromLatin1(statement));
    }
    // A failed commit is turned into an ordinary failure so that it reaches the same rollback and
    // warning as a failed statement. The connection would otherwise stay inside the transaction,
    // and the next transaction() on it would fail.
    if (done && !db.commit())
        done = failure(db.lastError().text());
    if (!done) {
        db.rollback();
        qCWarning(lcStore).noquote() << "indexes of" << db.databaseName() << "left as they are:" << done.error();
    }
}

// The tables beside the message table. A file that cannot be written goes without them: what
// they would hold is then neither recorded nor read.
void createSideTables(QSqlDatabase &db)
{
    // The tables are made one by one, with no transaction around them, so one that fails costs
    // just its own record and the others are still tried. Nothing is returned: the open goes on in
    // either case.
    if (const Result<void> done = execute(db, QString::fromLatin1(sql::kCreateOfferFetchTable)); !done)
        qCWarning(lcStore).noquote() << "no record of fetched offers in" << db.databaseName() << ":" << done.error();
    if (const Result<void> done = execute(db, QString::fromLatin1(sql::kCreateOfferedFileTable)); !done)
        qCWarning(lcStore).noquote() << "no record of offered files in" << db.databaseName() << ":" << done.error();
    if (const Result<void> done = execute(db, QString::fromLatin1(sql::kCreateReceivedFileTable)); !done)
        qCWarning(lcStore).noquote() << "no record of downloads in" << db.databaseName() << ":" << done.error();
    if (const Result<void> done = execute(db, QString::fromLatin1(sql::kCreatePeerIdentityTable)); !done)
        qCWarning(lcStore).noquote() << "no record of the peers' identities in" << db.databaseName() << ":" << done.error();
    if (const Result<void> done = execute(db, QString::fromLatin1(sql::kCreateUnverifiedTable)); !done)
        qCWarning(lcStore).noquote() << "no record of unverified messages in" << db.databaseName() << ":" << done.error();
    if (const Result<void> done = execute(db, QString::fromLatin1(sql::kCreateOutgoingTable)); !done)
        qCWarning(lcStore).noquote() << "no queue of sent messages in" << db.databaseName() << ":" << done.error();
    if (const Result<void> done = execute(db, QString::fromLatin1(sql::kCreateReceivedIdTable)); !done)
        qCWarning(lcStore).noquote() << "no record of received identifiers in" << db.databaseName() << ":" << done.error();
    if (const Result<void> done = execute(db, QString::fromLatin1(sql::kCreateSeenTable)); !done)
        qCWarning(lcStore).noquote() << "no record of seen messages in" << db.databaseName() << ":" << done.error();
    if (const Result<void> done = execute(db, QString::fromLatin1(sql::kCreateSeenToldTable)); !done)
        qCWarning(lcStore).noquote() << "no record of seen notices sent in" << db.databaseName() << ":" << done.error();
}

// Brings a freshly opened file to the state every statement relies on.
Result<void> prepareFile(QSqlDatabase &db)
{
    QSqlQuery versionQuery;
    // A file SQLite has just created reports user_version 0, and that is how a new file is told
    // from an existing one further down.
    if (auto done = execute(db, QStringLiteral("PRAGMA user_version"), &versionQuery); !done)
        return done;
    if (!versionQuery.next())
        return failure(QStringLiteral("the schema version cannot be read"));
    const int version = versionQuery.value(0).toInt();
    // Ends the read before the journal mode is changed: SQLite refuses to switch to WAL while
    // another statement is active on the connection.
    versionQuery.finish();

    // Outside any transaction: SQLite ignores a journal mode change inside one.
    QSqlQuery journalQuery;
    if (auto done = execute(db, QStringLiteral("PRAGMA journal_mode=WAL"), &journalQuery); !done)
        return done;
    if (journalQuery.next() && journalQuery.value(0).toString().compare(u"wal", Qt::CaseInsensitive) != 0)
        qCWarning(lcStore) << "journal mode stays" << journalQuery.value(0).toString() << "for" << db.databaseName();
    journalQuery.finish();
    // Every commit reaches the disk before it returns: a received message is acknowledged once
    // its commit returned, and the sender then counts it delivered, power loss or not. In WAL mode
    // that is one flush of the log per commit, however many messages the commit holds.
    if (auto done = execute(db, QStringLiteral("PRAGMA synchronous=FULL")); !done)
        return done;

    // Three cases: 0 creates the table, the current version goes straight on to the indexes and
    // side tables, and anything else fails, upon which openConnection() closes the file.
    if (version == 0) {
        // Table and version together, so an interrupted first run leaves a file that is still new.
        if (!db.transaction())
            return failure(QStringLiteral("cannot begin a transaction: ") + db.lastError().text());
        Result<void> done = execute(db, QString::fromLatin1(sql::kCreateTable));
        if (done)
            done = execute(db, QStringLiteral("PRAGMA user_version = %1").arg(sql::kSchemaVersion));
        if (!done) {
            db.rollback();
            return done;
        }
        if (!db.commit())
            return failure(QStringLiteral("cannot commit the new table: ") + db.lastError().text());
    } else if (version != sql::kSchemaVersion) {
        // A file written by a later version of the program: its rows are left as they are.
        return failure(QStringLiteral("unsupported schema version %1").arg(version));
    }

    // Both run at each open of an accepted file, not just on a new one, so an existing file also
    // gains the indexes and tables it lacks. Neither reports a failure to the caller, which leaves
    // a file that cannot be written open for reading.
    replaceIndexes(db);
    createSideTables(db);
    return {};
}

// The native statements of each open connection on this thread, finalized before it closes.
std::map<QString, std::unique_ptr<NativeStatements>> &nativeStatements()
{
    // Thread-local because a connection belongs to the thread that opened it: each thread sees
    // only the entries of its own connections, and the map needs no lock. The key is the
    // connection name, which closeDB() uses to drop the entry.
    thread_local std::map<QString, std::unique_ptr<NativeStatements>> statements;
    return statements;
}

// The page reads and the search index of each open connection on this thread, like the native
// statements above.
std::map<QString, std::unique_ptr<HistoryReads>> &historyReadsOf()
{
    thread_local std::map<QString, std::unique_ptr<HistoryReads>> reads;
    return reads;
}

// Unlike the two registries above, this one is filled when the connection is opened and not on
// first use. A missing entry therefore means that the file has no search, and searchIndex() then
// returns null.
std::map<QString, std::unique_ptr<SearchIndex>> &searchIndexes()
{
    thread_local std::map<QString, std::unique_ptr<SearchIndex>> indexes;
    return indexes;
}

// Gives the freshly opened connection `name` its search index; a file that cannot have one opens
// without search, with a console line.
void openSearchIndex(const QString &name, const QSqlDatabase &db, const QString &path)
{
    sqlite3 *handle = NativeStatements::handleOf(db);
    if (!handle) {
        console(QStringLiteral("search is not available for ") + path + QStringLiteral(": no SQLite handle"));
        return;
    }
    // The index enters the registry only after open() succeeded. On a failure the unique_ptr
    // destroys it on return, so nobody can get hold of a half-opened index.
    auto index = std::make_unique<SearchIndex>(handle);
    if (const Result<void> opened = index->open(); !opened) {
        console(QStringLiteral("search is not available for ") + path + QStringLiteral(": ") + opened.error());
        return;
    }
    searchIndexes()[name] = std::move(index);
}

// The statements of kind T kept for the connection `name` (open as `db`), made on first use
// from its SQLite handle.
template <typename T>
Result<T *> ofConnection(std::map<QString, std::unique_ptr<T>> &all, const QSqlDatabase &db, const QString &name)
{
    // The pointer handed out stays owned by the registry and is valid until closeDB() erases the
    // entry, so callers fetch it anew for each operation instead of keeping it. A missing handle
    // is not remembered: the next call asks the driver again.
    auto found = all.find(name);
    if (found == all.end()) {
        sqlite3 *handle = NativeStatements::handleOf(db);
        if (!handle) {
            const QString reason = QStringLiteral("the history database has no SQLite handle: ") + db.driverName();
            console(QStringLiteral("history database statement failed: ") + reason);
            return failure(reason);
        }
        found = all.emplace(name, std::make_unique<T>(handle)).first;
    }
    return found->second.get();
}

// Opens the connection `name` on `path`; on failure the connection is removed again.
Result<void> openConnection(const QString &name, const QString &path)
{
    Result<void> opened;
    {
        // `db` lives in a block of its own because removeDatabase() below expects that no
        // QSqlDatabase object still refers to the connection; Qt warns and leaves such objects
        // unusable otherwise. The outcome is carried out of the block in `opened`.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            opened = failure(db.lastError().text());
        else
            opened = prepareFile(db);
        if (!opened)
            db.close();
    }
    if (!opened)
        QSqlDatabase::removeDatabase(name);
    return opened;
}

// Prints a failed statement as the console line of the store and hands the reason back.
std::unexpected<QString> statementFailed(const QString &statement, const QSqlQuery &query)
{
    // The reason goes out in two ways: printed here, and returned for the caller to pass on.
    // Callers of run() therefore don't print it again. The std::unexpected converts to a Result of
    // whatever value type the calling function returns.
    const QString reason = statement + QStringLiteral(": ") + query.lastError().text();
    console(QStringLiteral("history database statement failed: ") + reason);
    return failure(reason);
}

// A file SQLite could open only for reading (read-only, immutable, on a read-only mount) opens
// without complaint and fails only at the first insert. A write that is rolled back finds out at
// once, without changing the file.
Result<void> probeWritable(QSqlDatabase &db)
{
    // IMMEDIATE asks for the write lock now rather than at the first write, so a writer on another
    // connection is waited for here. If this fails no transaction was begun, and there is nothing
    // to roll back.
    if (auto done = execute(db, QStringLiteral("BEGIN IMMEDIATE")); !done)
        return done;
    // Writes the version the file already has, which is enough to make SQLite attempt a write. The
    // outcome is kept in `written` before the rollback, so the caller learns how the write went
    // and not how the rollback did.
    Result<void> written = execute(db, QStringLiteral("PRAGMA user_version = %1").arg(sql::kSchemaVersion));
    (void)execute(db, QStringLiteral("ROLLBACK"));
    return written;
}

// The console line names the statement that was not run, while the returned reason leaves it out,
// so it can be shown as it stands.
std::unexpected<QString> notOpen(const QString &statement)
{
    console(QStringLiteral("history database not open, statement not run: ") + statement);
    return failure(QStringLiteral("the history database is not open"));
}

} // namespace

Result<void> chatDB::initDB(const QString &folder)
{
    // Once open, the store ignores `folder`: moving to another file takes a closeDB() first.
    if (isOpen())
        return {};
    // A name can be left over from a connection that another store on the file has closed.
    // Clearing it keeps this store closed if a later step fails, even if a connection of that name
    // is opened again.
    m_connectionName.clear();

    const QString dir = folder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : folder;
    // Set before anything can fail, so filePath() and the messages below name the file even when
    // it could not be opened.
    m_filePath = QDir(dir).filePath(QString::fromLatin1(kFileName));

    // Qt may return an empty location when it cannot determine one, so `dir` is tested even though
    // an empty `folder` was replaced above.
    if (dir.isEmpty() || !makePrivateFolder(dir)) {
        const QString reason = QStringLiteral("cannot open history database ") + m_filePath
            + QStringLiteral(": the folder cannot be created");
        console(reason);
        return failure(reason);
    }
    // SQLite gives its journal files the mode of the database file: made 0600 before SQLite opens
    // it, all of them stay the person's alone. Files left wider by an earlier run are narrowed.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString path = m_filePath + QLatin1String(suffix);
        // The empty suffix stands for the database file itself, which is handled even when it
        // doesn't exist yet. The journal files are touched only if they are there, so none is
        // created for SQLite to find. A failure is printed and the open goes on.
        if (*suffix && !QFileInfo::exists(path))
            continue;
        if (const Result<void> made = makePrivateFile(path); !made)
            console(QStringLiteral("history file not private: ") + made.error());
    }

    const QFileInfo file(m_filePath);
    // canonicalFilePath() is empty for a file that doesn't exist, so in that case the folder is
    // resolved and the file name appended. Resolving links makes different spellings share a
    // connection: with /home/a/link pointing to /data, both folders give /data/chatdb.db as the
    // middle part of the name.
    const QString canonical = file.exists()
        ? file.canonicalFilePath()
        : QDir(QDir(dir).canonicalPath()).filePath(QString::fromLatin1(kFileName));
    // One connection per file and thread: Qt SQL binds a connection to the thread that opened it,
    // and the store thread writes on its own connection beside the event loop's readers.
    const QString name = kConnectionPrefix + canonical + QStringLiteral("@0x")
        + QString::number(quintptr(QThread::currentThread()), 16);

    // Another store on this thread has the file open already: it was prepared, probed and given
    // its index then, so taking over the name is enough. The `false` keeps Qt from opening a
    // closed connection by itself, which would skip prepareFile().
    if (QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen()) {
        m_connectionName = name;
        return {};
    }
    // The name is registered but its connection is closed. It has to go first, as addDatabase()
    // with a name in use replaces that connection and warns.
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);

    if (const Result<void> opened = openConnection(name, m_filePath); !opened) {
        const QString reason = QStringLiteral("cannot open history database ") + m_filePath + QStringLiteral(": ")
            + opened.error();
        console(reason);
        return failure(reason);
    }
    qCDebug(lcStore) << "opened" << m_filePath;
    m_connectionName = name;
    // Still opened: the history can be read, only nothing new can be kept.
    QSqlDatabase db = getDataBase();
    // The probe needs a connection that is already open and prepared, and its failure leaves
    // initDB() successful. A caller that has to write learns of it from the failing insert, not
    // from the result of initDB().
    if (const Result<void> writable = probeWritable(db); !writable)
        console(QStringLiteral("history database cannot be written, no message will be stored: ") + m_filePath
                + QStringLiteral(": ") + writable.error());
    openSearchIndex(name, db, m_filePath);
    return {};
}

// The name is looked up at each call and no QSqlDatabase is kept as a member. When another store
// closes the shared connection, this one then sees it as closed at once, and removeDatabase()
// finds no leftover copy here.
QSqlDatabase chatDB::getDataBase() const
{
    if (m_connectionName.isEmpty() || !QSqlDatabase::contains(m_connectionName))
        return {};
    return QSqlDatabase::database(m_connectionName, false);
}

void chatDB::closeDB()
{
    // The name is taken out first, so a second closeDB() finds it empty and returns. m_filePath
    // stays as it was, which is why it can still be logged below and read through filePath().
    const QString name = std::exchange(m_connectionName, QString());
    if (name.isEmpty() || !QSqlDatabase::contains(name))
        return;
    // The order matters: these objects work on the connection's SQLite handle, and SQLite does not
    // close a connection with unfinalized statements. Pointers got earlier from native(),
    // historyReads() or searchIndex() dangle from here on, in the other stores on this connection
    // as well.
    nativeStatements().erase(name);
    historyReadsOf().erase(name);
    searchIndexes().erase(name);
    {
        // The block ends the life of `db` before removeDatabase(), as in openConnection().
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    qCDebug(lcStore) << "closed" << m_filePath;
}

bool chatDB::isOpen() const
{
    return getDataBase().isOpen();
}

QString chatDB::filePath() const
{
    return m_filePath;
}

// The values are bound by position, so their order has to match the placeholders of the statement.
// On success the query comes back executed and placed before its first row; readers step through
// it with next(), and writers need only look at the result. Forward-only spares Qt from caching
// rows, so a reader cannot go back.
Result<QSqlQuery> chatDB::run(const QString &statement, const QVariantList &values)
{
    QSqlDatabase db = getDataBase();
    if (!db.isOpen())
        return notOpen(statement);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        return statementFailed(statement, query);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return statementFailed(statement, query);
    return query;
}

// `statement` is not run here: it is just the text named on the console when the store is closed.
// What runs is decided by the method called on the returned object.
Result<NativeStatements *> chatDB::native(const char *statement)
{
    QSqlDatabase db = getDataBase();
    if (!db.isOpen())
        return notOpen(QString::fromLatin1(statement));
    return ofConnection(nativeStatements(), db, m_connectionName);
}

// Runs on the shared connection, so the row belongs to the transaction that insertOutgoing() has
// begun, if one is open.
Result<qint64> chatDB::insertMessage(const Message &m)
{
    const Result<NativeStatements *> statements = native("INSERT INTO message");
    if (!statements)
        return failure(statements.error());
    return (*statements)->insert(m);
}

Result<void> chatDB::insertMessages(const QList<Message> &messages)
{
    const Result<NativeStatements *> statements = native("INSERT INTO message");
    if (!statements)
        return failure(statements.error());
    return (*statements)->insertAll(messages);
}

Result<QList<Message>> chatDB::history(const QString &ip)
{
    const Result<NativeStatements *> statements = native(sql::kHistory);
    if (!statements)
        return failure(statements.error());
    return (*statements)->history(ip);
}

Result<std::optional<Message>> chatDB::lastMessage(const QString &ip)
{
    const Result<NativeStatements *> statements = native(sql::kLastMessage);
    if (!statements)
        return failure(statements.error());
    return (*statements)->lastMessage(ip);
}

Result<void> chatDB::deleteConversation(const QString &ip)
{
    QSqlDatabase db = getDataBase();
    SearchIndex *index = searchIndex();
    // Without an index, or when indexedUpTo() tests false, there are no words to take out, and a
    // single statement is a transaction in itself. A closed store comes this way too, so that
    // run() reports it. The address is bound twice, for the two placeholders of the statement.
    if (!db.isOpen() || !index || !index->indexedUpTo()) {
        Result<QSqlQuery> done = run(QString::fromLatin1(sql::kDeleteConversation), {ip, ip});
        if (!done)
            return failure(done.error());
        return {};
    }
    // The index must lose the rows in the same transaction as the table: a crash in between would
    // leave it with words of rows that are gone. A failing index never keeps the rows; it is made
    // anew instead (SearchIndex::needsRebuild).
    if (!db.transaction())
        return failure(QStringLiteral("cannot begin a transaction: ") + db.lastError().text());
    (void)index->unindexConversation(ip);
    Result<QSqlQuery> done = run(QString::fromLatin1(sql::kDeleteConversation), {ip, ip});
    // Ends the statement before the commit, so nothing is active on the connection when the
    // transaction closes.
    if (done)
        done.value().finish();
    if (!done || !db.commit()) {
        // The error text is read before the rollback, because lastError() may afterwards describe
        // the rollback instead of the commit.
        const QString reason = done ? QStringLiteral("cannot commit the delete: ") + db.lastError().text() : done.error();
        db.rollback();
        return failure(reason);
    }
    return {};
}

Result<void> chatDB::updateStatus(qint64 rowId, const QString &status)
{
    const Result<NativeStatements *> statements = native(sql::kUpdateStatus);
    if (!statements)
        return failure(statements.error());
    return (*statements)->updateStatus(rowId, status);
}

Result<void> chatDB::recordOfferFetched(qint64 messageId, const QString &datetime)
{
    Result<QSqlQuery> done = run(QString::fromLatin1(sql::kRecordOfferFetch), {messageId, datetime});
    if (!done)
        return failure(done.error());
    return {};
}

Result<qint64> chatDB::insertOutgoing(const Message &m, const QString &uid, const QString &since)
{
    QSqlDatabase db = getDataBase();
    if (!db.isOpen())
        return notOpen(QString::fromLatin1(sql::kRecordOutgoing));
    // The row and its place in the queue together: a crash never leaves a sent row that neither
    // waits nor was answered.
    if (!db.transaction())
        return failure(QStringLiteral("cannot begin a transaction: ") + db.lastError().text());
    // `stored` carries the row id through all the steps and turns into a failure at whichever one
    // fails, so a single rollback at the end serves the insert, the queue entry and the commit.
    // The id is returned only after the commit.
    Result<qint64> stored = insertMessage(m);
    if (stored) {
        if (Result<QSqlQuery> queued = run(QString::fromLatin1(sql::kRecordOutgoing), {*stored, uid, since}); !queued)
            stored = failure(queued.error());
    }
    if (stored && !db.commit())
        stored = failure(QStringLiteral("cannot commit: ") + db.lastError().text());
    if (!stored)
        db.rollback();
    return stored;
}

Result<QList<OutgoingRow>> chatDB::pendingOutgoing()
{
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kPendingOutgoing), {});
    if (!rows)
        return failure(rows.error());
    QList<OutgoingRow> pending;
    // Column 0 is the row id, 1 to 4 fill the record, and 5 and 6 are the identifier and the queue
    // time. The first two fields of the record are left empty. The status is filled in rather than
    // read, as the statement returns only rows that are still waiting.
    while (rows->next()) {
        const Message message{QString(), QString(), rows->value(1).toString(), rows->value(2).toString(),
                              rows->value(3).toString(), QString::fromLatin1(Message::kSentStatus),
                              rows->value(4).toString()};
        pending.append({rows->value(0).toLongLong(), message, rows->value(5).toString(), rows->value(6).toString()});
    }
    return pending;
}

Result<std::optional<OutgoingRow>> chatDB::outgoing(qint64 rowId)
{
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kOutgoingOf), {rowId});
    if (!rows)
        return failure(rows.error());
    if (!rows->next())
        return std::optional<OutgoingRow>();
    // No row id is selected here, so the columns sit one place lower than in pendingOutgoing():
    // the record takes 0 to 3 and the identifier is 4. The status is set to sent whatever the row
    // holds, so it must not be read as the row's current state.
    const Message message{QString(), QString(), rows->value(0).toString(), rows->value(1).toString(),
                          rows->value(2).toString(), QString::fromLatin1(Message::kSentStatus),
                          rows->value(3).toString()};
    return std::optional<OutgoingRow>(OutgoingRow{rowId, message, rows->value(4).toString(), QString()});
}

Result<std::optional<qint64>> chatDB::outgoingRowOf(const Message &m)
{
    // The record carries no row id, so the row is found by its values. Two messages with the same
    // address, type, content and datetime cannot be told apart, and the newest one is taken.
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kOutgoingRowOf), {m.destIP, m.type, m.content, m.datetime});
    if (!rows)
        return failure(rows.error());
    if (!rows->next())
        return std::optional<qint64>();
    return std::optional<qint64>(rows->value(0).toLongLong());
}

Result<void> chatDB::requeueOutgoing(qint64 rowId, const QString &since)
{
    QSqlDatabase db = getDataBase();
    if (!db.isOpen())
        return notOpen(QString::fromLatin1(sql::kRequeueOutgoing));
    if (!db.transaction())
        return failure(QStringLiteral("cannot begin a transaction: ") + db.lastError().text());
    // The status and the queue time change together, or pendingOutgoing() could list the row with
    // its old time. The number of rows changed is not looked at, so success doesn't prove that the
    // row was still there.
    Result<void> done = updateStatus(rowId, QString::fromLatin1(Message::kSentStatus));
    if (done) {
        if (Result<QSqlQuery> queued = run(QString::fromLatin1(sql::kRequeueOutgoing), {since, rowId}); !queued)
            done = failure(queued.error());
    }
    if (done && !db.commit())
        done = failure(QStringLiteral("cannot commit: ") + db.lastError().text());
    if (!done)
        db.rollback();
    return done;
}

Result<bool> chatDB::isReceivedIdKnown(const QString &uid)
{
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kReceivedIdKnown), {uid});
    if (!rows)
        return failure(rows.error());
    // The answer is whether a row came back. The returned Result tests true whenever the query
    // ran, so a caller has to look at the bool inside it to learn whether the identifier is known.
    return rows->next();
}

Result<std::optional<qint64>> chatDB::receivedRowOf(const QString &uid)
{
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kReceivedRowOfId), {uid});
    if (!rows)
        return failure(rows.error());
    if (!rows->next())
        return std::optional<qint64>();
    return std::optional<qint64>(rows->value(0).toLongLong());
}

Result<std::optional<qint64>> chatDB::recordSeen(const QString &peer, const QString &uid, const QString &seenAt)
{
    // The identifier is looked up together with the peer, so a notice from one peer cannot mark a
    // message that was sent to another. Note that the identifier is bound first, unlike the order
    // of the parameters.
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kSentRowOfUid), {uid, peer});
    if (!rows)
        return failure(rows.error());
    if (!rows->next())
        return std::optional<qint64>();
    const qint64 rowId = rows->value(0).toLongLong();
    Result<QSqlQuery> done = run(QString::fromLatin1(sql::kRecordSeen), {rowId, seenAt});
    if (!done)
        return failure(done.error());
    // No row changed means that the message was recorded as seen before. That is reported as
    // nothing new rather than as a failure, so a repeated notice has no further effect.
    if (done->numRowsAffected() < 1)
        return std::optional<qint64>();
    return std::optional<qint64>(rowId);
}

Result<QHash<qint64, QString>> chatDB::seenOf(const QString &peer)
{
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kSeenOf), {peer});
    if (!rows)
        return failure(rows.error());
    QHash<qint64, QString> seen;
    while (rows->next())
        seen.insert(rows->value(0).toLongLong(), rows->value(1).toString());
    return seen;
}

Result<QSet<std::pair<QString, QString>>> chatDB::seenRecordsOf(const QString &peer)
{
    QSet<std::pair<QString, QString>> seen;
    // An empty peer has no records, and the answer is an empty set without a query, even while the
    // store is closed. In the set, rows with equal content and datetime count once.
    if (peer.isEmpty())
        return seen;
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kSeenRecordsOf), {peer});
    if (!rows)
        return failure(rows.error());
    while (rows->next())
        seen.insert({rows->value(0).toString(), rows->value(1).toString()});
    return seen;
}

// A message stays in this list until recordSeenTold() has its row id. Asking again without that
// call returns the same rows, so a notice that could not be sent is not lost.
Result<QList<std::pair<QString, qint64>>> chatDB::seenUntold(const QString &peer, int limit)
{
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kSeenUntold), {peer, limit});
    if (!rows)
        return failure(rows.error());
    QList<std::pair<QString, qint64>> untold;
    while (rows->next())
        untold.append({rows->value(0).toString(), rows->value(1).toLongLong()});
    return untold;
}

Result<QList<std::pair<QString, qint64>>> chatDB::recordSeenAll(const QString &peer, const QStringList &uids,
                                                                 const QString &seenAt)
{
    QSqlDatabase db = getDataBase();
    if (!db.isOpen())
        return notOpen(QString::fromLatin1(sql::kRecordSeen));
    // One commit, one flush, however many identifiers a notice carries.
    if (!db.transaction())
        return failure(QStringLiteral("cannot begin a transaction: ") + db.lastError().text());
    QList<std::pair<QString, qint64>> recorded;
    for (const QString &uid : uids) {
        // recordSeen() begins no transaction of its own and so works inside this one. With the
        // identifiers a, b, a, where b is unknown, the first a is recorded, b gives nothing, and
        // the second a changes no row: the result holds a single pair, for a.
        const Result<std::optional<qint64>> row = recordSeen(peer, uid, seenAt);
        if (!row) {
            db.rollback();
            return failure(row.error());
        }
        if (*row)
            recorded.append({uid, **row});
    }
    if (!db.commit()) {
        const QString reason = QStringLiteral("cannot commit: ") + db.lastError().text();
        db.rollback();
        return failure(reason);
    }
    return recorded;
}

Result<void> chatDB::recordSeenTold(const QList<qint64> &rowIds)
{
    QSqlDatabase db = getDataBase();
    if (!db.isOpen())
        return notOpen(QString::fromLatin1(sql::kRecordSeenTold));
    if (!db.transaction())
        return failure(QStringLiteral("cannot begin a transaction: ") + db.lastError().text());
    // A failure at any row undoes the earlier ones, so the whole batch counts as untold and can be
    // tried again. An empty list commits an empty transaction and succeeds.
    for (const qint64 rowId : rowIds) {
        if (Result<QSqlQuery> done = run(QString::fromLatin1(sql::kRecordSeenTold), {rowId}); !done) {
            db.rollback();
            return failure(done.error());
        }
    }
    if (!db.commit()) {
        const QString reason = QStringLiteral("cannot commit: ") + db.lastError().text();
        db.rollback();
        return failure(reason);
    }
    return {};
}

Result<QList<OfferFetch>> chatDB::fetchedOffers(const QString &ip)
{
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kFetchedOffers), {ip});
    if (!rows)
        return failure(rows.error());
    QList<OfferFetch> fetched;
    while (rows->next())
        fetched.append({rows->value(0).toString(), rows->value(1).toString(), rows->value(2).toString()});
    return fetched;
}

Result<void> chatDB::recordOfferedFile(const KeptOffer &offer)
{
    // SQLite integers are signed 64-bit, so device and inode are stored with their bits unchanged
    // and cast back in keptOffers(). An inode of 9223372036854775813 is stored as
    // -9223372036854775803 and comes back as the first number. The peer's address is not among the
    // stored values; keptOffers() gets it from its query.
    Result<QSqlQuery> done = run(QString::fromLatin1(sql::kRecordOfferedFile),
                                 {offer.messageId, offer.path, offer.size, offer.mtimeNs, qint64(offer.device),
                                  qint64(offer.inode)});
    if (!done)
        return failure(done.error());
    return {};
}

Result<QList<KeptOffer>> chatDB::keptOffers()
{
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kKeptOffers), {});
    if (!rows)
        return failure(rows.error());
    QList<KeptOffer> kept;
    while (rows->next()) {
        kept.append({rows->value(0).toLongLong(), rows->value(1).toString(), rows->value(2).toString(),
                     rows->value(3).toLongLong(), rows->value(4).toLongLong(), quint64(rows->value(5).toLongLong()),
                     quint64(rows->value(6).toLongLong())});
    }
    return kept;
}

namespace {

// These words are what the file holds, so changing one would make rows already written unreadable
// to stateOf(), and a new state needs an entry in both functions. The switch has no default, which
// lets the compiler warn about a state left out.
QString stateText(KeptDownload::State state)
{
    switch (state) {
    case KeptDownload::State::Done:
        return QStringLiteral("done");
    case KeptDownload::State::Partial:
        return QStringLiteral("partial");
    case KeptDownload::State::Failed:
        break;
    }
    return QStringLiteral("failed");
}

// The reverse of stateText(). A word it doesn't know gives nothing instead of a guessed state, and
// the caller decides what to do with the row.
std::optional<KeptDownload::State> stateOf(const QString &text)
{
    if (text == u"done")
        return KeptDownload::State::Done;
    if (text == u"partial")
        return KeptDownload::State::Partial;
    if (text == u"failed")
        return KeptDownload::State::Failed;
    return std::nullopt;
}

// The text columns are NOT NULL: an empty text is bound as an empty text, never as NULL.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

Result<void> chatDB::recordDownload(const KeptDownload &download)
{
    // The texts go through text() because several are null by default: a download without an
    // error, or one whose peer has not announced Last-Modified yet, would otherwise be bound as
    // NULL and refused by the table.
    Result<QSqlQuery> done = run(QString::fromLatin1(sql::kRecordReceivedFile),
                                 {text(download.peerAddress), text(download.name), text(download.path),
                                  stateText(download.state), download.received, download.total,
                                  text(download.lastModified), text(download.error), download.refusedStatus});
    if (!done)
        return failure(done.error());
    return {};
}

// Succeeds whether or not something was kept under that address and name, as the number of rows
// removed is not checked.
Result<void> chatDB::forgetDownload(const QString &peerAddress, const QString &name)
{
    Result<QSqlQuery> done = run(QString::fromLatin1(sql::kForgetReceivedFile), {peerAddress, name});
    if (!done)
        return failure(done.error());
    return {};
}

Result<QList<KeptDownload>> chatDB::keptDownloads()
{
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kKeptDownloads), {});
    if (!rows)
        return failure(rows.error());
    QList<KeptDownload> kept;
    while (rows->next()) {
        const std::optional<KeptDownload::State> state = stateOf(rows->value(3).toString());
        // A row with an unknown state is left out of the result with a warning and stays in the
        // table, so one such row doesn't hide the other downloads.
        if (!state) {
            qCWarning(lcStore) << "download of" << rows->value(1).toString() << "kept in an unknown state"
                               << rows->value(3).toString();
            continue;
        }
        kept.append({rows->value(0).toString(), rows->value(1).toString(), rows->value(2).toString(), *state,
                     rows->value(4).toLongLong(), rows->value(5).toLongLong(), rows->value(6).toString(),
                     rows->value(7).toString(), rows->value(8).toInt()});
    }
    return kept;
}

Result<QList<PeerPin>> chatDB::pins()
{
    Result<QSqlQuery> rows = run(QString::fromLatin1(sql::kPins), {});
    if (!rows)
        return failure(rows.error());
    QList<PeerPin> pins;
    while (rows->next()) {
        // The two flags are integers in the table, 0 for false and anything else for true;
        // savePin() writes them as 0 or 1. The fields are filled by position, so the column order
        // of the query has to follow that of PeerPin.
        pins.append({rows->value(0).toString(), rows->value(1).toString(), rows->value(2).toInt() != 0,
                     rows->value(3).toString(), rows->value(4).toInt() != 0, rows->value(5).toString()});
    }
    return pins;
}

Result<void> chatDB::savePin(const PeerPin &pin)
{
    Result<QSqlQuery> done = run(QString::fromLatin1(sql::kSavePin),
                                 {pin.address, pin.fingerprint, int(pin.verified), pin.changedTo, int(pin.plainAccepted),
                                  pin.firstSeen});
    if (!done)
        return failure(done.error());
    return {};
}

// Serves both page reads. The statement passed to notOpen() is just the name for the console line,
// so a closed store reports the same one for historyBefore() and historyAfter().
Result<HistoryReads *> chatDB::historyReads()
{
    QSqlDatabase db = getDataBase();
    if (!db.isOpen())
        return notOpen(QString::fromLatin1(sql::kHistoryBefore));
    return ofConnection(historyReadsOf(), db, m_connectionName);
}

Result<HistoryPage> chatDB::historyBefore(const QString &ip, qint64 beforeId, int limit)
{
    const Result<HistoryReads *> reads = historyReads();
    if (!reads)
        return failure(reads.error());
    return (*reads)->before(ip, beforeId, limit);
}

Result<HistoryPage> chatDB::historyAfter(const QString &ip, qint64 afterId, int limit)
{
    const Result<HistoryReads *> reads = historyReads();
    if (!reads)
        return failure(reads.error());
    return (*reads)->after(ip, afterId, limit);
}

SearchIndex *chatDB::searchIndex()
{
    // Tests the connection and not just the registry, so a store whose connection was closed
    // through another one gets null. The pointer belongs to the registry and must not be kept
    // across closeDB(), nor used on another thread, since its connection is bound to this one.
    if (!isOpen())
        return nullptr;
    const auto found = searchIndexes().find(m_connectionName);
    return found == searchIndexes().end() ? nullptr : found->second.get();
}

} // namespace ryvo
