// The headless front's command interface, against the real program in a namespace of its own.

#include "headlesspeer.h"

#include <QJsonArray>
#include <QTest>

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace ryvo::test;

class TestHeadless : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersCommands_data();
    void answersCommands();
    void nameIsStoredAsGiven();
    void inputLineEdges();
    void survivesClosedInputAndOutput();
    void survivesAReaderThatLeft();
    void leavesTheTerminalAsItFoundIt();
    void unreadOutputDoesNotStopAcknowledgements();
    void eventLargerThanTheQueueReachesAReader();
    void terminationSignalsShutDown_data();
    void terminationSignalsShutDown();

private:
    // Starts `ryvo --headless` in host 0 under `shell` with its streams redirected, in the folders
    // and environment of `peer` (which is not started itself).
    bool startRedirected(QProcess &process, const HeadlessPeer &peer, const QString &shell,
                         const QString &redirections);
    // Waits until standard error shows `readyLine`, a line printed from the running event loop
    // (so the termination handlers are in place), checks the program is still up, then ends it
    // with SIGTERM: it must exit normally with 0.
    // `errors` holds what the test has read of standard error, before and after.
    void terminateOnceReady(QProcess &process, const QByteArray &readyLine, QByteArray *errors);

    std::unique_ptr<TestNetwork> m_network;
};

void TestHeadless::initTestCase()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_network = std::make_unique<TestNetwork>(2);
    QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
}

