/*
 * Exercises the SQLite history store end to end, from the outside. A fresh temporary folder is
 * made around each test function; a test opens one or more stores on it, writes through their
 * methods, then checks the outcome both through the read methods and through plain SQL run on the
 * store's own connection. Some tests first build the file by hand, so that opening it must upgrade
 * or refuse it, and one leaves the writing to a separate process that kills itself. Expected log
 * lines are announced to Qt Test before the call that prints them. Checks after closing and
 * reopening show what reached the file rather than what was held in memory.
 */
#include "core/store/referencestatements.h"
#include "store/chatdb.h"
#include "store/statements.h"
#include "support/historycontents.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

using namespace ryvo;

namespace {

const QString kPeer = QStringLiteral("192.168.1.20");
const QString kOtherPeer = QStringLiteral("192.168.1.21");

// The peer goes into ipAddress and destIP stays empty, so the row belongs to the conversation
// through its sender column.
Message received(const QString &from, const QString &content)
{
    return Message::received(from, QString::fromLatin1(Message::kTextType), content);
}

// Mirror image of received(): the peer goes into destIP and ipAddress stays empty. Mixing both
// helpers makes a conversation that a lookup on one column alone would return incompletely.
Message sent(const QString &to, const QString &content)
{
    return Message::sent(to, QString::fromLatin1(Message::kTextType), content);
}

using ryvo::test::contents;

// The content of the newest message with `ip`, "<none>" when there is none, or why it failed.
QString newest(chatDB &store, const QString &ip)
{
    // Two levels are unpacked here: the Result tells whether the read ran, the optional inside it
    // whether the conversation has a row. Folding both into one string lets QCOMPARE show the
    // reason of a failed read in place of the expected content.
    const Result<std::optional<Message>> last = store.lastMessage(ip);
    if (!last)
        return QStringLiteral("<failed: ") + last.error() + QLatin1Char('>');
    return *last ? (*last)->content : QStringLiteral("<none>");
}

// Runs a read-only statement on the store's connection and returns one row per result row,
// each as the text of all its columns.
QList<QStringList> rows(chatDB &store, const QString &statement, const QVariantList &values = {})
{
    // Running on the store's own connection matters for more than convenience: settings such as
    // synchronous belong to a connection, and temporary triggers are visible to the connection
    // that made them.
    QSqlQuery query(store.getDataBase());
    // QVERIFY leaves the enclosing function without a value, which does not fit a function that
    // returns a list. A statement that cannot run is an error in the test itself, so qFatal ends
    // the program with SQLite's text.
    if (!query.prepare(statement))
        qFatal("prepare failed: %s", qPrintable(query.lastError().text()));
    // Values are bound by position. The conversation statements have one mark for each address
    // column, which is why callers pass the same peer twice.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("exec failed: %s", qPrintable(query.lastError().text()));
    QList<QStringList> result;
    // A query stands before its first row after exec(), so next() is needed even for a single row;
    // a statement without rows gives an empty list.
    while (query.next()) {
        QStringList row;
        // toString() turns NULL into an empty string, the same text an empty column gives. The
        // marker keeps the two apart when rows are compared.
        for (int i = 0; i < query.record().count(); ++i)
            row << (query.isNull(i) ? QStringLiteral("<NULL>") : query.value(i).toString());
        result << row;
    }
    return result;
}

// Takes the first column of the first row as text, so numbers are compared as strings such as "1".
// With no row at all the result is a null string, which fails a comparison with any text that is
// not empty.
QString scalar(chatDB &store, const QString &statement)
{
    const QList<QStringList> result = rows(store, statement);
    return result.isEmpty() ? QString() : result.first().value(0);
}

} // namespace

// Qt Test runs the private slots as test functions, with init() and cleanup() around each of them
// and around each data row. Tests therefore share no file and can be run alone or in any order. A
// slot ending in _data is not a test: it fills the table from which the slot of the same name
// without the ending is run.
class TestChatDb : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newFileHasSchemaAndVersion();
    void defaultFolderIsApplicationData();
    void filesAreTheOwnersAloneWhateverTheUmask();
    void reopenKeepsRowsAndSchema();
    void storesShareOneConnection();
    void conversationHoldsBothDirections();
    void historyKeepsNewestHundredInStoredOrder();
    void deleteRemovesOnlyThatConversation();
    void unopenableFile_data();
    void unopenableFile();
    void nullColumnFailsTheRead();
    void readsMatchReferenceStatements();
    void readsUseTheAddressIndexes_data();
    void readsUseTheAddressIndexes();
    void formerIndexesAreReplacedOnOpen();
    void messagesAreStoredAllOrNone();
    void statusIsSetOnOneRowAndKept();
    void receivedIdsAreKnownOnceStored();
    void queuedRowAndItsPlaceAreStoredTogether();
    void committedRowsSurviveProcessCrash();
    void fetchedOffersAreKeptBesideTheMessageTable();

