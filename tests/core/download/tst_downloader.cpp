#include "download/downloader.h"
#include "download/safefilename.h"
#include "support/fakepeer.h"
#include "offer/byterange.h"
#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"
#include "support/randombytes.h"
#include "support/servedfolder.h"
#include "support/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <limits>
#include <optional>

using namespace ryvo;
using ryvo::test::brokenAnswer;
using ryvo::test::randomBytes;
using namespace std::chrono_literals;

namespace {

const QString kMe = QStringLiteral("127.0.0.1");
const QString kOtherPeer = QStringLiteral("127.0.0.2");

struct Outcome
{
    bool done = false;
    QString path;  // when done
    QString error; // when not
};

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

// The downloader against the real file offer server on loopback (offers made to 127.0.0.1), and
// against stand-in peers that misbehave.
class TestDownloader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void downloadIsByteIdentical();
    void refusals_data();
    void refusals();
    void hostileNames_data();
    void hostileNames();
    void badPeers_data();
    void badPeers();
    void bytesPastTheAnnouncedLength();
    void resumeFetchesOnlyTheRest();
    void changedFileStartsOver_data();
    void changedFileStartsOver();
    void peerComingBackResumes();
    void cancel();
    void buffersLiveOnlyWhileTransfersRun();
    void spaceIsCheckedFirst_data();
    void spaceIsCheckedFirst();
    void runningIntoTheReserveStops();
    void notEnoughSpaceIsReadable_data();
    void notEnoughSpaceIsReadable();

private:
    std::optional<Outcome> wait(int id, std::chrono::milliseconds limit = 60s);
    // `kept`: the bytes sent before the drop; on return, those the downloader kept.
    void interruptFirstTransfer(const QByteArray &answer, const QString &name, int *id, qint64 *kept);

    std::unique_ptr<test::ServedFolder> m_served;
};

void TestDownloader::initTestCase()
{
    std::signal(SIGPIPE, SIG_IGN);
}

void TestDownloader::init()
{
    m_served = std::make_unique<test::ServedFolder>();
    QVERIFY(m_served->isValid());
}

void TestDownloader::cleanup()
{
    m_served.reset();
}

std::optional<Outcome> TestDownloader::wait(int id, std::chrono::milliseconds limit)
{
    std::optional<Outcome> outcome;
    QMetaObject::Connection done = connect(&m_served->downloader(), &Downloader::finished, this,
                                           [&](int which, const QString &path) {
                                               if (which == id)
                                                   outcome = Outcome{true, path, {}};
                                           });
    QMetaObject::Connection failed = connect(&m_served->downloader(), &Downloader::failed, this,
                                             [&](int which, const QString &error) {
                                                 if (which == id)
                                                     outcome = Outcome{false, {}, error};
                                             });
    QTest::qWaitFor([&] { return outcome.has_value(); }, int(limit.count()));
    disconnect(done);
    disconnect(failed);
    if (!outcome)
        qWarning() << "download" << id << "neither finished nor failed";
    return outcome;
}

void TestDownloader::interruptFirstTransfer(const QByteArray &answer, const QString &name, int *id, qint64 *kept)
{
    test::FakePeer broken(answer, false);
    QVERIFY(broken.listen(m_served->port()));
    *id = m_served->downloader().download(kMe, name);
    const std::optional<Outcome> first = wait(*id);
    QVERIFY(first);
    QVERIFY(!first->done);
    QVERIFY2(first->error.contains(QStringLiteral("download again to resume")), qPrintable(first->error));
    const DownloadTask *task = m_served->downloader().task(*id);
    QCOMPARE(task->state(), DownloadTask::State::Interrupted);
    // What the stand-in wrote just before it closed may be dropped with the connection.
    QVERIFY2(task->received() > 0 && task->received() <= *kept, qPrintable(QString::number(task->received())));
    *kept = task->received();
    QCOMPARE(QFileInfo(QDir(m_served->downloads()).filePath(name + QStringLiteral(".part"))).size(), *kept);
    QCOMPARE(m_served->downloadFolderEntries(), QStringList{name + QStringLiteral(".part")});
    broken.close();
}

