#include "common/typedobject.h"
#include "offer/listdownloads.h"
#include "shell/homestate.h"
#include "store/chatdb.h"
#include "support/historycontents.h"
#include "support/consolecapture.h"
#include "support/freeport.h"
#include "support/loopbackendpoints.h"
#include "support/testenvironment.h"
#include "transport/tcpserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace ryvo;

namespace {

// 25 bytes, a length used to turn byte counts into acknowledgement counts. The type here is the
// number 0, whereas a received message must carry its type as a string.
const QByteArray kAck = QByteArrayLiteral("{\"type\":0,\"content\":\"OK\"}");
const QString kLocal = QStringLiteral("127.0.0.1");

// True when something accepts TCP connections on the loopback port.
bool accepts(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    // The system completes the handshake for a listening port, so success means the port is open,
    // not that the server has already handled this connection. The probe disconnects on return
    // without sending anything.
    return probe.waitForConnected(5000);
}

// The name is inserted without JSON escaping, so callers must pass names free of quotes and
// backslashes.
QString announce(const QString &name)
{
    return QStringLiteral(R"({"deviceName":"%1","type":"01","version":"1.0"})").arg(name);
}

// Hands the home state an announcement from `address`, as discovery does.
Result<void> hear(HomeState &home, const QString &text, const QString &address)
{
    // Going around the socket lets a test list peers at addresses this host does not own, such as
    // 10.0.0.2. Text that does not parse comes back as the failure, and the home state is not
    // called.
    const Result<TypedObject> datagram = readTypedObject(text);
    if (!datagram)
        return failure(datagram.error());
    return home.foundServer(*datagram, address);
}

// A chat message sent to the home state's server from `from`, waited for until acknowledged.
bool deliver(quint16 port, const QByteArray &wire, const QString &from = kLocal)
{
    QTcpSocket peer;
    // The address bound here is the one the server sees as the sender, so it decides whose history
    // the message lands in. It has to be set before connecting.
    if (!peer.bind(QHostAddress(from)))
        return false;
    peer.connectToHost(QHostAddress::LocalHost, port);
    if (!peer.waitForConnected(5000))
        return false;
    peer.write(wire);
    // The wait runs the event loop. The final comparison wants exactly one acknowledgement, so
    // `wire` should hold a single message: two acknowledgements read together would give false.
    return QTest::qWaitFor([&] { return peer.bytesAvailable() >= kAck.size(); }, 5000) && peer.readAll() == kAck;
}

using ryvo::test::contents;

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started, runs longer than ten seconds, crashes or exits with a
    // nonzero code counts as failed.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TestHomeState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void routesReceivedMessages_data();
    void routesReceivedMessages();
    void badMessagesAreNotTaken();
    void unstoredMessagesAreNotAcknowledged_data();
    void unstoredMessagesAreNotAcknowledged();
    void burstIsStoredAndAcknowledgedInOrder();
    void failedCommitAcknowledgesNoneOfTheBurst();
    void loopRunsWhileACommitWaits();
    void addDownloadKeepsEveryOffer();
    void stopsAreHarmlessWhenRepeated();
    void receivedMessagesSetThePreview();
    void listingReadsOnlyTheNewcomersRow();
    void refreshEmptiesTheTable();
    void realPeersAreListedAfterASpoofedFill();
    void deviceNameIsPrintedAndStored();

private:
    std::unique_ptr<test::TestEnvironment> m_environment;
    std::unique_ptr<QTemporaryDir> m_data;
    // The home state adds offers to this very list, and addDownloadKeepsEveryOffer reads them back
    // from here. It is declared before m_home so that it is destroyed after it.
    ListDownloads m_downloads;
    std::unique_ptr<HomeState> m_home;
    // Kept so that tests can connect to the ports chosen in init, or copy the settings for a
    // second home state.
    HomeState::Endpoints m_endpoints;
};

void TestHomeState::initTestCase()
{
    // One environment for the whole run: QSettings reads its folder once per process.
    m_environment = std::make_unique<test::TestEnvironment>();
    // A default QSettings derives its location from the organization and application names, so
    // both are set before the first home state is created.
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
}

void TestHomeState::cleanupTestCase()
{
    m_environment.reset();
}

