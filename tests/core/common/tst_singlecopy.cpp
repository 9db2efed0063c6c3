/*
 * Checks how a later start of the program hands its request to the copy already running, over a
 * local socket. The running side claims a path and emits a signal for each request it takes; the
 * later side calls handOver, which blocks until it has an outcome. Tests that need both sides put
 * the blocking one on a second thread and wait with the QTRY macros, which keep the event loop of
 * the running copy turning.
 */
#include "common/singlecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ryvo;

// The running copy's socket, with the later start (a blocking handOver) on a thread of its own
// while the test's event loop serves the socket.
class TestSingleCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void handsShowAndOffersToTheRunningCopy_data();
    void handsShowAndOffersToTheRunningCopy();
    void aSecondClaimFailsWhileTheFirstListens();
    void aSocketLeftBehindIsReplaced();
    void nothingListeningIsNoHandOver();
    void requestsNotUnderstoodAreDropped_data();
    void requestsNotUnderstoodAreDropped();
    void theNameFollowsTheDataFolder();

private:
    QString socketIn(const QString &name) const { return m_runtime.filePath(name); }
    // Holds the sockets of all the tests and is deleted with them when the test object goes.
    QTemporaryDir m_runtime;
};

void TestSingleCopy::init()
{
    // socketPath() is expected to place its socket below this folder, which the last test checks;
    // the other tests pass their paths themselves.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestSingleCopy::handsShowAndOffersToTheRunningCopy_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::newRow("show") << QStringList();
    QTest::newRow("one file") << QStringList{QStringLiteral("/home/me/notes.txt")};
    // The second name contains quotes and a line feed. Requests are JSON lines ended by a line
    // feed, so one inside a name must travel escaped or it would cut the request short.
    QTest::newRow("files with blanks and quotes")
        << QStringList{QStringLiteral("/tmp/a b.txt"), QStringLiteral("/tmp/\"q\"\n.bin"), QStringLiteral("/tmp/ü€.pdf")};
}

void TestSingleCopy::handsShowAndOffersToTheRunningCopy()
{
    QFETCH(QStringList, files);
    SingleCopy running;
    const QString path = socketIn(QStringLiteral("copy"));
    QVERIFY(running.claim(path));
    QSignalSpy shown(&running, &SingleCopy::showRequested);
    QSignalSpy offered(&running, &SingleCopy::filesOffered);

    // The lambda holds references to path and files. That works even when a check below returns
    // early, as the future is destroyed before them and waits for its thread.
    auto later = std::async(std::launch::async, [&] { return SingleCopy::handOver(path, {files}); });
    // Waiting for the signal comes before later.get(): get() blocks this thread, and with it the
    // event loop that has to answer the request.
    QTRY_COMPARE(shown.size() + offered.size(), 1);
    QVERIFY(later.get());
    // An empty list asks the running copy to show itself, any other offers the files; the sum
    // above makes sure that only one of the two signals came.
    if (files.isEmpty()) {
        QCOMPARE(shown.size(), 1);
    } else {
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first().first().toStringList(), files);
    }
}

