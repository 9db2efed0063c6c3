/*
 * Drives downloads from one peer through two or three lifetimes of the receiving side. A test
 * builds a Run in a block, brings downloads to a certain state and lets the block close it; a
 * later Run over the same data folder then restores what was kept, and its tasks are compared with
 * what was left. The data folder and the served folder last for one test, so they carry the state
 * from Run to Run. Where a test needs both a broken download and the real server, leavePartial()
 * comes first, because its fake peer listens on the port that startServer() takes afterwards.
 */
#include "download/downloader.h"
#include "download/safefilename.h"
#include "offer/byterange.h"
#include "shell/chathistory.h"
#include "shell/peertable.h"
#include "shell/receivedfiles.h"
#include "store/message.h"
#include "store/storethread.h"
#include "support/fakepeer.h"
#include "support/randombytes.h"
#include "support/servedfolder.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>

using namespace ryvo;
using namespace std::chrono_literals;

namespace {

const QString kPeer = test::ServedFolder::loopbackPeer();

// The receiving side of one run of the program: the history over a data folder that outlives the
// run, the Downloader over the served folder's download folder and what keeps their states. The
// serving side (the file offer server of the ServedFolder) stays up across runs.
struct Run
{
    Run(const QString &dataFolder, const test::ServedFolder &served)
        : history(dataFolder, devices)
        , downloader(served.downloads(), served.port())
        , received(downloader, history)
    {
    }
    // The body runs before the members are destroyed, so the history closes while the downloader
    // and the keeper still exist.
    ~Run() { history.close(); }

    // The offer of `name` from the peer, as received and stored.
    bool offered(const QString &name)
    {
        // The offer goes straight into the history, not over the network, so no server has to be
        // running yet.
        return bool(history.storeReceivedNow({Message::received(kPeer, QLatin1String(Message::kFileOfferType), name)}));
    }
    // What earlier runs kept, restored; false when it did not come.
    bool restore()
    {
        // QSignalSpy::wait() counts signals that arrive while it waits, so keptRestored has to
        // come from the event loop. Emitted inside restoreKept(), it would leave wait() to run out
        // its 10 seconds and return false.
        QSignalSpy restored(&received, &ReceivedFiles::keptRestored);
        received.restoreKept();
        return restored.wait(10000);
    }
    // Walks the whole list and lets later matches replace earlier ones, so the result is the last
    // match in the order of tasks(), or null without one. The pointer is borrowed from the
    // downloader and must not be used after this Run.
    const DownloadTask *newest(const QString &name) const
    {
        const DownloadTask *found = nullptr;
        for (const DownloadTask *task : downloader.tasks()) {
            if (task->peerAddress() == kPeer && task->offeredName() == name)
                found = task;
        }
        return found;
    }
    // Waits for download `id` to finish or fail; the path when it finished.
    std::optional<QString> wait(int id)
    {
        std::optional<QString> path;
        bool over = false;
        // Declared after the locals that the lambdas capture, so it is destroyed before them and
        // cuts both connections. No later signal can then write to a variable that is gone.
        QObject context;
        QObject::connect(&downloader, &Downloader::finished, &context, [&](int which, const QString &saved) {
            if (which == id) {
                path = saved;
                over = true;
            }
        });
        QObject::connect(&downloader, &Downloader::failed, &context, [&](int which) {
            // A failed signal ends the wait when the task has also left Running; one that comes
            // while the task still runs is passed over. An end already seen is kept.
            const DownloadTask *task = downloader.task(which);
            over = over || (which == id && task && task->state() != DownloadTask::State::Running);
        });
        // Both a failure and a wait of 60 seconds without an end return nothing. The warning tells
        // them apart in the log, and callers look at the task's state as well.
        if (!QTest::qWaitFor([&] { return over; }, 60000))
            qWarning() << "download" << id << "neither finished nor failed";
        return path;
    }
    // Hands every write to the store and waits for them: what a shutdown commits.
    void settle() { history.writer().runAndWait([](chatDB &) {}); }