void TestDownloader::downloadIsByteIdentical()
{
    const QByteArray content = randomBytes(48 * 1024 * 1024 + 12, 1);
    QVERIFY(m_served->serve(QStringLiteral("big file.bin"), content));
    QVERIFY(m_served->startServer());

    QList<std::pair<qint64, qint64>> progress;
    connect(&m_served->downloader(), &Downloader::progressed, this,
            [&](int, qint64 received, qint64 total) { progress.append({received, total}); });
    const int id = m_served->downloader().download(kMe, QStringLiteral("big file.bin"));
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY2(outcome->done, qPrintable(outcome->error));
    QCOMPARE(outcome->path, QDir(m_served->downloads()).filePath(QStringLiteral("big file.bin")));
    QVERIFY(readFile(outcome->path) == content);
    QCOMPARE(m_served->downloadFolderEntries(), QStringList{QStringLiteral("big file.bin")});
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.constLast(), std::make_pair(qint64(content.size()), qint64(content.size())));

    // The same file again: the first copy is never overwritten.
    const int again = m_served->downloader().download(kMe, QStringLiteral("big file.bin"));
    QVERIFY(again != id);
    const std::optional<Outcome> second = wait(again);
    QVERIFY(second && second->done);
    QCOMPARE(QFileInfo(second->path).fileName(), QStringLiteral("big file (1).bin"));
    QVERIFY(readFile(second->path) == content);
    QVERIFY(readFile(outcome->path) == content);
}

void TestDownloader::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("refusedStatus");

    QTest::newRow("not offered") << QStringLiteral("nothing.txt") << QStringLiteral("HTTP 403") << 403;
    QTest::newRow("offered to another peer") << QStringLiteral("theirs.txt") << QStringLiteral("HTTP 403") << 403;
    QTest::newRow("empty file") << QStringLiteral("empty.txt") << QStringLiteral("HTTP 404") << 404;
    QTest::newRow("deleted after the offer") << QStringLiteral("gone.txt") << QStringLiteral("no longer has this file")
                                             << 404;
}

void TestDownloader::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    QFETCH(int, refusedStatus);

    QVERIFY(m_served->serve(QStringLiteral("theirs.txt"), "for the other peer", kOtherPeer));
    QVERIFY(m_served->serve(QStringLiteral("empty.txt"), ""));
    QVERIFY(m_served->serve(QStringLiteral("gone.txt"), "deleted before it was fetched"));
    QVERIFY(QFile::remove(m_served->served(QStringLiteral("gone.txt"))));
    QVERIFY(m_served->startServer());
    const int id = m_served->downloader().download(kMe, name);
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY(!outcome->done);
    QVERIFY2(outcome->error.contains(error), qPrintable(outcome->error));
    QCOMPARE(m_served->downloader().task(id)->state(), DownloadTask::State::Failed);
    QCOMPARE(m_served->downloader().task(id)->refusedStatus(), refusedStatus);
    QCOMPARE(m_served->downloadFolderEntries(), QStringList());
}

void TestDownloader::hostileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");

    QTest::newRow("climbing out") << QStringLiteral("../../.bashrc") << QStringLiteral("bashrc");
    QTest::newRow("absolute path") << QStringLiteral("/etc/passwd") << QStringLiteral("passwd");
    QTest::newRow("device name") << QStringLiteral("CON") << QStringLiteral("_CON");
    QTest::newRow("300 characters") << QString(296, QLatin1Char('n')) + QStringLiteral(".txt")
                                    << QString(kMaxFileNameBytes - 4, QLatin1Char('n')) + QStringLiteral(".txt");
    QTest::newRow("dot-dot") << QStringLiteral("..") << QStringLiteral("download");
    QTest::newRow("line break") << QStringLiteral("a\nb.txt") << QStringLiteral("a_b.txt");
}

