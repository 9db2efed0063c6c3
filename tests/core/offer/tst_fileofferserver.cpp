/*
 * Runs FileOfferServer against real clients on the loopback interface and checks its answers, its
 * signals, its console lines and how it copes with bad clients and scarce resources.
 * initTestCase() writes the files, fills one ListDownloads, then alters some of the files and
 * starts a shared server; tests that need other offers, timeouts or limits start a server of their
 * own. The servers live on the test's thread, so waiting for an answer must run the event loop, or
 * server and client would wait for each other. Tests on the shared server mostly wait for
 * openConnections() to return to 0, so that the next one starts without leftovers.
 */
#include "offer/byterange.h"
#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"
#include "support/descriptorcount.h"
#include "support/descriptorpressure.h"
#include "support/freeport.h"
#include "support/manualpauses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace ryvo;
using namespace std::chrono_literals;

namespace {

// Both addresses are loopback on Linux. curl binds its end to one or the other, so a single
// machine can appear to the server as two peers.
const QString kMe = QStringLiteral("127.0.0.1");
const QString kOtherPeer = QStringLiteral("127.0.0.2");
// 64 MiB, far more than the socket buffers between server and client take in, so a client that
// stops reading really does hold up the sending.
constexpr qint64 kLargeSize = 64 * 1024 * 1024;

// Collects the console lines (info messages) printed while it lives.
class ConsoleCapture
{
public:
    // The list is set before the handler goes in, so the first message already has a place to go.
    // Only one capture may live at a time: the state is static, and the destructor clears it
    // without restoring an outer capture.
    ConsoleCapture()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&ConsoleCapture::handle);
        s_previous = m_previous;
    }
    // The old handler is back in place before the pointer is cleared and m_lines goes away, so no
    // later message is appended to a dead list.
    ~ConsoleCapture()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList &lines() const { return m_lines; }

private:
    // Collected info lines are swallowed. Other kinds of message go on to the earlier handler, so
    // warnings and test failures still show up in the test output.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtInfoMsg && s_lines)
            s_lines->append(text);
        else if (s_previous)
            s_previous(type, context, text);
    }

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
    // Static because qInstallMessageHandler() takes a plain function pointer, which cannot carry
    // an object along.
    static inline QStringList *s_lines = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

struct CurlReply
{
    int status = -1;
    QByteArray body;
};

} // namespace

// Qt Test runs initTestCase() first and then the slots in the order they are declared here, not
// the order of their definitions below. A slot runs once for each row of its _data slot, if it has
// one.
class TestFileOfferServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void consoleLines();
    void headAnswersTheHeadAlone_data();
    void headAnswersTheHeadAlone();
    void wholeFileSentIsTold();
    void resumedDownloadIsTold();
    void progressIsTold();
    void largeFileIsByteIdentical();
    void fileBeyondFourGiB();
    void badConnections_data();
    void badConnections();
    void stalledClientIsCut();
    void pipelinedBytesDoNotCutTheDownload();
    void clientLeavesMidDownload();
    void keepsServingAtTheDescriptorLimit();
    void fullServerClosesTheConnectionIdleLongest();
    void portInUse();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &content);
    void offer(const QString &name, const QString &peer) { m_downloads.append(path(name), peer); }
    std::optional<CurlReply> curl(quint16 port, const QByteArray &target, const QString &from = kMe,
                                  const QString &method = {});

    // Members are destroyed in reverse order, so the shared server goes before the list it was
    // built with, and the folder with the files goes last.
    QTemporaryDir m_dir;
    ListDownloads m_downloads;
    std::unique_ptr<FileOfferServer> m_server;
    QByteArray m_large;
};

// Rewriting a file that exists keeps it the same file on disk with new content. initTestCase()
// relies on this for changed.txt, in contrast to renamed.txt, which is replaced by a different
// file. A failed check returns from this helper only, not from the caller.
void TestFileOfferServer::writeFile(const QString &name, const QByteArray &content)
{
    QFile file(path(name));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QCOMPARE(file.write(content), content.size());
}

// Fetches `target` from the given local port with `from` as the source address. The result is
// empty only if curl did not end normally within a minute; curl's exit code is not looked at, so a
// refused or broken transfer still gives a reply for the caller to judge.
std::optional<CurlReply> TestFileOfferServer::curl(quint16 port, const QByteArray &target, const QString &from,
                                                   const QString &method)
{
    const QString bodyFile = m_dir.filePath(QStringLiteral("curl-body"));
    // An answer without a body may leave no file behind; the body of the previous call would then
    // be read as this one's.
    QFile::remove(bodyFile);
    // -g keeps curl from expanding brackets and braces in the target, and --path-as-is keeps it
    // from resolving "/../" itself, so the server sees the target as the test wrote it.
    QStringList arguments{QStringLiteral("-s"), QStringLiteral("-g"), QStringLiteral("--path-as-is"),
                          QStringLiteral("--interface"), from, QStringLiteral("-o"), bodyFile,
                          QStringLiteral("-w"), QStringLiteral("%{http_code}")};
    if (!method.isEmpty())
        arguments << QStringLiteral("-X") << method;
    arguments << QStringLiteral("http://127.0.0.1:%1").arg(port) + QString::fromLatin1(target);

    QProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral("curl"), arguments);
    // The server answers on this thread, so wait by running the event loop.
    if (!finished.wait(60'000) || process.exitStatus() != QProcess::NormalExit) {
        qWarning() << "curl did not finish:" << arguments << process.readAllStandardError();
        return std::nullopt;
    }
    CurlReply reply;
    // curl prints 000 when no HTTP answer came, which becomes 0 here.
    reply.status = process.readAllStandardOutput().toInt();
    QFile body(bodyFile);
    if (body.open(QIODevice::ReadOnly))
        reply.body = body.readAll();
    return reply;
}