void TestHomeState::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_downloads = ListDownloads();
    m_endpoints = ryvo::test::loopbackEndpoints(m_data->path());
    // The plain wire only: the secure channel is tested on its own.
    m_endpoints.securePort = 0;
    m_endpoints.peerSecurePort = 0;
    m_home = std::make_unique<HomeState>(m_downloads, m_endpoints);
    m_home->initState();
    QVERIFY(accepts(m_endpoints.messagePort));
}

void TestHomeState::cleanup()
{
    // The home state goes first because it keeps the history database open inside the folder that
    // the next line removes.
    m_home.reset();
    m_data.reset();
}

void TestHomeState::routesReceivedMessages_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("sourceName");

    QTest::newRow("text") << QByteArray(R"({"type":"1","content":"hi"})") << QStringLiteral("1")
                          << QStringLiteral("hi") << QString();
    // For type 2 the source name is the last path component: /home/ann/report.pdf gives
    // report.pdf, while the content keeps the full path. The other types leave the source name
    // empty.
    QTest::newRow("file offer by name") << QByteArray(R"({"type":"2","content":"report.pdf"})")
                                        << QStringLiteral("2") << QStringLiteral("report.pdf")
                                        << QStringLiteral("report.pdf");
    QTest::newRow("file offer with a path") << QByteArray(R"({"type":"2","content":"/home/ann/report.pdf"})")
                                            << QStringLiteral("2") << QStringLiteral("/home/ann/report.pdf")
                                            << QStringLiteral("report.pdf");
    QTest::newRow("other keys ignored")
        << QByteArray(R"({"colour":"red","type":"7","content":"grüße","extra":[1]})") << QStringLiteral("7")
        << QStringLiteral("grüße") << QString();
    // The raw literal sends the escapes undecoded, so the server has to join the pair itself:
    // (0xD83D - 0xD800) * 0x400 + (0xDE00 - 0xDC00) + 0x10000 = 0x1F600.
    QTest::newRow("escaped surrogate pair") << QByteArray(R"({"type":"1","content":"\ud83d\ude00 x"})")
                                            << QStringLiteral("1") << QStringLiteral("\U0001F600 x") << QString();
}

void TestHomeState::routesReceivedMessages()
{
    QFETCH(QByteArray, wire);
    QFETCH(QString, type);
    QFETCH(QString, content);
    QFETCH(QString, sourceName);

    QSignalSpy received(&m_home->chatHistory(), &ChatHistory::messageReceived);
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
    const Result<QList<Message>> history = m_home->chatHistory().history(QStringLiteral("127.0.0.1"));
    QVERIFY(history);
    QCOMPARE(*history, QList<Message>{message});
}

void TestHomeState::badMessagesAreNotTaken()
{
    QSignalSpy received(&m_home->chatHistory(), &ChatHistory::messageReceived);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, m_endpoints.messagePort);
    QVERIFY(peer.waitForConnected());
    for (const QByteArray &bad : {QByteArray(R"({"type":1,"content":"x"})"), QByteArray(R"({"content":"x"})"),
                                 QByteArray(R"({"type":"1"})"), QByteArray(R"({"type":"1","content":null})"),
                                 QByteArray(R"({"type":"1","content":{"a":"b"}})"),
                                 // Lone surrogate escapes: refused, never stored as some other text.
                                 QByteArray(R"({"type":"1","content":"\ud800x"})"),
                                 QByteArray(R"({"type":"1","content":"x\udc00"})"),
                                 QByteArray(R"({"type":"1","content":"\ud800\u0041"})"),
                                 QByteArray(R"({"type":"1","content":"ok","extra":["\udbff"]})")}) {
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
    QCOMPARE(contents(m_home->chatHistory().history(QStringLiteral("127.0.0.1"))), QStringList{QStringLiteral("still here")});
}

void TestHomeState::unstoredMessagesAreNotAcknowledged_data()
{
    QTest::addColumn<bool>("diskFull");
    // The two rows fail at different moments. A full disk breaks a database that opened normally,
    // whereas a read-only file is already noticed when the history is opened.
    QTest::newRow("disk full") << true;
    QTest::newRow("history file read-only") << false;
}