private:
    // Held by pointer because the folder has to be replaced for the next test: resetting it
    // destroys the QTemporaryDir, which deletes the folder and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestChatDb::init()
{
    // Replacing the pointer gives the coming test an empty folder. A failed check here makes Qt
    // Test skip the test function, so the tests can use m_dir without asking again.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Runs after a failed test too. The stores are locals of the test function, so they are already
// destroyed when the folder is removed.
void TestChatDb::cleanup()
{
    m_dir.reset();
}

void TestChatDb::newFileHasSchemaAndVersion()
{
    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));
    QVERIFY(store.isOpen());
    QCOMPARE(store.filePath(), m_dir->filePath(QStringLiteral("chatdb.db")));
    QVERIFY(QFileInfo(store.filePath()).isFile());

    // The schema version is kept in the file's header by SQLite. Version 1 is what the store
    // writes; unopenableFile shows that 2 is refused.
    QCOMPARE(scalar(store, QStringLiteral("PRAGMA user_version")), QStringLiteral("1"));
    // SQLite keeps the text of the CREATE statement, so comparing it with the constant catches a
    // change of any column, type or even spacing in the table's definition.
    QCOMPARE(scalar(store, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name='message'")),
             QString::fromLatin1(sql::kCreateTable));
    // Write-ahead logging is recorded in the file, whereas synchronous has to be set again on each
    // connection. Both are asked on the store's connection, since another one could answer
    // differently for the second.
    QCOMPARE(scalar(store, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    QCOMPARE(scalar(store, QStringLiteral("PRAGMA synchronous")), QStringLiteral("2")); // FULL: a commit is on disk when it returns
    // Indexes that SQLite creates by itself for constraints have a NULL sql column and are left
    // out. Sorting by name fixes the order, so the list can be compared as a whole.
    const QList<QStringList> indexes = rows(store, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL ORDER BY name"));
    QCOMPARE(indexes, (QList<QStringList>{{QStringLiteral("message_destIP_set")}, {QStringLiteral("message_ipAddress_set")}}));

    store.closeDB();
    QVERIFY(!store.isOpen());
    // Closing a store that is already closed must be harmless, as several owners may each close
    // theirs.
    store.closeDB();
}

void TestChatDb::defaultFolderIsApplicationData()
{
    // Declared before the store, and so destroyed after it: the data folder the environment
    // provides outlives the store that has a file open in it.
    const test::TestEnvironment environment;
    chatDB store;
    QVERIFY(store.initDB());
    // initDB() without a folder must pick the same place Qt reports for application data. The next
    // check makes sure that this place lies inside the test's own data home, and not in that of
    // the user running the tests.
    QCOMPARE(store.filePath(),
             QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("chatdb.db")));
    QVERIFY(store.filePath().startsWith(environment.dataHome() + QLatin1Char('/')));
    QVERIFY(QFileInfo(store.filePath()).isFile());
    store.closeDB();
}

void TestChatDb::filesAreTheOwnersAloneWhateverTheUmask()
{
    // Keeps the nine permission bits and drops the file type. A path that cannot be examined gives
    // 0, which equals neither 0600 nor 0700, so a missing file fails the comparison.
    const auto modeOf = [](const QString &path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : mode_t(0);
    };
    // With umask 022 a plain create gives 0644 for a file and 0755 for a folder, so 0600 and 0700
    // can come only from the store. The mask belongs to the whole process: it is put back before
    // the first QVERIFY, because a failing check returns at once and would leave it changed for
    // the tests that follow.
    const mode_t previous = ::umask(022);
    // Neither share nor share/ryvo exists yet, so opening has to create both levels, and both are
    // checked for 0700 below.
    const QString folder = m_dir->filePath(QStringLiteral("share/ryvo"));
    chatDB store;
    const bool opened = bool(store.initDB(folder));
    ::umask(previous);
    QVERIFY(opened);
    // Written to: the write-ahead log and its index exist while the store is open.
    QVERIFY(store.insertMessage(sent(kPeer, QStringLiteral("private"))));
    QCOMPARE(modeOf(folder), mode_t(0700));
    QCOMPARE(modeOf(m_dir->filePath(QStringLiteral("share"))), mode_t(0700));
    // The empty suffix stands for the database file itself. The log holds message text as well
    // until it is copied into the database, so its mode matters as much.
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QString path = store.filePath() + QLatin1String(suffix);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(modeOf(path), mode_t(0600));
    }
    store.closeDB();

    // A history left readable by others is narrowed on the next open.
    QVERIFY(::chmod(QFile::encodeName(folder + QStringLiteral("/chatdb.db")).constData(), 0644) == 0);
    // The folder is widened along with the file, so the next open has to narrow two modes it did
    // not choose itself.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    chatDB again;
    QVERIFY(again.initDB(folder));
    QCOMPARE(modeOf(again.filePath()), mode_t(0600));
    QCOMPARE(modeOf(folder), mode_t(0700));
    again.closeDB();
}

void TestChatDb::statusIsSetOnOneRowAndKept()
{
    const QString delivered = QString::fromLatin1(Message::kDeliveredStatus);
    const QString givenUp = QString::fromLatin1(Message::kNotDeliveredStatus);
    // Declared outside the block because the row id has to outlast the first store: it is used
    // again after the second one is closed.
    qint64 first = 0;
    {
        chatDB store;
        QVERIFY(store.initDB(m_dir->path()));
        // insertMessage() gives the new row's id on success. Testing a Result asks whether it
        // succeeded, not whether its value is other than zero, and the value may be read only
        // after that test.
        const Result<qint64> firstRow = store.insertMessage(sent(kPeer, QStringLiteral("first")));
        const Result<qint64> secondRow = store.insertMessage(sent(kPeer, QStringLiteral("second")));
        QVERIFY(firstRow && secondRow);
        first = *firstRow;
        // Set twice, as a message is marked delivered once and could be given up before.
        QVERIFY(store.updateStatus(first, givenUp));
        // The last status written wins: the row goes from given up to delivered, and delivered is
        // what the reopened file must show. The second row is left alone and must still have the
        // status it was sent with, which proves that the update is limited to one id.
        QVERIFY(store.updateStatus(first, delivered));
        // A row deleted meanwhile is no failure.
        QVERIFY(store.updateStatus(*secondRow + 1000, delivered));
        store.closeDB();
    }
    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));
    // This local hides the helper rows() for the rest of the function. Reading through a new store
    // shows that the statuses come from the file.
    const Result<QList<Message>> rows = store.history(kPeer);
    QVERIFY(rows && rows->size() == 2);
    QCOMPARE(rows->at(0).status, delivered);
    QCOMPARE(rows->at(1).status, QString::fromLatin1(Message::kSentStatus));
    store.closeDB();
    // Unlike an id that matches no row, which is a success that changes nothing, a closed store is
    // a failure.
    QVERIFY(!store.updateStatus(first, givenUp));
}

