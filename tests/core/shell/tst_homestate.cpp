#include "offer/listdownloads.h"
#include "shell/homestate.h"
#include "store/chatdb.h"
#include "support/freeport.h"
#include "support/testenvironment.h"
#include "transport/tcpserver.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo;

namespace {

const QByteArray kAck = QByteArrayLiteral("{\"type\":0,\"content\":\"OK\"}");

} // namespace

class TestHomeState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void routesReceivedMessages_data();
    void routesReceivedMessages();
    void badMessagesAreNotTaken();
    void pageCallbackActions();
    void stopsAreHarmlessWhenRepeated();

private:
    std::unique_ptr<test::TestEnvironment> m_environment;
    std::unique_ptr<QTemporaryDir> m_data;
    ListDownloads m_downloads;
    std::unique_ptr<HomeState> m_home;
    HomeState::Endpoints m_endpoints;
};

void TestHomeState::init()
{
    m_environment = std::make_unique<test::TestEnvironment>();
    m_data = std::make_unique<QTemporaryDir>();
    m_downloads = ListDownloads();
    m_endpoints.messagePort = test::freeTcpPort();
    m_endpoints.messageAddress = QHostAddress(QHostAddress::LocalHost);
    m_endpoints.discoveryPort = test::freeUdpPort();
    m_endpoints.broadcastAddress = QHostAddress(QHostAddress::LocalHost);
    m_endpoints.dataFolder = m_data->path();
    m_home = std::make_unique<HomeState>(m_downloads, m_endpoints);
    // The store is open before the server can accept anything.
    QVERIFY(m_home->historyDb().isOpen());
    m_home->initState();
    QTRY_VERIFY(m_home->tcpServer().isListening());
}

void TestHomeState::cleanup()
{
    m_home.reset();
    m_data.reset();
    m_environment.reset();
}

void TestHomeState::routesReceivedMessages_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("sourceName");

    QTest::newRow("text") << QByteArray(R"({"type":"1","content":"hi"})") << QStringLiteral("1")
                          << QStringLiteral("hi") << QString();
    QTest::newRow("file offer by name") << QByteArray(R"({"type":"2","content":"report.pdf"})")
                                        << QStringLiteral("2") << QStringLiteral("report.pdf")
                                        << QStringLiteral("report.pdf");
    QTest::newRow("file offer with a path") << QByteArray(R"({"type":"2","content":"/home/ann/report.pdf"})")
                                            << QStringLiteral("2") << QStringLiteral("/home/ann/report.pdf")
                                            << QStringLiteral("report.pdf");
    QTest::newRow("other keys ignored")
        << QByteArray(R"({"colour":"red","type":"7","content":"grüße","extra":[1]})") << QStringLiteral("7")
        << QStringLiteral("grüße") << QString();
}

void TestHomeState::routesReceivedMessages()
{
    QFETCH(QByteArray, wire);
    QFETCH(QString, type);
    QFETCH(QString, content);
    QFETCH(QString, sourceName);

    QSignalSpy received(m_home.get(), &HomeState::messageReceived);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, m_endpoints.messagePort);
    QVERIFY(peer.waitForConnected());
    peer.write(wire);
    QTRY_COMPARE(peer.bytesAvailable(), qint64(kAck.size()));
    QCOMPARE(peer.readAll(), kAck);

    QCOMPARE(received.size(), 1);
    const Message message = received.at(0).at(0).value<Message>();
    QCOMPARE(message.ipAddress, QStringLiteral("127.0.0.1"));
    QCOMPARE(message.type, type);
    QCOMPARE(message.content, content);
    QCOMPARE(message.sourceName, sourceName);
    QCOMPARE(message.status, QStringLiteral("0"));
    QCOMPARE(message.destIP, QString());
    QVERIFY(parseDateTimeText(message.datetime).has_value());

    // Acknowledged means stored.
    bool ok = false;
    const QList<Message> history = m_home->historyDb().history(QStringLiteral("127.0.0.1"), &ok);
    QVERIFY(ok);
    QCOMPARE(history, QList<Message>{message});
}

void TestHomeState::badMessagesAreNotTaken()
{
    QSignalSpy received(m_home.get(), &HomeState::messageReceived);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, m_endpoints.messagePort);
    QVERIFY(peer.waitForConnected());
    for (const QByteArray &bad : {QByteArray(R"({"type":1,"content":"x"})"), QByteArray(R"({"content":"x"})"),
                                 QByteArray(R"({"type":"1"})"), QByteArray(R"({"type":"1","content":null})"),
                                 QByteArray(R"({"type":"1","content":{"a":"b"}})")}) {
        peer.write(bad);
        QVERIFY(peer.waitForBytesWritten());
    }
    peer.write(R"({"type":"1","content":"still here"})");
    // Only the good message is acknowledged, routed and stored.
    QTRY_COMPARE(received.size(), 1);
    QTRY_COMPARE(peer.bytesAvailable(), qint64(kAck.size()));
    QVERIFY(!peer.waitForReadyRead(300));
    QCOMPARE(peer.readAll(), kAck);
    QCOMPARE(received.at(0).at(0).value<Message>().content, QStringLiteral("still here"));
    QCOMPARE(m_home->historyDb().history(QStringLiteral("127.0.0.1")).size(), 1);
}

void TestHomeState::pageCallbackActions()
{
    QSignalSpy outdated(m_home.get(), &HomeState::previewsOutdated);
    m_home->pageCallback(QStringLiteral("newMessage"), QString(), QStringLiteral("10.0.0.2"));
    QCOMPARE(outdated.size(), 1);
    QVERIFY(m_downloads.entries().isEmpty());

    QTest::ignoreMessage(QtInfoMsg, "processDownload addDownload /tmp/a b.txt");
    m_home->pageCallback(QStringLiteral("addDownload"), QStringLiteral("/tmp/a b.txt"), QStringLiteral("10.0.0.2"));
    QTest::ignoreMessage(QtInfoMsg, "processDownload addDownload /tmp/a b.txt");
    m_home->pageCallback(QStringLiteral("addDownload"), QStringLiteral("/tmp/a b.txt"), QStringLiteral("10.0.0.3"));
    QTest::ignoreMessage(QtInfoMsg, "processDownload shrug x");
    m_home->pageCallback(QStringLiteral("shrug"), QStringLiteral("x"), QStringLiteral("10.0.0.2"));

    // Every offer is kept, even the same path twice, each with its own peer.
    QCOMPARE(m_downloads.entries().size(), 2);
    QCOMPARE(m_downloads.entries().at(0).path, QStringLiteral("/tmp/a b.txt"));
    QCOMPARE(m_downloads.entries().at(0).peerAddress, QStringLiteral("10.0.0.2"));
    QCOMPARE(m_downloads.entries().at(1).peerAddress, QStringLiteral("10.0.0.3"));
    QCOMPARE(outdated.size(), 1);
}

void TestHomeState::stopsAreHarmlessWhenRepeated()
{
    QSignalSpy stopped(m_home.get(), &HomeState::stopped);
    m_home->closeHandler();
    QCOMPARE(stopped.size(), 1);
    QVERIFY(!m_home->tcpServer().isListening());
    QVERIFY(!m_home->historyDb().isOpen());
    m_home->dispose();
    m_home->closeHandler();
    // A home state that never started stops as harmlessly.
    HomeState idle(m_downloads, m_endpoints);
    idle.dispose();
    idle.closeHandler();
}

QTEST_GUILESS_MAIN(TestHomeState)
#include "tst_homestate.moc"