void TestHomeState::unstoredMessagesAreNotAcknowledged()
{
    QFETCH(bool, diskFull);
    if (geteuid() != 0)
        QSKIP("needs root: a tiny tmpfs or an immutable file is what makes the store fail for real");

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = QDir(folder.path()).filePath(QString::fromLatin1(chatDB::kFileName));
    HomeState::Endpoints endpoints = m_endpoints;
    endpoints.messagePort = test::freeTcpPort();
    endpoints.discoveryPort = test::freeUdpPort();
    endpoints.dataFolder = folder.path();
    // The plain wire only: the secure channel is tested on its own.
    endpoints.securePort = 0;
    endpoints.peerSecurePort = 0;

    // Undone whatever the test's outcome, so the temporary folder can be removed.
    struct Undo
    {
        QString mount;
        QString immutable;
        ~Undo()
        {
            if (!immutable.isEmpty())
                run(QStringLiteral("chattr"), {QStringLiteral("-i"), immutable});
            if (!mount.isEmpty())
                run(QStringLiteral("umount"), {QStringLiteral("-l"), mount});
        }
    } undo;

    if (diskFull) {
        QVERIFY(run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                               QStringLiteral("size=512k"), QStringLiteral("tmpfs"), folder.path()}));
        undo.mount = folder.path();
    } else {
        // A history file made earlier, then made immutable: it opens, but only for reading.
        chatDB creator;
        QVERIFY(creator.initDB(folder.path()));
        QVERIFY(creator.insertMessage(Message::received(kLocal, QStringLiteral("1"), QStringLiteral("earlier"))));
        creator.closeDB();
        if (!run(QStringLiteral("chattr"), {QStringLiteral("+i"), file}))
            QSKIP("the temporary folder's file system cannot make a file immutable");
        undo.immutable = file;
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("^history database cannot be written, no message will be stored: ")
                                                + QRegularExpression::escape(file) + QStringLiteral(": ")));
    }

    test::ConsoleCapture console;
    HomeState home(m_downloads, endpoints);
    home.initState();
    QVERIFY(accepts(endpoints.messagePort));

    if (diskFull) {
        QFile filler(QDir(folder.path()).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
        filler.close();
    }

    QSignalSpy received(&home.chatHistory(), &ChatHistory::messageReceived);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, endpoints.messagePort);
    QVERIFY(peer.waitForConnected());
    peer.write(R"({"type":"1","content":"lost?"})");
    QTRY_VERIFY2(console.contains(QStringLiteral("message dropped from 127.0.0.1:")),
                 "the server never reported the message as dropped");
    // The acknowledgement would have been written in the same handler that printed the line.
    QCoreApplication::processEvents();
    QCOMPARE(peer.bytesAvailable(), qint64(0));
    QCOMPARE(received.size(), 0);
    QVERIFY(console.contains(QStringLiteral("history database statement failed: ")));
    const QStringList stored = contents(home.chatHistory().history(kLocal));
    QCOMPARE(stored, diskFull ? QStringList() : QStringList{QStringLiteral("earlier")});
}