void TestChatDb::reopenKeepsRowsAndSchema()
{
    {
        chatDB store;
        QVERIFY(store.initDB(m_dir->path()));
        QVERIFY(store.insertMessage(sent(kPeer, QStringLiteral("first"))));
        QVERIFY(store.insertMessage(received(kPeer, QStringLiteral("second"))));
        store.closeDB();
    }
    chatDB store;
    // Opening an existing file must neither create the table a second time nor touch the version,
    // so one table and version 1 are expected besides the two rows.
    QVERIFY(store.initDB(m_dir->path()));
    QCOMPARE(contents(store.history(kPeer)), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    QCOMPARE(scalar(store, QStringLiteral("PRAGMA user_version")), QStringLiteral("1"));
    QCOMPARE(scalar(store, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='message'")),
             QStringLiteral("1"));
    store.closeDB();
}

void TestChatDb::storesShareOneConnection()
{
    // The three owners of a store in the program: home state, device list, conversation page.
    chatDB home;
    // The stores are separate objects, yet equal connection names below show that they work on one
    // connection. What one of them writes is visible to the others without any reopening.
    chatDB deviceList;
    chatDB conversation;
    QVERIFY(home.initDB(m_dir->path()));
    // Reached through another spelling of the same folder.
    QVERIFY(deviceList.initDB(m_dir->path() + QStringLiteral("/./")));
    QVERIFY(conversation.initDB(m_dir->path()));

    // Copied as text while the store is open, because the name is needed after closing to ask Qt
    // whether the connection is really gone from its list.
    const QString name = home.getDataBase().connectionName();
    QVERIFY(!name.isEmpty());
    QCOMPARE(deviceList.getDataBase().connectionName(), name);
    QCOMPARE(conversation.getDataBase().connectionName(), name);
    QCOMPARE(scalar(home, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='message'")),
             QStringLiteral("1"));

    // A received message stored by the home state is read at once by the pages.
    QVERIFY(home.insertMessage(received(kPeer, QStringLiteral("hello"))));
    QCOMPARE(newest(deviceList, kPeer), QStringLiteral("hello"));
    QCOMPARE(contents(conversation.history(kPeer)), QStringList{QStringLiteral("hello")});

    // The home state's close closes the pages' stores with it; closing again does nothing.
    home.closeDB();
    home.closeDB();
    QVERIFY(!deviceList.isOpen());
    QVERIFY(!conversation.isOpen());
    QVERIFY(!QSqlDatabase::contains(name));

    // Announces one coming message. It has to stand before the call that prints it, and the test
    // fails if the message never appears, so this checks the log line as well as silencing it.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^history database not open, statement not run: ")));
    QVERIFY(!conversation.history(kPeer));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^history database not open, statement not run: INSERT")));
    QVERIFY(!conversation.insertMessage(sent(kPeer, QStringLiteral("late"))));
    conversation.closeDB();
    deviceList.closeDB();
}

void TestChatDb::conversationHoldsBothDirections()
{
    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));

    // A conversation without rows is a successful read with an empty result, not a failure;
    // newest() would show a failure as a different text.
    QCOMPARE(contents(store.history(kPeer)), QStringList());
    QCOMPARE(newest(store, kPeer), QStringLiteral("<none>"));

    // The spaces at both ends must come back unchanged, as the comparison of whole messages below
    // requires.
    Message out = sent(kPeer, QStringLiteral(" typed text, not trimmed "));
    Message in = received(kPeer, QStringLiteral("reply"));
    Message offer = received(kPeer, QStringLiteral("photo.jpg"));
    offer.type = QStringLiteral("2");
    offer.sourceName = QStringLiteral("photo.jpg");
    // Rows of the other peer are placed between those of this one, so the history has to pick by
    // address and cannot pass by returning a run of neighbouring rows.
    QVERIFY(store.insertMessage(out));
    QVERIFY(store.insertMessage(received(kOtherPeer, QStringLiteral("elsewhere"))));
    QVERIFY(store.insertMessage(in));
    QVERIFY(store.insertMessage(sent(kOtherPeer, QStringLiteral("elsewhere too"))));
    QVERIFY(store.insertMessage(offer));

    const Result<QList<Message>> read = store.history(kPeer);
    QVERIFY(read);
    const QList<Message> &history = *read;
    QCOMPARE(history.size(), 3);
    // Every field but datetime reads back as written; datetime is the insert's own moment.
    const QList<Message> expected{out, in, offer};
    // A copy is compared: its datetime is first checked to be a readable time, then replaced by
    // the expected one, so that the equality covers the remaining fields. The inner name read
    // hides the Result outside the loop.
    for (int i = 0; i < 3; ++i) {
        Message read = history.at(i);
        QVERIFY2(ryvo::parseDateTimeText(read.datetime), qPrintable(read.datetime));
        read.datetime = expected.at(i).datetime;
        QCOMPARE(read, expected.at(i));
    }
    QCOMPARE(history.at(0).ipAddress, QString());
    QCOMPARE(history.at(0).destIP, kPeer);
    QCOMPARE(history.at(1).ipAddress, kPeer);
    QCOMPARE(history.at(1).destIP, QString());
    // Empty fields are stored as empty texts, never NULL.
    QCOMPARE(scalar(store, QStringLiteral("SELECT count(*) FROM message WHERE sourceName IS NULL OR ipAddress IS NULL "
                                          "OR destIP IS NULL OR datetime IS NULL OR content IS NULL OR type IS NULL "
                                          "OR status IS NULL")),
             QStringLiteral("0"));

    QCOMPARE(newest(store, kPeer), QStringLiteral("photo.jpg"));
    QCOMPARE(newest(store, kOtherPeer), QStringLiteral("elsewhere too"));
    // Rows are matched by the whole address text.
    QCOMPARE(contents(store.history(QStringLiteral("192.168.1.2"))), QStringList());
    store.closeDB();
}

void TestChatDb::historyKeepsNewestHundredInStoredOrder()
{
    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));
    QStringList all;
    // Rows 3, 6, 9 and so on are sent and the rest received, so the newest hundred has to be
    // merged from both directions. After every tenth row one of the other peer follows; it takes
    // up an id, so counting back a hundred ids would give too few rows.
    for (int i = 1; i <= 130; ++i) {
        const QString content = QString::number(i);
        all << content;
        QVERIFY(store.insertMessage(i % 3 ? received(kPeer, content) : sent(kPeer, content)));
        if (i % 10 == 0)
            QVERIFY(store.insertMessage(received(kOtherPeer, content)));
    }
    // Of the contents "1" to "130", mid(30) drops the first thirty and leaves "31" to "130": the
    // newest hundred, oldest first.
    QCOMPARE(contents(store.history(kPeer)), all.mid(30));
    QCOMPARE(newest(store, kPeer), QStringLiteral("130"));
    store.closeDB();
}