void TestSingleCopy::aSecondClaimFailsWhileTheFirstListens()
{
    const QString path = socketIn(QStringLiteral("copy"));
    SingleCopy first;
    QVERIFY(first.claim(path));
    // The probe of the second claim must be answered by the first copy's loop: the second claim
    // runs on a thread of its own with its own SingleCopy.
    auto second = std::async(std::launch::async, [&] {
        // Made and destroyed on the worker thread, since a QObject belongs to the thread that
        // creates it. Only a bool leaves the lambda.
        SingleCopy other;
        return other.claim(path).has_value();
    });
    // A wait of zero seconds merely polls. Between polls the event loop runs, so the first copy
    // can answer the probe.
    QTRY_VERIFY(second.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QVERIFY(!second.get());
    // The first copy still takes requests.
    QSignalSpy shown(&first, &SingleCopy::showRequested);
    auto later = std::async(std::launch::async, [&] { return SingleCopy::handOver(path, {}); });
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY(later.get());
}

void TestSingleCopy::aSocketLeftBehindIsReplaced()
{
    const QString path = socketIn(QStringLiteral("copy"));
    // A copy that was killed leaves its socket file, with nothing listening behind it.
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(dead >= 0);
    // Zeroed so that the path copied in without its terminator still ends in a zero byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // bind creates the socket file and close does not remove it. As listen is never called, a
    // connection to it is refused, just as after a killed process.
    QCOMPARE(::bind(dead, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(dead);
    QVERIFY(QFileInfo::exists(path));
    SingleCopy copy;
    // A plain bind to an existing file fails with the address in use, so claim has to recognise
    // the dead socket and clear it away first.
    QVERIFY(copy.claim(path));
    QSignalSpy shown(&copy, &SingleCopy::showRequested);
    auto later = std::async(std::launch::async, [&] { return SingleCopy::handOver(path, {}); });
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY(later.get());
}

void TestSingleCopy::nothingListeningIsNoHandOver()
{
    // No second thread is needed, as nobody has to answer; the time limit bounds the wait.
    QVERIFY(!SingleCopy::handOver(socketIn(QStringLiteral("nobody")), {}, std::chrono::milliseconds(2000)));
}

void TestSingleCopy::requestsNotUnderstoodAreDropped_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("not JSON") << QByteArray("show me\n");
    QTest::newRow("an array") << QByteArray("[1,2]\n");
    // This row and the next two have the right key but not a list of non-empty paths. One bad
    // entry drops the whole request.
    QTest::newRow("an empty offer") << QByteArray("{\"offer\":[]}\n");
    QTest::newRow("an offer of a number") << QByteArray("{\"offer\":[1]}\n");
    QTest::newRow("an offer of an empty path") << QByteArray("{\"offer\":[\"\"]}\n");
    QTest::newRow("show false") << QByteArray("{\"show\":false}\n");
}

void TestSingleCopy::requestsNotUnderstoodAreDropped()
{
    QFETCH(QByteArray, line);
    // decode takes the line without its line feed, while the socket below gets it complete.
    QVERIFY(!SingleCopy::decode(line.trimmed()));
    SingleCopy running;
    const QString path = socketIn(QStringLiteral("copy"));
    QVERIFY(running.claim(path));
    QSignalSpy shown(&running, &SingleCopy::showRequested);
    QSignalSpy offered(&running, &SingleCopy::filesOffered);
    QLocalSocket socket;
    socket.connectToServer(path);
    QVERIFY(socket.waitForConnected(5000));
    socket.write(line);
    // Both ends live on this thread, so the waiting loop sends the line, lets the running copy
    // read it and then sees it hang up. The client never closes by itself.
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(socket.readAll(), QByteArray());
    QCOMPARE(shown.size() + offered.size(), 0);
    // A well-formed request after it is still taken.
    auto later = std::async(std::launch::async, [&] { return SingleCopy::handOver(path, {}); });
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY(later.get());
}

void TestSingleCopy::theNameFollowsTheDataFolder()
{
    const QString one = SingleCopy::socketPath(QStringLiteral("/home/me/.local/share/RYVO/ryvo"));
    // A trailing slash names the same folder and must give the same socket, or two starts with one
    // data folder would not find each other.
    QCOMPARE(SingleCopy::socketPath(QStringLiteral("/home/me/.local/share/RYVO/ryvo/")), one);
    QVERIFY(SingleCopy::socketPath(QStringLiteral("/tmp/other profile")) != one);
    QVERIFY(one.startsWith(m_runtime.path() + QLatin1Char('/')));
    // On Linux the path field of a socket address has 108 bytes with the ending zero, so the
    // length is counted in encoded bytes, not in characters.
    QVERIFY(one.toUtf8().size() < 108);
}

QTEST_GUILESS_MAIN(TestSingleCopy)
#include "tst_singlecopy.moc"