    // Members are built in this order whatever the constructor's list says: devices is handed to
    // history, and downloader and history are handed to received, so they must stay above what
    // takes them.
    PeerTable devices;
    ChatHistory history;
    Downloader downloader;
    ReceivedFiles received;
};

// Nothing means that the file could not be opened; an empty file gives an empty array.
std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

// What became of the peers' offers survives a restart of the receiving copy: a new history,
// downloader and keeper over the same files show each download as it was left, and a partial one
// resumes from its kept bytes against the real file offer server.
class TestReceivedFiles : public QObject
{
    Q_OBJECT

private slots:
    // Writing to a socket whose other end has closed raises SIGPIPE, which ends the process by
    // default. Ignored, it becomes an ordinary write error, and these tests do break connections
    // off.
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }
    void init();
    void cleanup();
    void statesSurviveARestart();
    void partialResumesAfterARestart();
    void partialOfAFileGoneFromThePeerFails();
    void filesGoneSinceAreSaid_data();
    void filesGoneSinceAreSaid();
    void cancelledAndDeletedAreForgotten_data();
    void cancelledAndDeletedAreForgotten();

private:
    // Run 1 leaves "movie.bin" partly downloaded (a stand-in peer breaks off after `*sent` bytes;
    // on return, those kept); the served content is `content`.
    void leavePartial(Run &run, const QByteArray &content, qint64 *sent);

    std::unique_ptr<test::TestEnvironment> m_environment;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<test::ServedFolder> m_served;
};

void TestReceivedFiles::init()
{
    m_environment = std::make_unique<test::TestEnvironment>();
    m_data = std::make_unique<QTemporaryDir>();
    m_served = std::make_unique<test::ServedFolder>();
    QVERIFY(m_data->isValid());
    QVERIFY(m_served->isValid());
}

void TestReceivedFiles::cleanup()
{
    // The reverse of the order in init(), so the environment is still in place while the folders
    // are removed.
    m_served.reset();
    m_data.reset();
    m_environment.reset();
}

// Needs the served folder's port free. The real file is served first so that the fake peer can
// announce its size and modification time; the download begun here can then go on against the real
// server as the same file.
void TestReceivedFiles::leavePartial(Run &run, const QByteArray &content, qint64 *sent)
{
    QVERIFY(m_served->serve(QStringLiteral("movie.bin"), content));
    QVERIFY(run.offered(QStringLiteral("movie.bin")));
    const QByteArray lastModified = httpDate(QFileInfo(m_served->served(QStringLiteral("movie.bin"))).lastModified());
    test::FakePeer broken(test::brokenAnswer(content.size(), lastModified, *sent), false);
    QVERIFY(broken.listen(m_served->port()));
    const int id = run.downloader.download(kPeer, QStringLiteral("movie.bin"));
    // No path may mean a failure or a timeout; the check for Interrupted below settles which it
    // was.
    QVERIFY(!run.wait(id));
    const DownloadTask *task = run.downloader.task(id);
    QCOMPARE(task->state(), DownloadTask::State::Interrupted);
    // The receiver may have kept less than the peer sent, so the real count goes back through
    // `sent` for callers to compare exactly. Zero would leave nothing to resume.
    QVERIFY(task->received() > 0 && task->received() <= *sent);
    *sent = task->received();
    // Frees the port for a startServer() that follows.
    broken.close();
}

