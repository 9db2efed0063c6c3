// A copy of the program fetches a file its peer offers into its download folder, with progress
// events, resumes after the serving copy went away, and can cancel.

#include "headlesspeer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo::test;

namespace {

// An empty result means the file could not be opened. A real digest has 32 bytes, so a missing
// stored file fails the comparison with its readable source instead of matching it.
QByteArray sha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the device to its end in pieces, so a 48 MiB file is not held in memory whole.
    hash.addData(&file);
    return hash.result();
}

// Matches on the name and the id together, because one copy may report several downloads in a
// test. Both are captured by value: the predicate is used after the arguments of this call are
// gone.
JsonLineProcess::Predicate isDownloadEvent(const QString &event, int id)
{
    return [event, id](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == event && line.value(QStringLiteral("id")).toInt() == id;
    };
}

// Accepts either outcome, so a wait ends as soon as the download does instead of running into its
// timeout when the other outcome comes. The caller still has to check which event, or which error,
// it got.
JsonLineProcess::Predicate isDownloadEnd(int id)
{
    return [id](const QJsonObject &line) {
        const QString event = line.value(QStringLiteral("event")).toString();
        return (event == QStringLiteral("download-done") || event == QStringLiteral("download-failed"))
            && line.value(QStringLiteral("id")).toInt() == id;
    };
}

} // namespace

// The tests share one network of two hosts and one folder of source files, but each makes its own
// pair of copies: Alice serves on host 0, Bob receives on host 1. Source names differ from test to
// test, so no test overwrites another's file in the shared folder.
class TestDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void downloadIsByteIdentical();
    void resumeAfterTheServingCopyWasKilled();
    void keptAcrossARestartOfTheReceivingCopy();
    void cancel();

private:
    qint64 receivedBytes(int host);

    // Made in initTestCase rather than as a plain member, since the check for a reason to skip has
    // to come first.
    std::unique_ptr<TestNetwork> m_network;
    // Holds the files to be offered, apart from the folder Bob downloads into. It is removed with
    // the test object.
    QTemporaryDir m_files;
};

// A skip or a failure here keeps Qt Test from running the test functions, so they can use
// m_network without checking it.
void TestDownload::initTestCase()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_network = std::make_unique<TestNetwork>(2);
    QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
}

// Reads the kernel's receive counter of eth0 as seen from that host. It counts up all traffic of
// the interface, so callers take the difference of two readings; -1 means the reading failed.
qint64 TestDownload::receivedBytes(int host)
{
    const auto [code, output] = HeadlessPeer::runIn(*m_network, host, QStringLiteral("cat"),
                                                    {QStringLiteral("/sys/class/net/eth0/statistics/rx_bytes")});
    return code == 0 ? output.trimmed().toLongLong() : -1;
}