void TestHeadless::answersCommands_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("peers, empty table") << QByteArray("peers") << QByteArray(R"({"peers":[]})");
    QTest::newRow("search") << QByteArray("search") << QByteArray(R"({"ok":true})");
    QTest::newRow("name never stored") << QByteArray("name") << QByteArray(R"({"name":null})");
    QTest::newRow("history, no rows") << QByteArray("history 10.201.0.9") << QByteArray(R"({"messages":[]})");
    QTest::newRow("disconnect while idle") << QByteArray("disconnect") << QByteArray(R"({"ok":true})");
    QTest::newRow("unknown command") << QByteArray("dance") << QByteArray(R"({"error":"unknown command: dance"})");
    QTest::newRow("peers with an argument") << QByteArray("peers x") << QByteArray(R"({"error":"peers takes no arguments"})");
    QTest::newRow("history without an address")
        << QByteArray("history") << QByteArray(R"({"error":"usage: history <IPv4 address> [<before id>]"})");
    QTest::newRow("history of a name") << QByteArray("history bob")
                                       << QByteArray(R"({"error":"usage: history <IPv4 address> [<before id>]"})");
    // Only the four-part dotted form: "10.201.3" would reach 10.201.0.3 and be stored as "10.201.3".
    QTest::newRow("send to a short address form") << QByteArray("send 10.201.3 hi")
                                                  << QByteArray(R"({"error":"usage: send <IPv4 address> <text>"})");
    QTest::newRow("history of a leading-zero address")
        << QByteArray("history 10.201.0.09") << QByteArray(R"({"error":"usage: history <IPv4 address> [<before id>]"})");
    QTest::newRow("history before a row, no rows")
        << QByteArray("history 10.201.0.9 12") << QByteArray(R"({"messages":[]})");
    QTest::newRow("history before a signed id") << QByteArray("history 10.201.0.9 +12")
                                                << QByteArray(R"({"error":"usage: history <IPv4 address> [<before id>]"})");
    QTest::newRow("history before id 0") << QByteArray("history 10.201.0.9 0")
                                         << QByteArray(R"({"error":"usage: history <IPv4 address> [<before id>]"})");
    QTest::newRow("history before a word") << QByteArray("history 10.201.0.9 12 x")
                                           << QByteArray(R"({"error":"usage: history <IPv4 address> [<before id>]"})");
    QTest::newRow("find, nothing stored") << QByteArray("find hello") << QByteArray(R"({"found":[]})");
    QTest::newRow("find of search syntax") << QByteArray(R"(find "NEAR( a* AND b" OR -c:)") << QByteArray(R"({"found":[]})");
    QTest::newRow("find without text") << QByteArray("find") << QByteArray(R"({"error":"usage: find <text>"})");
    QTest::newRow("offer to a number") << QByteArray("offer 180944899 /etc/hostname")
                                       << QByteArray(R"({"error":"usage: offer <IPv4 address> <path>..."})");
    QTest::newRow("offer with a quote left open")
        << QByteArray(R"(offer 10.201.0.9 "/tmp/a b)")
        << QByteArray(R"x({"error":"usage: offer <IPv4 address> <path>... (a path that holds a blank in double quotes, \\\" for a quote in it)"})x");
    // Every announcement of such a name would fail to send, and the device would vanish.
    QTest::newRow("name too long for one datagram")
        << QByteArray("name " + QByteArray(70000, 'n'))
        << QByteArray(R"x({"error":"the name does not fit in one announcement datagram (70045 bytes, at most 65507)"})x");
    QTest::newRow("send without text") << QByteArray("send 10.201.0.9")
                                       << QByteArray(R"({"error":"usage: send <IPv4 address> <text>"})");
    // Nobody answers there: stored, and it waits for the peer.
    QTest::newRow("send to nobody") << QByteArray("send 10.201.0.9 hello") << QByteArray(R"({"sent":true,"id":1})");
    QTest::newRow("cancel message of nothing") << QByteArray("cancel message 7")
                                            << QByteArray(R"({"error":"no message 7 waits to be sent"})");
    QTest::newRow("waiting, nothing") << QByteArray("waiting") << QByteArray(R"({"waiting":[]})");
    // Refused before any connection is tried: 600,000 quotes are 1,200,036 bytes on the wire.
    QTest::newRow("send of a text too long for a peer")
        << QByteArray("send 10.201.0.9 " + QByteArray(600'000, '"'))
        << QByteArray(R"({"sent":false,"error":"This message is too long to send (1.1 MiB; a peer takes at most 1.0 MiB). )"
                      R"(Shorten it, or send it as a file."})");
    QTest::newRow("offer of a missing file")
        << QByteArray("offer 10.201.0.9 /nonexistent/file")
        << QByteArray(R"({"sent":false,"error":"not a readable regular file: /nonexistent/file"})");
    // A batch with one path that cannot be offered offers none of them.
    QTest::newRow("offer of a file and a missing one")
        << QByteArray(R"(offer 10.201.0.9 /etc/hostname "/nonexistent/my file")")
        << QByteArray(R"({"sent":false,"error":"not a readable regular file: /nonexistent/my file"})");
    // A folder goes only where it can be fetched securely: this peer was never reached so.
    QTest::newRow("offer of a folder to a peer not pinned")
        << QByteArray("offer 10.201.0.9 /tmp")
        << QByteArray(R"({"sent":false,"error":"a folder goes only to a peer whose identity is pinned (over the secure channel): /tmp"})");
    QTest::newRow("offer of a special file") << QByteArray("offer 10.201.0.9 /dev/null")
                                             << QByteArray(R"({"sent":false,"error":"not a readable regular file: /dev/null"})");
    QTest::newRow("invalid UTF-8") << QByteArray("send 10.201.0.9 \xff\xfe")
                                   << QByteArray(R"({"error":"the command is not valid UTF-8"})");
    // A line is taken as typed: a byte order mark in front of a command is not dropped quietly.
    QTest::newRow("command behind U+FEFF") << QByteArray("\xef\xbb\xbfpeers")
                                           << QByteArray("{\"error\":\"unknown command: \xef\xbb\xbfpeers\"}");
}

void TestHeadless::answersCommands()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, expected);

    HeadlessPeer peer(*m_network, 0);
    QVERIFY2(peer.start(), qPrintable(peer.failure()));
    const auto answer = peer.io().command(command);
    QVERIFY2(answer, qPrintable(peer.io().describe()));
    QCOMPARE(peer.io().lastLine(), expected);
    // The program goes on after every answer, errors included.
    QVERIFY(peer.io().command("peers"));
    QVERIFY2(peer.quit(), qPrintable(peer.failure()));
}

