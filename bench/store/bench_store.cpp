// History store read and write timings on a large history file.
//
// The file holds 1,000,000 messages with 1,000 peers: one busy peer with a tenth of all rows, one
// quiet peer with 10 rows and 998 peers sharing the rest; a peer with no rows is queried as well.
// It is built once and kept under /tmp (the folder name carries kDataVersion; raise it when the
// layout changes). Each read is measured through chatDB (store form, indexed file) and, for
// comparison, as a bare statement in both the store form and the reference form, with and
// without the indexes.

#include "store/chatdb.h"
#include "store/statements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDataVersion = 1;
constexpr int kRows = 1'000'000;
constexpr int kBusyRows = kRows / 10;
constexpr int kQuietRows = 10;
constexpr int kPeers = 1000;
// Every benchmark runs this many times; read the "_median" rows.
constexpr int kRepetitions = 5;

const QString kBusyPeer = QStringLiteral("10.0.0.1");
const QString kQuietPeer = QStringLiteral("10.0.0.2");
const QString kAbsentPeer = QStringLiteral("10.9.9.9");

QString peerAddress(int index)
{
    return QStringLiteral("10.0.%1.%2").arg(index / 250).arg(index % 250 + 1);
}

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "bench_store: %s\n", qPrintable(what));
    std::exit(1);
}

QString cacheFolder()
{
    return QDir::temp().filePath(QStringLiteral("ryvo-bench-store-v%1").arg(kDataVersion));
}

// Writes the rows with one bare connection in one transaction; no indexes.
void buildPlainFile(const QString &path)
{
    const QString connection = QStringLiteral("bench.build");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            fail(db.lastError().text());
        QSqlQuery query(db);
        for (const QString &statement : {QStringLiteral("PRAGMA journal_mode=OFF"), QStringLiteral("PRAGMA synchronous=OFF"),
                                         QString::fromLatin1(ryvo::sql::kCreateTable),
                                         QStringLiteral("PRAGMA user_version = 1")}) {
            if (!query.exec(statement))
                fail(statement + QStringLiteral(": ") + query.lastError().text());
        }
        db.transaction();
        if (!query.prepare(QStringLiteral("INSERT INTO message (sourceName,ipAddress,datetime,content,type,status,destIP) "
                                          "VALUES (?,?,?,?,?,?,?)")))
            fail(query.lastError().text());
        QRandomGenerator random(42);
        const QString words = QStringLiteral("the quick brown fox jumps over the lazy dog and sends a file to its peer ");
        const int quietEvery = kRows / kQuietRows;
        for (int i = 0; i < kRows; ++i) {
            QString peer;
            if (i % quietEvery == quietEvery / 2)
                peer = kQuietPeer;
            else if (random.bounded(kRows - kQuietRows) < kBusyRows)
                peer = kBusyPeer;
            else
                peer = peerAddress(2 + random.bounded(kPeers - 2));
            const bool incoming = random.bounded(2) == 0;
            const int length = 10 + random.bounded(150);
            QString content = words.repeated(3).mid(random.bounded(words.size()), length);
            query.addBindValue(QStringLiteral(""));
            query.addBindValue(incoming ? peer : QStringLiteral(""));
            query.addBindValue(QStringLiteral("2024-3-7 13:05:02"));
            query.addBindValue(content);
            query.addBindValue(QStringLiteral("1"));
            query.addBindValue(QStringLiteral("0"));
            query.addBindValue(incoming ? QStringLiteral("") : peer);
            if (!query.exec())
                fail(query.lastError().text());
        }
        if (!db.commit())
            fail(db.lastError().text());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

struct Files
{
    QString plain;         // rows only
    QString indexedFolder; // the same rows, opened once by chatDB (which adds its indexes)
};

Files prepareFiles()
{
    const QDir dir(cacheFolder());
    Files files{dir.filePath(QStringLiteral("plain.db")), dir.filePath(QStringLiteral("indexed"))};
    if (QFile::exists(files.plain) && QFile::exists(QDir(files.indexedFolder).filePath(QStringLiteral("chatdb.db"))))
        return files;

    std::fprintf(stderr, "bench_store: building %s (once)\n", qPrintable(dir.path()));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir.path());
    const QString partial = files.plain + QStringLiteral(".partial");
    buildPlainFile(partial);
    QDir().mkpath(files.indexedFolder);
    const QString indexedFile = QDir(files.indexedFolder).filePath(QStringLiteral("chatdb.db"));
    if (!QFile::copy(partial, indexedFile))
        fail(QStringLiteral("cannot copy to ") + indexedFile);
    ryvo::chatDB store;
    if (!store.initDB(files.indexedFolder))
        fail(QStringLiteral("cannot open ") + indexedFile);
    store.closeDB();
    // Renamed last, so an interrupted build is never taken for a finished one.
    if (!QFile::rename(partial, files.plain))
        fail(QStringLiteral("cannot rename ") + partial);
    return files;
}

