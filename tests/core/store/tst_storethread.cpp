#include "store/chatdb.h"
#include "store/storethread.h"
#include "support/historycontents.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace ryvo;

namespace {

const QString kPeer = QStringLiteral("192.168.1.20");

Message received(const QString &content)
{
    return Message::received(kPeer, QString::fromLatin1(Message::kTextType), content);
}

using ryvo::test::contents;

// What one job saw and what its completion saw, in the order the completions came.
struct Completion
{
    int job = -1;
    bool ok = false;
    bool jobOffThisThread = false;
    bool onThisThread = false;
    QStringList visibleHere; // the history as the event loop's connection read it, in the completion
};

} // namespace

// The store thread against a real SQLite file: the history's durable writes run there, and what
// follows each commit runs on the thread that handed it in.
class TestStoreThread : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void completionsComeInOrderAfterTheirCommit();
    void failingCommitCompletesWithFailureAndKeepsEarlierRows();
    void stopRunsEveryWriteHandedIn();
    void completionOfAGoneContextIsDropped();

private:
    // Stores `batch` in one transaction on `writer`, as the history does.
    void store(StoreThread &writer, const QList<Message> &batch, int job, QList<Completion> &completions);

    std::unique_ptr<QTemporaryDir> m_dir;
    chatDB m_reader; // the event loop's own connection
};

void TestStoreThread::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(m_reader.initDB(m_dir->path()));
}

void TestStoreThread::cleanup()
{
    m_reader.closeDB();
    m_dir.reset();
}

void TestStoreThread::store(StoreThread &writer, const QList<Message> &batch, int job, QList<Completion> &completions)
{
    QThread *handing = QThread::currentThread();
    writer.run(
        [batch, handing](chatDB &db) {
            const bool ok = bool(db.insertMessages(batch));
            return std::pair{ok, QThread::currentThread() != handing};
        },
        this,
        [this, job, handing, &completions](std::pair<bool, bool> outcome) {
            completions.append({job, outcome.first, outcome.second, QThread::currentThread() == handing,
                                contents(m_reader.history(kPeer))});
        });
}

void TestStoreThread::completionsComeInOrderAfterTheirCommit()
{
    StoreThread writer(m_dir->path());
    QList<Completion> completions;
    constexpr int kJobs = 40;
    for (int i = 0; i < kJobs; ++i)
        store(writer, {received(QStringLiteral("m%1a").arg(i)), received(QStringLiteral("m%1b").arg(i))}, i, completions);
    QTRY_COMPARE(completions.size(), kJobs);

    QStringList expected;
    for (int i = 0; i < kJobs; ++i) {
        const Completion &c = completions.at(i);
        QCOMPARE(c.job, i);
        QVERIFY(c.ok);
        QVERIFY(c.jobOffThisThread);
        QVERIFY(c.onThisThread);
        // Each completion finds its rows already committed, read on another connection; later
        // jobs may have committed too.
        expected << QStringLiteral("m%1a").arg(i) << QStringLiteral("m%1b").arg(i);
        QCOMPARE(c.visibleHere.mid(0, expected.size()), expected);
    }
    QCOMPARE(contents(m_reader.history(kPeer)).size(), 2 * kJobs);
}

void TestStoreThread::failingCommitCompletesWithFailureAndKeepsEarlierRows()
{
    QSqlQuery trigger(m_reader.getDataBase());
    QVERIFY2(trigger.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON main.message "
                                         "WHEN NEW.content = 'refused' BEGIN SELECT RAISE(ABORT, 'refused by test'); END")),
             qPrintable(trigger.lastError().text()));
    const auto dropTrigger = qScopeGuard([&trigger] { (void)trigger.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse")); });

    StoreThread writer(m_dir->path());
    QList<Completion> completions;
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^history database statement failed: ")));
    store(writer, {received(QStringLiteral("kept"))}, 0, completions);
    store(writer, {received(QStringLiteral("before")), received(QStringLiteral("refused")), received(QStringLiteral("after"))}, 1,
          completions);
    store(writer, {received(QStringLiteral("later"))}, 2, completions);
    QTRY_COMPARE(completions.size(), 3);

    QVERIFY(completions.at(0).ok);
    QVERIFY(!completions.at(1).ok);
    QVERIFY(completions.at(2).ok);
    // Nothing of the failed batch stays, nothing stored before it is lost, and the next batch is
    // stored as usual.
    QCOMPARE(completions.at(1).visibleHere.value(0), QStringLiteral("kept"));
    QVERIFY(!completions.at(1).visibleHere.contains(QStringLiteral("before")));
    QCOMPARE(contents(m_reader.history(kPeer)), (QStringList{QStringLiteral("kept"), QStringLiteral("later")}));
}

void TestStoreThread::stopRunsEveryWriteHandedIn()
{
    constexpr int kJobs = 60;
    {
        StoreThread writer(m_dir->path());
        QList<Completion> completions;
        for (int i = 0; i < kJobs; ++i)
            store(writer, {received(QStringLiteral("m%1").arg(i))}, i, completions);
        writer.stop();
        QVERIFY(!writer.isRunning());
        // Every completion has come by the time stop() returned, in order.
        QCOMPARE(completions.size(), kJobs);
        QCOMPARE(completions.last().job, kJobs - 1);
        // Jobs handed in after the stop are not run.
        store(writer, {received(QStringLiteral("too late"))}, kJobs, completions);
    }
    chatDB again;
    QVERIFY(again.initDB(m_dir->path()));
    QSqlQuery count(m_reader.getDataBase());
    QVERIFY(count.exec(QStringLiteral("SELECT count(*), sum(content = 'too late') FROM message")));
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), kJobs);
    QCOMPARE(count.value(1).toInt(), 0);
}

void TestStoreThread::completionOfAGoneContextIsDropped()
{
    StoreThread writer(m_dir->path());
    auto context = std::make_unique<QObject>();
    int called = 0;
    bool ran = false;
    writer.run([](chatDB &db) { return bool(db.insertMessages({received(QStringLiteral("alone"))})); }, context.get(),
               [&called](bool) { ++called; });
    writer.run([](chatDB &db) { return bool(db.insertMessages({received(QStringLiteral("next"))})); }, this,
               [&ran](bool ok) { ran = ok; });
    context.reset();
    QTRY_VERIFY(ran);
    QCOMPARE(called, 0);
    QCOMPARE(contents(m_reader.history(kPeer)), (QStringList{QStringLiteral("alone"), QStringLiteral("next")}));
}

QTEST_GUILESS_MAIN(TestStoreThread)
#include "tst_storethread.moc"
