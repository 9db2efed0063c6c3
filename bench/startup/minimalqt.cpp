// The reference for the start-up and memory figures: a Qt Core program that opens the history file
// the way the program does at start (same place in its data folder, same statements through
// SQLite's C API: the table created on a first start, the pragmas, the indexes and the write probe
// every time), then answers each line on standard input with one JSON line, the way the headless
// mode does, and does nothing else. It ends on "quit" or at the end of its input.

#include "store/statements.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <sqlite3.h>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

bool run(sqlite3 *db, const std::string &statement)
{
    char *error = nullptr;
    if (sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", statement.c_str(), error ? error : "?");
    sqlite3_free(error);
    return false;
}

int schemaVersion(sqlite3 *db)
{
    sqlite3_stmt *query = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
        version = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    return version;
}

// Kept open until the end, as the program keeps its history file.
sqlite3 *openHistory()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return nullptr;
    const std::string path = QDir(folder).filePath(QStringLiteral("chatdb.db")).toStdString();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    const int version = schemaVersion(db);
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(ryvo::sql::kSchemaVersion);
    bool done = version >= 0 && run(db, "PRAGMA journal_mode=WAL") && run(db, "PRAGMA synchronous=FULL");
    if (done && version == 0)
        done = run(db, "BEGIN") && run(db, ryvo::sql::kCreateTable) && run(db, setVersion) && run(db, "COMMIT");
    done = done && run(db, "BEGIN");
    for (const char *statement : ryvo::sql::kDropFormerIndexes)
        done = done && run(db, statement);
    for (const char *statement : ryvo::sql::kCreateIndexes)
        done = done && run(db, statement);
    done = done && run(db, "COMMIT") && run(db, "BEGIN IMMEDIATE") && run(db, setVersion) && run(db, "ROLLBACK");
    if (!done) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo-minimal"));
    sqlite3 *history = openHistory();
    if (!history) {
        std::fprintf(stderr, "ryvo_bench_minimal_qt: cannot open the history file\n");
        return 1;
    }
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[4096];
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(chunk, count);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line == "quit") {
                QCoreApplication::quit();
                return;
            }
            static constexpr char kAnswer[] = "{\"name\":null}\n";
            if (::write(STDOUT_FILENO, kAnswer, sizeof kAnswer - 1) < 0)
                QCoreApplication::exit(1);
        }
    });
    const int code = app.exec();
    sqlite3_close_v2(history);
    return code;
}