QSqlDatabase openBare(const QString &connection, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    if (!db.open())
        fail(db.lastError().text());
    return db;
}

// Runs a read statement and turns its rows into records, as the store does.
qsizetype runRead(QSqlDatabase &db, const char *statement, const QString &peer)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QString::fromLatin1(statement)))
        fail(query.lastError().text());
    query.addBindValue(peer);
    query.addBindValue(peer);
    if (!query.exec())
        fail(query.lastError().text());
    QList<ryvo::Message> messages;
    while (query.next())
        messages.append(*ryvo::Message::fromRecord(query.record()));
    return messages.size();
}

struct Peer
{
    const char *label;
    QString address;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const Files files = prepareFiles();
    ryvo::chatDB store;
    if (!store.initDB(files.indexedFolder))
        fail(QStringLiteral("cannot open the indexed file"));
    QSqlDatabase indexed = store.getDataBase();
    QSqlDatabase plain = openBare(QStringLiteral("bench.plain"), files.plain);

    const Peer peers[] = {{"busy", kBusyPeer}, {"quiet", kQuietPeer}, {"none", kAbsentPeer}};

    for (const Peer &peer : peers) {
        const QString address = peer.address;
        const std::string suffix = std::string("/") + peer.label;
        benchmark::RegisterBenchmark(("chatDB.history/indexed" + suffix).c_str(), [&store, address](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(store.history(address)->size());
        })->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("chatDB.lastMessage/indexed" + suffix).c_str(), [&store, address](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(store.lastMessage(address).has_value());
        })->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
        struct Variant
        {
            const char *name;
            QSqlDatabase *db;
            const char *statement;
        };
        const Variant variants[] = {
            {"sql.history.reference/indexed", &indexed, ryvo::sql::kHistoryReference},
            {"sql.lastMessage.reference/indexed", &indexed, ryvo::sql::kLastMessageReference},
            {"sql.history.store/plain", &plain, ryvo::sql::kHistory},
            {"sql.lastMessage.store/plain", &plain, ryvo::sql::kLastMessage},
            {"sql.history.reference/plain", &plain, ryvo::sql::kHistoryReference},
            {"sql.lastMessage.reference/plain", &plain, ryvo::sql::kLastMessageReference},
        };
        for (const Variant &variant : variants) {
            auto *bench = benchmark::RegisterBenchmark((variant.name + suffix).c_str(), [variant, address](benchmark::State &state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(runRead(*variant.db, variant.statement, address));
            });
            bench->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
            // Full-table scans take a large part of a second each; a few runs tell enough.
            if (variant.db == &plain)
                bench->MinTime(0.05);
        }
    }

    // One received message into a small file: the cost the home state pays before acknowledging.
    QTemporaryDir scratch;
    ryvo::chatDB small;
    if (!scratch.isValid() || !small.initDB(scratch.path()))
        fail(QStringLiteral("cannot open a scratch file"));
    benchmark::RegisterBenchmark("chatDB.insertMessage", [&small](benchmark::State &state) {
        ryvo::Message message;
        message.ipAddress = kBusyPeer;
        message.type = QStringLiteral("1");
        message.content = QStringLiteral("a message of ordinary length, about sixty characters long..");
        message.status = QStringLiteral("0");
        for (auto _ : state)
            benchmark::DoNotOptimize(small.insertMessage(message));
    })->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    small.closeDB();
    indexed = QSqlDatabase();
    store.closeDB();
    plain.close();
    plain = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench.plain"));
    return 0;
}
