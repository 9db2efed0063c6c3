// Building and following the search index of a real history file on the event loop.

#include "shell/searchindexer.h"
#include "store/chatdb.h"
#include "store/searchindex.h"
#include "store/statements.h"
#include "support/consolecapture.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo;

namespace {

const QString kPeer = QStringLiteral("192.168.1.20");

QStringList found(chatDB &store, const QString &text)
{
    const Result<QList<SearchHit>> hits = store.searchIndex()->search(text, sql::kSearchLimit);
    if (!hits)
        return {QStringLiteral("<failed: ") + hits.error() + QLatin1Char('>')};
    QStringList contents;
    for (const SearchHit &hit : *hits)
        contents << hit.stored.message.content;
    return contents;
}

} // namespace

class TestSearchIndexer : public QObject
{
    Q_OBJECT

private slots:
    void olderHistoryIsIndexedInStepsWithProgress();
    void newMessagesAreFoundAtOnce();
};

void TestSearchIndexer::olderHistoryIsIndexedInStepsWithProgress()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A history of an earlier version: the message table and its rows, no index.
    constexpr int kRows = 60'000;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(dir.filePath(QStringLiteral("chatdb.db")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(QString::fromLatin1(sql::kCreateTable)), qPrintable(query.lastError().text()));
        QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = 1")));
        QVERIFY(db.transaction());
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO message (sourceName,ipAddress,datetime,content,type,status,destIP) "
                                             "VALUES ('Ann', ?, '2024-3-7 13:05:02', ?, '1', '', '')")));
        for (int i = 0; i < kRows; ++i) {
            query.addBindValue(kPeer);
            query.addBindValue(i == 7 ? QStringLiteral("the Kraków ticket") : QStringLiteral("words of message %1").arg(i));
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        QVERIFY(db.commit());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));

    test::ConsoleCapture console;
    chatDB store;
    QVERIFY(store.initDB(dir.path()));
    SearchIndexer indexer(store);
    QSignalSpy progress(&indexer, &SearchIndexer::progressed);
    QSignalSpy built(&indexer, &SearchIndexer::built);
    indexer.start();
    QVERIFY(indexer.isBuilding());
    QVERIFY(console.contains(QStringLiteral("indexing the history for search")));
    // Nothing is indexed before the event loop runs: the build is made of steps.
    QCOMPARE(store.searchIndex()->indexedUpTo(), 0);
    // A search meanwhile says it is not complete rather than answering from part of the history.
    QVERIFY(!indexer.catchUp());

    QTRY_COMPARE_WITH_TIMEOUT(built.size(), 1, 60'000);
    QVERIFY(!indexer.isBuilding());
    QCOMPARE(indexer.percent(), 100);
    QVERIFY(console.contains(QStringLiteral("history indexed for search: %1 messages in ").arg(kRows)));
    // Several steps, the loop free in between, with rising progress ending at 100.
    QVERIFY2(progress.size() >= 3, qPrintable(QString::number(progress.size())));
    int last = -1;
    for (const QList<QVariant> &signal : std::as_const(progress)) {
        QVERIFY(signal.at(0).toInt() >= last);
        last = signal.at(0).toInt();
    }
    QCOMPARE(last, 100);
    QVERIFY(indexer.catchUp());
    QCOMPARE(found(store, QStringLiteral("krakow")), QStringList{QStringLiteral("the Kraków ticket")});
    store.closeDB();
}

void TestSearchIndexer::newMessagesAreFoundAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    test::ConsoleCapture console;
    chatDB store;
    QVERIFY(store.initDB(dir.path()));
    SearchIndexer indexer(store);
    indexer.start();
    QVERIFY(!indexer.isBuilding());

    QVERIFY(store.insertMessage(Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("parcel arrives Monday"))));
    indexer.historyChanged();
    // Searched before the index followed on its own: the search brings it up to date first.
    QVERIFY(indexer.catchUp());
    QCOMPARE(found(store, QStringLiteral("parc")), QStringList{QStringLiteral("parcel arrives Monday")});
    // A new file is no older history: nothing to announce.
    QVERIFY(!console.contains(QStringLiteral("indexing the history for search")));
    store.closeDB();
}

QTEST_GUILESS_MAIN(TestSearchIndexer)
#include "tst_searchindexer.moc"