void TestHomeState::burstIsStoredAndAcknowledgedInOrder()
{
    constexpr int kConnections = 4;
    constexpr int kEach = 50;
    const auto text = [](int connection, int i) { return QStringLiteral("c%1 m%2").arg(connection).arg(i); };
    QSignalSpy received(&m_home->chatHistory(), &ChatHistory::messageReceived);
    const auto announcedFrom = [&](int connection) {
        const QString prefix = text(connection, 0).chopped(1);
        return std::count_if(received.cbegin(), received.cend(), [&](const QList<QVariant> &signal) {
            return signal.at(0).value<Message>().content.startsWith(prefix);
        });
    };

    std::vector<std::unique_ptr<QTcpSocket>> peers;
    std::vector<qint64> acknowledged(kConnections, 0);
    QStringList problems;
    for (int c = 0; c < kConnections; ++c) {
        auto peer = std::make_unique<QTcpSocket>();
        peer->connectToHost(QHostAddress::LocalHost, m_endpoints.messagePort);
        QVERIFY(peer->waitForConnected(5000));
        QTcpSocket *socket = peer.get();
        connect(socket, &QTcpSocket::readyRead, this, [&, c, socket] {
            const QByteArray bytes = socket->readAll();
            if (bytes != kAck.repeated(bytes.size() / kAck.size()))
                problems << QStringLiteral("connection %1 read %2").arg(c).arg(QString::fromUtf8(bytes));
            acknowledged[c] += bytes.size() / kAck.size();
            // An acknowledgement only ever follows the storing of its message.
            if (announcedFrom(c) < acknowledged[c])
                problems << QStringLiteral("connection %1: %2 acknowledged, %3 stored").arg(c).arg(acknowledged[c]).arg(announcedFrom(c));
        });
        peers.push_back(std::move(peer));
    }
    // Back to back on every connection, none waiting for an acknowledgement.
    for (int i = 0; i < kEach; ++i) {
        for (int c = 0; c < kConnections; ++c)
            peers[c]->write(QStringLiteral(R"({"type":"1","content":"%1"})").arg(text(c, i)).toUtf8());
    }
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(acknowledged.cbegin(), acknowledged.cend(), [](qint64 n) { return n >= kEach; }),
                             20000);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(acknowledged, std::vector<qint64>(kConnections, kEach));
    QCOMPARE(received.size(), kConnections * kEach);

    // Every message is stored once, and each connection's messages in the order they were sent.
    chatDB peek;
    QVERIFY(peek.initDB(m_data->path()));
    QSqlQuery query(peek.getDataBase());
    QVERIFY(query.exec(QStringLiteral("SELECT content FROM message ORDER BY id")));
    std::vector<QStringList> stored(kConnections);
    int rows = 0;
    while (query.next()) {
        const QString content = query.value(0).toString();
        ++rows;
        stored[content.mid(1, content.indexOf(QLatin1Char(' ')) - 1).toInt()] << content;
    }
    QCOMPARE(rows, kConnections * kEach);
    for (int c = 0; c < kConnections; ++c) {
        QStringList expected;
        for (int i = 0; i < kEach; ++i)
            expected << text(c, i);
        QCOMPARE(stored[c], expected);
    }
}

void TestHomeState::failedCommitAcknowledgesNoneOfTheBurst()
{
    // SQLite refuses one row. The received messages are written on the store thread's own
    // connection, so the trigger lives in the file for the time of the test.
    chatDB peek;
    QVERIFY(peek.initDB(m_data->path()));
    QSqlQuery trigger(peek.getDataBase());
    QVERIFY2(trigger.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON main.message "
                                         "WHEN NEW.content = 'refused' BEGIN SELECT RAISE(ABORT, 'refused by test'); END")),
             qPrintable(trigger.lastError().text()));
    const auto dropTrigger = qScopeGuard([&trigger] { (void)trigger.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse")); });

    test::ConsoleCapture console;
    QSignalSpy received(&m_home->chatHistory(), &ChatHistory::messageReceived);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, m_endpoints.messagePort);
    QVERIFY(peer.waitForConnected());
    // In one write, so the server reads the three together and stores them in one transaction.
    peer.write(R"({"type":"1","content":"before"}{"type":"1","content":"refused"}{"type":"1","content":"after"})");
    QTRY_VERIFY2(console.count(QStringLiteral("message dropped from 127.0.0.1:")) == 3,
                 "the server did not report the three messages as dropped");
    QVERIFY(console.count(QStringLiteral("history database statement failed: INSERT")) == 1);
    QCoreApplication::processEvents();
    QCOMPARE(peer.bytesAvailable(), qint64(0));
    QCOMPARE(received.size(), 0);
    QCOMPARE(contents(m_home->chatHistory().history(kLocal)), QStringList());

    // The connection stays open, and the next message is stored and acknowledged.
    peer.write(R"({"type":"1","content":"later"})");
    QTRY_COMPARE(peer.bytesAvailable(), qint64(kAck.size()));
    QCOMPARE(peer.readAll(), kAck);
    QCOMPARE(contents(m_home->chatHistory().history(kLocal)), QStringList{QStringLiteral("later")});
    QVERIFY(trigger.exec(QStringLiteral("DROP TRIGGER refuse")));
}

