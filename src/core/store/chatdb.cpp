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

// Runs one statement that needs no bound values. Nothing on success; on failure the statement and
// SQLite's reason, which the caller prints.
std::optional<QString> execute(QSqlDatabase &db, const QString &statement, QSqlQuery *result = nullptr)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        return statement + QStringLiteral(": ") + query.lastError().text();
    if (result)
        *result = std::move(query);
    return std::nullopt;
}

// Brings a freshly opened file to the state every statement relies on. The reason on failure.
std::optional<QString> prepareFile(QSqlDatabase &db)
{
    QSqlQuery versionQuery;
    if (auto error = execute(db, QStringLiteral("PRAGMA user_version"), &versionQuery))
        return error;
    if (!versionQuery.next())
        return QStringLiteral("the schema version cannot be read");
    const int version = versionQuery.value(0).toInt();
    versionQuery.finish();

    // Outside any transaction: SQLite ignores a journal mode change inside one.
    QSqlQuery journalQuery;
    if (auto error = execute(db, QStringLiteral("PRAGMA journal_mode=WAL"), &journalQuery))
        return error;
    if (journalQuery.next() && journalQuery.value(0).toString().compare(u"wal", Qt::CaseInsensitive) != 0)
        qCWarning(lcStore) << "journal mode stays" << journalQuery.value(0).toString() << "for" << db.databaseName();
    journalQuery.finish();
    if (auto error = execute(db, QStringLiteral("PRAGMA synchronous=NORMAL")))
        return error;

    if (version == 0) {
        // Table and version together, so an interrupted first run leaves a file that is still new.
        if (!db.transaction())
            return QStringLiteral("cannot begin a transaction: ") + db.lastError().text();
        std::optional<QString> error = execute(db, QString::fromLatin1(sql::kCreateTable));
        if (!error)
            error = execute(db, QStringLiteral("PRAGMA user_version = %1").arg(sql::kSchemaVersion));
        if (error) {
            db.rollback();
            return error;
        }
        if (!db.commit())
            return QStringLiteral("cannot commit the new table: ") + db.lastError().text();
    } else if (version != sql::kSchemaVersion) {
        // A file written by a later version of the program: its rows are left as they are.
        return QStringLiteral("unsupported schema version %1").arg(version);
    }

    if (auto error = execute(db, QString::fromLatin1(sql::kCreateIpAddressIndex)))
        return error;
    if (auto error = execute(db, QString::fromLatin1(sql::kCreateDestIpIndex)))
        return error;
    return std::nullopt;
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
std::optional<QString> openConnection(const QString &name, const QString &path)
{
    std::optional<QString> error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            error = db.lastError().text();
        else
            error = prepareFile(db);
        if (error)
            db.close();
    }
    if (error)
        QSqlDatabase::removeDatabase(name);
    return error;
}

} // namespace

bool chatDB::initDB(const QString &folder)
{
    if (isOpen())
        return true;
    m_connectionName.clear();

    const QString dir = folder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : folder;
    m_filePath = QDir(dir).filePath(QString::fromLatin1(kFileName));

    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        console(QStringLiteral("cannot open history database ") + m_filePath
                + QStringLiteral(": the folder cannot be created"));
        return false;
    }

    const QFileInfo file(m_filePath);
    const QString canonical = file.exists()
        ? file.canonicalFilePath()
        : QDir(QDir(dir).canonicalPath()).filePath(QString::fromLatin1(kFileName));
    const QString name = kConnectionPrefix + canonical;

    if (QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen()) {
        m_connectionName = name;
        return true;
    }
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);

    if (const auto error = openConnection(name, m_filePath)) {
        console(QStringLiteral("cannot open history database ") + m_filePath + QStringLiteral(": ") + *error);
        return false;
    }
    qCDebug(lcStore) << "opened" << m_filePath;
    m_connectionName = name;
    return true;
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

std::optional<QSqlQuery> chatDB::run(const QString &statement, const QVariantList &values)
{
    QSqlDatabase db = getDataBase();
    if (!db.isOpen()) {
        console(QStringLiteral("history database not open, statement not run: ") + statement);
        return std::nullopt;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        console(QStringLiteral("history database statement failed: ") + statement + QStringLiteral(": ")
                + query.lastError().text());
        return std::nullopt;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        console(QStringLiteral("history database statement failed: ") + statement + QStringLiteral(": ")
                + query.lastError().text());
        return std::nullopt;
    }
    return query;
}

bool chatDB::insertMessage(const Message &m)
{
    const QString &statement = insertStatement();
    QSqlDatabase db = getDataBase();
    if (!db.isOpen()) {
        console(QStringLiteral("history database not open, statement not run: ") + statement);
        return false;
    }
    QHash<QString, QSqlQuery> &inserts = preparedInserts();
    auto insert = inserts.find(m_connectionName);
    if (insert == inserts.end()) {
        QSqlQuery query(db);
        if (!query.prepare(statement)) {
            console(QStringLiteral("history database statement failed: ") + statement + QStringLiteral(": ")
                    + query.lastError().text());
            return false;
        }
        insert = inserts.insert(m_connectionName, std::move(query));
    }
    const ColumnValues columns = m.toMapForInsert();
    for (qsizetype i = 0; i < columns.size(); ++i)
        insert->bindValue(int(i), columns.at(i).second);
    const bool stored = insert->exec();
    if (!stored)
        console(QStringLiteral("history database statement failed: ") + statement + QStringLiteral(": ")
                + insert->lastError().text());
    insert->finish();
    return stored;
}

QList<Message> chatDB::history(const QString &ip, bool *ok)
{
    const QString statement = QString::fromLatin1(sql::kHistory);
    std::optional<QSqlQuery> query = run(statement, {ip, ip});
    if (ok)
        *ok = false;
    if (!query)
        return {};
    QList<Message> messages;
    messages.reserve(sql::kHistoryLimit);
    const MessageRowReader reader(query->record());
    while (query->next()) {
        std::optional<Message> message = reader.read(*query);
        if (!message) {
            // One unreadable row fails the whole load, so the page never shows a history with
            // silent holes in it.
            console(QStringLiteral("history database row unreadable (a NULL column) in the history of ") + ip);
            return {};
        }
        messages.append(std::move(*message));
    }
    if (ok)
        *ok = true;
    return messages;
}

std::optional<Message> chatDB::lastMessage(const QString &ip, bool *ok)
{
    const QString statement = QString::fromLatin1(sql::kLastMessage);
    std::optional<QSqlQuery> query = run(statement, {ip, ip});
    if (ok)
        *ok = false;
    if (!query)
        return std::nullopt;
    if (!query->next()) {
        if (ok)
            *ok = true;
        return std::nullopt;
    }
    std::optional<Message> message = Message::fromRecord(query->record());
    if (!message) {
        console(QStringLiteral("history database row unreadable (a NULL column) in the last message of ") + ip);
        return std::nullopt;
    }
    if (ok)
        *ok = true;
    return message;
}

bool chatDB::deleteConversation(const QString &ip)
{
    return run(QString::fromLatin1(sql::kDeleteConversation), {ip, ip}).has_value();
}

} // namespace ryvo