void TestChatDb::deleteRemovesOnlyThatConversation()
{
    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));
    // Each conversation gets one row in either direction, interleaved. Deleting by one address
    // column alone would leave "a" or "c" behind, and the final count of 2 shows that nothing else
    // remains in the table.
    QVERIFY(store.insertMessage(sent(kPeer, QStringLiteral("a"))));
    QVERIFY(store.insertMessage(received(kOtherPeer, QStringLiteral("b"))));
    QVERIFY(store.insertMessage(received(kPeer, QStringLiteral("c"))));
    QVERIFY(store.insertMessage(sent(kOtherPeer, QStringLiteral("d"))));

    QVERIFY(store.deleteConversation(kPeer));
    QCOMPARE(contents(store.history(kPeer)), QStringList());
    QCOMPARE(newest(store, kPeer), QStringLiteral("<none>"));
    QCOMPARE(contents(store.history(kOtherPeer)), (QStringList{QStringLiteral("b"), QStringLiteral("d")}));
    QCOMPARE(scalar(store, QStringLiteral("SELECT count(*) FROM message")), QStringLiteral("2"));
    // Deleting a conversation that has no rows is no failure.
    QVERIFY(store.deleteConversation(kPeer));
    store.closeDB();
}

void TestChatDb::unopenableFile_data()
{
    // One column names the obstacle and the test builds it, since the temporary folder does not
    // exist until init() has run for the row.
    QTest::addColumn<QString>("kind");
    QTest::newRow("directory in place of the file") << QStringLiteral("directory");
    QTest::newRow("random bytes") << QStringLiteral("corrupt");
    QTest::newRow("folder is a file") << QStringLiteral("folderIsFile");
    QTest::newRow("later schema version") << QStringLiteral("laterVersion");
}

void TestChatDb::unopenableFile()
{
    QFETCH(QString, kind);
    QString folder = m_dir->path();
    const QString file = m_dir->filePath(QStringLiteral("chatdb.db"));
    // Stays empty for the two cases without a readable file to preserve. In the other two it holds
    // the bytes that the refused open must leave as they were.
    QByteArray before;
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir(folder).mkdir(QStringLiteral("chatdb.db")));
    } else if (kind == QLatin1String("corrupt")) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator random(7);
        for (int i = 0; i < 8192; ++i)
            before.append(char(random.bounded(256)));
        // The QFile is destroyed at the end of this branch, which flushes and closes it before the
        // store tries to open the same path.
        out.write(before);
    } else if (kind == QLatin1String("folderIsFile")) {
        QFile out(m_dir->filePath(QStringLiteral("plain")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Opening for writing creates an empty regular file, and its path is then passed as the
        // folder. The database path becomes plain/chatdb.db, which cannot exist below a file.
        folder = out.fileName();
    } else {
        {
            // A real store makes the file, so it is valid in everything but the version number
            // raised afterwards. Closing before the read matters: until then changes may still be
            // in the write-ahead log and not in the file whose bytes are kept.
            chatDB writer;
            QVERIFY(writer.initDB(folder));
            QVERIFY(writer.insertMessage(sent(kPeer, QStringLiteral("kept"))));
            QSqlQuery query(writer.getDataBase());
            QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = 2")));
            writer.closeDB();
        }
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        before = in.readAll();
    }

    // Built from folder and not from file, because the two differ when the folder is itself a
    // file. The path is escaped in the pattern since its dots would otherwise match any character.
    const QString path = QDir(folder).filePath(QStringLiteral("chatdb.db"));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(
        QStringLiteral("^cannot open history database ") + QRegularExpression::escape(path) + QStringLiteral(": .+")));
    chatDB store;
    QVERIFY(!store.initDB(folder));
    QVERIFY(!store.isOpen());
    // A refused open must leave no half-open connection behind: the store hands out an invalid
    // database handle, not one that points at the unusable file.
    QVERIFY(!store.getDataBase().isValid());

    // The program carries on without history: each statement fails with its own line.
    const QRegularExpression notRun(QStringLiteral("^history database not open, statement not run: "));
    // An announcement is used up by one message, so it is repeated before each of the four calls.
    // That ties one log line to each statement.
    QTest::ignoreMessage(QtInfoMsg, notRun);
    QVERIFY(!store.insertMessage(sent(kPeer, QStringLiteral("x"))));
    QTest::ignoreMessage(QtInfoMsg, notRun);
    QVERIFY(!store.history(kPeer));
    QTest::ignoreMessage(QtInfoMsg, notRun);
    QVERIFY(!store.lastMessage(kPeer));
    QTest::ignoreMessage(QtInfoMsg, notRun);
    QVERIFY(!store.deleteConversation(kPeer));
    store.closeDB();

    // Refusing a file must not repair, convert or empty it. Someone with a damaged history or one
    // of a later version still has the same bytes after the attempt.
    if (!before.isEmpty()) {
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), before);
    }
}

