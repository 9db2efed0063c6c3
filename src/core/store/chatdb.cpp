#include "store/chatdb.h"

#include "common/console.h"
#include "store/statements.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcStore, "ryvo.store")

namespace ryvo {

namespace {

const auto kConnectionPrefix = QStringLiteral("ryvo.chatdb:");

// Runs one statement that needs no bound values; on failure the statement and SQLite's reason,
// which the caller prints.
Result<void> execute(QSqlDatabase &db, const QString &statement, QSqlQuery *result = nullptr)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        return failure(statement + QStringLiteral(": ") + query.lastError().text());
    if (result)
        *result = std::move(query);
    return {};
}

// Brings a freshly opened file to the state every statement relies on.
Result<void> prepareFile(QSqlDatabase &db)
{
    QSqlQuery versionQuery;
    if (auto done = execute(db, QStringLiteral("PRAGMA user_version"), &versionQuery); !done)
        return done;
    if (!versionQuery.next())
        return failure(QStringLiteral("the schema version cannot be read"));
    const int version = versionQuery.value(0).toInt();
    versionQuery.finish();

    // Outside any transaction: SQLite ignores a journal mode change inside one.
    QSqlQuery journalQuery;
    if (auto done = execute(db, QStringLiteral("PRAGMA journal_mode=WAL"), &journalQuery); !done)
        return done;
    if (journalQuery.next() && journalQuery.value(0).toString().compare(u"wal", Qt::CaseInsensitive) != 0)
        qCWarning(lcStore) << "journal mode stays" << journalQuery.value(0).toString() << "for" << db.databaseName();
    journalQuery.finish();
    if (auto done = execute(db, QStringLiteral("PRAGMA synchronous=NORMAL")); !done)
        return done;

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

    if (auto done = execute(db, QString::fromLatin1(sql::kCreateIpAddressIndex)); !done)
        return done;
    return execute(db, QString::fromLatin1(sql::kCreateDestIpIndex));
}

// The prepared insert of each open connection on this thread. Preparing costs about as much as
// the insert itself, and every received or sent message is one insert.
QHash<QString, QSqlQuery> &preparedInserts()
{
    thread_local QHash<QString, QSqlQuery> inserts;
    return inserts;
}

// The insert names the columns in the order of the insert's column map, one placeholder each.
const QString &insertStatement()
{
    static const QString statement = [] {
        QStringList names;
        QStringList placeholders;
        for (const auto &column : Message().toMapForInsert()) {
            names << column.first;
            placeholders << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO message (") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
            + placeholders.join(QLatin1Char(',')) + QLatin1Char(')');
    }();
    return statement;
}

// Opens the connection `name` on `path`; on failure the connection is removed again.
Result<void> openConnection(const QString &name, const QString &path)
{
    Result<void> opened;
    {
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
    const QString reason = statement + QStringLiteral(": ") + query.lastError().text();
    console(QStringLiteral("history database statement failed: ") + reason);
    return failure(reason);
}

// A file SQLite could open only for reading (read-only, immutable, on a read-only mount) opens
// without complaint and fails only at the first insert. A write that is rolled back finds out at
// once, without changing the file.
Result<void> probeWritable(QSqlDatabase &db)
{
    if (auto done = execute(db, QStringLiteral("BEGIN IMMEDIATE")); !done)
        return done;
    Result<void> written = execute(db, QStringLiteral("PRAGMA user_version = %1").arg(sql::kSchemaVersion));
    (void)execute(db, QStringLiteral("ROLLBACK"));
    return written;
}

std::unexpected<QString> notOpen(const QString &statement)
{
    console(QStringLiteral("history database not open, statement not run: ") + statement);
    return failure(QStringLiteral("the history database is not open"));
}

} // namespace

Result<void> chatDB::initDB(const QString &folder)
{
    if (isOpen())
        return {};
    m_connectionName.clear();

    const QString dir = folder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : folder;
    m_filePath = QDir(dir).filePath(QString::fromLatin1(kFileName));

    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        const QString reason = QStringLiteral("cannot open history database ") + m_filePath
            + QStringLiteral(": the folder cannot be created");
        console(reason);
        return failure(reason);
    }

    const QFileInfo file(m_filePath);
    const QString canonical = file.exists()
        ? file.canonicalFilePath()
        : QDir(QDir(dir).canonicalPath()).filePath(QString::fromLatin1(kFileName));
    const QString name = kConnectionPrefix + canonical;

    if (QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen()) {
        m_connectionName = name;
        return {};
    }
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
    if (const Result<void> writable = probeWritable(db); !writable)
        console(QStringLiteral("history database cannot be written, no message will be stored: ") + m_filePath
                + QStringLiteral(": ") + writable.error());
    return {};
}

QSqlDatabase chatDB::getDataBase() const
{
    if (m_connectionName.isEmpty() || !QSqlDatabase::contains(m_connectionName))
        return {};
    return QSqlDatabase::database(m_connectionName, false);
}

void chatDB::closeDB()
{
    const QString name = std::exchange(m_connectionName, QString());
    if (name.isEmpty() || !QSqlDatabase::contains(name))
        return;
    preparedInserts().remove(name);
    {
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

Result<void> chatDB::insertMessage(const Message &m, qint64 *rowId)
{
    const QString &statement = insertStatement();
    QSqlDatabase db = getDataBase();
    if (!db.isOpen())
        return notOpen(statement);
    QHash<QString, QSqlQuery> &inserts = preparedInserts();
    auto insert = inserts.find(m_connectionName);
    if (insert == inserts.end()) {
        QSqlQuery query(db);
        if (!query.prepare(statement))
            return statementFailed(statement, query);
        insert = inserts.insert(m_connectionName, std::move(query));
    }
    const ColumnValues columns = m.toMapForInsert();
    for (qsizetype i = 0; i < columns.size(); ++i)
        insert->bindValue(int(i), columns.at(i).second);
    Result<void> stored;
    if (!insert->exec())
        stored = statementFailed(statement, *insert);
    else if (rowId)
        *rowId = insert->lastInsertId().toLongLong();
    insert->finish();
    return stored;
}

Result<QList<Message>> chatDB::history(const QString &ip)
{
    Result<QSqlQuery> query = run(QString::fromLatin1(sql::kHistory), {ip, ip});
    if (!query)
        return failure(query.error());
    QList<Message> messages;
    messages.reserve(sql::kHistoryLimit);
    const MessageRowReader reader(query->record());
    while (query->next()) {
        std::optional<Message> message = reader.read(*query);
        if (!message) {
            // One unreadable row fails the whole load, so the page never shows a history with
            // silent holes in it.
            const QString reason = QStringLiteral("history database row unreadable (a NULL column) in the history of ") + ip;
            console(reason);
            return failure(reason);
        }
        messages.append(std::move(*message));
    }
    return messages;
}

Result<std::optional<Message>> chatDB::lastMessage(const QString &ip)
{
    Result<QSqlQuery> query = run(QString::fromLatin1(sql::kLastMessage), {ip, ip});
    if (!query)
        return failure(query.error());
    if (!query->next())
        return std::optional<Message>();
    std::optional<Message> message = Message::fromRecord(query->record());
    if (!message) {
        const QString reason = QStringLiteral("history database row unreadable (a NULL column) in the last message of ") + ip;
        console(reason);
        return failure(reason);
    }
    return message;
}

Result<void> chatDB::deleteConversation(const QString &ip)
{
    Result<QSqlQuery> done = run(QString::fromLatin1(sql::kDeleteConversation), {ip, ip});
    if (!done)
        return failure(done.error());
    return {};
}

Result<void> chatDB::updateStatus(qint64 rowId, const QString &status)
{
    Result<QSqlQuery> done = run(QString::fromLatin1(sql::kUpdateStatus), {status, rowId});
    if (!done)
        return failure(done.error());
    return {};
}

} // namespace ryvo