void TestDownloader::hostileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);

    // The offer server cannot serve such names; a hostile peer can.
    test::FakePeer peer("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false);
    QVERIFY(peer.listen(m_served->port()));
    const QStringList before = QDir(m_served->root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const int id = m_served->downloader().download(kMe, name);
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY2(outcome->done, qPrintable(outcome->error));
    QCOMPARE(outcome->path, QDir(m_served->downloads()).filePath(stored));
    QCOMPARE(readFile(outcome->path), std::optional<QByteArray>("hello"));
    QCOMPARE(m_served->downloadFolderEntries(), QStringList{stored});
    QStringList after = QDir(m_served->root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    after.removeOne(QStringLiteral("Downloads"));
    QStringList expected = before;
    expected.removeOne(QStringLiteral("Downloads"));
    QCOMPARE(after, expected);
    // The name went to the peer as one path segment (URLs drop a lone "..").
    QCOMPARE(peer.requests().size(), 1);
    if (name != QStringLiteral(".."))
        QVERIFY(peer.requests().constFirst().startsWith("GET /" + QUrl::toPercentEncoding(name) + " HTTP/1.1\r\n"));
}

void TestDownloader::badPeers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("stall");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("left"); // what stays in the download folder

    const QStringList nothing;
    const QStringList partial{QStringLiteral("f.bin.part")};
    QTest::newRow("fewer bytes than announced")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nhello") << false << QStringLiteral("5 of 20") << partial;
    QTest::newRow("stalls") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nhello") << true
                            << QStringLiteral("sent nothing") << partial;
    QTest::newRow("stalls before any byte") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n") << true
                                            << QStringLiteral("sent nothing") << nothing;
    QTest::newRow("no length") << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nhello") << false
                               << QStringLiteral("how large") << nothing;
    QTest::newRow("redirect") << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/x\r\nContent-Length: 0\r\n\r\n")
                              << false << QStringLiteral("HTTP 302") << nothing;
    QTest::newRow("server error") << QByteArray("HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n") << false
                                  << QStringLiteral("HTTP 500") << nothing;
    QTest::newRow("not HTTP") << QByteArray("hello there\r\n\r\n") << false << QString() << nothing;
    QTest::newRow("range nobody asked for")
        << QByteArray("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-4/5\r\nContent-Length: 5\r\n\r\nhello")
        << false << QStringLiteral("HTTP 206") << nothing;
}

void TestDownloader::badPeers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, stall);
    QFETCH(QString, error);
    QFETCH(QStringList, left);

    test::FakePeer peer(answer, stall);
    QVERIFY(peer.listen(m_served->port()));
    m_served->downloader().setStallTimeout(1000ms);
    const int id = m_served->downloader().download(kMe, QStringLiteral("f.bin"));
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY(!outcome->done);
    QVERIFY(!outcome->error.isEmpty());
    QVERIFY2(outcome->error.contains(error), qPrintable(outcome->error));
    QCOMPARE(m_served->downloadFolderEntries(), left);
}

void TestDownloader::bytesPastTheAnnouncedLength()
{
    // HTTP frames the body by Content-Length: what follows it is not part of the file, and the
    // file holds exactly the announced bytes.
    test::FakePeer peer("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello, and more", false);
    QVERIFY(peer.listen(m_served->port()));
    const int id = m_served->downloader().download(kMe, QStringLiteral("f.bin"));
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY2(outcome->done, qPrintable(outcome->error));
    QCOMPARE(readFile(outcome->path), std::optional<QByteArray>("hello"));
    QCOMPARE(m_served->downloadFolderEntries(), QStringList{QStringLiteral("f.bin")});
}

void TestDownloader::resumeFetchesOnlyTheRest()
{
    const QByteArray content = randomBytes(8 * 1024 * 1024, 2);
    QVERIFY(m_served->serve(QStringLiteral("movie.bin"), content));
    const QByteArray lastModified = httpDate(QFileInfo(m_served->served(QStringLiteral("movie.bin"))).lastModified());
    qint64 sent = 3 * 1024 * 1024 + 5;
    int id = 0;
    interruptFirstTransfer(brokenAnswer(content.size(), lastModified, sent), QStringLiteral("movie.bin"), &id, &sent);
    if (QTest::currentTestFailed())
        return;

    // The serving copy is back; asking again resumes the same download. The first bytes were
    // 'X' from the stand-in: had the whole file been fetched again, they would be gone.
    QVERIFY(m_served->startServer());
    QCOMPARE(m_served->downloader().download(kMe, QStringLiteral("movie.bin")), id);
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY2(outcome->done, qPrintable(outcome->error));
    QCOMPARE(m_served->downloader().task(id)->resumedFrom(), sent);
    QVERIFY(readFile(outcome->path) == QByteArray(sent, 'X') + content.sliced(sent));
    QCOMPARE(m_served->downloadFolderEntries(), QStringList{QStringLiteral("movie.bin")});
}