void TestFileOfferServer::initTestCase()
{
    // As in the program (main): a client that hangs up mid-download makes sendfile fail with
    // EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("one")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("two")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));

    writeFile(QStringLiteral("a b.txt"), "hello blank");
    // Two files with the same base name but different content, so the answer to "/dup.txt" shows
    // which of the two entries was used.
    writeFile(QStringLiteral("one/dup.txt"), "first");
    writeFile(QStringLiteral("two/dup.txt"), "second");
    writeFile(QStringLiteral("theirs.txt"), "for the other peer");
    writeFile(QStringLiteral("shared.txt"), "shared");
    writeFile(QStringLiteral("empty.txt"), "");
    writeFile(QStringLiteral("gone.txt"), "soon gone");
    writeFile(QStringLiteral("changed.txt"), "before");
    writeFile(QStringLiteral("a+b.txt"), "plus");
    writeFile(QStringLiteral("caf\u00e9.txt"), "accent");
    writeFile(QStringLiteral("back\\slash.txt"), "backslash");
    writeFile(QStringLiteral("locked.txt"), "locked");
    writeFile(QStringLiteral("secret.txt"), "never offered");
    writeFile(QStringLiteral("linked.txt"), "offered");
    writeFile(QStringLiteral("renamed.txt"), "offered");
    writeFile(QStringLiteral("link target.txt"), "through a link");
    QVERIFY(QFile::link(path(QStringLiteral("link target.txt")), path(QStringLiteral("link.txt"))));
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A server that opened it that way would hang together with the test.
    QVERIFY(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600) == 0);
    // Takes away every permission, the owner's included.
    QVERIFY(QFile::setPermissions(path(QStringLiteral("locked.txt")), {}));
    m_large.resize(kLargeSize);
    // Random content makes a misplaced, repeated or missing block show up in a comparison. The
    // buffer is filled in 4-byte words; 67108864 bytes divide evenly into 16777216 of them, so no
    // tail stays unfilled.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(m_large.data()), kLargeSize / 4);
    writeFile(QStringLiteral("large.bin"), m_large);

    // The order counts: "one/dup.txt" is offered before "two/dup.txt", and the requests expect the
    // first. What happens to gone.txt, linked.txt, renamed.txt and changed.txt further down has to
    // come after these calls, as the tests are about changes made after the offer.
    offer(QStringLiteral("a b.txt"), kMe);
    offer(QStringLiteral("one/dup.txt"), kMe);
    offer(QStringLiteral("two/dup.txt"), kMe);
    offer(QStringLiteral("theirs.txt"), kOtherPeer);
    offer(QStringLiteral("shared.txt"), kMe);
    offer(QStringLiteral("shared.txt"), kOtherPeer);
    offer(QStringLiteral("empty.txt"), kMe);
    offer(QStringLiteral("gone.txt"), kMe);
    offer(QStringLiteral("changed.txt"), kMe);
    offer(QStringLiteral("a+b.txt"), kMe);
    offer(QStringLiteral("caf\u00e9.txt"), kMe);
    offer(QStringLiteral("back\\slash.txt"), kMe);
    offer(QStringLiteral("folder"), kMe);
    offer(QStringLiteral("fifo"), kMe);
    offer(QStringLiteral("locked.txt"), kMe);
    offer(QStringLiteral("large.bin"), kMe);
    offer(QStringLiteral("linked.txt"), kMe);
    offer(QStringLiteral("renamed.txt"), kMe);
    offer(QStringLiteral("link.txt"), kMe);
    QVERIFY(QFile::remove(path(QStringLiteral("gone.txt"))));
    // Files put in the place of offered ones after the offer: a symbolic link to a file that was
    // never offered, and another file renamed over the offered one.
    QVERIFY(QFile::remove(path(QStringLiteral("linked.txt"))));
    QVERIFY(QFile::link(path(QStringLiteral("secret.txt")), path(QStringLiteral("linked.txt"))));
    writeFile(QStringLiteral("impostor.txt"), "never offered");
    // rename() puts a different file under the offered path in one step, so the path still leads
    // to a regular file, only not to the one that was offered.
    QVERIFY(::rename(QFile::encodeName(path(QStringLiteral("impostor.txt"))).constData(),
                     QFile::encodeName(path(QStringLiteral("renamed.txt"))).constData()) == 0);
    // The same file with other content, grown from 6 to 17 bytes. The length in the answer
    // therefore has to come from the file as it is at the request, not at the offer.
    writeFile(QStringLiteral("changed.txt"), "after, and longer");

    const quint16 port = test::freeTcpPort();
    m_server = std::make_unique<FileOfferServer>(m_downloads, port, QHostAddress(QHostAddress::LocalHost));
    // Installed before the start, because the port number is printed during it, as the one console
    // line of a successful start.
    ConsoleCapture console;
    QVERIFY(m_server->startHttpServer());
    QCOMPARE(m_server->serverPort(), port);
    QCOMPARE(console.lines(), QStringList{QString::number(port)});
}

