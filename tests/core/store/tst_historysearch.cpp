// Paging a conversation by row id and the full-text search of the history, on a real file.

#include "store/chatdb.h"
#include "store/searchindex.h"
#include "store/statements.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace ryvo;
using namespace Qt::StringLiterals;

namespace {

// Checks reading one peer's history in pages by row id, and the full-text search over stored
// messages, against a SQLite file in a temporary directory. Tests build messages with received()
// and sent(), store them as a batch, and then either walk the pages or call indexAll() and compare
// what found() returns. Indexing is a separate step from storing, so a search test has to run
// indexAll() after its inserts and before it expects hits. The tests share one store member, which
// is opened by each test and closed again in cleanup().
const QString kPeer = QStringLiteral("192.168.1.20");
const QString kOtherPeer = QStringLiteral("192.168.1.21");

// The sender's address becomes the message's ipAddress, which is what files the row under that
// peer's conversation.
Message received(const QString &from, const QString &content)
{
    return Message::received(from, QString::fromLatin1(Message::kTextType), content);
}

// Here the address is the recipient's. Paging by peer returns these rows together with the
// received ones.
Message sent(const QString &to, const QString &content)
{
    return Message::sent(to, QString::fromLatin1(Message::kTextType), content);
}

// Indexes every stored row, as the program does a moment after they were stored.
void indexAll(chatDB &store)
{
    // QVERIFY leaves only the function it stands in, so a failure in this helper is recorded but
    // the calling test goes on to its next line. The macro also needs a function returning void.
    SearchIndex *index = store.searchIndex();
    QVERIFY(index);
    // The bound turns an index that keeps reporting progress without finishing into a failure
    // instead of a hang.
    for (int guard = 0; guard < 10'000; ++guard) {
        const Result<int> indexed = index->indexStep(300);
        // The conditional asks for error() only when the step failed.
        QVERIFY2(indexed, qPrintable(indexed ? QString() : indexed.error()));
        // A step that indexed nothing is the sign that the index has caught up, so the loop takes
        // one step more than the work itself needs.
        if (*indexed == 0)
            return;
    }
    QFAIL("the index never completes");
}

// The contents a search finds, newest first, or why it failed.
QStringList found(chatDB &store, const QString &text)
{
    // A missing index or a failed search comes back as a one-entry list in angle brackets. A test
    // row that expects no hits therefore still fails on a query error, and shows its text.
    SearchIndex *index = store.searchIndex();
    if (!index)
        return {QStringLiteral("<no index>")};
    const Result<QList<SearchHit>> hits = index->search(text, sql::kSearchLimit);
    if (!hits)
        return {QStringLiteral("<failed: ") + hits.error() + QLatin1Char('>')};
    QStringList contents;
    for (const SearchHit &hit : *hits)
        contents << hit.stored.message.content;
    return contents;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each data row of a
// data-driven one, so no test sees rows stored by another.
class TestHistorySearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scrollingBackReadsEveryMessageOnce();
    void pagesAroundARowReachBothEnds();
    void searchMatchesWordsAsTyped_data();
    void searchMatchesWordsAsTyped();
    void searchIsNewestFirstAndMarksTheWords();
    void deletingAConversationRemovesItsResults();
    void olderFileGetsTheIndexOnOpen();
    void hitsCarryTheNotVerifiedMark();

private:
    // Owns the directory: resetting the pointer deletes it together with the database file. It is
    // declared before the store, so the store is destroyed first.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Closed after each test: a connection left open at the end keeps its statements and pages.
    chatDB m_store;
};

void TestHistorySearch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestHistorySearch::cleanup()
{
    // The database has to be closed before its directory is removed, since the connection still
    // holds the file open.
    m_store.closeDB();
    m_dir.reset();
}

void TestHistorySearch::scrollingBackReadsEveryMessageOnce()
{
    chatDB &store = m_store;
    QVERIFY(store.initDB(m_dir->path()));
    // 1,050 messages with the peer, both directions, interleaved with another peer's rows so the
    // ids of the conversation have gaps.
    QList<Message> batch;
    // Every third message is sent and the rest received. The other peer gets a row after each i
    // divisible by 7, so 150 foreign rows lie between the 1,050.
    for (int i = 0; i < 1050; ++i) {
        const QString text = QStringLiteral("m%1").arg(i);
        batch << (i % 3 == 0 ? sent(kPeer, text) : received(kPeer, text));
        if (i % 7 == 0)
            batch << received(kOtherPeer, QStringLiteral("other %1").arg(i));
    }
    QVERIFY(store.insertMessages(batch));

    // The bound is exclusive, so the largest possible id starts at the newest message. Rows within
    // a page run from oldest to newest.
    Result<HistoryPage> page = store.historyBefore(kPeer, std::numeric_limits<qint64>::max(), 100);
    QVERIFY(page);
    QList<StoredMessage> shown = page->rows;
    int reads = 1;
    while (page->more) {
        // The oldest row held is the next bound. Being exclusive, it is not read twice.
        page = store.historyBefore(kPeer, shown.first().id, 100);
        QVERIFY(page);
        // An empty page that still announced more would leave the bound where it is and the loop
        // without an end.
        QVERIFY(!page->rows.isEmpty());
        QVERIFY(page->rows.size() <= 100);
        shown = page->rows + shown;
        ++reads;
    }
    // Ten full pages make 1,000 messages and the eleventh brings the last 50, with more already
    // false, so no extra empty read is needed.
    QCOMPARE(reads, 11);
    QCOMPARE(shown.size(), 1050);
    for (int i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i].message.content, QStringLiteral("m%1").arg(i));
        if (i > 0)
            QVERIFY(shown[i].id > shown[i - 1].id);
    }
    // Past the first message there is nothing more.
    page = store.historyBefore(kPeer, shown.first().id, 100);
    QVERIFY(page);
    QVERIFY(page->rows.isEmpty());
    QVERIFY(!page->more);
}