void TestDownloader::changedFileStartsOver_data()
{
    QTest::addColumn<bool>("otherDate");
    QTest::addColumn<qint64>("sizeDifference");

    QTest::newRow("other Last-Modified") << true << qint64(0);
    QTest::newRow("other size") << false << qint64(100);
    QTest::newRow("partial longer than the file") << false << qint64(-(6 * 1024 * 1024));
}

void TestDownloader::changedFileStartsOver()
{
    QFETCH(bool, otherDate);
    QFETCH(qint64, sizeDifference);

    const QByteArray content = randomBytes(8 * 1024 * 1024, 3);
    QVERIFY(m_served->serve(QStringLiteral("doc.bin"), content));
    const QByteArray lastModified = otherDate ? QByteArray("Thu, 01 Jan 1970 00:00:00 GMT")
                                              : httpDate(QFileInfo(m_served->served(QStringLiteral("doc.bin"))).lastModified());
    const qint64 announced = content.size() - sizeDifference;
    qint64 sent = std::min<qint64>(announced - 1, 7 * 1024 * 1024);
    int id = 0;
    interruptFirstTransfer(brokenAnswer(announced, lastModified, sent), QStringLiteral("doc.bin"), &id, &sent);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(m_served->startServer());
    QCOMPARE(m_served->downloader().download(kMe, QStringLiteral("doc.bin")), id);
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY2(outcome->done, qPrintable(outcome->error));
    QVERIFY(readFile(outcome->path) == content);
    QCOMPARE(m_served->downloadFolderEntries(), QStringList{QStringLiteral("doc.bin")});
}

void TestDownloader::peerComingBackResumes()
{
    const QByteArray content = randomBytes(1024 * 1024, 4);
    QVERIFY(m_served->serve(QStringLiteral("song.bin"), content));
    const QByteArray lastModified = httpDate(QFileInfo(m_served->served(QStringLiteral("song.bin"))).lastModified());
    int id = 0;
    qint64 kept = 1000;
    interruptFirstTransfer(brokenAnswer(content.size(), lastModified, kept), QStringLiteral("song.bin"), &id, &kept);
    if (QTest::currentTestFailed())
        return;

    // Back, but not offering the file yet (a restarted copy offers nothing): the part is kept.
    ListDownloads none;
    {
        FileOfferServer empty(none, m_served->port(), QHostAddress(QHostAddress::LocalHost));
        QVERIFY(empty.startHttpServer());
        m_served->downloader().peerReturned(kMe);
        const std::optional<Outcome> refused = wait(id);
        QVERIFY(refused && !refused->done);
        QVERIFY2(refused->error.contains(QStringLiteral("HTTP 403")), qPrintable(refused->error));
        QCOMPARE(m_served->downloader().task(id)->state(), DownloadTask::State::Interrupted);
        QCOMPARE(m_served->downloadFolderEntries(), QStringList{QStringLiteral("song.bin.part")});
    }

    QVERIFY(m_served->startServer());
    m_served->downloader().peerReturned(kOtherPeer);
    QCOMPARE(m_served->downloader().task(id)->state(), DownloadTask::State::Interrupted);
    m_served->downloader().peerReturned(kMe);
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY2(outcome->done, qPrintable(outcome->error));
    QVERIFY(readFile(outcome->path) == QByteArray(kept, 'X') + content.sliced(kept));
}