void TestHeadless::nameIsStoredAsGiven()
{
    HeadlessPeer peer(*m_network, 0);
    QVERIFY2(peer.start(), qPrintable(peer.failure()));
    QCOMPARE(peer.io().answerTo("name  Zoë's laptop ").value(QStringLiteral("ok")), QJsonValue(true));
    QCOMPARE(peer.io().answerTo("name").value(QStringLiteral("name")).toString(), QStringLiteral(" Zoë's laptop "));
    QCOMPARE(peer.io().answerTo("name ").value(QStringLiteral("ok")), QJsonValue(true));
    QCOMPARE(peer.io().answerTo("name").value(QStringLiteral("name")), QJsonValue(QString()));
    QVERIFY2(peer.quit(), qPrintable(peer.failure()));

    // Kept across a restart, like the settings page's choice.
    QVERIFY2(peer.start(), qPrintable(peer.failure()));
    QCOMPARE(peer.io().answerTo("name").value(QStringLiteral("name")), QJsonValue(QString()));
    QVERIFY2(peer.quit(), qPrintable(peer.failure()));
}

void TestHeadless::inputLineEdges()
{
    HeadlessPeer peer(*m_network, 0);
    QVERIFY2(peer.start(), qPrintable(peer.failure()));
    // An over-long line is answered with an error in its place; CRLF line ends are taken; the
    // last line counts even without its line break when the input ends.
    peer.io().sendRaw(QByteArray(2 * 1024 * 1024, 'x') + "\npeers\r\nname");
    peer.io().closeInput();
    const auto tooLong = peer.io().waitFor([](const QJsonObject &) { return true; });
    QVERIFY2(tooLong, qPrintable(peer.io().describe()));
    QCOMPARE(peer.io().lastLine(), QByteArray(R"({"error":"the command is longer than 1048576 bytes"})"));
    QVERIFY(peer.io().waitFor([](const QJsonObject &line) { return line.contains(QStringLiteral("peers")); }));
    QVERIFY(peer.io().waitFor([](const QJsonObject &line) { return line.contains(QStringLiteral("name")); }));
    // With its input ended the program keeps running until told to stop.
    QVERIFY(peer.io().staysSilent([](const QJsonObject &) { return true; }, 500));
    QVERIFY(peer.io().isRunning());
    ::kill(pid_t(peer.io().processId()), SIGTERM);
    QCOMPARE(peer.io().waitForExit(), 0);
}

void TestHeadless::survivesClosedInputAndOutput()
{
    // Standard input at its end and standard output closed: the program keeps running until told
    // to stop by a signal.
    const HeadlessPeer peer(*m_network, 0);
    QProcess process;
    QVERIFY(startRedirected(process, peer, QStringLiteral("sh"), QStringLiteral("</dev/null >&-")));
    // Discovery's first search comes from the event loop, after the start-up.
    QByteArray errors;
    terminateOnceReady(process, "send to broadcast ", &errors);
    // The closed output is noticed at once, before any file takes its descriptor number.
    QVERIFY2(errors.contains("standard output is closed"), errors.constData());
}

void TestHeadless::survivesAReaderThatLeft()
{
    // Writing answers into a pipe nobody reads any more fails with EPIPE, not a fatal SIGPIPE.
    const HeadlessPeer peer(*m_network, 0);
    QProcess process;
    // Standard output is a pipe whose reading end is gone before the first answer.
    QVERIFY(startRedirected(process, peer, QStringLiteral("bash"), QStringLiteral("> >(exit 0)")));
    for (int i = 0; i < 3; ++i)
        process.write("peers\n");
    // The failed write is logged once, and the program goes on.
    QByteArray errors;
    terminateOnceReady(process, "standard output is closed", &errors);
}