// The expected statuses follow a pattern: 403 when the target matches no entry for this peer or
// the entry is not a readable regular file, and 404 when an entry matches but the offered file is
// gone, empty or replaced by another.
void TestFileOfferServer::requests_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    const QString get = QStringLiteral("GET");
    QTest::newRow("blank as %20") << QByteArray("/a%20b.txt") << kMe << get << 200 << QByteArray("hello blank");
    QTest::newRow("method is not looked at") << QByteArray("/a%20b.txt") << kMe << QStringLiteral("DELETE") << 200
                                             << QByteArray("hello blank");
    QTest::newRow("root") << QByteArray("/") << kMe << get << 403 << QByteArray();
    // The file is offered, yet the target is refused: a query part is not cut off before the name
    // is looked up.
    QTest::newRow("query part") << QByteArray("/a%20b.txt?x=1") << kMe << get << 403 << QByteArray();
    QTest::newRow("folder part") << QByteArray("/one/dup.txt") << kMe << get << 403 << QByteArray();
    // The escape decodes to "one/dup.txt", which is the end of an offered path but not a base
    // name, so it must not match.
    QTest::newRow("escaped slash") << QByteArray("/one%2Fdup.txt") << kMe << get << 403 << QByteArray();
    QTest::newRow("dot-dot") << QByteArray("/../a%20b.txt") << kMe << get << 403 << QByteArray();
    QTest::newRow("escaped dot-dot") << QByteArray("/%2E%2E") << kMe << get << 403 << QByteArray();
    // This file exists and is offered to this peer, but a name with a backslash is refused all the
    // same.
    QTest::newRow("backslash") << QByteArray("/back%5Cslash.txt") << kMe << get << 403 << QByteArray();
    // Blanks are escaped so that the request line stays well formed and the refusal comes from the
    // path, not from broken syntax.
    QTest::newRow("absolute path") << QByteArray("/") + QFile::encodeName(path(QStringLiteral("a b.txt"))).replace(' ', "%20")
                                   << kMe << get << 403 << QByteArray();
    QTest::newRow("same base name twice: first") << QByteArray("/dup.txt") << kMe << get << 200 << QByteArray("first");
    QTest::newRow("not offered to requester") << QByteArray("/theirs.txt") << kMe << get << 403 << QByteArray();
    QTest::newRow("offered to requester") << QByteArray("/theirs.txt") << kOtherPeer << get << 200
                                          << QByteArray("for the other peer");
    QTest::newRow("offered to another peer only") << QByteArray("/a%20b.txt") << kOtherPeer << get << 403 << QByteArray();
    QTest::newRow("offered to both, first") << QByteArray("/shared.txt") << kMe << get << 200 << QByteArray("shared");
    QTest::newRow("offered to both, second") << QByteArray("/shared.txt") << kOtherPeer << get << 200 << QByteArray("shared");
    // Offered and present, but with nothing to send: the answer is 404, not a 200 with length 0.
    QTest::newRow("empty file") << QByteArray("/empty.txt") << kMe << get << 404 << QByteArray();
    QTest::newRow("deleted after offer") << QByteArray("/gone.txt") << kMe << get << 404 << QByteArray();
    QTest::newRow("changed after offer") << QByteArray("/changed.txt") << kMe << get << 200 << QByteArray("after, and longer");
    QTest::newRow("plus is not a blank") << QByteArray("/a+b.txt") << kMe << get << 200 << QByteArray("plus");
    QTest::newRow("escaped plus") << QByteArray("/a%2Bb.txt") << kMe << get << 200 << QByteArray("plus");
    QTest::newRow("UTF-8 escapes") << QByteArray("/caf%C3%A9.txt") << kMe << get << 200 << QByteArray("accent");
    QTest::newRow("case counts") << QByteArray("/A%20B.txt") << kMe << get << 403 << QByteArray();
    QTest::newRow("malformed escape") << QByteArray("/a%zz") << kMe << get << 403 << QByteArray();
    // E9 is the accented letter in Latin-1 but not a complete UTF-8 sequence, so it must not be
    // taken for the "%C3%A9" of the offered name.
    QTest::newRow("escape not UTF-8") << QByteArray("/caf%E9.txt") << kMe << get << 403 << QByteArray();
    QTest::newRow("offered folder") << QByteArray("/folder") << kMe << get << 403 << QByteArray();
    QTest::newRow("offered FIFO") << QByteArray("/fifo") << kMe << get << 403 << QByteArray();
    // The link now leads to secret.txt, which was never offered. Compare link.txt below, which was
    // already a link when it was offered and is served.
    QTest::newRow("replaced by a symbolic link") << QByteArray("/linked.txt") << kMe << get << 404 << QByteArray();
    QTest::newRow("replaced by another file") << QByteArray("/renamed.txt") << kMe << get << 404 << QByteArray();
    QTest::newRow("offered as a symbolic link") << QByteArray("/link.txt") << kMe << get << 200
                                                << QByteArray("through a link");
    // Permissions do not stop root from reading.
    if (::geteuid() != 0)
        QTest::newRow("unreadable file") << QByteArray("/locked.txt") << kMe << get << 403 << QByteArray();
}

void TestFileOfferServer::requests()
{
    QFETCH(QByteArray, target);
    QFETCH(QString, from);
    QFETCH(QString, method);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    const std::optional<CurlReply> reply = curl(m_server->serverPort(), target, from, method);
    QVERIFY(reply);
    QCOMPARE(reply->status, status);
    QCOMPARE(reply->body, body);
    // The client can be done before the server has let go of the connection; waiting here keeps
    // rows from overlapping.
    QTRY_COMPARE(m_server->openConnections(), 0);
}

void TestFileOfferServer::headAnswersTheHeadAlone_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<QByteArray>("length");

    // "hello blank" is 11 bytes long; the head has to name that length although none of the bytes
    // follow.
    QTest::newRow("offered") << QByteArray("/a%20b.txt") << QByteArray("HTTP/1.1 200 OK") << QByteArray("11");
    QTest::newRow("large") << QByteArray("/large.bin") << QByteArray("HTTP/1.1 200 OK")
                           << QByteArray::number(kLargeSize);
    QTest::newRow("gone") << QByteArray("/gone.txt") << QByteArray("HTTP/1.1 404 Not Found") << QByteArray("0");
    QTest::newRow("not offered") << QByteArray("/theirs.txt") << QByteArray("HTTP/1.1 403 Forbidden") << QByteArray("0");
}