void TestChatDb::nullColumnFailsTheRead()
{
    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));
    QVERIFY(store.insertMessage(received(kPeer, QStringLiteral("fine"))));
    QSqlQuery query(store.getDataBase());
    // Written with plain SQL because insertMessage() stores empty texts and never NULL. The good
    // row stored before it shares the address, so the read fails as a whole instead of returning a
    // shortened history.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO message (sourceName, ipAddress, destIP, datetime, content, type, "
                                      "status) VALUES ('', '192.168.1.20', '', '2024-3-7 13:05:02', NULL, '1', '0')")));

    // The pattern ends with the peer's address, so the log line has to name the conversation that
    // could not be read.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^history database row unreadable .*192\\.168\\.1\\.20$")));
    QVERIFY(!store.history(kPeer));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^history database row unreadable .*192\\.168\\.1\\.20$")));
    QVERIFY(!store.lastMessage(kPeer));
    // The rows stay where they are.
    QCOMPARE(scalar(store, QStringLiteral("SELECT count(*) FROM message")), QStringLiteral("2"));
    store.closeDB();
}

void TestChatDb::readsMatchReferenceStatements()
{
    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));

    // Peers of every size around the limit, both directions interleaved, and rows that name the
    // same peer in both columns, which the faster form must not return twice.
    const QStringList peers{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.3"),
                            QStringLiteral("10.0.0.4"), QStringLiteral("10.0.0.5")};
    // The weights add up to 701, the bound used for the random pick. Over 1500 rows they give the
    // peers roughly 2, 86, 214, 342 and 856 rows, so that some conversations stay below the limit
    // of 100 and others go well beyond it.
    const QList<int> weights{1, 40, 100, 160, 400};
    QRandomGenerator random(2024);
    // This handle refers to the connection the store uses, so the store's inserts fall inside the
    // transaction begun here. One commit for all rows avoids waiting for the disk on each insert.
    QSqlDatabase db = store.getDataBase();
    QVERIFY(db.transaction());
    // The first peer has a chance of 1 in 701 per row and could end up with none. An opening row
    // for each peer guarantees that history.last() and last.first() below have a row to return.
    for (const QString &peer : peers)
        QVERIFY(store.insertMessage(sent(peer, QStringLiteral("opening"))));
    for (int i = 0; i < 1500; ++i) {
        // Weighted choice by subtraction. A pick of 150 becomes 149, then 109, then 9, and 9 is
        // below 160, so p is 3. The largest pick, 700, arrives at the last weight as 399, below
        // 400, so p cannot run past the end.
        int pick = random.bounded(701);
        int p = 0;
        while (pick >= weights.at(p)) {
            pick -= weights.at(p);
            ++p;
        }
        Message m;
        switch (random.bounded(5)) {
        case 0: m = received(peers.at(p), QString::number(i)); break;
        case 1: m = received(peers.at(p), QString::number(i)); m.destIP = peers.at(p); break;
        // The row belongs to two conversations, this peer's and the next one's. For the last peer,
        // value(5) lies outside the list and gives an empty string, which leaves an ordinary
        // received row. Case 1 names one peer in both columns, and the remaining two draws out of
        // five are sent rows.
        case 2: m = received(peers.at(p), QString::number(i)); m.destIP = peers.value(p + 1); break;
        default: m = sent(peers.at(p), QString::number(i)); break;
        }
        QVERIFY(store.insertMessage(m));
    }
    QVERIFY(db.commit());

    // The additional address has no rows, so the statements are also compared on an empty
    // conversation, where the checks that need a row are skipped.
    for (const QString &peer : peers + QStringList{QStringLiteral("10.0.0.99")}) {
        const QList<QStringList> history = rows(store, QString::fromLatin1(sql::reference::kHistory), {peer, peer});
        QCOMPARE(rows(store, QString::fromLatin1(sql::kHistory), {peer, peer}), history);
        const QList<QStringList> last = rows(store, QString::fromLatin1(sql::reference::kLastMessage), {peer, peer});
        QCOMPARE(rows(store, QString::fromLatin1(sql::kLastMessage), {peer, peer}), last);
        if (peer != QLatin1String("10.0.0.99")) {
            QCOMPARE(last.size(), 1);
            // History is ordered oldest first, so its final row and the single row of the
            // last-message statement must be the same one.
            QCOMPARE(history.last(), last.first());
        }
        QVERIFY(history.size() <= sql::kHistoryLimit);
        // Every row of the conversation, ordered here rather than by SQL: its newest 100 must be
        // what both forms return.
        QList<QStringList> plain = rows(store, QStringLiteral("SELECT * FROM message WHERE destIP =? or ipAddress=?"),
                                        {peer, peer});
        // The id is the first column and arrives as text. It is compared as a number because as
        // text "10" would sort before "9".
        std::sort(plain.begin(), plain.end(),
                  [](const QStringList &a, const QStringList &b) { return a.first().toLongLong() < b.first().toLongLong(); });
        // Cuts off all but the tail: with 160 rows and a limit of 100 it starts at 60. With 40
        // rows the difference is negative and the maximum makes it 0, which keeps them all.
        QCOMPARE(plain.mid(std::max<qsizetype>(0, plain.size() - sql::kHistoryLimit)), history);
    }
    // Shows that the limit was really reached for the largest peer. Without this, the comparisons
    // would also hold for data too small to test it.
    QCOMPARE(rows(store, QString::fromLatin1(sql::kHistory), {peers.last(), peers.last()}).size(), sql::kHistoryLimit);
    store.closeDB();
}