void TestHeadless::unreadOutputDoesNotStopAcknowledgements()
{
    // Standard output is a FIFO whose reader (this test) never reads: it is full after a few
    // events. Messages keep coming from a peer, each waiting for its acknowledgement.
    const HeadlessPeer peer(*m_network, 0);
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("output"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    const auto closeReader = qScopeGuard([reader] { ::close(reader); });
    QProcess process;
    QVERIFY(startRedirected(process, peer, QStringLiteral("sh"), QStringLiteral("> '%1'").arg(fifo)));
    QByteArray errors;
    QTRY_VERIFY2_WITH_TIMEOUT((errors += process.readAllStandardError()).contains("send to broadcast "),
                              errors.constData(), 10'000);

    // Each message makes an event of more than 8 KB: 250 of them are far more than the pipe and
    // the output queue hold.
    const QString sender = QStringLiteral(R"(
import json, socket, sys
s = socket.create_connection((sys.argv[1], 2023), timeout=10)
for i in range(int(sys.argv[2])):
    s.sendall(json.dumps({"content": "m%04d " % i + "x" * 8000, "name": "", "type": "1"},
                         separators=(",", ":")).encode())
    ack = b""
    try:
        while len(ack) < 25:
            chunk = s.recv(25 - len(ack))
            if not chunk:
                raise OSError("connection closed")
            ack += chunk
    except OSError as e:
        sys.exit("no acknowledgement for message %d: %s" % (i, e))
    if ack != b'{"type":0,"content":"OK"}':
        sys.exit("unexpected acknowledgement %r" % ack)
print("all acknowledged")
)");
    QProcess client;
    client.start(QStringLiteral("ip"), m_network->execArguments(1, QStringLiteral("python3"),
                                                                {QStringLiteral("-c"), sender, peer.address(), QStringLiteral("250")}));
    QVERIFY(client.waitForStarted());
    // Reading the program's standard error meanwhile keeps its console lines flowing.
    QTRY_VERIFY_WITH_TIMEOUT((errors += process.readAllStandardError(), client.state() == QProcess::NotRunning), 120'000);
    QVERIFY2(client.exitCode() == 0, client.readAllStandardError().constData());
    QCOMPARE(client.readAllStandardOutput(), QByteArray("all acknowledged\n"));

    // The events that did not fit were dropped with one warning; the program is still up.
    QCOMPARE(errors.count("dropping events"), 1);
    terminateOnceReady(process, R"(incomingMessage: {"content":"m0249 )", &errors);
}

void TestHeadless::eventLargerThanTheQueueReachesAReader()
{
    // The largest message a peer may send makes an event line a little over the 1 MiB that the
    // output queue holds before it drops events; the reader here reads all the time.
    HeadlessPeer peer(*m_network, 0);
    QVERIFY2(peer.start(), qPrintable(peer.failure()));
    constexpr int kContent = 1024 * 1024 - 100;
    const QString sender = QStringLiteral(R"(
import json, socket, sys
sys.stderr = sys.stdout
s = socket.create_connection((sys.argv[1], 2023), timeout=30)
s.sendall(json.dumps({"content": "x" * int(sys.argv[2]), "name": "", "type": "1"}, separators=(",", ":")).encode())
answer = b""
while len(answer) < 25:
    got = s.recv(25 - len(answer))
    if not got:
        break
    answer += got
print("acknowledged" if answer == b'{"type":0,"content":"OK"}' else "not acknowledged: %r" % answer)
)");
    QProcess client;
    client.start(QStringLiteral("ip"), m_network->execArguments(1, QStringLiteral("python3"),
                                                                {QStringLiteral("-c"), sender, peer.address(),
                                                                 QString::number(kContent)}));
    QVERIFY(client.waitForStarted());
    // The test's event loop runs meanwhile: it reads the program's output and console lines.
    const auto event = peer.io().waitFor(JsonLineProcess::isEvent(QStringLiteral("message")), 60'000);
    QVERIFY2(event, qPrintable(peer.io().standardError().right(2000)));
    QVERIFY(peer.io().lastLine().size() > 1024 * 1024);
    QCOMPARE(event->value(QStringLiteral("content")).toString().size(), kContent);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QProcess::NotRunning, 30'000);
    QCOMPARE(client.readAllStandardOutput(), QByteArray("acknowledged\n"));
    QVERIFY(!peer.io().standardError().contains(QStringLiteral("not being read")));
    QVERIFY2(peer.quit(), qPrintable(peer.failure()));
}

void TestHeadless::leavesTheTerminalAsItFoundIt()
{
    // Run from an interactive shell, all three standard streams are one terminal, whose flags
    // the shell shares: they must be as before when the program has ended, and every line the
    // program wrote must have reached the terminal.
    int master = -1;
    int terminal = -1;
    QVERIFY2(::openpty(&master, &terminal, nullptr, nullptr, nullptr) == 0, std::strerror(errno));
    const auto closeBoth = qScopeGuard([&] {
        ::close(master);
        ::close(terminal);
    });
    termios settings {};
    QVERIFY(::tcgetattr(terminal, &settings) == 0);
    settings.c_lflag &= ~tcflag_t(ECHO);
    QVERIFY(::tcsetattr(terminal, TCSANOW, &settings) == 0);
    QVERIFY(::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK) == 0);
    const int flagsBefore = ::fcntl(terminal, F_GETFL);
    QCOMPARE(flagsBefore & O_NONBLOCK, 0);

    const HeadlessPeer peer(*m_network, 0);
    QProcess process;
    process.setProcessEnvironment(peer.environment());
    process.setChildProcessModifier([terminal] {
        ::dup2(terminal, STDIN_FILENO);
        ::dup2(terminal, STDOUT_FILENO);
        ::dup2(terminal, STDERR_FILENO);
    });
    process.start(QStringLiteral("ip"), m_network->execArguments(0, QStringLiteral(RYVO_BINARY),
                                                                 {QStringLiteral("--headless")}));
    QVERIFY(process.waitForStarted());

    // Many commands at once, each answered on standard output and echoed as a console line on
    // standard error, so that the terminal's buffer fills while the program writes.
    constexpr int kCommands = 1000;
    QByteArray input;
    for (int i = 0; i < kCommands; ++i)
        input += QStringLiteral("name n%1\n").arg(i, 4, 10, QLatin1Char('0')).toUtf8();
    input += "quit\n";
    QByteArray output;
    const auto exchange = [&] {
        if (!input.isEmpty()) {
            const ssize_t n = ::write(master, input.constData(), size_t(std::min<qsizetype>(input.size(), 512)));
            if (n > 0)
                input.remove(0, n);
        }
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(master, chunk, sizeof chunk)) > 0)
            output.append(chunk, n);
        return process.state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(exchange(), 60'000);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    exchange();

    QCOMPARE(::fcntl(terminal, F_GETFL), flagsBefore);
    const QByteArrayList lines = output.split('\n');
    QCOMPARE(lines.count(QByteArray(R"({"ok":true})" "\r")), kCommands);
    for (int i = 0; i < kCommands; ++i) {
        const QByteArray name = QStringLiteral("n%1\r").arg(i, 4, 10, QLatin1Char('0')).toUtf8();
        QVERIFY2(lines.contains(name), name.constData());
    }
}

bool TestHeadless::startRedirected(QProcess &process, const HeadlessPeer &peer, const QString &shell,
                                   const QString &redirections)
{
    process.setProcessEnvironment(peer.environment());
    process.start(QStringLiteral("ip"), m_network->execArguments(0, shell,
        {QStringLiteral("-c"), QStringLiteral("exec %1 --headless %2").arg(QStringLiteral(RYVO_BINARY), redirections)}));
    return process.waitForStarted();
}

void TestHeadless::terminateOnceReady(QProcess &process, const QByteArray &readyLine, QByteArray *errors)
{
    QTRY_VERIFY2_WITH_TIMEOUT((*errors += process.readAllStandardError()).contains(readyLine),
                              qPrintable(QStringLiteral("no line \"%1\" on standard error; it ends in:\n%2")
                                             .arg(QString::fromUtf8(readyLine), QString::fromUtf8(errors->right(4000)))),
                              10'000);
    QCOMPARE(process.state(), QProcess::Running);
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY2(process.waitForFinished(10000), "the program did not end after SIGTERM");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

void TestHeadless::terminationSignalsShutDown_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestHeadless::terminationSignalsShutDown()
{
    QFETCH(int, signalNumber);

    // `ip netns exec` execs the program in its own process, so the signal reaches it directly.
    HeadlessPeer peer(*m_network, 0);
    QVERIFY2(peer.start(), qPrintable(peer.failure()));
    ::kill(pid_t(peer.io().processId()), signalNumber);
    QCOMPARE(peer.io().waitForExit(), 0);
}

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