void TestHistorySearch::pagesAroundARowReachBothEnds()
{
    chatDB &store = m_store;
    QVERIFY(store.initDB(m_dir->path()));
    QList<Message> batch;
    for (int i = 0; i < 250; ++i)
        batch << (i % 2 ? sent(kPeer, QStringLiteral("m%1").arg(i)) : received(kPeer, QStringLiteral("m%1").arg(i)));
    // The newest row of the file belongs to someone else. It must not make the peer's last page
    // claim that more follows.
    batch << received(kOtherPeer, QStringLiteral("elsewhere"));
    QVERIFY(store.insertMessages(batch));
    // Ids start above 0, so 0 as the exclusive lower bound takes in the first row, and -1 lifts
    // the limit.
    const Result<HistoryPage> all = store.historyAfter(kPeer, 0, -1);
    QVERIFY(all);
    QCOMPARE(all->rows.size(), 250);
    QVERIFY(!all->more);
    const qint64 middle = all->rows[120].id;

    // The way a search result is opened: the row and the older ones, then the newer ones.
    const Result<HistoryPage> before = store.historyBefore(kPeer, middle + 1, 51);
    const Result<HistoryPage> after = store.historyAfter(kPeer, middle, 50);
    QVERIFY(before && after);
    QCOMPARE(before->rows.last().id, middle);
    QCOMPARE(before->rows.first().message.content, QStringLiteral("m70"));
    QCOMPARE(after->rows.first().message.content, QStringLiteral("m121"));
    QVERIFY(before->more && after->more);

    // Walking forward from there reaches the newest message, each once.
    QList<StoredMessage> run = before->rows + after->rows;
    Result<HistoryPage> page = after;
    while (page->more) {
        page = store.historyAfter(kPeer, run.last().id, 100);
        QVERIFY(page);
        run += page->rows;
    }
    // The two pages hold 51 + 50 = 101 rows, and the walk adds m171 to m249, which is 79 more.
    QCOMPARE(run.size(), 180);
    QCOMPARE(run.last().message.content, QStringLiteral("m249"));
    for (int i = 1; i < run.size(); ++i)
        QVERIFY(run[i].id > run[i - 1].id);
}