void TestHomeState::loopRunsWhileACommitWaits()
{
    // Another connection holds the file's write lock, so the commit of the received message
    // waits for it (SQLite's busy timeout) as it would for a slow disk.
    chatDB peek;
    QVERIFY(peek.initDB(m_data->path()));
    QSqlQuery lock(peek.getDataBase());
    QVERIFY2(lock.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(lock.lastError().text()));
    auto release = qScopeGuard([&lock] { (void)lock.exec(QStringLiteral("ROLLBACK")); });

    test::ConsoleCapture console;
    QSignalSpy received(&m_home->chatHistory(), &ChatHistory::messageReceived);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, m_endpoints.messagePort);
    QVERIFY(peer.waitForConnected());
    peer.write(R"({"type":"1","content":"held"})");
    QTRY_VERIFY(console.contains(QStringLiteral("incomingMessage: ")));

    // The event loop keeps turning meanwhile, and nothing is acknowledged or announced.
    int turns = 0;
    QTimer beat;
    connect(&beat, &QTimer::timeout, this, [&turns] { ++turns; });
    beat.start(1);
    QTRY_VERIFY(turns >= 20);
    QCOMPARE(peer.bytesAvailable(), qint64(0));
    QCOMPARE(received.size(), 0);

    // Once the lock is gone the commit goes through, and only then comes the acknowledgement.
    release.dismiss();
    QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    QTRY_COMPARE(peer.bytesAvailable(), qint64(kAck.size()));
    QCOMPARE(peer.readAll(), kAck);
    QCOMPARE(received.size(), 1);
    QCOMPARE(contents(m_home->chatHistory().history(kLocal)), QStringList{QStringLiteral("held")});
}

void TestHomeState::addDownloadKeepsEveryOffer()
{
    QTest::ignoreMessage(QtInfoMsg, "processDownload addDownload /tmp/a b.txt");
    m_home->offers().addDownload(QStringLiteral("/tmp/a b.txt"), QStringLiteral("10.0.0.2"));
    QTest::ignoreMessage(QtInfoMsg, "processDownload addDownload /tmp/a b.txt");
    m_home->offers().addDownload(QStringLiteral("/tmp/a b.txt"), QStringLiteral("10.0.0.3"));

    // Every offer is kept, even the same path twice, each with its own peer.
    QCOMPARE(m_downloads.entries().size(), 2);
    QCOMPARE(m_downloads.entries().at(0).path, QStringLiteral("/tmp/a b.txt"));
    QCOMPARE(m_downloads.entries().at(0).peerAddress, QStringLiteral("10.0.0.2"));
    QCOMPARE(m_downloads.entries().at(1).peerAddress, QStringLiteral("10.0.0.3"));
}

void TestHomeState::stopsAreHarmlessWhenRepeated()
{
    QSignalSpy stopped(m_home.get(), &HomeState::stopped);
    m_home->closeHandler();
    QCOMPARE(stopped.size(), 1);
    QVERIFY(!accepts(m_endpoints.messagePort));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^history database not open, statement not run: ")));
    QVERIFY(!m_home->chatHistory().history(kLocal));
    m_home->dispose();
    m_home->closeHandler();
    // A home state that never started stops as harmlessly.
    HomeState idle(m_downloads, m_endpoints);
    idle.dispose();
    idle.closeHandler();
}

void TestHomeState::receivedMessagesSetThePreview()
{
    QVERIFY(hear(*m_home, announce(QStringLiteral("Peer")), kLocal));
    QVERIFY(hear(*m_home, announce(QStringLiteral("Other")), QStringLiteral("10.0.0.2")));
    QSignalSpy previews(&m_home->devices(), &PeerTable::previewChanged);
    // The pages are told after the preview changed, so what they read is current.
    QStringList previewWhenTold;
    connect(&m_home->chatHistory(), &ChatHistory::messageReceived, this,
            [&] { previewWhenTold.append(m_home->devices().find(kLocal)->lastMessage); });

    QVERIFY(deliver(m_endpoints.messagePort, R"({"type":"1","content":"hi"})"));
    QVERIFY(deliver(m_endpoints.messagePort, R"({"type":"2","content":"/home/ann/report.pdf"})"));
    QCOMPARE(previewWhenTold, (QStringList{QStringLiteral("hi"), QStringLiteral("File report.pdf")}));
    QCOMPARE(previews.size(), 2);
    QCOMPARE(previews.at(1).at(0).value<DeviceInfoPtr>(), m_home->devices().find(kLocal));
    QCOMPARE(m_home->devices().find(QStringLiteral("10.0.0.2"))->lastMessage, QString());

    // From an address nobody lists: stored, but no preview changes.
    QVERIFY(deliver(m_endpoints.messagePort, R"({"type":"1","content":"stranger"})", QStringLiteral("127.0.0.2")));
    QCOMPARE(previews.size(), 2);
    QCOMPARE(contents(m_home->chatHistory().history(QStringLiteral("127.0.0.2"))), QStringList{QStringLiteral("stranger")});
}