void TestReceivedFiles::statesSurviveARestart()
{
    const QByteArray done = test::randomBytes(300 * 1024, 1);
    const QByteArray partial = test::randomBytes(2 * 1024 * 1024, 2);
    // 700 * 1024 + 3 is 716803 bytes, off any round block size and well below the 2097152 of the
    // whole file, so the break falls in the middle.
    qint64 sent = 700 * 1024 + 3;
    QString savedPath;
    {
        Run before(m_data->path(), *m_served);
        leavePartial(before, partial, &sent);
        // A failing QVERIFY inside leavePartial() returns from that helper alone, so the caller
        // has to stop itself.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_served->startServer());
        QVERIFY(m_served->serve(QStringLiteral("report.pdf"), done));
        QVERIFY(before.offered(QStringLiteral("report.pdf")));
        const std::optional<QString> saved = before.wait(before.downloader.download(kPeer, QStringLiteral("report.pdf")));
        QVERIFY(saved);
        savedPath = *saved;
        // Offered, then gone from the sender before it was asked for.
        QVERIFY(m_served->serve(QStringLiteral("gone.txt"), "soon gone"));
        QVERIFY(QFile::remove(m_served->served(QStringLiteral("gone.txt"))));
        QVERIFY(before.offered(QStringLiteral("gone.txt")));
        QVERIFY(!before.wait(before.downloader.download(kPeer, QStringLiteral("gone.txt"))));
        before.settle();
    }

    Run after(m_data->path(), *m_served);
    QVERIFY(after.restore());
    // One task for each outcome: movie.bin broken off, report.pdf done, gone.txt refused.
    QCOMPARE(after.downloader.tasks().size(), 3);

    const DownloadTask *saved = after.newest(QStringLiteral("report.pdf"));
    QVERIFY(saved);
    QCOMPARE(saved->state(), DownloadTask::State::Done);
    QCOMPARE(saved->path(), savedPath);
    QVERIFY(!saved->fileMissing());
    QCOMPARE(readFile(saved->path()), std::optional<QByteArray>(done));

    const DownloadTask *interrupted = after.newest(QStringLiteral("movie.bin"));
    QVERIFY(interrupted);
    QCOMPARE(interrupted->state(), DownloadTask::State::Interrupted);
    QCOMPARE(interrupted->received(), sent);
    QCOMPARE(interrupted->total(), qint64(partial.size()));
    QVERIFY(interrupted->isRestored());
    QVERIFY(!interrupted->error().isEmpty());

    const DownloadTask *failed = after.newest(QStringLiteral("gone.txt"));
    QVERIFY(failed);
    QCOMPARE(failed->state(), DownloadTask::State::Failed);
    QCOMPARE(failed->refusedStatus(), 404);
    QVERIFY2(failed->error().contains(QStringLiteral("HTTP 404")), qPrintable(failed->error()));

    // A restored download that broke off waits for the person, not for its peer to be heard.
    after.downloader.peerReturned(kPeer);
    QCOMPARE(interrupted->state(), DownloadTask::State::Interrupted);
    // The refused gone.txt has left neither a file nor a ".part", while the partial movie.bin is
    // still on disk.
    QCOMPARE(m_served->downloadFolderEntries(), (QStringList{QStringLiteral("movie.bin.part"), QStringLiteral("report.pdf")}));
}

void TestReceivedFiles::partialResumesAfterARestart()
{
    const QByteArray content = test::randomBytes(4 * 1024 * 1024 + 17, 3);
    // If all 1048585 bytes are kept, 3145736 of the 4194321 are left for the real server to send.
    qint64 sent = 1024 * 1024 + 9;
    {
        Run before(m_data->path(), *m_served);
        leavePartial(before, content, &sent);
        if (QTest::currentTestFailed())
            return;
        before.settle();
    }
    QVERIFY(m_served->startServer());
    {
        Run after(m_data->path(), *m_served);
        QVERIFY(after.restore());
        const DownloadTask *kept = after.newest(QStringLiteral("movie.bin"));
        QVERIFY(kept);
        const int id = kept->id();
        // Asking for the file again goes on with the kept download.
        QCOMPARE(after.downloader.download(kPeer, QStringLiteral("movie.bin")), id);
        const std::optional<QString> path = after.wait(id);
        QVERIFY2(path, qPrintable(after.downloader.task(id)->error()));
        QCOMPARE(after.downloader.task(id)->resumedFrom(), sent);
        // The first bytes came from the stand-in as 'X': fetched again, they would be the file's.
        QVERIFY(readFile(*path) == QByteArray(sent, 'X') + content.sliced(sent));
        // The ".part" name has gone along with the finish.
        QCOMPARE(m_served->downloadFolderEntries(), QStringList{QStringLiteral("movie.bin")});
        after.settle();
    }
    // And once done, the next run has it done.
    Run third(m_data->path(), *m_served);
    QVERIFY(third.restore());
    const DownloadTask *done = third.newest(QStringLiteral("movie.bin"));
    QVERIFY(done);
    QCOMPARE(done->state(), DownloadTask::State::Done);
    QCOMPARE(done->path(), QDir(m_served->downloads()).filePath(QStringLiteral("movie.bin")));
}

void TestReceivedFiles::partialOfAFileGoneFromThePeerFails()
{
    const QByteArray content = test::randomBytes(1024 * 1024, 6);
    qint64 sent = 100 * 1024;
    {
        Run before(m_data->path(), *m_served);
        leavePartial(before, content, &sent);
        if (QTest::currentTestFailed())
            return;
    }
    // Removed while no server runs, so the resumed request is the first to find it missing.
    QVERIFY(QFile::remove(m_served->served(QStringLiteral("movie.bin"))));
    QVERIFY(m_served->startServer());
    // Nothing called settle() in the block above, so the partial's state has to be in the file by
    // the time ~Run has closed the history.
    Run after(m_data->path(), *m_served);
    QVERIFY(after.restore());
    const int id = after.newest(QStringLiteral("movie.bin"))->id();
    QCOMPARE(after.downloader.download(kPeer, QStringLiteral("movie.bin")), id);
    QVERIFY(!after.wait(id));
    // Gone for good: asking again cannot help, and nothing of it is left behind.
    const DownloadTask *task = after.downloader.task(id);
    QCOMPARE(task->state(), DownloadTask::State::Failed);
    QCOMPARE(task->refusedStatus(), 404);
    QCOMPARE(m_served->downloadFolderEntries(), QStringList());
}