// Each row gives the typed text and the contents expected back. Typed words must all occur, the
// end of a word may be left off, and the signs and operators of the FTS5 query language have no
// special effect.
void TestHistorySearch::searchMatchesWordsAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    QTest::newRow("prefix") << "addr" << QStringList{u"Our new ADDRESS is Mühlenweg 5"_s};
    QTest::newRow("case and accents") << "muhlen" << QStringList{u"Our new ADDRESS is Mühlenweg 5"_s};
    QTest::newRow("accented query") << "CAFÉ" << QStringList{u"meet at the cafe"_s};
    QTest::newRow("every word") << "new 5" << QStringList{u"Our new ADDRESS is Mühlenweg 5"_s};
    // Matching extends what was typed, not what was stored: "address" does not satisfy the longer
    // "addressbook".
    QTest::newRow("word missing") << "new addressbook" << none;
    QTest::newRow("quote") << "\"cafe" << QStringList{u"meet at the cafe"_s};
    QTest::newRow("unbalanced quotes") << "say \"hi" << QStringList{u"I say \"hi\" to you"_s};
    QTest::newRow("star") << "caf*" << QStringList{u"meet at the cafe"_s};
    QTest::newRow("AND as a word") << "cats AND dogs" << QStringList{u"cats AND dogs"_s};
    // No message holds all three words. Read as an operator, OR would have returned both the cafe
    // and the address message.
    QTest::newRow("OR is not an alternative") << "cafe OR address" << none;
    QTest::newRow("NOT as a word") << "NOT" << none;
    QTest::newRow("NEAR(") << "NEAR(cats dogs" << none;
    QTest::newRow("NEAR as a word") << "near( the" << QStringList{u"the house near the river"_s};
    QTest::newRow("column filter") << "content:cafe" << none;
    QTest::newRow("caret and plus") << "^meet + cafe" << QStringList{u"meet at the cafe"_s};
    // Several words start with m, yet none is found, because a single typed character is not
    // treated as a prefix. That is also how "5" above matches the house number.
    QTest::newRow("one character is a whole word") << "m" << none;
    // The hyphen splits this into "say" and "h", and the last part still matches the beginning of
    // "hi", although it is one character long.
    QTest::newRow("a word in parts") << "say-h" << QStringList{u"I say \"hi\" to you"_s};
    QTest::newRow("only signs") << "\"* ( ) :" << none;
    QTest::newRow("blank") << "   " << none;
}

void TestHistorySearch::searchMatchesWordsAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);

    chatDB &store = m_store;
    QVERIFY(store.initDB(m_dir->path()));
    QVERIFY(store.insertMessages({received(kPeer, QStringLiteral("Our new ADDRESS is Mühlenweg 5")),
                                  sent(kPeer, QStringLiteral("meet at the cafe")),
                                  received(kOtherPeer, QStringLiteral("I say \"hi\" to you")),
                                  received(kOtherPeer, QStringLiteral("cats AND dogs")),
                                  sent(kOtherPeer, QStringLiteral("the house near the river"))}));
    indexAll(store);
    QCOMPARE(found(store, typed), expected);
}

void TestHistorySearch::searchIsNewestFirstAndMarksTheWords()
{
    chatDB &store = m_store;
    QVERIFY(store.initDB(m_dir->path()));
    QList<Message> batch;
    for (int i = 0; i < 150; ++i)
        batch << received(i % 2 ? kPeer : kOtherPeer, QStringLiteral("number %1 of the lottery").arg(i));
    QVERIFY(store.insertMessages(batch));
    indexAll(store);

    // The words are typed in the opposite order to the text and cut short, which matters for the
    // marks checked below.
    const Result<QList<SearchHit>> hits = store.searchIndex()->search(QStringLiteral("lot numb"), sql::kSearchLimit);
    QVERIFY(hits);
    // All 150 messages match, but the limit keeps the newest 100, numbers 149 down to 50.
    QCOMPARE(hits->size(), 100);
    QCOMPARE(hits->first().stored.message.content, QStringLiteral("number 149 of the lottery"));
    QCOMPARE(hits->last().stored.message.content, QStringLiteral("number 50 of the lottery"));
    QCOMPARE(hits->first().stored.message.ipAddress, kPeer);
    for (qsizetype i = 1; i < hits->size(); ++i)
        QVERIFY(hits->at(i).stored.id < hits->at(i - 1).stored.id);
    const SearchHit &hit = hits->first();
    QStringList marked;
    for (const TextMark &mark : hit.marks)
        marked << hit.excerpt.mid(mark.start, mark.length);
    // Marks follow the order of the text, not of the query, and cover the whole word: "numb" marks
    // "number".
    QCOMPARE(marked, (QStringList{u"number"_s, u"lottery"_s}));
}

void TestHistorySearch::hitsCarryTheNotVerifiedMark()
{
    chatDB &store = m_store;
    QVERIFY(store.initDB(m_dir->path()));
    QList<Message> batch;
    for (int i = 0; i < 6; ++i) {
        Message message = received(kPeer, QStringLiteral("parcel %1").arg(i));
        // Picks messages 1 and 4 out of six, so marked and unmarked hits alternate within one
        // result.
        message.unverified = i % 3 == 1;
        batch << message;
    }
    QVERIFY(store.insertMessages(batch));
    QVERIFY(store.insertMessage(received(kOtherPeer, QStringLiteral("unrelated"))));
    indexAll(store);

    const Result<QList<SearchHit>> hits = store.searchIndex()->search(QStringLiteral("parcel"), sql::kSearchLimit);
    QVERIFY(hits);
    QStringList marked;
    for (const SearchHit &hit : *hits) {
        if (hit.stored.message.unverified)
            marked << hit.stored.message.content;
    }
    QCOMPARE(marked, (QStringList{u"parcel 4"_s, u"parcel 1"_s}));
}

