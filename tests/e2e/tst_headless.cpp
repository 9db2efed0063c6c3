// The headless front's command interface, against the real program in a namespace of its own.

#include "headlesspeer.h"

#include <QJsonArray>
#include <QTest>

#include <csignal>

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
    void terminationSignalsShutDown_data();
    void terminationSignalsShutDown();

private:
    // Starts `ryvo --headless` in host 0 under `shell` with its streams redirected, in the folders
    // and environment of `peer` (which is not started itself).
    bool startRedirected(QProcess &process, const HeadlessPeer &peer, const QString &shell,
                         const QString &redirections);
    // The program stays up until SIGTERM, then exits normally with 0.
    void expectRunningUntilTerminated(QProcess &process);

    std::unique_ptr<TestNetwork> m_network;
};

void TestHeadless::initTestCase()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_network = std::make_unique<TestNetwork>(1);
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
        << QByteArray("history") << QByteArray(R"({"error":"usage: history <IPv4 address>"})");
    QTest::newRow("history of a name") << QByteArray("history bob")
                                       << QByteArray(R"({"error":"usage: history <IPv4 address>"})");
    QTest::newRow("send without text") << QByteArray("send 10.201.0.9")
                                       << QByteArray(R"({"error":"usage: send <IPv4 address> <text>"})");
    QTest::newRow("send to nobody") << QByteArray("send 10.201.0.9 hello")
                                    << QByteArray(R"({"sent":false,"error":"Connection established failed!"})");
    QTest::newRow("offer of a missing file")
        << QByteArray("offer 10.201.0.9 /nonexistent/file")
        << QByteArray(R"({"sent":false,"error":"not a readable regular file: /nonexistent/file"})");
    QTest::newRow("offer of a folder") << QByteArray("offer 10.201.0.9 /tmp")
                                       << QByteArray(R"({"sent":false,"error":"not a readable regular file: /tmp"})");
    QTest::newRow("invalid UTF-8") << QByteArray("send 10.201.0.9 \xff\xfe")
                                   << QByteArray(R"({"error":"the command is not valid UTF-8"})");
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
    QCOMPARE(peer.io().command("name  Zoë's laptop ")->value(QStringLiteral("ok")), QJsonValue(true));
    QCOMPARE(peer.io().command("name")->value(QStringLiteral("name")).toString(), QStringLiteral(" Zoë's laptop "));
    QCOMPARE(peer.io().command("name ")->value(QStringLiteral("ok")), QJsonValue(true));
    QCOMPARE(peer.io().command("name")->value(QStringLiteral("name")), QJsonValue(QString()));
    QVERIFY2(peer.quit(), qPrintable(peer.failure()));

    // Kept across a restart, like the settings page's choice.
    QVERIFY2(peer.start(), qPrintable(peer.failure()));
    QCOMPARE(peer.io().command("name")->value(QStringLiteral("name")), QJsonValue(QString()));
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
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QVERIFY(startRedirected(process, peer, QStringLiteral("sh"), QStringLiteral("</dev/null >&-")));
    expectRunningUntilTerminated(process);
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
    expectRunningUntilTerminated(process);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(process.readAllStandardError().contains("standard output"), "the failed write is logged");
}

bool TestHeadless::startRedirected(QProcess &process, const HeadlessPeer &peer, const QString &shell,
                                   const QString &redirections)
{
    process.setProcessEnvironment(peer.environment());
    process.start(QStringLiteral("ip"), m_network->execArguments(0, shell,
        {QStringLiteral("-c"), QStringLiteral("exec %1 --headless %2").arg(QStringLiteral(RYVO_BINARY), redirections)}));
    return process.waitForStarted();
}

void TestHeadless::expectRunningUntilTerminated(QProcess &process)
{
    QVERIFY(!process.waitForFinished(1500));
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(10000));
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