void TestDownloader::cancel()
{
    test::FakePeer peer("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(10, 'a'), true);
    QVERIFY(peer.listen(m_served->port()));
    const int id = m_served->downloader().download(kMe, QStringLiteral("slow.bin"));
    QTRY_COMPARE(m_served->downloader().task(id)->received(), qint64(10));
    QCOMPARE(m_served->downloadFolderEntries(), QStringList{QStringLiteral("slow.bin.part")});

    QSignalSpy failed(&m_served->downloader(), &Downloader::failed);
    QVERIFY(m_served->downloader().cancel(id));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.constFirst().at(1).toString(), QStringLiteral("cancelled"));
    QCOMPARE(m_served->downloader().task(id)->state(), DownloadTask::State::Cancelled);
    QCOMPARE(m_served->downloadFolderEntries(), QStringList());
    QVERIFY(!m_served->downloader().cancel(id));
    QVERIFY(!m_served->downloader().cancel(id + 100));
}

void TestDownloader::buffersLiveOnlyWhileTransfersRun()
{
    const auto held = [this] {
        qsizetype bytes = 0;
        for (const DownloadTask *task : m_served->downloader().tasks())
            bytes += task->bufferBytes();
        return bytes;
    };
    // Under way: one buffer. Broken off: none, until it resumes.
    {
        test::FakePeer slow("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(10, 'a'), true);
        QVERIFY(slow.listen(m_served->port()));
        const int id = m_served->downloader().download(kMe, QStringLiteral("slow.bin"));
        QTRY_COMPARE(m_served->downloader().task(id)->received(), qint64(10));
        QCOMPARE(held(), qsizetype(DownloadTask::kChunkBytes));
        slow.close();
        QVERIFY(wait(id));
        QCOMPARE(m_served->downloader().task(id)->state(), DownloadTask::State::Interrupted);
        QCOMPARE(held(), qsizetype(0));
    }
    // Done, refused, resumed and done: none, however many there were.
    {
        test::FakePeer quick("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello", false);
        QVERIFY(quick.listen(m_served->port()));
        QList<int> ids;
        for (int i = 0; i < 8; ++i)
            ids.append(m_served->downloader().download(kMe, QStringLiteral("quick%1.bin").arg(i)));
        ids.append(m_served->downloader().download(kMe, QStringLiteral("slow.bin")));
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(ids.cbegin(), ids.cend(),
                                             [this](int id) {
                                                 return m_served->downloader().task(id)->state()
                                                     == DownloadTask::State::Done;
                                             }),
                                 30'000);
        QCOMPARE(held(), qsizetype(0));
    }
    {
        test::FakePeer refusing("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", false);
        QVERIFY(refusing.listen(m_served->port()));
        const std::optional<Outcome> outcome = wait(m_served->downloader().download(kMe, QStringLiteral("no.bin")));
        QVERIFY(outcome && !outcome->done);
        QCOMPARE(held(), qsizetype(0));
    }
}

void TestDownloader::spaceIsCheckedFirst_data()
{
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<QString>("error"); // empty: downloaded

    // On a disk of 4 MiB in blocks of 4 KiB: 4,194,304 bytes free, of which 5 % (209,715 bytes)
    // stay free, which leaves 3,984,589 bytes (3.8 MiB), or 972 whole blocks.
    QTest::newRow("fits above the reserve") << qint64(972 * 4096) << QString();
    QTest::newRow("would eat into the reserve")
        << qint64(972 * 4096 + 1) << QStringLiteral("not enough space: 3.801 MiB needed, 3.800 MiB free");
    QTest::newRow("larger than the disk") << qint64(4'100'000) << QStringLiteral("not enough space: 3.9 MiB needed, 3.8 MiB free");
    QTest::newRow("a peer that lies") << qint64(1'000'000'000'000'000)
                                      << QStringLiteral("not enough space: 909.5 TiB needed, 3.8 MiB free");
    // Rounded up to whole blocks, it no longer fits in a qint64.
    QTest::newRow("2^63 - 1") << std::numeric_limits<qint64>::max()
                              << QStringLiteral("not enough space: 8.0 EiB needed, 3.8 MiB free");
}

void TestDownloader::spaceIsCheckedFirst()
{
    QFETCH(qint64, announced);
    QFETCH(QString, error);
    if (const QString reason = test::SmallDisk::skipReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    test::SmallDisk disk(m_served->downloads(), 4 * 1024 * 1024);
    QVERIFY2(disk.isMounted(), qPrintable(disk.error()));

    // The peer sends what fits on the disk at most; a refused download must not have taken any.
    const qint64 sent = std::min<qint64>(announced, 972 * 4096);
    test::FakePeer peer("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(announced) + "\r\n\r\n"
                            + QByteArray(sent, 'x'),
                        announced != sent);
    QVERIFY(peer.listen(m_served->port()));
    const int id = m_served->downloader().download(kMe, QStringLiteral("f.bin"));
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    if (error.isEmpty()) {
        QVERIFY2(outcome->done, qPrintable(outcome->error));
        QCOMPARE(QFileInfo(outcome->path).size(), announced);
        return;
    }
    QCOMPARE(outcome->error, error);
    QCOMPARE(m_served->downloader().task(id)->state(), DownloadTask::State::Failed);
    QCOMPARE(m_served->downloadFolderEntries(), QStringList());
}

void TestDownloader::runningIntoTheReserveStops()
{
    if (const QString reason = test::SmallDisk::skipReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    test::SmallDisk disk(m_served->downloads(), 4 * 1024 * 1024);
    QVERIFY2(disk.isMounted(), qPrintable(disk.error()));

    // 3 MiB fit when the download starts; the first MiB comes at once, the rest later.
    constexpr qint64 kMiB = 1024 * 1024;
    test::FakePeer peer("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(3 * kMiB) + "\r\n\r\n"
                            + QByteArray(kMiB, 'a'),
                        true);
    QVERIFY(peer.listen(m_served->port()));
    const int id = m_served->downloader().download(kMe, QStringLiteral("film.bin"));
    QTRY_COMPARE(m_served->downloader().task(id)->received(), kMiB);

    // Meanwhile another program fills the disk: 1.5 MiB. What is left above the reserve
    // (4 MiB - 1 MiB - 1.5 MiB - 209,715 bytes) no longer holds the 2 MiB still to come.
    QFile other(QDir(m_served->downloads()).filePath(QStringLiteral("other.bin")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    QCOMPARE(other.write(QByteArray(kMiB + kMiB / 2, 'o')), kMiB + kMiB / 2);
    QVERIFY(other.flush());
    peer.send(QByteArray(2 * kMiB, 'b'));

    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY(!outcome->done);
    QCOMPARE(outcome->error, QStringLiteral("not enough space: 2.0 MiB needed, 1.3 MiB free; 1048576 of 3145728 bytes "
                                            "kept, download again to resume"));
    // Kept for a resume, as when a transfer breaks off.
    QCOMPARE(m_served->downloader().task(id)->state(), DownloadTask::State::Interrupted);
    QCOMPARE(m_served->downloadFolderEntries(), (QStringList{QStringLiteral("film.bin.part"), QStringLiteral("other.bin")}));
    QCOMPARE(QFileInfo(QDir(m_served->downloads()).filePath(QStringLiteral("film.bin.part"))).size(), kMiB);
}

void TestDownloader::notEnoughSpaceIsReadable_data()
{
    QTest::addColumn<qint64>("needed");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<QString>("text");
    constexpr qint64 kMiB = 1024 * 1024;
    QTest::newRow("bytes") << qint64(1000) << qint64(0) << QStringLiteral("not enough space: 1000 bytes needed, 0 bytes free");
    QTest::newRow("units of their own") << 3 * kMiB / 2 * 1024 << 900 * kMiB
                                        << QStringLiteral("not enough space: 1.5 GiB needed, 900.0 MiB free");
    QTest::newRow("alike with one decimal") << qint64(1.04 * 1024 * kMiB) << qint64(1.01 * 1024 * kMiB)
                                            << QStringLiteral("not enough space: 1.04 GiB needed, 1.01 GiB free");
    QTest::newRow("alike with three decimals") << 1024 * kMiB + 1 << 1024 * kMiB
                                               << QStringLiteral("not enough space: 1073741825 bytes needed, 1073741824 bytes free");
}

void TestDownloader::notEnoughSpaceIsReadable()
{
    QFETCH(qint64, needed);
    QFETCH(qint64, free);
    QFETCH(QString, text);
    QCOMPARE(DownloadTask::notEnoughSpace(needed, free), text);
}

QTEST_GUILESS_MAIN(TestDownloader)
#include "tst_downloader.moc"