void TestDownload::downloadIsByteIdentical()
{
    // The name has a space in it, and the size, 3145745 bytes, is no multiple of a usual block
    // size, so the last piece is a short one.
    const QString path = HeadlessPeer::writeRandomFile(m_files.path(), QStringLiteral("holiday photos.bin"), 3 * 1024 * 1024 + 17, 7);
    QVERIFY(!path.isEmpty());
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    const std::expected<int, QString> opened = HeadlessPeer::offerAndDownload(alice, bob, path);
    // error() may be called only when there is no value, hence the choice of an empty text on
    // success.
    QVERIFY2(opened, qPrintable(opened ? QString() : opened.error()));
    const int id = *opened;
    const auto done = bob.io().waitFor(isDownloadEnd(id), 30'000);
    QVERIFY2(done, qPrintable(bob.io().describe()));
    QCOMPARE(done->value(QStringLiteral("event")).toString(), QStringLiteral("download-done"));
    const QString stored = QDir(bob.downloadFolder()).filePath(QStringLiteral("holiday photos.bin"));
    QCOMPARE(done->value(QStringLiteral("path")).toString(), stored);
    QCOMPARE(sha256(stored), sha256(path));
    // Alice heard how far the answer went, to its last byte.
    const qint64 size = 3 * 1024 * 1024 + 17;
    // Progress lines with a smaller count are passed over until one reports the full size as sent.
    const auto sentAll = alice.io().waitFor(
        [&](const QJsonObject &line) {
            return line.value(QStringLiteral("event")) == QStringLiteral("offer-progress")
                && line.value(QStringLiteral("sent")).toInteger() == size;
        },
        10'000);
    QVERIFY2(sentAll, qPrintable(alice.io().describe()));
    QCOMPARE(sentAll->value(QStringLiteral("ipAddress")).toString(), bob.address());
    QCOMPARE(sentAll->value(QStringLiteral("name")).toString(), QStringLiteral("holiday photos.bin"));
    QCOMPARE(sentAll->value(QStringLiteral("size")).toInteger(), size);

    // A file Alice did not offer: refused, nothing stored.
    const int refusedId = bob.download(alice, QStringLiteral("other.bin"));
    // A name not asked for before gets a new, higher id; asking again for an interrupted download
    // gives the old id back, as the resume test checks.
    QVERIFY2(refusedId > id, qPrintable(bob.failure()));
    const auto failed = bob.io().waitFor(isDownloadEnd(refusedId), 30'000);
    QVERIFY2(failed, qPrintable(bob.io().describe()));
    QCOMPARE(failed->value(QStringLiteral("event")).toString(), QStringLiteral("download-failed"));
    // 403 is HTTP's status for a request the server refuses.
    QVERIFY(failed->value(QStringLiteral("error")).toString().contains(QStringLiteral("403")));
    // Hidden files are listed too, so a leftover partial file of the refused download would show
    // up here.
    QCOMPARE(QDir(bob.downloadFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("holiday photos.bin")});

    // A download without a file name and a cancel with something that is no number are both
    // answered with an error.
    QVERIFY(bob.io().answerTo("download " + alice.address().toUtf8()).contains(QStringLiteral("error")));
    QVERIFY(bob.io().answerTo("cancel x").contains(QStringLiteral("error")));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
}

// Breaks a transfer from the serving side, then checks three things: what was received is kept,
// the second request continues the same download, and the link carried little more than the rest.
void TestDownload::resumeAfterTheServingCopyWasKilled()
{
    const qint64 size = 48 * 1024 * 1024;
    const QString path = HeadlessPeer::writeRandomFile(m_files.path(), QStringLiteral("film.bin"), size, 8);
    QVERIFY(!path.isEmpty());
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    // Set before the transfer begins: at full speed 48 MiB could be through before the kill below.
    QVERIFY(alice.limitRate(true));
    const std::expected<int, QString> opened = HeadlessPeer::offerAndDownload(alice, bob, path);
    QVERIFY2(opened, qPrintable(opened ? QString() : opened.error()));
    const int id = *opened;
    // Waits for more than 2 MiB, so that there is a real part to resume from when Alice is killed.
    const auto underWay = bob.io().waitFor(
        [id](const QJsonObject &line) {
            return isDownloadEvent(QStringLiteral("download-progress"), id)(line)
                && line.value(QStringLiteral("received")).toInteger() > 2 * 1024 * 1024;
        },
        30'000);
    QVERIFY2(underWay, qPrintable(bob.io().describe()));
    alice.io().kill();
    const auto broken = bob.io().waitFor(isDownloadEnd(id), 60'000);
    QVERIFY2(broken, qPrintable(bob.io().describe()));
    QCOMPARE(broken->value(QStringLiteral("event")).toString(), QStringLiteral("download-failed"));
    // Unfinished data lies under the final name plus ".part"; the final name must not exist yet.
    // The size is noted here because the traffic check below is worked out from it.
    const qint64 kept = QFileInfo(QDir(bob.downloadFolder()).filePath(QStringLiteral("film.bin.part"))).size();
    QVERIFY2(kept > 2 * 1024 * 1024 && kept < size, qPrintable(QString::number(kept)));
    QVERIFY(!QFileInfo::exists(QDir(bob.downloadFolder()).filePath(QStringLiteral("film.bin"))));

    // Alice again, offering the same file anew (a restarted copy offers nothing).
    QVERIFY(alice.limitRate(false));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(alice.offer(bob, path), qPrintable(alice.failure()));
    // Read after Alice's start and her offer, so that their traffic is not counted as part of the
    // download.
    const qint64 before = receivedBytes(1);
    QVERIFY(before >= 0);
    // The same id shows that the broken download was taken up again and no second one was made.
    QCOMPARE(bob.download(alice, QStringLiteral("film.bin")), id);
    const auto done = bob.io().waitFor(isDownloadEnd(id), 60'000);
    QVERIFY2(done, qPrintable(bob.io().describe()));
    QCOMPARE(done->value(QStringLiteral("event")).toString(), QStringLiteral("download-done"));
    QCOMPARE(sha256(done->value(QStringLiteral("path")).toString()), sha256(path));
    // Only the rest crossed the link (plus headers and the TCP overhead of the rest).
    const qint64 fetched = receivedBytes(1) - before;
    const qint64 rest = size - kept;
    // The limit is the rest plus a tenth plus 64 KiB. With 8 MiB kept, the rest is 40 MiB and the
    // limit about 44.06 MiB, which fetching all 48 MiB again would exceed.
    QVERIFY2(fetched < rest + rest / 10 + 64 * 1024, qPrintable(QStringLiteral("%1 bytes for a rest of %2").arg(fetched).arg(rest)));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
}

// Leaves Bob with one finished and one interrupted download, kills him, and checks that a new
// start knows both and can resume the second.
void TestDownload::keptAcrossARestartOfTheReceivingCopy()
{
    const qint64 size = 48 * 1024 * 1024;
    const QString small = HeadlessPeer::writeRandomFile(m_files.path(), QStringLiteral("notes.txt"), 64 * 1024, 9);
    const QString big = HeadlessPeer::writeRandomFile(m_files.path(), QStringLiteral("series.bin"), size, 10);
    QVERIFY(!small.isEmpty() && !big.isEmpty());
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    const std::expected<int, QString> first = HeadlessPeer::offerAndDownload(alice, bob, small);
    QVERIFY2(first, qPrintable(first ? QString() : first.error()));
    const auto saved = bob.io().waitFor(isDownloadEnd(*first), 30'000);
    QVERIFY2(saved && saved->value(QStringLiteral("event")) == QStringLiteral("download-done"), qPrintable(bob.io().describe()));

    // Slowed only now, after the small file is through, so that just the big transfer is held
    // back.
    QVERIFY(alice.limitRate(true));
    QVERIFY2(alice.offer(bob, big), qPrintable(alice.failure()));
    // Bob has to have heard of the offer before he asks for the file.
    QVERIFY(bob.io().waitFor(isEventFor(QStringLiteral("message"), alice.address(), QStringLiteral("series.bin")), 15'000));
    const int id = bob.download(alice, QStringLiteral("series.bin"));
    QVERIFY2(id > 0, qPrintable(bob.failure()));
    const auto underWay = bob.io().waitFor(
        [id](const QJsonObject &line) {
            return isDownloadEvent(QStringLiteral("download-progress"), id)(line)
                && line.value(QStringLiteral("received")).toInteger() > 2 * 1024 * 1024;
        },
        30'000);
    QVERIFY2(underWay, qPrintable(bob.io().describe()));
    // The receiving copy ends in the middle of the transfer, with no chance to say anything.
    bob.io().kill();
    const QString partial = QDir(bob.downloadFolder()).filePath(QStringLiteral("series.bin.part"));
    // Measured after the kill; the restarted copy has to report this same count as received.
    const qint64 kept = QFileInfo(partial).size();
    QVERIFY2(kept > 2 * 1024 * 1024 && kept < size, qPrintable(QString::number(kept)));

    // Started again, it lists both downloads as they were left.
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    QJsonArray listed;
    // Asks repeatedly until both entries are there. The assignment inside the condition keeps the
    // last answer for the checks below.
    QTRY_VERIFY_WITH_TIMEOUT((listed = bob.io().answerTo("downloads").value(QStringLiteral("downloads")).toArray()).size() == 2,
                             10'000);
    const QJsonObject done = listed.at(0).toObject();
    QCOMPARE(done.value(QStringLiteral("name")).toString(), QStringLiteral("notes.txt"));
    QCOMPARE(done.value(QStringLiteral("ipAddress")).toString(), alice.address());
    QCOMPARE(done.value(QStringLiteral("state")).toString(), QStringLiteral("done"));
    QCOMPARE(done.value(QStringLiteral("path")).toString(), saved->value(QStringLiteral("path")).toString());
    // The default of true makes an entry without this key fail, instead of passing as not missing.
    QCOMPARE(done.value(QStringLiteral("missing")).toBool(true), false);
    const QJsonObject interrupted = listed.at(1).toObject();
    QCOMPARE(interrupted.value(QStringLiteral("name")).toString(), QStringLiteral("series.bin"));
    QCOMPARE(interrupted.value(QStringLiteral("state")).toString(), QStringLiteral("interrupted"));
    QCOMPARE(interrupted.value(QStringLiteral("received")).toInteger(), kept);
    QCOMPARE(interrupted.value(QStringLiteral("total")).toInteger(), size);

    // Asked for again, it goes on from the kept bytes: the serving copy still offers the file.
    QVERIFY(alice.limitRate(false));
    const qint64 before = receivedBytes(1);
    QVERIFY(before >= 0);
    const int resumed = bob.download(alice, QStringLiteral("series.bin"));
    // Compared with the id listed after the restart, not with the one from before the kill.
    QCOMPARE(resumed, interrupted.value(QStringLiteral("id")).toInt());
    const auto end = bob.io().waitFor(isDownloadEnd(resumed), 60'000);
    QVERIFY2(end, qPrintable(bob.io().describe()));
    QCOMPARE(end->value(QStringLiteral("event")).toString(), QStringLiteral("download-done"));
    QCOMPARE(sha256(end->value(QStringLiteral("path")).toString()), sha256(big));
    const qint64 fetched = receivedBytes(1) - before;
    const qint64 rest = size - kept;
    QVERIFY2(fetched < rest + rest / 10 + 64 * 1024, qPrintable(QStringLiteral("%1 bytes for a rest of %2").arg(fetched).arg(rest)));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
}

// Cancels a transfer under way. Unlike a broken one, it must leave no partial file behind.
void TestDownload::cancel()
{
    const QString path = HeadlessPeer::writeRandomFile(m_files.path(), QStringLiteral("slow.bin"), 32 * 1024 * 1024, 9);
    QVERIFY(!path.isEmpty());
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY(alice.limitRate(true));
    const std::expected<int, QString> opened = HeadlessPeer::offerAndDownload(alice, bob, path);
    QVERIFY2(opened, qPrintable(opened ? QString() : opened.error()));
    const int id = *opened;
    // The first progress event proves the transfer is running, so the cancel meets a live
    // download.
    QVERIFY2(bob.io().waitFor(isDownloadEvent(QStringLiteral("download-progress"), id), 30'000), qPrintable(bob.io().describe()));
    QCOMPARE(bob.io().answerTo("cancel " + QByteArray::number(id)).value(QStringLiteral("ok")), QJsonValue(true));
    const auto end = bob.io().waitFor(isDownloadEnd(id), 10'000);
    QVERIFY2(end, qPrintable(bob.io().describe()));
    QCOMPARE(end->value(QStringLiteral("error")).toString(), QStringLiteral("cancelled"));
    QCOMPARE(QDir(bob.downloadFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Once ended, the id can no longer be cancelled: a second try is answered with an error.
    QVERIFY(bob.io().answerTo("cancel " + QByteArray::number(id)).contains(QStringLiteral("error")));
    QVERIFY(alice.limitRate(false));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
}

// Runs the tests under a QCoreApplication, which needs no display. The moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"