void TestChatDb::readsUseTheAddressIndexes_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("history") << QString::fromLatin1(sql::kHistory);
    QTest::newRow("last message") << QString::fromLatin1(sql::kLastMessage);
    // The delete is included because it finds its rows by the same two address columns.
    QTest::newRow("delete") << QString::fromLatin1(sql::kDeleteConversation);
}

void TestChatDb::readsUseTheAddressIndexes()
{
    QFETCH(QString, statement);
    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));
    // A conversation is found through both partial indexes; no step scans the table.
    const QList<QStringList> plan = rows(store, QStringLiteral("EXPLAIN QUERY PLAN ") + statement, {kPeer, kPeer});
    QStringList details;
    // The last column of EXPLAIN QUERY PLAN is the readable description of a step; the ones before
    // it are numbers that link the steps.
    for (const QStringList &step : plan)
        details << step.last();
    // Joined with line breaks so that the multiline pattern below can anchor ^ and $ to a single
    // step. The joined text also serves as the message when a check fails.
    const QString all = details.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("message_ipAddress_set")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("message_destIP_set")), qPrintable(all));
    QVERIFY2(!all.contains(QRegularExpression(QStringLiteral("^SCAN message$"), QRegularExpression::MultilineOption)),
             qPrintable(all));
    store.closeDB();
}