void TestHomeState::listingReadsOnlyTheNewcomersRow()
{
    const QString a = QStringLiteral("10.0.0.1");
    const QString b = QStringLiteral("10.0.0.2");
    // A second store on the same file, writing behind the home state's back.
    chatDB writer;
    QVERIFY(writer.initDB(m_endpoints.dataFolder));
    QVERIFY(writer.insertMessage(Message::sent(a, QStringLiteral("1"), QStringLiteral("to A"))));
    QVERIFY(writer.insertMessage(Message::received(b, QStringLiteral("2"), QStringLiteral("/tmp/b.pdf"))));
    QVERIFY(writer.insertMessage(Message::received(a, QStringLiteral("1"), QStringLiteral("from A"))));

    QSignalSpy added(&m_home->devices(), &PeerTable::peerAdded);
    QVERIFY(hear(*m_home, announce(QStringLiteral("A")), a));
    QCOMPARE(m_home->devices().find(a)->lastMessage, QStringLiteral("from A"));

    // A row that only a new read of A would show. Listing B must read B's row and leave A's
    // preview alone: it is kept current as messages come and go, never read again per listing.
    QVERIFY(writer.insertMessage(Message::sent(a, QStringLiteral("1"), QStringLiteral("unseen"))));
    QSignalSpy previews(&m_home->devices(), &PeerTable::previewChanged);
    QVERIFY(hear(*m_home, announce(QStringLiteral("B")), b));
    QCOMPARE(added.size(), 2);
    QCOMPARE(m_home->devices().find(b)->lastMessage, QStringLiteral("File b.pdf"));
    QCOMPARE(m_home->devices().find(a)->lastMessage, QStringLiteral("from A"));
    QCOMPARE(previews.size(), 0);

    // A peer with no rows at all is listed with an empty preview.
    QVERIFY(hear(*m_home, announce(QStringLiteral("C")), QStringLiteral("10.0.0.3")));
    QCOMPARE(m_home->devices().find(QStringLiteral("10.0.0.3"))->lastMessage, QString());
}

void TestHomeState::refreshEmptiesTheTable()
{
    QVERIFY(hear(*m_home, announce(QStringLiteral("A")), QStringLiteral("10.0.0.1")));
    QSignalSpy cleared(&m_home->devices(), &PeerTable::cleared);
    m_home->deviceSearch().refresh();
    QCOMPARE(cleared.size(), 1);
    QVERIFY(m_home->devices().devices().isEmpty());
    // Heard again after the refresh: listed anew.
    QVERIFY(hear(*m_home, announce(QStringLiteral("A again")), QStringLiteral("10.0.0.1")));
    QCOMPARE(m_home->devices().devices().size(), 1);
    QCOMPARE(m_home->devices().devices().first()->deviceName, QStringLiteral("A again"));
}

void TestHomeState::deviceNameIsPrintedAndStored()
{
    const Result<std::optional<QString>> none = m_home->deviceSearch().deviceName();
    QVERIFY2(none, qPrintable(none ? QString() : none.error()));
    QCOMPARE(*none, std::nullopt);

    QTest::ignoreMessage(QtInfoMsg, " Zoë's laptop ");
    QVERIFY(m_home->deviceSearch().saveDeviceName(QStringLiteral(" Zoë's laptop ")));
    const Result<std::optional<QString>> stored = m_home->deviceSearch().deviceName();
    QVERIFY(stored);
    QCOMPARE(*stored, std::optional<QString>(QStringLiteral(" Zoë's laptop ")));

    // A name whose announcement would not fit in one datagram is refused and changes nothing.
    // Counted in bytes: 32,000 two-byte characters are 64,000 bytes, 33,000 are too many.
    const QString fits = QString(32000, QChar(0xE9));
    QTest::ignoreMessage(QtInfoMsg, fits.toUtf8().constData());
    QVERIFY(m_home->deviceSearch().saveDeviceName(fits));
    const Result<void> refused = m_home->deviceSearch().saveDeviceName(QString(33000, QChar(0xE9)));
    QVERIFY(!refused);
    QVERIFY2(refused.error().startsWith(QStringLiteral("the name does not fit in one announcement datagram")),
             qPrintable(refused.error()));
    QCOMPARE(m_home->deviceSearch().deviceName().value_or(std::nullopt), std::optional<QString>(fits));
}