void TestReceivedFiles::filesGoneSinceAreSaid_data()
{
    QTest::addColumn<bool>("savedOne");
    QTest::newRow("saved file deleted") << true;
    QTest::newRow("partial file deleted") << false;
}

void TestReceivedFiles::filesGoneSinceAreSaid()
{
    QFETCH(bool, savedOne);
    const QByteArray content = test::randomBytes(1024 * 1024, 4);
    QString path;
    {
        Run before(m_data->path(), *m_served);
        if (savedOne) {
            QVERIFY(m_served->startServer());
            QVERIFY(m_served->serve(QStringLiteral("movie.bin"), content));
            QVERIFY(before.offered(QStringLiteral("movie.bin")));
            const std::optional<QString> saved = before.wait(before.downloader.download(kPeer, QStringLiteral("movie.bin")));
            QVERIFY(saved);
            path = *saved;
        } else {
            qint64 sent = 4096;
            leavePartial(before, content, &sent);
            if (QTest::currentTestFailed())
                return;
            // The task's path is the final name; partialPath() turns it into the name on disk
            // until the finish, movie.bin.part here.
            path = partialPath(before.newest(QStringLiteral("movie.bin"))->path());
        }
        before.settle();
    }
    // Deleted between two Runs, so the loss can be noticed during the restore at the earliest.
    QVERIFY(QFile::remove(path));

    Run after(m_data->path(), *m_served);
    QVERIFY(after.restore());
    const DownloadTask *kept = after.newest(QStringLiteral("movie.bin"));
    QVERIFY(kept);
    if (savedOne) {
        // A finished download stays Done and is merely flagged as missing, whereas a lost partial
        // has nothing to go on from and fails.
        QCOMPARE(kept->state(), DownloadTask::State::Done);
        QVERIFY(kept->fileMissing());
    } else {
        QCOMPARE(kept->state(), DownloadTask::State::Failed);
        QVERIFY2(kept->error().contains(QStringLiteral("no longer there")), qPrintable(kept->error()));
        // Zero, unlike the 404 of a peer's refusal: this failure was found on the local disk,
        // without asking the peer.
        QCOMPARE(kept->refusedStatus(), 0);
    }
}

void TestReceivedFiles::cancelledAndDeletedAreForgotten_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("cancelled after the restart") << true;
    QTest::newRow("conversation deleted") << false;
}

void TestReceivedFiles::cancelledAndDeletedAreForgotten()
{
    QFETCH(bool, cancelled);
    const QByteArray content = test::randomBytes(1024 * 1024, 5);
    qint64 sent = 8192;
    {
        Run before(m_data->path(), *m_served);
        leavePartial(before, content, &sent);
        if (QTest::currentTestFailed())
            return;
        before.settle();
    }
    {
        Run second(m_data->path(), *m_served);
        QVERIFY(second.restore());
        const DownloadTask *kept = second.newest(QStringLiteral("movie.bin"));
        QVERIFY(kept);
        if (cancelled) {
            QVERIFY(second.downloader.cancel(kept->id()));
            // Checked with no event loop in between, so cancel() must have removed the partial
            // file by the time it returns.
            QVERIFY(!QFileInfo::exists(partialPath(kept->path())));
        } else {
            QVERIFY(second.history.deleteConversation(kPeer));
        }
        second.settle();
    }
    // A third Run is needed because the second has the task in memory; an empty list here shows
    // that the forgetting itself was stored.
    Run third(m_data->path(), *m_served);
    QVERIFY(third.restore());
    QVERIFY(third.downloader.tasks().isEmpty());
}

// The class with Q_OBJECT is defined in this .cpp file, so moc's output has to be included below
// it.
QTEST_GUILESS_MAIN(TestReceivedFiles)
#include "tst_receivedfiles.moc"