void TestChatDb::formerIndexesAreReplacedOnOpen()
{
    // A file as earlier versions left it: the table, full address indexes and rows of both
    // directions, among them rows with both addresses empty or both set.
    const QString file = m_dir->filePath(QString::fromLatin1(chatDB::kFileName));
    // A connection name of its own keeps this hand-made connection apart from the one the store
    // opens on the same file later.
    const QString connection = QStringLiteral("former");
    const QStringList columns{QStringLiteral("sourceName"), QStringLiteral("ipAddress"), QStringLiteral("destIP"),
                              QStringLiteral("datetime"), QStringLiteral("content"), QStringLiteral("type"),
                              QStringLiteral("status")};
    // The values follow the order of columns. The fourth row has no address and belongs to neither
    // peer, while the fifth has both and must appear in both conversations; these are the rows
    // most easily lost or doubled when the indexes change.
    const QList<QStringList> written{
        {QStringLiteral(""), kPeer, QStringLiteral(""), QStringLiteral("2024-3-7 13:05:02"), QStringLiteral("in"), QStringLiteral("1"), QStringLiteral("0")},
        {QStringLiteral(""), QStringLiteral(""), kPeer, QStringLiteral("2024-3-7 13:05:03"), QStringLiteral("out"), QStringLiteral("1"), QStringLiteral("0")},
        {QStringLiteral("a.txt"), kOtherPeer, QStringLiteral(""), QStringLiteral("2024-3-7 13:05:04"), QStringLiteral("a.txt"), QStringLiteral("2"), QStringLiteral("0")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("2024-3-7 13:05:05"), QStringLiteral("nobody's"), QStringLiteral("1"), QStringLiteral("0")},
        {QStringLiteral(""), kPeer, kOtherPeer, QStringLiteral("2024-3-7 13:05:06"), QStringLiteral("both"), QStringLiteral("1"), QStringLiteral("0")},
    };
    {
        // The block ends the lives of db and query before removeDatabase() runs. Qt warns that the
        // connection is still in use if a handle or query on it exists at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Order counts: the indexes need the table to exist. The version is the current one, so
        // the store has to notice the old indexes by something other than the version number.
        for (const QString &statement :
             {QString::fromLatin1(sql::kCreateTable), QStringLiteral("PRAGMA user_version = 1"),
              QStringLiteral("CREATE INDEX message_ipAddress ON message(ipAddress)"),
              QStringLiteral("CREATE INDEX message_destIP ON message(destIP)")})
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        for (const QStringList &row : written) {
            QVERIFY(query.prepare(QStringLiteral("INSERT INTO message (%1) VALUES (?,?,?,?,?,?,?)").arg(columns.join(QLatin1Char(',')))));
            for (const QString &value : row)
                query.addBindValue(value);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);

    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));
    QCOMPARE(rows(store, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL ORDER BY name")),
             (QList<QStringList>{{QStringLiteral("message_destIP_set")}, {QStringLiteral("message_ipAddress_set")}}));
    // The table and every row are as they were.
    QCOMPARE(scalar(store, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name='message'")),
             QString::fromLatin1(sql::kCreateTable));
    QList<QStringList> expected;
    // Ids count from 1 in the order of insertion, so written.at(0) is expected under id 1 and
    // written.at(4) under id 5. Reading the ids back shows that the rows were not copied into a
    // new table under other numbers.
    for (qsizetype i = 0; i < written.size(); ++i)
        expected << (QStringList{QString::number(i + 1)} + written.at(i));
    QCOMPARE(rows(store, QStringLiteral("SELECT id,%1 FROM message ORDER BY id").arg(columns.join(QLatin1Char(',')))),
             expected);
    // Each conversation reads as the plain where clause finds it.
    for (const QString &peer : {kPeer, kOtherPeer}) {
        QCOMPARE(rows(store, QString::fromLatin1(sql::kHistory), {peer, peer}),
                 rows(store, QString::fromLatin1(sql::reference::kHistory), {peer, peer}));
        QCOMPARE(rows(store, QString::fromLatin1(sql::kLastMessage), {peer, peer}),
                 rows(store, QString::fromLatin1(sql::reference::kLastMessage), {peer, peer}));
    }
    QCOMPARE(contents(store.history(kPeer)), (QStringList{QStringLiteral("in"), QStringLiteral("out"), QStringLiteral("both")}));
    store.closeDB();

    // Opened again, nothing changes.
    QVERIFY(store.initDB(m_dir->path()));
    // The names were compared after the first open; a count of 2 here shows that a second open
    // neither adds an index nor drops one.
    QCOMPARE(rows(store, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND sql IS NOT NULL")),
             QList<QStringList>{{QStringLiteral("2")}});
    store.closeDB();
}

void TestChatDb::messagesAreStoredAllOrNone()
{
    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));
    QVERIFY(store.insertMessages({received(kPeer, QStringLiteral("one")), sent(kPeer, QStringLiteral("two")),
                                  received(kPeer, QStringLiteral("three"))}));
    QCOMPARE(contents(store.history(kPeer)),
             (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));

    // SQLite refuses one row of the next batch: the rows before it are taken back.
    QSqlQuery trigger(store.getDataBase());
    // A temporary trigger lives in this connection and not in the file, yet it fires for inserts
    // into main.message. It refuses by content, so the test decides which row of a batch fails and
    // with what text.
    QVERIFY2(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.message "
                                         "WHEN NEW.content = 'refused' BEGIN SELECT RAISE(ABORT, 'refused by test'); END")),
             qPrintable(trigger.lastError().text()));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^history database statement failed: INSERT .*refused by test")));
    // The refused row stands in the middle: "four" has been inserted by then and must be undone,
    // and "five" must not be stored without it. The history afterwards is the first batch and
    // nothing more.
    const Result<void> stored = store.insertMessages({received(kPeer, QStringLiteral("four")),
                                                      received(kPeer, QStringLiteral("refused")),
                                                      received(kPeer, QStringLiteral("five"))});
    QVERIFY(!stored);
    QVERIFY2(stored.error().contains(QStringLiteral("refused by test")), qPrintable(stored.error()));
    QCOMPARE(contents(store.history(kPeer)),
             (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    // The connection is left outside any transaction: the next message is stored on its own.
    QVERIFY(store.insertMessage(received(kPeer, QStringLiteral("six"))));
    QCOMPARE(contents(store.history(kPeer)).last(), QStringLiteral("six"));
    // The trigger query object is used again to remove the trigger while the store's connection is
    // still open.
    QVERIFY(trigger.exec(QStringLiteral("DROP TRIGGER temp.refuse")));
    store.closeDB();
}

void TestChatDb::receivedIdsAreKnownOnceStored()
{
    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));
    const QString first = QStringLiteral("3f1c0a9e-0000-4000-8000-000000000001");
    const QString second = QStringLiteral("3f1c0a9e-0000-4000-8000-000000000002");
    // Compared with a full Result, because a test for truth would ask whether the lookup
    // succeeded. A failed lookup and the answer "not known" must stay different: the first is what
    // the closed store gives below.
    QCOMPARE(store.isReceivedIdKnown(first), Result<bool>(false));
    Message withId = received(kPeer, QStringLiteral("with an id"));
    withId.receivedId = first;
    QVERIFY(store.insertMessages({withId, received(kPeer, QStringLiteral("without one"))}));
    QCOMPARE(store.isReceivedIdKnown(first), Result<bool>(true));
    QCOMPARE(store.isReceivedIdKnown(second), Result<bool>(false));
    // A row stored without an id is in the table by now, and an empty id must still not count as
    // known. Otherwise one message without an id would make all later ones look like repeats.
    QCOMPARE(store.isReceivedIdKnown(QString()), Result<bool>(false));
    // Asked again and again on the same statement: each answer is its own.
    withId.receivedId = second;
    QVERIFY(store.insertMessage(withId));
    QCOMPARE(store.isReceivedIdKnown(second), Result<bool>(true));
    QCOMPARE(store.isReceivedIdKnown(first), Result<bool>(true));
    store.closeDB();
    QVERIFY(!store.isReceivedIdKnown(first));

    // Known to another store on the same file, as the history's reader knows what its writer kept.
    chatDB again;
    QVERIFY(again.initDB(m_dir->path()));
    // The id was written by the first store, closed by now, so the answer has to come from the
    // file.
    QCOMPARE(again.isReceivedIdKnown(second), Result<bool>(true));
    again.closeDB();
}

void TestChatDb::queuedRowAndItsPlaceAreStoredTogether()
{
    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));
    const QString since = QStringLiteral("2026-05-01T10:00:00.000");
    // One call stores two things, the message row and its place in the queue, and returns the id
    // of the message row. The queue entry must carry that same id, which the check of rowId
    // confirms. Both entries have the same time, so their order cannot be told from since.
    const Result<qint64> first = store.insertOutgoing(sent(kPeer, QStringLiteral("first")), QStringLiteral("uid-1"), since);
    QVERIFY(first);
    const Result<qint64> second = store.insertOutgoing(sent(kPeer, QStringLiteral("second")), QStringLiteral("uid-2"), since);
    QVERIFY(second);
    Result<QList<OutgoingRow>> pending = store.pendingOutgoing();
    QVERIFY(pending);
    QCOMPARE(pending->size(), 2);
    QCOMPARE(pending->at(0).rowId, *first);
    QCOMPARE(pending->at(0).uid, QStringLiteral("uid-1"));
    QCOMPARE(pending->at(1).uid, QStringLiteral("uid-2"));
    QCOMPARE(pending->at(1).since, since);

    // Its place refused: the row goes too, and the connection is left outside any transaction.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^history database statement failed: INSERT OR REPLACE INTO message_outgoing")));
    // A null uid lets the message insert pass and makes the queue insert fail, as the announced
    // log line shows. The history must then lack "no place": a message that is stored but not
    // queued would be shown and never sent.
    QVERIFY(!store.insertOutgoing(sent(kPeer, QStringLiteral("no place")), QString(), since));
    QCOMPARE(contents(store.history(kPeer)), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    QCOMPARE(store.pendingOutgoing()->size(), 2);
    // If the failed call had left its transaction open, this row would depend on it. Storing it
    // and reading it back as the newest shows that the connection works normally again.
    QVERIFY(store.insertMessage(received(kPeer, QStringLiteral("after"))));
    QCOMPARE(contents(store.history(kPeer)).last(), QStringLiteral("after"));
    store.closeDB();
}