// Anyone can announce from any source address. Thousands of one-shot sources on loopback fill
// the table through the real discovery socket; a real peer, announcing itself every period as
// peers do, stays listed, and one that comes afterwards gets in.
void TestHomeState::realPeersAreListedAfterASpoofedFill()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_home->deviceSearch().isDiscoveryStarting(), 5000);
    QSet<QString> heard;
    connect(&m_home->devices(), &PeerTable::peerAdded, this, [&heard](const DeviceInfoPtr &device) { heard.insert(device->ipAddress); });
    QSignalSpy removed(&m_home->devices(), &PeerTable::peerRemoved);

    const auto spoofedAddress = [](int i) { return QStringLiteral("127.1.%1.%2").arg(i / 250).arg(i % 250 + 1); };
    const auto realPeer = [&](const QString &address) {
        auto socket = std::make_unique<QUdpSocket>();
        return socket->bind(QHostAddress(address), 0) ? std::move(socket) : nullptr;
    };
    const auto announceFrom = [&](QUdpSocket &socket, const QString &name) {
        return socket.writeDatagram(announce(name).toUtf8(), QHostAddress::LocalHost, m_endpoints.discoveryPort) > 0;
    };
    // Until each source of the batch was heard: a burst may overflow the socket's buffer.
    const auto spoof = [&](int from, int to) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            for (int i = from; i < to; ++i) {
                if (heard.contains(spoofedAddress(i)))
                    continue;
                // Every address of 127.0.0.0/8 is this host's: a socket can send from any of them.
                QUdpSocket spoofer;
                if (spoofer.bind(QHostAddress(spoofedAddress(i)), 0))
                    announceFrom(spoofer, QStringLiteral("spoofed"));
            }
            if (QTest::qWaitFor([&] {
                    for (int i = from; i < to; ++i) {
                        if (!heard.contains(spoofedAddress(i)))
                            return false;
                    }
                    return true;
                }, 2000))
                return true;
        }
        return false;
    };

    const std::unique_ptr<QUdpSocket> regular = realPeer(QStringLiteral("127.0.0.5"));
    QVERIFY(regular);
    QVERIFY(announceFrom(*regular, QStringLiteral("Regular")));
    QTRY_VERIFY(m_home->devices().find(QStringLiteral("127.0.0.5")));

    const int total = int(PeerTable::kMaxPeers) + 500;
    const int batch = 100;
    for (int from = 0; from < total; from += batch) {
        QVERIFY2(spoof(from, std::min(total, from + batch)), qPrintable(QStringLiteral("spoofed batch from %1 not heard").arg(from)));
        // The real peer's periodic announcement, well within the time 4096 newcomers take.
        if (from % 1000 == 0)
            QVERIFY(announceFrom(*regular, QStringLiteral("Regular")));
    }
    QCOMPARE(m_home->devices().devices().size(), PeerTable::kMaxPeers);
    QVERIFY(removed.size() > 0);
    QVERIFY(!m_home->devices().find(spoofedAddress(0)));
    QVERIFY(m_home->devices().find(spoofedAddress(total - 1)));
    QVERIFY2(m_home->devices().find(QStringLiteral("127.0.0.5")), "the real peer was pushed out by spoofed sources");

    const std::unique_ptr<QUdpSocket> latecomer = realPeer(QStringLiteral("127.0.0.6"));
    QVERIFY(latecomer);
    QTRY_VERIFY(announceFrom(*latecomer, QStringLiteral("Late")) && m_home->devices().find(QStringLiteral("127.0.0.6")));
    QCOMPARE(m_home->devices().find(QStringLiteral("127.0.0.6"))->deviceName, QStringLiteral("Late"));
    QCOMPARE(m_home->devices().devices().size(), PeerTable::kMaxPeers);
}

// Creates a QCoreApplication, so the test needs no display. The moc file is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestHomeState)
#include "tst_homestate.moc"