void TestHistorySearch::deletingAConversationRemovesItsResults()
{
    chatDB &store = m_store;
    QVERIFY(store.initDB(m_dir->path()));
    QVERIFY(store.insertMessages({received(kPeer, QStringLiteral("the key is under the mat")),
                                  sent(kPeer, QStringLiteral("which key")),
                                  received(kOtherPeer, QStringLiteral("my key is lost"))}));
    indexAll(store);
    QCOMPARE(found(store, QStringLiteral("key")).size(), 3);

    QVERIFY(store.deleteConversation(kPeer));
    // No indexing step runs between the deletion and this search, so the deletion itself must take
    // the rows out of the results.
    QCOMPARE(found(store, QStringLiteral("key")), QStringList{u"my key is lost"_s});
    // The index agrees with the table: FTS5's own check reads every indexed text back.
    QSqlQuery check(store.getDataBase());
    // An INSERT into the column named like the table is an FTS5 command. It stores no row, and
    // fails when the check finds a mismatch.
    QVERIFY2(check.exec(QStringLiteral("INSERT INTO message_fts(message_fts) VALUES('integrity-check')")),
             qPrintable(check.lastError().text()));

    // A message stored afterwards with the same words is found, and only it.
    QVERIFY(store.insertMessage(received(kPeer, QStringLiteral("found the key"))));
    indexAll(store);
    QCOMPARE(found(store, QStringLiteral("key")), (QStringList{u"found the key"_s, u"my key is lost"_s}));
}

void TestHistorySearch::olderFileGetsTheIndexOnOpen()
{
    // A history written before the index existed: the table `message` and its rows, nothing else.
    const QString path = m_dir->filePath(QStringLiteral("chatdb.db"));
    {
        // The inner block ends the lifetime of the connection object and its query before
        // removeDatabase(), which requires that neither is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(QString::fromLatin1(sql::kCreateTable)), qPrintable(query.lastError().text()));
        QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = 1")));
        // One transaction around the 1,200 inserts avoids a separate commit for each row.
        QVERIFY(db.transaction());
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO message (sourceName,ipAddress,datetime,content,type,status,destIP) "
                                             "VALUES ('Ann', ?, '2024-01-0' || ?, ?, 'text', '', '')")));
        for (int i = 0; i < 1200; ++i) {
            query.addBindValue(kPeer);
            // The day stays between 1 and 9 because the SQL text already supplies the leading
            // zero. Dates thus repeat every nine rows and do not follow the row ids.
            query.addBindValue(i % 9 + 1);
            query.addBindValue(i == 17 ? QStringLiteral("the Zürich invoice") : QStringLiteral("filler %1").arg(i));
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        QVERIFY(db.commit());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));

    chatDB &store = m_store;
    QVERIFY(store.initDB(m_dir->path()));
    SearchIndex *index = store.searchIndex();
    QVERIFY(index);
    QVERIFY(index->wasCreated());
    QCOMPARE(index->indexedUpTo(), 0);
    // Before the first step the search succeeds and finds nothing, rather than reporting an error.
    QCOMPARE(found(store, QStringLiteral("zurich")), QStringList());
    indexAll(store);
    QCOMPARE(found(store, QStringLiteral("zurich")), QStringList{u"the Zürich invoice"_s});
    // The rows are as they were.
    const Result<HistoryPage> all = store.historyAfter(kPeer, 0, -1);
    QVERIFY(all);
    QCOMPARE(all->rows.size(), 1200);
    QCOMPARE(all->rows[17].message.sourceName, QStringLiteral("Ann"));

    // Opened again, the index is kept, not made anew.
    store.closeDB();
    chatDB &again = m_store;
    QVERIFY(again.initDB(m_dir->path()));
    QVERIFY(again.searchIndex());
    QVERIFY(!again.searchIndex()->wasCreated());
    // The position reached survives closing the file: it is the id of the last row, and the search
    // below works without another indexing step.
    QCOMPARE(again.searchIndex()->indexedUpTo(), all->rows.last().id);
    QCOMPARE(found(again, QStringLiteral("invo")), QStringList{u"the Zürich invoice"_s});
}

// Supplies main() with a QCoreApplication, which Qt needs to load the SQLite driver, and without
// any GUI.
QTEST_GUILESS_MAIN(TestHistorySearch)
#include "tst_historysearch.moc"