void TestChatDb::committedRowsSurviveProcessCrash()
{
    QProcess writer;
    // The helper takes the folder, the peer and the number of messages. Its path is a macro that
    // has to be defined when this test is built.
    writer.start(QStringLiteral(RYVO_STORE_CRASHWRITER), {m_dir->path(), kPeer, QStringLiteral("50")});
    QVERIFY(writer.waitForFinished(30000));
    // The helper returns 2 or 3 for bad arguments or a failed open, which would count as a normal
    // exit. A crash exit together with the output 50 means that it got past all its inserts before
    // killing itself.
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    QCOMPARE(writer.readAllStandardOutput().trimmed(), QByteArray("50"));
    // The process died with its write-ahead log still in place.
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("chatdb.db-wal"))));

    chatDB store;
    // Opening has to recover the rows from the log the dead process left, as that process never
    // closed its store. The contents were numbered from 0, so first and last are "0" and "49".
    QVERIFY(store.initDB(m_dir->path()));
    const QStringList history = contents(store.history(kPeer));
    QCOMPARE(history.size(), 50);
    QCOMPARE(history.first(), QStringLiteral("0"));
    QCOMPARE(history.last(), QStringLiteral("49"));
    store.closeDB();
}

// Which offers a peer fetched lives in a table of its own: the message table keeps the format
// fixed for it, and a file made before the table existed gets it when opened.
void TestChatDb::fetchedOffersAreKeptBesideTheMessageTable()
{
    // One offer to each peer, so that reading or deleting the fetches of one conversation can be
    // seen to leave those of the other alone.
    const Message offer = Message::sent(kPeer, QString::fromLatin1(Message::kFileOfferType), QStringLiteral("report.pdf"));
    const Message other = Message::sent(kOtherPeer, QString::fromLatin1(Message::kFileOfferType), QStringLiteral("notes.txt"));
    {
        // A file as an older program leaves it: the message table alone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(m_dir->filePath(QStringLiteral("chatdb.db")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QString::fromLatin1(sql::kCreateTable)));
        QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = 1")));
        // Finishing the query releases its statement before the connection closes. The handles
        // then go out of scope, as removeDatabase() needs.
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));

    qint64 offerId = 0;
    {
        chatDB store;
        QVERIFY(store.initDB(m_dir->path()));
        const Result<qint64> stored = store.insertMessage(offer);
        QVERIFY(stored);
        offerId = *stored;
        const Result<qint64> otherId = store.insertMessage(other);
        QVERIFY(otherId);
        QVERIFY(store.insertMessage(received(kPeer, QStringLiteral("thanks"))));
        // Success and emptiness are checked apart: the table has been added to the older file and
        // can be read, and it holds no fetch yet.
        QVERIFY(store.fetchedOffers(kPeer));
        QVERIFY(store.fetchedOffers(kPeer)->isEmpty());

        // Fetches are recorded by the id of the offer's row and read back by peer. The offer is
        // recorded twice with different times, and one entry with 11:30:00 is expected after
        // reopening, not two.
        QVERIFY(store.recordOfferFetched(offerId, QStringLiteral("2024-3-7 10:00:00")));
        QVERIFY(store.recordOfferFetched(*otherId, QStringLiteral("2024-3-7 10:00:01")));
        // Fetched again later: the later time is kept.
        QVERIFY(store.recordOfferFetched(offerId, QStringLiteral("2024-3-7 11:30:00")));
        store.closeDB();
    }

    chatDB store;
    QVERIFY(store.initDB(m_dir->path()));
    const Result<QList<OfferFetch>> fetched = store.fetchedOffers(kPeer);
    QVERIFY(fetched);
    QCOMPARE(*fetched, (QList<OfferFetch>{{offer.content, offer.datetime, QStringLiteral("2024-3-7 11:30:00")}}));
    QCOMPARE(store.fetchedOffers(kOtherPeer)->size(), 1);
    // Sent rows have an empty ipAddress, so a lookup on that column with an empty text could match
    // both offers. None may be returned.
    QCOMPARE(store.fetchedOffers(QString())->size(), 0);
    // The message table is as the file format fixes it, its rows untouched, the version unchanged.
    QCOMPARE(scalar(store, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name='message'")),
             QString::fromLatin1(sql::kCreateTable));
    QCOMPARE(scalar(store, QStringLiteral("PRAGMA user_version")), QStringLiteral("1"));
    // The offer and the reply "thanks": recording fetches has added no row to the message table.
    QCOMPARE(store.history(kPeer)->size(), 2);

    // A deleted conversation takes its fetches with it.
    QVERIFY(store.deleteConversation(kPeer));
    // The entries have to go together with the conversation, while the other peer's single fetch
    // stays.
    QCOMPARE(store.fetchedOffers(kPeer)->size(), 0);
    QCOMPARE(store.fetchedOffers(kOtherPeer)->size(), 1);
    store.closeDB();
}

// The tests need an event loop's application object but no display, so the variant without a GUI
// is used. The generated moc file is included after it because the class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestChatDb)
#include "tst_chatdb.moc"