// A peer learns a file's size with HEAD: the head of the answer GET would get, and no byte of the file.
void TestFileOfferServer::headAnswersTheHeadAlone()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, statusLine);
    QFETCH(QByteArray, length);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, m_server->serverPort());
    // This wait may block the thread: the system completes the handshake for a listening socket
    // without any server code running. The answer needs that code, so it is awaited with
    // qWaitFor(), which runs the event loop.
    QVERIFY(client.waitForConnected(5000));
    client.write("HEAD " + target + " HTTP/1.1\r\nHost: peer\r\n\r\n");
    QByteArray answer;
    QVERIFY(QTest::qWaitFor([&] {
        answer += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    }, 10'000));
    // Picks up bytes that came in together with the close, after the last read in the loop.
    answer += client.readAll();
    QVERIFY2(answer.startsWith(statusLine + "\r\n"), answer.constData());
    QVERIFY2(answer.contains("\r\nContent-Length: " + length + "\r\n"), answer.constData());
    // The first blank line is also the last four bytes of the answer, so nothing follows the head.
    QVERIFY2(answer.endsWith("\r\n\r\n") && answer.indexOf("\r\n\r\n") == answer.size() - 4, answer.constData());
}

// "Fetched": every byte of the file went to the peer, in one answer or in ranges that follow on
// from each other. A HEAD, a part, a part past a gap or a download cut short is not.
void TestFileOfferServer::wholeFileSentIsTold()
{
    writeFile(QStringLiteral("told.txt"), "0123456789");
    ListDownloads downloads;
    downloads.append(path(QStringLiteral("told.txt")), kMe);
    // Far larger than what the system's socket buffers take in.
    downloads.append(path(QStringLiteral("large.bin")), kMe);
    FileOfferServer server(downloads, test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(server.startHttpServer());
    QSignalSpy served(&server, &FileOfferServer::fileServed);
    // Sends one request, reads until the server closes and returns the answer. `head` ends with
    // the line break of its last line, and the "\r\n" added here makes the blank line that ends
    // the request. Without a connection the result is empty, which fails the checks of the
    // callers.
    const auto request = [&](const QByteArray &head) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        if (!client.waitForConnected(5000))
            return QByteArray();
        client.write(head + "\r\n");
        QByteArray answer;
        QTest::qWaitFor([&] {
            answer += client.readAll();
            return client.state() == QAbstractSocket::UnconnectedState;
        }, 10'000);
        // The server must be through with the connection before the caller counts signals;
        // otherwise a count of 0 could just mean that it was read too early.
        QTest::qWaitFor([&] { return server.openConnections() == 0; }, 10'000);
        return answer + client.readAll();
    };

    QVERIFY(request("HEAD /told.txt HTTP/1.1\r\n").startsWith("HTTP/1.1 200"));
    QVERIFY(request("GET /told.txt HTTP/1.1\r\nRange: bytes=5-\r\n").endsWith("56789"));
    QVERIFY(request("GET /told.txt HTTP/1.1\r\nRange: bytes=0-3\r\n").endsWith("0123"));
    // Bytes 5 to 9 and 0 to 3 have gone out, nine of ten. Byte 4 is missing, so the file does not
    // count as fetched yet.
    QCOMPARE(served.size(), 0);
    // Bytes 4 to 9 follow on from 0 to 3: now the peer has all of it.
    QVERIFY(request("GET /told.txt HTTP/1.1\r\nRange: bytes=4-\r\n").endsWith("456789"));
    QCOMPARE(served.size(), 1);
    QCOMPARE(served.at(0).at(0).toString(), QStringLiteral("told.txt"));
    QCOMPARE(served.at(0).at(1).value<QHostAddress>(), QHostAddress(kMe));
    QVERIFY(request("GET /told.txt HTTP/1.1\r\n").endsWith("0123456789"));
    // A complete download counts again, even though the same peer already had the whole file.
    QCOMPARE(served.size(), 2);

    // A client that reads a little and hangs up.
    {
        QTcpSocket client;
        // Qt stops reading from the socket once 4096 bytes are waiting, so the server cannot get
        // rid of 64 MiB before the client aborts. Without this limit the event loop would keep
        // pulling in data, and the file might go out whole.
        client.setReadBufferSize(4096);
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(client.waitForConnected(5000));
        client.write("GET /large.bin HTTP/1.1\r\n\r\n");
        QVERIFY(QTest::qWaitFor([&] { return client.bytesAvailable() > 0; }, 10'000));
        client.abort();
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 40'000);
    // Still the two from before: the aborted download added none.
    QCOMPARE(served.size(), 2);
}

// A download cut in the middle and resumed by curl from what it holds, and a file fetched in
// parts out of order: "fetched" once every byte went, over all the answers.
void TestFileOfferServer::resumedDownloadIsTold()
{
    writeFile(QStringLiteral("parts.txt"), "0123456789");
    ListDownloads downloads;
    downloads.append(path(QStringLiteral("large.bin")), kMe);
    downloads.append(path(QStringLiteral("parts.txt")), kMe);
    FileOfferServer server(downloads, test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(server.startHttpServer());
    QSignalSpy served(&server, &FileOfferServer::fileServed);
    // Handed to the shell as $0, with the path of the partial file as $1: after `sh -c command`,
    // the next arguments are numbered from zero.
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    const QString partial = m_dir.filePath(QStringLiteral("large.bin.part"));
    const auto run = [&](const QString &command) {
        QProcess shell;
        QSignalSpy finished(&shell, &QProcess::finished);
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command, url, partial});
        // The server answers on this thread, so wait by running the event loop.
        return finished.wait(60'000) && shell.exitStatus() == QProcess::NormalExit;
    };

    // head takes a third and closes the pipe; curl drops the connection mid-body.
    QVERIFY(run(QStringLiteral("curl -s --interface 127.0.0.1 \"$0large.bin\" | head -c %1 > \"$1\"").arg(kLargeSize / 3)));
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 40'000);
    // A third of 67108864 is 22369621 bytes. The server has probably sent more than that into the
    // buffers before curl went away, so the resumed range may overlap what was already sent; the
    // file must still be told exactly once.
    QCOMPARE(QFileInfo(partial).size(), kLargeSize / 3);
    QCOMPARE(served.size(), 0);
    // curl resumes from the size of what it has: a range from there to the end.
    QVERIFY(run(QStringLiteral("curl -sf --interface 127.0.0.1 -C - -o \"$1\" \"$0large.bin\"")));
    QFile fetched(partial);
    QVERIFY(fetched.open(QIODevice::ReadOnly));
    QVERIFY(fetched.readAll() == m_large);
    // curl may have exited before the server's signal comes through, hence the retry instead of a
    // plain comparison.
    QTRY_COMPARE(served.size(), 1);
    QCOMPARE(served.at(0).at(0).toString(), QStringLiteral("large.bin"));
    QCOMPARE(served.at(0).at(1).value<QHostAddress>(), QHostAddress(kMe));

    // The start, the end, then the gap between them.
    for (const QString &range : {QStringLiteral("0-3"), QStringLiteral("6-"), QStringLiteral("4-5")}) {
        // Checked before each part, so the count must still be 1 after bytes 0 to 3 and 6 to 9.
        // Only the last part, bytes 4 and 5, completes the ten.
        QCOMPARE(served.size(), 1);
        QVERIFY(run(QStringLiteral("curl -sf --interface 127.0.0.1 -r %1 -o /dev/null \"$0parts.txt\"").arg(range)));
    }
    QTRY_COMPARE(served.size(), 2);
    QCOMPARE(served.at(1).at(0).toString(), QStringLiteral("parts.txt"));
}

// How far each answer has gone, for the side that offered the file: growing, at most once per
// percent, ending at the end of the answer; a range starts where it starts.
void TestFileOfferServer::progressIsTold()
{
    ListDownloads downloads;
    downloads.append(path(QStringLiteral("large.bin")), kMe);
    FileOfferServer server(downloads, test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(server.startHttpServer());
    QSignalSpy progressed(&server, &FileOfferServer::fileProgressed);
    // Collects the positions from the signals, whose arguments are name, peer, position and file
    // size. A signal with a wrong name, peer or size turns the whole result into a single -1,
    // which no check below accepts.
    const auto positions = [&] {
        QList<qint64> list;
        for (const QList<QVariant> &signal : std::as_const(progressed)) {
            if (signal.at(0).toString() != QStringLiteral("large.bin") || signal.at(1).value<QHostAddress>() != QHostAddress(kMe)
                || signal.at(3).toLongLong() != kLargeSize)
                return QList<qint64>{-1};
            list.append(signal.at(2).toLongLong());
        }
        return list;
    };

    const std::optional<CurlReply> whole = curl(server.serverPort(), "/large.bin");
    QVERIFY(whole && whole->status == 200);
    // The test for an empty list comes first because last() must not be called on one.
    QTRY_VERIFY(!progressed.isEmpty() && positions().last() == kLargeSize);
    QList<qint64> seen = positions();
    // One report per percent makes about a hundred, and the upper bound leaves room for one at the
    // start and one at the end. At least two shows that the download was followed and not just
    // announced when it was over.
    QVERIFY2(seen.size() >= 2 && seen.size() <= 102, qPrintable(QString::number(seen.size())));
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));

    // Leaves only the signals of the ranged answer for the second half.
    progressed.clear();
    // Byte 33554437, five past the middle, so the range does not start on a round block boundary.
    const qint64 from = kLargeSize / 2 + 5;
    QProcess ranged;
    QSignalSpy finished(&ranged, &QProcess::finished);
    ranged.start(QStringLiteral("curl"), {QStringLiteral("-sf"), QStringLiteral("--interface"), kMe, QStringLiteral("-r"),
                                         QStringLiteral("%1-").arg(from), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                         QStringLiteral("http://127.0.0.1:%1/large.bin").arg(server.serverPort())});
    QVERIFY(finished.wait(60'000));
    QCOMPARE(ranged.exitCode(), 0);
    QTRY_VERIFY(!progressed.isEmpty() && positions().last() == kLargeSize);
    seen = positions();
    // Positions are counted from the start of the file, not of the answer: the first one is
    // already past the middle, and the last is the full file size.
    QVERIFY(seen.first() >= from);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
}

void TestFileOfferServer::consoleLines()
{
    // All entries are expected, those offered to the other peer included, in the order in which
    // they were offered.
    QStringList listed;
    for (const OfferedFile &entry : m_downloads.entries())
        listed << QStringLiteral("list downloads ") + entry.path;

    {
        ConsoleCapture console;
        QVERIFY(curl(m_server->serverPort(), "/a%20b.txt"));
        QCOMPARE(console.lines(), QStringList{QStringLiteral("get file a b.txt")} + listed);
    }
    {
        ConsoleCapture console;
        // A refused request prints only its own line, with the name decoded, and no list of the
        // offers.
        QVERIFY(curl(m_server->serverPort(), "/nothing%20here.txt"));
        QCOMPARE(console.lines(), QStringList{QStringLiteral("get file nothing here.txt")});
    }
}

void TestFileOfferServer::largeFileIsByteIdentical()
{
    const std::optional<CurlReply> reply = curl(m_server->serverPort(), "/large.bin");
    QVERIFY(reply);
    QCOMPARE(reply->status, 200);
    // The sizes are compared first, so a truncated body fails with two readable numbers before the
    // contents are looked at.
    QCOMPARE(reply->body.size(), m_large.size());
    QVERIFY(reply->body == m_large);
}

void TestFileOfferServer::fileBeyondFourGiB()
{
    // Sparse: only the marker at the very end takes disk space.
    const qint64 size = (qint64(4) << 30) + 3 * 1024 * 1024 + 7;
    // The marker is 31 bytes long. The file size is 4298113031 bytes; cut down to 32 bits it would
    // be 3145735, so a length or offset kept in too small a type would show here.
    const QByteArray marker("end of a file larger than 4 GiB");
    QFile file(path(QStringLiteral("huge.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // resize() leaves a hole that reads as zeros, and the marker then fills exactly the last 31
    // bytes.
    QVERIFY(file.resize(size - marker.size()));
    QVERIFY(file.seek(size - marker.size()));
    QCOMPARE(file.write(marker), marker.size());
    // Closing writes out what QFile still buffers; the server has to find the marker on disk.
    file.close();
    ListDownloads downloads;
    downloads.append(file.fileName(), kMe);
    FileOfferServer server(downloads, test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(server.startHttpServer());

    // curl fails on a body shorter or longer than Content-Length, and the marker proves the
    // bytes past 4 GiB come from the right offset.
    QProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    // Without pipefail the exit code would be that of tail, which succeeds even when curl fails.
    // The option is the reason for calling bash here rather than sh.
    process.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"), QStringLiteral("set -o pipefail; curl -sf \"$0\" | tail -c %1").arg(marker.size()),
                   QStringLiteral("http://127.0.0.1:%1/huge.bin").arg(server.serverPort())});
    QVERIFY(finished.wait(240'000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), marker);
}

void TestFileOfferServer::badConnections_data()
{
    QTest::addColumn<QByteArrayList>("request"); // sent piece by piece
    QTest::addColumn<QByteArray>("answer"); // the whole answer; empty: closed without one

    // The whole answer is compared byte for byte, so the order of the header lines is part of the
    // expectation. Last-Modified comes from the file itself, as it differs from run to run.
    const QByteArray ok("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 11\r\n"
                        "Accept-Ranges: bytes\r\nLast-Modified: "
                        + httpDate(QFileInfo(path(QStringLiteral("a b.txt"))).lastModified())
                        + "\r\nConnection: close\r\n\r\nhello blank");
    QTest::newRow("sends nothing") << QByteArrayList() << QByteArray();
    // The header block never gets its closing blank line, so only the server's timeout can end
    // this row and the one before it.
    QTest::newRow("request never ends") << QByteArrayList{"GET /a%20b.txt HTTP/1.1\r\nHost: x\r\n"} << QByteArray();
    QTest::newRow("garbage request line") << QByteArrayList{"BLAH\r\n\r\n"} << QByteArray();
    QTest::newRow("request line without version") << QByteArrayList{"GET /a%20b.txt\r\n\r\n"} << QByteArray();
    // The length is given explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    QTest::newRow("binary noise") << QByteArrayList{QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)}
                                  << QByteArray();
    // 200 KiB of header is beyond what the server accepts for a request. Unlike the malformed
    // requests above, this one gets an answer.
    QTest::newRow("huge header block")
        << QByteArrayList{"GET /a%20b.txt HTTP/1.1\r\nX-Filler: ", QByteArray(200 * 1024, 'f'), "\r\n\r\n"}
        << QByteArray("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // One answer per connection: the second request is dropped when the connection closes after
    // the first.
    QTest::newRow("pipelined requests get one answer")
        << QByteArrayList{"GET /a%20b.txt HTTP/1.1\r\n\r\nGET /a%20b.txt HTTP/1.1\r\n\r\n"} << ok;
    QTest::newRow("HTTP/1.0") << QByteArrayList{"GET /a%20b.txt HTTP/1.0\r\n\r\n"} << ok;
    QTest::newRow("name not offered") << QByteArrayList{"GET /nothing HTTP/1.1\r\n\r\n"}
                                      << QByteArray("HTTP/1.1 403 Forbidden\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    QTest::newRow("empty file") << QByteArrayList{"GET /empty.txt HTTP/1.1\r\n\r\n"}
                                << QByteArray("HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    // Closing a TCP socket with unread input can send a reset that makes the client lose the
    // answer. The 256 KiB after the request must therefore not keep the 403 from arriving whole.
    QTest::newRow("refusal with pipelined bytes")
        << QByteArrayList{"GET /nothing HTTP/1.1\r\n\r\n" + QByteArray(256 * 1024, 'p')}
        << QByteArray("HTTP/1.1 403 Forbidden\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    // The cuts fall inside an escape and inside the version, so the server has to gather the
    // pieces before parsing. The empty line ahead of the request must be skipped.
    QTest::newRow("request line in pieces")
        << QByteArrayList{"\r\nGET /a%2", "0b.txt HT", "TP/1.1\r\nHost: x\r\n", "\r\n"} << ok;
}

void TestFileOfferServer::badConnections()
{
    QFETCH(QByteArrayList, request);
    QFETCH(QByteArray, answer);

    FileOfferServer server(m_downloads, test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost));
    // Short limits, so that the rows in which the client falls silent end well within the ten
    // seconds allowed for the close.
    server.setTimeouts(500ms, 2000ms);
    QVERIFY(server.startHttpServer());

    QTcpSocket client;
    QByteArray received;
    connect(&client, &QTcpSocket::readyRead, this, [&] { received += client.readAll(); });
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(client.waitForConnected(5000));
    for (const QByteArray &piece : request) {
        client.write(piece);
        QTRY_COMPARE(client.bytesToWrite(), 0);
        // Gives the server a chance to read each piece on its own; the outcome must not depend
        // on whether it does.
        QTest::qWait(20);
    }
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 10'000);
    received += client.readAll();
    QCOMPARE(received, answer);
    QTRY_COMPARE(server.openConnections(), 0);

    // Whatever the row sent, the same server must still answer an ordinary request.
    const std::optional<CurlReply> after = curl(server.serverPort(), "/a%20b.txt");
    QVERIFY(after);
    QCOMPARE(after->status, 200);
}

void TestFileOfferServer::stalledClientIsCut()
{
    FileOfferServer server(m_downloads, test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost));
    // The second limit, one second, is the one this test lets run out; the request itself arrives
    // complete and at once.
    server.setTimeouts(2000ms, 1000ms);
    QVERIFY(server.startHttpServer());

    QTcpSocket stalled;
    // Once 64 KiB are waiting unread, Qt stops taking data from the system. The buffers on the way
    // fill up, and in the end the server cannot send any more.
    stalled.setReadBufferSize(64 * 1024);
    stalled.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(stalled.waitForConnected(5000));
    stalled.write("GET /large.bin HTTP/1.1\r\n\r\n");
    QTRY_VERIFY(stalled.bytesAvailable() > 0);

    // While one client takes nothing, the others are served.
    const std::optional<CurlReply> other = curl(server.serverPort(), "/a%20b.txt");
    QVERIFY(other);
    QCOMPARE(other->status, 200);
    QCOMPARE(other->body, QByteArray("hello blank"));

    // The server has to drop the connection by itself, as the client neither closes nor reads.
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 20'000);

    qint64 received = 0;
    connect(&stalled, &QTcpSocket::readyRead, this, [&] { received += stalled.readAll().size(); });
    // Data that was already waiting causes no new readyRead, so it is fetched by hand. Lifting the
    // buffer limit afterwards (0 means none) lets the rest in, up to the point where the
    // connection was cut.
    received += stalled.readAll().size();
    stalled.setReadBufferSize(0);
    QTRY_COMPARE_WITH_TIMEOUT(stalled.state(), QAbstractSocket::UnconnectedState, 20'000);
    received += stalled.readAll().size();
    // The count includes the response head, yet it must stay below the size of the file alone: the
    // download was really cut short.
    QVERIFY2(received < kLargeSize, qPrintable(QString::number(received)));
}

void TestFileOfferServer::pipelinedBytesDoNotCutTheDownload()
{
    // A client that sends far more than the request bound after its request, and reads the
    // answer only once it has sent it all: the whole file still arrives and the connection ends
    // in an orderly close, not a reset.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, m_server->serverPort());
    QVERIFY(client.waitForConnected(5000));
    client.write("GET /large.bin HTTP/1.1\r\n\r\n" + QByteArray(1024 * 1024, 'p'));
    QTRY_COMPARE_WITH_TIMEOUT(client.bytesToWrite(), 0, 20'000);

    QByteArray received;
    connect(&client, &QTcpSocket::readyRead, this, [&] { received += client.readAll(); });
    // A starting value that differs from the expected one, so the comparison further down also
    // proves that errorOccurred was emitted.
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
    connect(&client, &QTcpSocket::errorOccurred, this, [&](QAbstractSocket::SocketError e) { error = e; });
    received += client.readAll();
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 60'000);
    received += client.readAll();
    QCOMPARE(error, QAbstractSocket::RemoteHostClosedError);
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    QVERIFY2(headerEnd > 0, received.left(200).constData());
    QVERIFY(received.startsWith("HTTP/1.1 200 OK\r\n"));
    // The 4 is the length of the blank line sequence that separates head and body; what follows it
    // must be the file.
    QCOMPARE(received.size() - headerEnd - 4, m_large.size());
    QVERIFY(received.sliced(headerEnd + 4) == m_large);
    QTRY_COMPARE(m_server->openConnections(), 0);
}

void TestFileOfferServer::clientLeavesMidDownload()
{
    // head closes the pipe after a few bytes and curl drops the connection mid-body; the server
    // must take the broken connection (EPIPE, SIGPIPE from sendfile) in its stride.
    for (int round = 0; round < 5; ++round) {
        QProcess process;
        QSignalSpy finished(&process, &QProcess::finished);
        // There is no pipefail here: curl is meant to fail when head closes the pipe, and the test
        // looks at the server, not at the exit code.
        process.start(QStringLiteral("bash"),
                      {QStringLiteral("-c"), QStringLiteral("curl -s \"$0\" | head -c 100000 > /dev/null"),
                       QStringLiteral("http://127.0.0.1:%1/large.bin").arg(m_server->serverPort())});
        QVERIFY(finished.wait(60'000));
        // A connection left over from any round would show here before the next one starts.
        QTRY_COMPARE(m_server->openConnections(), 0);
    }
    const std::optional<CurlReply> after = curl(m_server->serverPort(), "/a%20b.txt");
    QVERIFY(after);
    QCOMPARE(after->status, 200);
}

void TestFileOfferServer::keepsServingAtTheDescriptorLimit()
{
    FileOfferServer server(m_downloads, test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost));
    // The flood's connections send nothing; they are to stay while the limit holds.
    server.setTimeouts(60s, 60s);
    // Takes the place of real waiting: the server asks for a pause, asked() records its length,
    // and the pause lasts until the test calls end(). The retries thus happen at known moments and
    // without delays.
    test::ManualPauses pauses;
    server.setAcceptPauseWaiter(pauses.waiter());
    QVERIFY(server.startHttpServer());
    // A server that has served before: its socket has seen a connection and then none waiting.
    const std::optional<CurlReply> before = curl(server.serverPort(), "/a%20b.txt");
    QVERIFY(before);
    QCOMPARE(before->status, 200);

    // Room for the flood's own sockets and a few accepted ones, then none.
    constexpr int kFlood = 120;
    // Counted before the limit is set, because the limit is built on it. At 20 open descriptors,
    // for example, it would be 150: the flood's own 120 sockets bring the count to 140 and leave
    // about ten for the server, which lives in the same process.
    const int used = test::openDescriptors();
    QVERIFY(used > 0);
    test::RawConnections flood;
    {
        ConsoleCapture console;
        test::DescriptorLimit limit(rlim_t(used + kFlood + 10));
        QVERIFY(limit.ok());
        // The connects succeed without being accepted; those the server has no descriptor for wait
        // in the queue of the listening socket.
        QVERIFY(flood.open(server.serverPort(), kFlood));
        // The server takes what descriptors are left, then finds none (and neither does /proc).
        QTRY_VERIFY(server.openConnections() > 0 && test::openDescriptors() < 0);

        // Accepting is retried after pauses, not in a loop: while a pause lasts, however often
        // the event loop turns, nothing is tried, although the connections waiting keep the
        // listening socket readable. Each retry that fails again doubles the pause.
        QTRY_COMPARE(pauses.asked().size(), 1);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(pauses.asked().size(), 1);
        // The first end() lets the retry after 100 ms run; it fails and asks for 200. The second
        // ends that pause, and the next failure asks for 400. That makes three pauses and three
        // console lines, with the last pause still pending.
        pauses.end();
        pauses.end();
        QCOMPARE(pauses.asked(), (QList<std::chrono::milliseconds>{100ms, 200ms, 400ms}));
        // Filtered by pattern because other info lines may be printed meanwhile, and because the
        // reason in the middle is the system's own text.
        const QStringList failures =
            console.lines().filter(QRegularExpression(QStringLiteral("^file offer server cannot accept a connection: .+, "
                                                                     "retrying in \\d+ ms$")));
        QCOMPARE(failures.size(), 3);
        QVERIFY2(failures.last().endsWith(QLatin1String("retrying in 400 ms")), qPrintable(failures.last()));
    }

    // Once descriptors are free again, the next retry serves a real download in full.
    flood.closeAll();
    // Ends the 400 ms pause that was left pending; until then the server accepts nothing, even
    // with descriptors free again.
    pauses.end();
    const std::optional<CurlReply> reply = curl(server.serverPort(), "/large.bin");
    QVERIFY(reply);
    QCOMPARE(reply->status, 200);
    QVERIFY(reply->body == m_large);
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 15'000);
}

void TestFileOfferServer::fullServerClosesTheConnectionIdleLongest()
{
    FileOfferServer server(m_downloads, test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost));
    server.setTimeouts(60s, 60s);
    // Starts from the server's normal limits and changes only the number of connections, so that a
    // fourth client already finds the server full.
    AcceptLimits limits = FileOfferServer::kLimits;
    limits.maxConnections = 3;
    server.setLimits(limits);
    QVERIFY(server.startHttpServer());
    const auto connectClient = [&](QTcpSocket &socket) {
        socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
        return socket.waitForConnected(5000);
    };

    // The oldest connection asks for a large file and then takes nothing for a while: the
    // server fills the buffers on the way and waits.
    QTcpSocket downloading;
    downloading.setReadBufferSize(64 * 1024);
    QVERIFY(connectClient(downloading));
    downloading.write("GET /large.bin HTTP/1.1\r\n\r\n");
    QTRY_VERIFY(downloading.bytesAvailable() > 0);
    QTcpSocket silent;
    QVERIFY(connectClient(silent));
    // Waiting for the count after each connect makes the server accept the clients in a known
    // order: downloading, silent, later.
    QTRY_COMPARE(server.openConnections(), 2);
    QTcpSocket later;
    QVERIFY(connectClient(later));
    QTRY_COMPARE(server.openConnections(), 3);

    // The download moves on. Far more than the buffers on the way hold has to be read, so the
    // server has sent bytes after the other two connections arrived; its request is still the
    // oldest thing that came in.
    constexpr qsizetype kMoved = 32 * 1024 * 1024;
    QByteArray received;
    // Reading half of the 64 MiB frees the buffers again and again, so the server keeps sending.
    // By the time the newcomer arrives, `silent` is the connection on which nothing has moved for
    // longest.
    QVERIFY2(QTest::qWaitFor([&] {
                 received += downloading.readAll();
                 return received.size() >= kMoved;
             }, 30'000),
             qPrintable(QString::number(received.size())));

    ConsoleCapture console;
    QTcpSocket newcomer;
    QVERIFY(connectClient(newcomer));
    QTRY_COMPARE(silent.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(downloading.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(later.state(), QAbstractSocket::ConnectedState);
    // One out and one in: the count stays at the limit.
    QTRY_COMPARE(server.openConnections(), 3);

    // A second one in the same minute closes the next idlest without another notice.
    QTcpSocket another;
    QVERIFY(connectClient(another));
    // With `silent` gone, `later` is the next one without any traffic; the newcomer is just as
    // quiet but arrived after it.
    QTRY_COMPARE(later.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(downloading.state(), QAbstractSocket::ConnectedState);
    // Two lines in total, both from the first closing. The second one adds neither, although it
    // closes a connection for the same reason.
    QCOMPARE(console.lines(),
             (QStringList{QStringLiteral("file offer server full with 3 connections, closed the connection idle "
                                         "longest (1 since the last notice)"),
                          QStringLiteral("file offer server closes connection from 127.0.0.1: room needed for a "
                                         "new connection")}));

    // The newcomer is served, and the download ends complete.
    QByteArray answer;
    connect(&newcomer, &QTcpSocket::readyRead, this, [&] { answer += newcomer.readAll(); });
    newcomer.write("GET /a%20b.txt HTTP/1.1\r\n\r\n");
    QTRY_COMPARE(newcomer.state(), QAbstractSocket::UnconnectedState);
    answer += newcomer.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n") && answer.endsWith("\r\n\r\nhello blank"), answer.constData());

    // Without the limit the client takes the rest as fast as it comes, and the server closes once
    // the file is through.
    downloading.setReadBufferSize(0);
    QVERIFY(QTest::qWaitFor([&] {
        received += downloading.readAll();
        return downloading.state() == QAbstractSocket::UnconnectedState;
    }, 60'000));
    received += downloading.readAll();
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    QVERIFY2(received.startsWith("HTTP/1.1 200 OK\r\n") && headerEnd > 0, received.left(200).constData());
    QCOMPARE(received.size() - headerEnd - 4, m_large.size());
    QVERIFY(received.sliced(headerEnd + 4) == m_large);
    // This client never sent a request, and with timeouts of 60 seconds the server would keep it
    // too long for the check of the count; so the client leaves by itself.
    another.abort();
    QTRY_COMPARE(server.openConnections(), 0);
}

void TestFileOfferServer::portInUse()
{
    // Stays open to the end of the test, so the port is certain to be taken when the server tries
    // it.
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    FileOfferServer server(m_downloads, holder.serverPort(), QHostAddress(QHostAddress::LocalHost));
    ConsoleCapture console;
    QVERIFY(!server.startHttpServer());
    // After a failed start no port is reported, not even the one that was asked for.
    QCOMPARE(server.serverPort(), quint16(0));
    // Exactly one line, and it names the port that could not be had. On a successful start the
    // single line is the bare port number, so the return value is what tells the two apart.
    QCOMPARE(console.lines().size(), 1);
    QVERIFY(console.lines().constFirst().contains(QString::number(holder.serverPort())));
}

QTEST_GUILESS_MAIN(TestFileOfferServer)
#include "tst_fileofferserver.moc"
