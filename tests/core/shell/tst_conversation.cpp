/*
 * Drives Conversation, and the HomeState behind it, over real sockets on loopback addresses and a
 * real history database. For each test init() makes a data folder, a message server at kPeer that
 * notes what it gets, and a HomeState. A text or offer is stored with status "0", waits in the
 * queue of its peer, goes out when the one before it is settled, and ends as "1" when acknowledged
 * or "2" when given up. The tests follow that path through callbacks, signals, stored rows and the
 * bytes on the wire. Expected log lines must be registered before the step that writes them, and
 * results that come through the event loop are waited for with the QTRY macros.
 */
#include "core/transport/latelistener.h"
#include "common/typedobject.h"
#include "offer/listdownloads.h"
#include "shell/conversation.h"
#include "shell/homestate.h"
#include "shell/tools.h"
#include "support/consolecapture.h"
#include "support/sendoutcome.h"
#include "support/historycontents.h"
#include "support/freeport.h"
#include "support/loopbackendpoints.h"
#include "support/chunkpeer.h"
#include "support/testenvironment.h"
#include "transport/tcpserver.h"
#include "transport/wireformat.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <thread>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ryvo;

// Lets an outcome be a column of test data, which QTest keeps in a QVariant. The macro has to
// stand outside every namespace.
Q_DECLARE_METATYPE(ryvo::MessageSender::Outcome)

namespace {

const QString kPeer = QStringLiteral("127.0.0.1");     // a real message server
const QString kNobody = QStringLiteral("127.0.0.3");   // nothing listens there
const QString kLatePeer = QStringLiteral("127.0.0.4"); // answers its connections late
const QString kTerse = QStringLiteral("127.0.0.5");    // a message server that closes idle connections soon
const QString kLiteral = QStringLiteral("127.0.0.6");  // a server that takes each read as one message (ChunkPeer)

// How long the peers of these tests have to answer a message.
constexpr std::chrono::milliseconds kAnswerLimit{2000};

using ryvo::test::contents;

// The status of each stored message of a history, oldest first.
QStringList statuses(const Result<QList<Message>> &messages)
{
    // A failed read becomes a list holding the error. Compared with the expected statuses it fails
    // and shows the reason, where an empty list could pass for an empty history.
    if (!messages)
        return {QStringLiteral("<failed: ") + messages.error() + QLatin1Char('>')};
    QStringList result;
    for (const Message &m : *messages)
        result << m.status;
    return result;
}

// Expects one info line that matches as a whole. The text is escaped, so the dots of an address
// stand for themselves. Each call covers one occurrence; a line due three times is registered
// three times.
void expectLine(const QString &line)
{
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(line) + QLatin1Char('$')));
}

} // namespace

class TestConversation : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, while init() and cleanup() run around each test and around each
    // row of a test with data.
    void initTestCase();
    void init();
    void cleanup();

    void sendsToTheOpenPeer();
    void nothingIsStoredWhileNotConnected();
    void onlyReadableRegularFilesAreOffered_data();
    void onlyReadableRegularFilesAreOffered();
    void ensureConnectedReusesTheConnection();
    void lateAnswerDoesNotTakeOverTheConnection();
    void sendReconnectsAfterThePeerEndedTheConnection();
    void sendConnectsAgainAfterAFailedAttemptOrADisconnect();
    void deleteHistoryRemovesBothDirections();
    void acceptsIncoming_data();
    void acceptsIncoming();
    void destroyedWhileWaiting();
    void deliveredWhenTheServerAcknowledges();
    void oneMessageInFlightPerConnection();
    void unansweredMessagesAreGivenUp_data();
    void unansweredMessagesAreGivenUp();
    void earlyAcknowledgementsCreditNothing();
    void textsTooLongAreRefusedBeforeAnythingIsWritten_data();
    void textsTooLongAreRefusedBeforeAnythingIsWritten();
    void acceptedMessagesKeepGoingWhenAnotherPeerIsOpened();
    void stoppingKeepsWhatWaits();
    void waitingRowsGoOutAfterARestart();
    void aStoreThatFailsIsReportedAndNothingGoesOut_data();
    void aStoreThatFailsIsReportedAndNothingGoesOut();
    void writesLandInTheOrderTheyWereHandedIn();
    void aSendAgainTheStoreRefusesIsToldUndelivered();

private:
    // Opens `peer` in `conversation` and waits until it is connected.
    bool connectTo(Conversation &conversation, const QString &address);
    // Makes `address` a known device under `name`, as if it had announced itself.
    void listPeer(const QString &name, const QString &address);
    // The open peer's rows, oldest first, as "content:status".
    QStringList sent(const Conversation &conversation) const;

    std::unique_ptr<test::TestEnvironment> m_environment;
    std::unique_ptr<QTemporaryDir> m_data;
    // HomeState is given this list, and the tests read from it which files were registered as
    // offered.
    ListDownloads m_downloads;
    HomeState::Endpoints m_endpoints;
    std::unique_ptr<TCPServer> m_peer;
    // The texts as they came over the wire, in order of arrival, not just their contents.
    QList<QString> m_peerGot;
    std::unique_ptr<HomeState> m_home;
};

void TestConversation::initTestCase()
{
    Tools::setPhoneForTesting(false);
}

// Builds the fixture from the ground up: first the environment and the folder, then the peer, and
// last the HomeState that uses all of them. The same test object serves every test, so lists
// filled by the one before are emptied here.
void TestConversation::init()
{
    m_environment = std::make_unique<test::TestEnvironment>();
    m_data = std::make_unique<QTemporaryDir>();
    m_downloads = ListDownloads();
    m_peerGot.clear();
    m_endpoints = ryvo::test::loopbackEndpoints(m_data->path());
    // The plain wire only: the secure channel is tested on its own.
    m_endpoints.securePort = 0;
    m_endpoints.peerSecurePort = 0;
    // Picked anew for each test. All peers listen on this one number, each at its own address,
    // because the HomeState has a single port for the messages of its peers.
    m_endpoints.peerMessagePort = test::freeTcpPort();
    // Two seconds keep the tests of unanswered messages short, well inside the ten seconds they
    // wait at most.
    m_endpoints.answerLimit = kAnswerLimit;

    m_peer = std::make_unique<TCPServer>(m_endpoints.peerMessagePort, QHostAddress(kPeer));
    // The server calls this for other events as well; those are passed over, so m_peerGot holds
    // messages and nothing else.
    QVERIFY(m_peer->start([this](int status, const QString &, const QString &text, const QString &) -> Result<void> {
        if (status == TCPServer::kMessageReceived)
            m_peerGot.append(text);
        return {};
    }));
    m_home = std::make_unique<HomeState>(m_downloads, m_endpoints);
    m_home->initState();
}

// Takes the fixture down in reverse. The HomeState goes first, as it still has connections to the
// peer and its database in the data folder, which is deleted with m_data.
void TestConversation::cleanup()
{
    m_home.reset();
    m_peer.reset();
    m_data.reset();
    m_environment.reset();
}

// Hands a parsed announcement straight to the HomeState, without a datagram on the network. A peer
// listed this way has a name and a last message that a test can check. A failing QVERIFY here
// returns from this helper alone; the calling test goes on, marked as failed.
void TestConversation::listPeer(const QString &name, const QString &address)
{
    const Result<TypedObject> datagram =
        readTypedObject(QStringLiteral(R"({"deviceName":"%1","type":"04","version":"1.0"})").arg(name));
    QVERIFY(datagram);
    QVERIFY(m_home->foundServer(*datagram, address));
}

// One text and one file offer on their whole way: the result told to the sender, the bytes at the
// peer, the stored rows, the list of offered files and the preview in the device table.
void TestConversation::sendsToTheOpenPeer()
{
    listPeer(QStringLiteral("Bob"), kPeer);
    Conversation conversation(*m_home);
    QSignalSpy results(&conversation, &Conversation::connectResult);
    QSignalSpy previews(&m_home->devices(), &PeerTable::previewChanged);
    // Nothing is open yet, so the device is an empty one.
    QCOMPARE(conversation.device().ipAddress, QString());

    expectLine(QStringLiteral("connect true"));
    conversation.upDateConnect(*m_home->devices().find(kPeer));
    QCOMPARE(conversation.device().deviceName, QStringLiteral("Bob"));
    QTRY_COMPARE(results.size(), 1);
    // Name, address and success, as the signal carries them.
    QCOMPARE(results.at(0), (QVariantList{QStringLiteral("Bob"), kPeer, true}));
    QCOMPARE(conversation.connectState(), TCPClient::kConnected);

    const MessageSender::Result text = test::sentText(conversation, QStringLiteral(" hello "));
    QCOMPARE(text.outcome, MessageSender::Outcome::Sent);
    QCOMPARE(text.message.destIP, kPeer);
    // A sent message has its peer in destIP and leaves ipAddress, the sender, empty.
    // acceptsIncoming() has a case that rests on this.
    QCOMPARE(text.message.ipAddress, QString());
    QCOMPARE(text.message.type, QStringLiteral("1"));
    // The spaces at both ends are part of the text and must arrive.
    QTRY_COMPARE(m_peerGot, QList<QString>{QString::fromUtf8(wire::textMessage(QStringLiteral(" hello ")))});
    QCOMPARE(m_home->devices().find(kPeer)->lastMessage, QStringLiteral(" hello "));
    QCOMPARE(previews.size(), 1);

    const QString path = m_data->filePath(QStringLiteral("report.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Nothing was written: an empty file can be offered too.
    file.close();
    expectLine(QStringLiteral("processDownload addDownload ") + path);
    const MessageSender::Result offer = test::sentFile(conversation, path);
    QCOMPARE(offer.outcome, MessageSender::Outcome::Sent);
    // The peer is told the bare file name. The full path stays on this side, in the list of
    // offered files.
    QCOMPARE(offer.message.content, QStringLiteral("report.pdf"));
    QCOMPARE(offer.message.type, QStringLiteral("2"));
    QTRY_COMPARE(m_peerGot.size(), 2);
    QCOMPARE(m_peerGot.at(1), QString::fromUtf8(wire::fileOffer(QStringLiteral("report.pdf"))));
    QCOMPARE(m_downloads.entries().size(), 1);
    QCOMPARE(m_downloads.entries().first().path, path);
    QCOMPARE(m_downloads.entries().first().peerAddress, kPeer);
    QCOMPARE(m_home->devices().find(kPeer)->lastMessage, QStringLiteral("File report.pdf"));

    // An empty text does nothing at all.
    QCOMPARE(test::sentText(conversation, QString()).outcome, MessageSender::Outcome::Empty);
    // After the empty text the history, the peer and the connection results are all as they were.
    QCOMPARE(contents(conversation.history()), (QStringList{QStringLiteral(" hello "), QStringLiteral("report.pdf")}));
    QCOMPARE(m_peerGot.size(), 2);
    QCOMPARE(results.size(), 1);
}

// Follows what is sent to an address where nobody listens: it is stored with status "0" and
// queued, one entry can be cancelled, and a further attempt can be asked for. A path that cannot
// be offered is refused at once and leaves no row.
void TestConversation::nothingIsStoredWhileNotConnected()
{
    Conversation conversation(*m_home);
    QSignalSpy results(&conversation, &Conversation::connectResult);
    DeviceInfo nobody;
    nobody.deviceName = QStringLiteral("Gone");
    nobody.ipAddress = kNobody;

    // A failed attempt logs two lines here: the reason, with a port that differs in each run, and
    // "connect false" for the attempt the person asked for.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^connect to 127\\.0\\.0\\.3:\\d+ failed: ")));
    expectLine(QStringLiteral("connect false"));
    conversation.upDateConnect(nobody);
    QTRY_COMPARE(results.size(), 1);
    QCOMPARE(results.at(0), (QVariantList{QStringLiteral("Gone"), kNobody, false}));
    QCOMPARE(conversation.connectState(), TCPClient::kClosed);

    // The peer is away: what is sent is stored and waits for it.
    QSignalSpy waiting(&m_home->outboxes(), &Outboxes::messageWaiting);
    // Sending makes an attempt of its own. It logs its reason, but it is silent otherwise: no
    // "connect false" and no connectResult.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^connect to 127\\.0\\.0\\.3:\\d+ failed: ")));
    const MessageSender::Result queued = test::sentText(conversation, QStringLiteral("waits"));
    QCOMPARE(queued.outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(waiting.size(), 1);
    // The signal names the waiting row, the same id the sender was told.
    QCOMPARE(waiting.at(0).at(0).toLongLong(), queued.rowId);
    QCOMPARE(m_home->outboxes().waitingCount(kNobody), 1);
    const QString path = m_data->filePath(QStringLiteral("x"));
    // A path that cannot be offered is refused for what it is, connected or not.
    QCOMPARE(test::sentFile(conversation, path).outcome, MessageSender::Outcome::NotRegularFile);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The same path as before, accepted now that a file is there.
    QCOMPARE(test::sentFile(conversation, path).outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(waiting.size(), 2);
    QCOMPARE(contents(conversation.history()), (QStringList{QStringLiteral("waits"), QStringLiteral("x")}));
    QCOMPARE(statuses(conversation.history()), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    QCOMPARE(m_home->outboxes().waiting().size(), 2);
    // Cancelled by the person: not delivered, and it no longer waits.
    QSignalSpy undelivered(&m_home->outboxes(), &Outboxes::messageUndelivered);
    // The first call takes the row out of the queue; the second finds nothing waiting under that
    // id and says so.
    QVERIFY(m_home->outboxes().cancel(queued.rowId));
    QVERIFY(!m_home->outboxes().cancel(queued.rowId));
    // Announced once the mark is committed, off the event loop.
    QTRY_COMPARE(undelivered.size(), 1);
    // The cancelled text has gone from "0" to "2". The offer behind it is untouched, so one of the
    // two still waits.
    QCOMPARE(statuses(conversation.history()), (QStringList{QStringLiteral("2"), QStringLiteral("0")}));
    QCOMPARE(m_home->outboxes().waitingCount(kNobody), 1);
    QCOMPARE(Conversation::connectionFailedText(), QStringLiteral("Connection established failed!"));

    // "Reconnect" tries again and reports again.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^connect to 127\\.0\\.0\\.3:\\d+ failed: ")));
    expectLine(QStringLiteral("connect false"));
    // Asked for by the person, so unlike the attempts made for sending this one is reported: the
    // second connectResult.
    conversation.reconnect();
    QTRY_COMPARE(results.size(), 2);

    // A peer without an address: no attempt at all.
    conversation.upDateConnect(DeviceInfo());
    // Set when the callback comes with false. It is checked without running the event loop, so the
    // answer must come from within the call itself.
    bool answered = false;
    conversation.ensureConnected(std::chrono::seconds(5), [&](bool ok) { answered = !ok; });
    QVERIFY(answered);
    QCOMPARE(results.size(), 2);
}

// Each row names one entry of the data folder, how its path is given, and what becomes of it.
// Links count as what they lead to.
void TestConversation::onlyReadableRegularFilesAreOffered_data()
{
    QTest::addColumn<QString>("name"); // in the data folder
    QTest::addColumn<bool>("relative"); // given relative to the current folder
    QTest::addColumn<MessageSender::Outcome>("outcome");
    // The start of the reason, when refused; a folder is refused only once the peer is known.
    QTest::addColumn<QString>("refusal");

    // The two reasons differ in kind. The first can be told from the path alone, the second
    // depends on the peer; the test tells them apart by how the text begins.
    const QString notFile = QStringLiteral("not a readable regular file: ");
    const QString folder = QStringLiteral("a folder goes only to a peer whose identity is pinned (over the secure channel): ");
    QTest::newRow("a file") << QStringLiteral("file.txt") << false << MessageSender::Outcome::Sent << QString();
    QTest::newRow("a file, relative path") << QStringLiteral("file.txt") << true << MessageSender::Outcome::Sent << QString();
    QTest::newRow("a link to a file") << QStringLiteral("link to file") << false << MessageSender::Outcome::Sent << QString();
    QTest::newRow("nothing there") << QStringLiteral("missing.txt") << false << MessageSender::Outcome::NotRegularFile << notFile;
    QTest::newRow("a folder") << QStringLiteral("folder") << false << MessageSender::Outcome::FolderRefused << folder;
    QTest::newRow("a link to a folder") << QStringLiteral("link to folder") << false
                                        << MessageSender::Outcome::FolderRefused << folder;
    QTest::newRow("a dangling link") << QStringLiteral("dangling") << false << MessageSender::Outcome::NotRegularFile << notFile;
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << false << MessageSender::Outcome::NotRegularFile << notFile;
    // Permissions do not stop root from reading.
    if (::geteuid() != 0)
        QTest::newRow("unreadable") << QStringLiteral("locked.txt") << false << MessageSender::Outcome::NotReadable
                                    << notFile;
}

// Each row gets the full set of entries and uses one. A refused path must leave no trace: no bytes
// to the peer, no row, no registered file.
void TestConversation::onlyReadableRegularFilesAreOffered()
{
    QFETCH(QString, name);
    QFETCH(bool, relative);
    QFETCH(MessageSender::Outcome, outcome);
    QFETCH(QString, refusal);

    const QDir data(m_data->path());
    for (const QString &file : {QStringLiteral("file.txt"), QStringLiteral("locked.txt")}) {
        QFile created(data.filePath(file));
        QVERIFY(created.open(QIODevice::WriteOnly));
        created.write("x");
    }
    // No permission at all, for the row in which the file exists but cannot be read.
    QVERIFY(QFile::setPermissions(data.filePath(QStringLiteral("locked.txt")), {}));
    QVERIFY(data.mkdir(QStringLiteral("folder")));
    QVERIFY(QFile::link(data.filePath(QStringLiteral("file.txt")), data.filePath(QStringLiteral("link to file"))));
    QVERIFY(QFile::link(data.filePath(QStringLiteral("folder")), data.filePath(QStringLiteral("link to folder"))));
    // The target is not created, so the link leads nowhere.
    QVERIFY(QFile::link(data.filePath(QStringLiteral("missing.txt")), data.filePath(QStringLiteral("dangling"))));
    QVERIFY(::mkfifo(QFile::encodeName(data.filePath(QStringLiteral("fifo"))).constData(), 0600) == 0);
    const QString current = QDir::currentPath();
    // The current folder belongs to the whole process. The guard puts it back even when a check
    // returns early; otherwise later tests would stand in a folder that has been deleted.
    const auto restore = qScopeGuard([&current] { QDir::setCurrent(current); });
    if (relative)
        QVERIFY(QDir::setCurrent(data.path()));
    const QString given = relative ? name : data.filePath(name);
    // Worked out after the change of folder: in the relative row `given` is just file.txt, and it
    // means the file in the data folder only from there.
    const QString absolute = QDir::current().absoluteFilePath(given);

    Conversation conversation(*m_home);
    QVERIFY(connectTo(conversation, kPeer));
    // Asked before any send, the answer is the same.
    QCOMPARE(MessageSender::refusedFile(given).has_value(), refusal.startsWith(QLatin1String("not a")));
    if (outcome == MessageSender::Outcome::Sent)
        expectLine(QStringLiteral("processDownload addDownload ") + absolute);
    const MessageSender::Result result = test::sentFile(conversation, given);
    QCOMPARE(result.outcome, outcome);
    if (outcome == MessageSender::Outcome::Sent) {
        QTRY_COMPARE(m_peerGot, QList<QString>{QString::fromUtf8(wire::fileOffer(name))});
        // Registered by its absolute path, not resolved: the link is what was offered.
        QCOMPARE(m_downloads.entries().size(), 1);
        QCOMPARE(m_downloads.entries().first().path, absolute);
        return;
    }
    // The error repeats the path as the person gave it, not made absolute.
    QCOMPARE(result.error, refusal + given);
    // Nothing was announced, stored or registered: the next text is the first the peer gets.
    QCOMPARE(test::sentText(conversation, QStringLiteral("after")).outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(m_peerGot, QList<QString>{QString::fromUtf8(wire::textMessage(QStringLiteral("after")))});
    QCOMPARE(contents(conversation.history()), QStringList{QStringLiteral("after")});
    QVERIFY(m_downloads.entries().isEmpty());
}

// Counts connections from the side of the peer. While one is open, neither asking again nor
// opening the same peer again may cost a second; after a disconnect the next request has to make a
// new one.
void TestConversation::ensureConnectedReusesTheConnection()
{
    // A plain listener, so the test sees every connection the conversation opens.
    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress(QStringLiteral("127.0.0.2")), m_endpoints.peerMessagePort));
    DeviceInfo peer;
    peer.ipAddress = QStringLiteral("127.0.0.2");

    Conversation conversation(*m_home);
    QSignalSpy results(&conversation, &Conversation::connectResult);
    conversation.open(peer);
    // open() only chooses the peer. The connection is made when something asks for it.
    QCOMPARE(conversation.connectState(), TCPClient::kIdle);
    QList<bool> outcomes;
    conversation.ensureConnected(std::chrono::seconds(5), [&](bool ok) { outcomes.append(ok); });
    QTRY_COMPARE(outcomes, QList<bool>{true});
    // The client can be connected before the listener has handled the event, so this side is
    // waited for as well.
    QTRY_VERIFY(raw.hasPendingConnections());
    QTcpSocket *first = raw.nextPendingConnection();

    // Open already: answered at once, on the same connection, even after opening the same peer again.
    conversation.open(peer);
    conversation.ensureConnected(std::chrono::seconds(5), [&](bool ok) { outcomes.append(ok); });
    // No waiting here: with an open connection the callback comes before ensureConnected()
    // returns.
    QCOMPARE(outcomes, (QList<bool>{true, true}));
    QCOMPARE(test::sentText(conversation, QStringLiteral("one")).outcome, MessageSender::Outcome::Sent);
    // The size of exactly one wire message, so nothing else was written with it.
    QTRY_COMPARE(first->bytesAvailable(), qint64(wire::textMessage(QStringLiteral("one")).size()));
    QVERIFY(!raw.hasPendingConnections());
    QSignalSpy delivered(&conversation, &Conversation::messageDelivered);
    // A plain listener does not answer by itself. Without this line the text would still be in
    // flight at the disconnect below, and after two seconds it would be given up.
    first->write(wire::acknowledgement());
    QTRY_COMPARE(delivered.size(), 1);

    // After a disconnect the next wait opens a new connection; the attempts are silent.
    conversation.disconnect();
    // The old connection is seen to end before the next is asked for, so the two cannot be
    // mistaken for each other.
    QTRY_COMPARE(first->state(), QAbstractSocket::UnconnectedState);
    conversation.ensureConnected(std::chrono::seconds(5), [&](bool ok) { outcomes.append(ok); });
    QTRY_COMPARE(outcomes.size(), 3);
    QVERIFY(outcomes.last());
    QTRY_VERIFY(raw.hasPendingConnections());
    // ensureConnected() tells its own callback and does not raise connectResult, whatever the
    // outcome.
    QCOMPARE(results.size(), 0);
}

// An attempt that was given up must not come back to life. X answers only after Y is connected,
// and the text sent then has to reach Y and be stored for Y.
void TestConversation::lateAnswerDoesNotTakeOverTheConnection()
{
    // The headless `send X` that gives up on a late peer, then `send Y` that connects.
    test::LateListener late(QHostAddress(kLatePeer), m_endpoints.peerMessagePort);
    QVERIFY(late.isReady());
    listPeer(QStringLiteral("Y"), kPeer);
    DeviceInfo x;
    x.ipAddress = kLatePeer;

    Conversation conversation(*m_home);
    conversation.open(x);
    QList<bool> outcomes;
    // X does not answer within these 300 milliseconds, so the callback says false.
    conversation.ensureConnected(std::chrono::milliseconds(300), [&](bool ok) { outcomes.append(ok); });
    QTRY_COMPARE(outcomes, QList<bool>{false});
    // Given up: the attempt is no longer knocking at X.
    QCOMPARE(late.pendingAttempts(), 0);

    conversation.open(*m_home->devices().find(kPeer));
    conversation.ensureConnected(std::chrono::seconds(5), [&](bool ok) { outcomes.append(ok); });
    QTRY_COMPARE(outcomes, (QList<bool>{false, true}));
    late.answer();

    // X has answered by now. An attempt still alive would complete at this point and could take
    // the place of the connection to Y.
    QCOMPARE(test::sentText(conversation, QStringLiteral("to Y")).outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(m_peerGot, QList<QString>{QString::fromUtf8(wire::textMessage(QStringLiteral("to Y")))});
    const Result<QList<Message>> stored = conversation.history();
    QVERIFY(stored);
    QCOMPARE(stored->size(), 1);
    QCOMPARE(stored->first().destIP, kPeer);
    // Still two: the late answer did not call the first callback a second time.
    QCOMPARE(outcomes.size(), 2);
}

namespace {

// A peer's message server that closes a connection idle for half a second.
struct TersePeer
{
    explicit TersePeer(quint16 port)
        : server(port, QHostAddress(kTerse), limits())
    {
        // The callback refers to this object, so a TersePeer must stay where it was made; the
        // tests keep it as a local or behind a unique_ptr. A constructor cannot return a result,
        // so `listening` tells whether the start worked.
        listening = server.start([this](int status, const QString &, const QString &text, const QString &) -> Result<void> {
            if (status == TCPServer::kMessageReceived)
                got.append(text);
            return {};
        });
    }
    static MessageServerLimits limits()
    {
        MessageServerLimits limits;
        // Half a second: long enough to send a text on a new connection, short enough that a test
        // can wait for the close.
        limits.idleTimeout = std::chrono::milliseconds(500);
        return limits;
    }

    TCPServer server;
    bool listening = false;
    QList<QString> got;
};

} // namespace

// A peer that closes idle connections must not cost a message. The texts go out on a first
// connection, on a second after the close, into the queue while the peer is gone, and on a third
// once it is back.
void TestConversation::sendReconnectsAfterThePeerEndedTheConnection()
{
    auto peer = std::make_unique<TersePeer>(m_endpoints.peerMessagePort);
    QVERIFY(peer->listening);
    DeviceInfo terse;
    terse.ipAddress = kTerse;
    Conversation conversation(*m_home);
    QSignalSpy results(&conversation, &Conversation::connectResult);
    conversation.open(terse);
    std::optional<MessageSender::Result> sent;
    // Runs the sending step once the connection is there or its attempt has failed. `text` is
    // captured by value, because the step may run after this lambda has returned; `sent` is
    // emptied first, so that an old result is not taken for the new one.
    const auto sendText = [&](const QString &text) {
        sent.reset();
        conversation.whenConnected(std::chrono::seconds(5), [&, text] {
            conversation.sendText(text, [&](const MessageSender::Result &result) { sent = result; });
        });
    };

    QList<bool> outcomes;
    conversation.ensureConnected(std::chrono::seconds(5), [&](bool ok) { outcomes.append(ok); });
    QTRY_COMPARE(outcomes, QList<bool>{true});
    sendText(QStringLiteral("one"));
    // On an open connection nothing is waited for but the store.
    QTRY_VERIFY(sent);
    QCOMPARE(sent->outcome, MessageSender::Outcome::Sent);

    // The peer closes the connection once it has been silent for long enough.
    QTRY_COMPARE_WITH_TIMEOUT(conversation.connectState(), TCPClient::kClosed, 10'000);
    // The server has let go of the connection too, so the next text cannot travel on the old one.
    QTRY_COMPARE(peer->server.connectionCount(), qsizetype(0));
    sendText(QStringLiteral("two"));
    QTRY_VERIFY(sent);
    QCOMPARE(sent->outcome, MessageSender::Outcome::Sent);
    QCOMPARE(conversation.connectState(), TCPClient::kConnected);
    QTRY_COMPARE(peer->got.size(), 2);
    QCOMPARE(peer->got.last(), QString::fromUtf8(wire::textMessage(QStringLiteral("two"))));

    // Ended again, and the peer is gone meanwhile: the attempt fails, nothing is stored.
    QTRY_COMPARE_WITH_TIMEOUT(conversation.connectState(), TCPClient::kClosed, 10'000);
    peer.reset();
    // Two failures are expected: whenConnected() tries first, and the text stored after that has
    // its queue try once more.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^connect to 127\\.0\\.0\\.5:\\d+ failed: .+")));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^connect to 127\\.0\\.0\\.5:\\d+ failed: .+")));
    QSignalSpy waiting(&m_home->outboxes(), &Outboxes::messageWaiting);
    sendText(QStringLiteral("three"));
    QTRY_VERIFY(sent);
    // The peer is away: stored, and it waits for the peer.
    QCOMPARE(sent->outcome, MessageSender::Outcome::Sent);
    // The signal comes separately from the result, hence the wait of its own.
    QTRY_COMPARE(waiting.size(), 1);

    // The headless front's way, ensureConnected() before the sending steps, connects again as well.
    peer = std::make_unique<TersePeer>(m_endpoints.peerMessagePort);
    QVERIFY(peer->listening);
    conversation.ensureConnected(std::chrono::seconds(5), [&](bool ok) { outcomes.append(ok); });
    // A new peer starts with an empty list, and this is the second answer given to this callback.
    // The attempts made for "three" went through whenConnected() and are not counted here.
    QTRY_COMPARE(outcomes, (QList<bool>{true, true}));
    // The connection is left idle until the peer ends it again, so the next call starts from a
    // closed one.
    QTRY_COMPARE_WITH_TIMEOUT(conversation.connectState(), TCPClient::kClosed, 10'000);
    conversation.ensureConnected(std::chrono::seconds(5), [&](bool ok) { outcomes.append(ok); });
    QTRY_COMPARE(outcomes, (QList<bool>{true, true, true}));
    QCOMPARE(test::sentText(conversation, QStringLiteral("four")).outcome, MessageSender::Outcome::Sent);
    // What waited goes out first on the new connection, then what came after it.
    QTRY_COMPARE(peer->got, (QList<QString>{QString::fromUtf8(wire::textMessage(QStringLiteral("three"))),
                                           QString::fromUtf8(wire::textMessage(QStringLiteral("four")))}));

    const Result<QList<Message>> stored = conversation.history();
    QVERIFY(stored);
    QStringList contents;
    for (const Message &message : *stored)
        contents.append(message.content);
    QCOMPARE(contents, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                    QStringLiteral("four")}));
    // The attempts made for sending are silent.
    QCOMPARE(results.size(), 0);
}

// Neither of the two ways to be without a connection may stick: after an attempt that failed, and
// after a disconnect by the person, the next send has to connect without further help.
void TestConversation::sendConnectsAgainAfterAFailedAttemptOrADisconnect()
{
    DeviceInfo terse;
    terse.ipAddress = kTerse;
    Conversation conversation(*m_home);
    QSignalSpy results(&conversation, &Conversation::connectResult);
    conversation.open(terse);
    std::optional<MessageSender::Outcome> outcome;
    // `outcome` is emptied at each call, so QTRY_VERIFY waits for the result of this text and not
    // of the one before.
    const auto send = [&](const QString &text) {
        outcome.reset();
        conversation.whenConnected(std::chrono::seconds(5), [&, text] {
            conversation.sendText(text, [&](const MessageSender::Result &result) { outcome = result.outcome; });
        });
    };

    // Nobody there: the attempt fails.
    QList<bool> outcomes;
    // Nothing listens at this address yet; the peer is made further down.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^connect to 127\\.0\\.0\\.5:\\d+ failed: .+")));
    conversation.ensureConnected(std::chrono::seconds(5), [&](bool ok) { outcomes.append(ok); });
    QTRY_COMPARE(outcomes, QList<bool>{false});

    // The peer is back: the send makes the connection first, without asking anyone.
    TersePeer peer(m_endpoints.peerMessagePort);
    QVERIFY(peer.listening);
    // The failed attempt is not remembered against the peer: this text reaches it without a
    // reconnect by the person.
    send(QStringLiteral("after a failed attempt"));
    QTRY_VERIFY(outcome);
    QCOMPARE(*outcome, MessageSender::Outcome::Sent);

    // The person's own disconnect: the next send connects again as well.
    QTRY_COMPARE(peer.got.size(), 1);
    // Waits for the acknowledgement as well. A disconnect with the text still unanswered would
    // test something else: what becomes of a message in flight.
    QTRY_COMPARE(statuses(conversation.history()), QStringList{QStringLiteral("1")});
    conversation.disconnect();
    // Only when the server counts no connection is it certain that the next text needs a new one.
    QTRY_COMPARE(peer.server.connectionCount(), qsizetype(0));
    send(QStringLiteral("after a disconnect"));
    QTRY_VERIFY(outcome);
    QCOMPARE(*outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(peer.got.size(), 2);
    QCOMPARE(contents(conversation.history()),
             (QStringList{QStringLiteral("after a failed attempt"), QStringLiteral("after a disconnect")}));
    // Attempts made for sending are silent.
    QCOMPARE(results.size(), 0);
}

// The history of one peer gets a row in each direction, that of another gets one as a witness.
// Deleting must empty the first, clear its preview, and leave the witness alone.
void TestConversation::deleteHistoryRemovesBothDirections()
{
    const QString otherAddress = QStringLiteral("127.0.0.2");
    listPeer(QStringLiteral("Bob"), kPeer);
    listPeer(QStringLiteral("Other"), otherAddress);
    Conversation conversation(*m_home);
    Conversation other(*m_home);
    // Opened just to read its history; no connection is made to this address.
    other.open(*m_home->devices().find(otherAddress));
    expectLine(QStringLiteral("connect true"));
    conversation.upDateConnect(*m_home->devices().find(kPeer));
    QTRY_COMPARE(conversation.connectState(), TCPClient::kConnected);
    QCOMPARE(test::sentText(conversation, QStringLiteral("out")).outcome, MessageSender::Outcome::Sent);

    // A message from each peer, through the home state's own server.
    for (const auto &[from, text] : {std::pair{kPeer, "in"}, std::pair{otherAddress, "kept"}}) {
        QTcpSocket incoming;
        // The sender of a message is told by the address its connection comes from, so the socket
        // takes that of the peer before it connects.
        QVERIFY(incoming.bind(QHostAddress(from)));
        // messagePort is where the HomeState itself listens, not the port on which the peers are
        // reached.
        incoming.connectToHost(QHostAddress::LocalHost, m_endpoints.messagePort);
        QVERIFY(incoming.waitForConnected(5000));
        incoming.write(QByteArray(R"({"type":"1","content":")") + text + "\"}");
        // Acknowledged once stored.
        QTRY_VERIFY(incoming.bytesAvailable() > 0);
    }
    // One history for both directions, in the order of storing.
    QCOMPARE(contents(conversation.history()), (QStringList{QStringLiteral("out"), QStringLiteral("in")}));
    QCOMPARE(m_home->devices().find(kPeer)->lastMessage, QStringLiteral("in"));

    // Attached after the messages above, so it counts the change made by the deletion and nothing
    // before it.
    QSignalSpy previews(&m_home->devices(), &PeerTable::previewChanged);
    expectLine(QStringLiteral("delete"));
    conversation.deleteHistory();
    QCOMPARE(contents(conversation.history()), QStringList());
    QCOMPARE(m_home->devices().find(kPeer)->lastMessage, QString());
    QCOMPARE(previews.size(), 1);
    // Nothing else is touched.
    QCOMPARE(contents(other.history()), QStringList{QStringLiteral("kept")});
    QCOMPARE(m_home->devices().find(otherAddress)->lastMessage, QStringLiteral("kept"));
}

// A message belongs in the open conversation when its sender is the open peer. The addresses are
// compared as text, with no attempt to see two spellings as one host.
void TestConversation::acceptsIncoming_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("from the open peer") << kPeer << kPeer << true;
    QTest::newRow("from another peer") << kPeer << QStringLiteral("127.0.0.2") << false;
    QTest::newRow("address compared as text") << kPeer << QStringLiteral("127.0.0.01") << false;
    QTest::newRow("no peer open") << QString() << kPeer << false;
    // Both sides are empty here, so a bare comparison would find them equal. That no peer is open
    // has to be decided first, or a sent message, whose sender is empty, would be taken for an
    // incoming one.
    QTest::newRow("no peer open, sent message") << QString() << QString() << false;
}

void TestConversation::acceptsIncoming()
{
    QFETCH(QString, open);
    QFETCH(QString, from);
    QFETCH(bool, accepted);
    Conversation conversation(*m_home);
    DeviceInfo peer;
    peer.ipAddress = open;
    conversation.open(peer);
    QCOMPARE(conversation.acceptsIncoming(Message::received(from, QStringLiteral("1"), QStringLiteral("x"))), accepted);
}

// A Conversation can go away while a caller still waits for a connection. Its attempt has to end
// with it, and the callback must not be called, since it may refer to things that are gone as
// well.
void TestConversation::destroyedWhileWaiting()
{
    test::LateListener late(QHostAddress(kLatePeer), m_endpoints.peerMessagePort);
    QVERIFY(late.isReady());
    DeviceInfo x;
    x.ipAddress = kLatePeer;
    // Declared outside the block, so it can still be read after the conversation is destroyed.
    int calls = 0;
    {
        Conversation conversation(*m_home);
        conversation.open(x);
        conversation.ensureConnected(std::chrono::seconds(30), [&](bool) { ++calls; });
        // Without this wait the conversation could be destroyed before the attempt got as far as
        // the peer, and the zero below would prove nothing.
        QTRY_COMPARE(late.pendingAttempts(), 1);
    }
    QCOMPARE(late.pendingAttempts(), 0);
    QCOMPARE(calls, 0);
}

// Opens the peer by its address alone, without a name and without raising connectResult. The wait
// of 10 seconds is longer than the 5 given to the attempt, so the attempt decides the outcome.
bool TestConversation::connectTo(Conversation &conversation, const QString &address)
{
    DeviceInfo peer;
    peer.ipAddress = address;
    conversation.open(peer);
    std::optional<bool> outcome;
    conversation.ensureConnected(std::chrono::seconds(5), [&](bool ok) { outcome = ok; });
    return QTest::qWaitFor([&] { return outcome.has_value(); }, 10000) && *outcome;
}

// A result of Sent means stored, not received: each row is read back inside its callback and must
// show "0". The delivery comes later as a signal of its own, and it changes the row to "1".
void TestConversation::deliveredWhenTheServerAcknowledges()
{
    // The real message server at kPeer acknowledges every message it stores.
    Conversation conversation(*m_home);
    QSignalSpy delivered(&conversation, &Conversation::messageDelivered);
    QVERIFY(connectTo(conversation, kPeer));

    const QString path = m_data->filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^processDownload addDownload ")));
    // Back to back. Each is told sent once stored, with the sent status, before its
    // acknowledgement can have been read.
    QList<MessageSender::Result> outcomes;
    QStringList storedStatuses;
    const auto told = [&](const MessageSender::Result &result) {
        outcomes.append(result);
        const Result<QList<StoredMessage>> row = [&]() -> Result<QList<StoredMessage>> {
            // Asks for one row after the id just below the wanted one: for row 7, the first after
            // 6, which is 7 itself. If that row is missing another could come in its place, so the
            // id is compared below as well.
            const Result<HistoryPage> page = m_home->chatHistory().historyAfter(kPeer, result.rowId - 1, 1);
            if (!page)
                return failure(page.error());
            return page->rows;
        }();
        storedStatuses.append(row && row->size() == 1 && row->first().id == result.rowId ? row->first().message.status
                                                                                          : QStringLiteral("<missing>"));
    };
    conversation.sendText(QStringLiteral("first"), told);
    conversation.sendFile(path, told);
    conversation.sendText(QStringLiteral("third"), told);
    QTRY_COMPARE(outcomes.size(), 3);
    for (const MessageSender::Result &outcome : std::as_const(outcomes)) {
        QCOMPARE(outcome.outcome, MessageSender::Outcome::Sent);
        QCOMPARE(outcome.message.status, QStringLiteral("0"));
    }
    // Texts and offers share one numbering, and the ids rise in the order of the calls.
    QVERIFY(outcomes.at(0).rowId < outcomes.at(1).rowId && outcomes.at(1).rowId < outcomes.at(2).rowId);
    QCOMPARE(storedStatuses, (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));

    QTRY_COMPARE(delivered.size(), 3);
    QStringList order;
    for (const QList<QVariant> &event : std::as_const(delivered)) {
        const Message message = event.at(0).value<Message>();
        // The message in the signal already carries the new status.
        QCOMPARE(message.status, QStringLiteral("1"));
        QCOMPARE(message.destIP, kPeer);
        order << message.content;
    }
    QCOMPARE(order, (QStringList{QStringLiteral("first"), QStringLiteral("notes.txt"), QStringLiteral("third")}));
    QCOMPARE(statuses(conversation.history()), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    QCOMPARE(contents(conversation.history()), order);
}

// Gives contents and statuses together, so a comparison shows which message has which status. A
// failed read gives a single entry with the error, which matches no expected row.
QStringList TestConversation::sent(const Conversation &conversation) const
{
    const Result<QList<Message>> rows = conversation.history();
    if (!rows)
        return {QStringLiteral("<failed: ") + rows.error() + QLatin1Char('>')};
    QStringList result;
    for (const Message &m : *rows)
        result << m.content + QLatin1Char(':') + m.status;
    return result;
}

// Four messages handed over at once must go out one by one, each after the answer to the one
// before. The peer makes any other behaviour visible: two messages written together would arrive
// in a single read.
void TestConversation::oneMessageInFlightPerConnection()
{
    // A peer that takes each read as one message and pauses before each read: messages written
    // back to back would reach it in one read, which it could not parse.
    test::ChunkPeer peer;
    QVERIFY(peer.listen(QHostAddress(kLiteral), m_endpoints.peerMessagePort));
    Conversation conversation(*m_home);
    QSignalSpy delivered(&conversation, &Conversation::messageDelivered);
    QVERIFY(connectTo(conversation, kLiteral));
    const QString path = m_data->filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^processDownload addDownload ")));
    QCOMPARE(test::sentText(conversation, QStringLiteral("one")).outcome, MessageSender::Outcome::Sent);
    QCOMPARE(test::sentFile(conversation, path).outcome, MessageSender::Outcome::Sent);
    // Braces inside the text: they stand within a JSON string and must not be taken for the end of
    // the message.
    QCOMPARE(test::sentText(conversation, QStringLiteral("three {}")).outcome, MessageSender::Outcome::Sent);
    QCOMPARE(test::sentText(conversation, QStringLiteral("four")).outcome, MessageSender::Outcome::Sent);
    // Accepted at once: stored, waiting for their turn.
    QCOMPARE(statuses(conversation.history()), QStringList(4, QStringLiteral("0")));

    const QList<QByteArray> expected{wire::textMessage(QStringLiteral("one")), wire::fileOffer(QStringLiteral("notes.txt")),
                                     wire::textMessage(QStringLiteral("three {}")), wire::textMessage(QStringLiteral("four"))};
    QTRY_COMPARE_WITH_TIMEOUT(peer.reads().size(), expected.size(), 10'000);
    // One read for each message, byte for byte and in order. Had two been written together, there
    // would be three reads, one of them twice as long.
    QCOMPARE(peer.reads(), expected);
    QTRY_COMPARE(statuses(conversation.history()), QStringList(4, QStringLiteral("1")));
    // Announced once committed, which the history can show a moment before.
    QTRY_COMPARE(delivered.size(), 4);
    QStringList order;
    for (const QList<QVariant> &event : std::as_const(delivered))
        order << event.at(0).value<Message>().content;
    QCOMPARE(order, (QStringList{QStringLiteral("one"), QStringLiteral("notes.txt"), QStringLiteral("three {}"),
                                 QStringLiteral("four")}));
    // Waiting for an answer does not cost a new connection.
    QCOMPARE(peer.connectionCount(), 1);
}

// The sets hold numbers of messages, counted from 0, so {0} concerns the first. In one row the
// peer stays silent, in the other it ends the connection without an answer.
void TestConversation::unansweredMessagesAreGivenUp_data()
{
    QTest::addColumn<QSet<int>>("unanswered");
    QTest::addColumn<QSet<int>>("closedAfter");
    QTest::addColumn<QString>("line");
    QTest::newRow("never answered") << QSet<int>{0} << QSet<int>{}
                                    << QStringLiteral("no answer from 127.0.0.6 in time");
    QTest::newRow("connection ended before the answer")
        << QSet<int>{} << QSet<int>{0}
        << QStringLiteral("connection to 127.0.0.6 ended before the message was answered");
}

// The first message is lost in one of two ways and must not hold up the second. The rows differ in
// the log line and in how soon the sender notices; what is stored and announced is the same.
void TestConversation::unansweredMessagesAreGivenUp()
{
    QFETCH(QSet<int>, unanswered);
    QFETCH(QSet<int>, closedAfter);
    QFETCH(QString, line);
    test::ChunkPeer peer;
    peer.setUnanswered(unanswered);
    peer.setClosedAfter(closedAfter);
    QVERIFY(peer.listen(QHostAddress(kLiteral), m_endpoints.peerMessagePort));
    listPeer(QStringLiteral("Literal"), kLiteral);
    Conversation conversation(*m_home);
    QSignalSpy delivered(&conversation, &Conversation::messageDelivered);
    QSignalSpy undelivered(&conversation, &Conversation::messageUndelivered);
    QSignalSpy previews(&m_home->devices(), &PeerTable::previewChanged);
    QVERIFY(connectTo(conversation, kLiteral));

    expectLine(line);
    QCOMPARE(test::sentText(conversation, QStringLiteral("first")).outcome, MessageSender::Outcome::Sent);
    QCOMPARE(test::sentText(conversation, QStringLiteral("second")).outcome, MessageSender::Outcome::Sent);
    // Covers the two seconds of the answer limit and the new connection after it.
    QTRY_COMPARE_WITH_TIMEOUT(sent(conversation), (QStringList{QStringLiteral("first:2"), QStringLiteral("second:1")}),
                              10'000);
    // Announced once committed, which the history can show a moment before.
    QTRY_COMPARE(undelivered.size(), 1);
    QTRY_COMPARE(delivered.size(), 1);
    const Message givenUp = undelivered.at(0).at(0).value<Message>();
    QCOMPARE(givenUp.content, QStringLiteral("first"));
    QCOMPARE(givenUp.status, QStringLiteral("2"));
    QCOMPARE(givenUp.destIP, kLiteral);
    QCOMPARE(delivered.at(0).at(0).value<Message>().content, QStringLiteral("second"));
    // The first connection was given up with its message: the second went out on a new one.
    QCOMPARE(peer.taken(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    // An acknowledgement does not say which message it is for. On the old connection a late answer
    // to the first would count for the second, so the connection ends with the message. The peer
    // did take both, so "2" means unanswered, not unseen.
    QCOMPARE(peer.connectionCount(), 2);
    // The preview changed when each was stored, not when one was given up.
    QCOMPARE(previews.size(), 2);
    QCOMPARE(m_home->devices().find(kLiteral)->lastMessage, QStringLiteral("second"));
}

namespace {

// True once the peer's TCP has taken in everything `socket` wrote (nothing of it is left
// unacknowledged in its send queue). Waits without running the event loop, so the peer has not
// read it yet.
bool inThePeersReceiveQueue(const QTcpSocket &socket)
{
    // SIOCOUTQ gives the bytes this side has written that the other TCP has not yet confirmed.
    // `queued` starts at -1, so a failing call ends the loop and gives false; so does a queue that
    // is not empty after five seconds.
    const QDeadlineTimer deadline(5000);
    int queued = -1;
    while (::ioctl(int(socket.socketDescriptor()), SIOCOUTQ, &queued) == 0 && queued > 0 && !deadline.hasExpired())
        std::this_thread::yield();
    return queued == 0;
}

} // namespace

// Answers that come before any message was written must not count for messages that follow.
// Otherwise three early ones would mark "a" and "b" as delivered though the peer had answered
// neither.
void TestConversation::earlyAcknowledgementsCreditNothing()
{
    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress(QStringLiteral("127.0.0.2")), m_endpoints.peerMessagePort));
    Conversation conversation(*m_home);
    QSignalSpy delivered(&conversation, &Conversation::messageDelivered);
    QVERIFY(connectTo(conversation, QStringLiteral("127.0.0.2")));
    QTRY_VERIFY(raw.hasPendingConnections());
    QTcpSocket *first = raw.nextPendingConnection();

    // Three answers to nothing, arrived but not yet read when the messages are handed over.
    first->write(wire::acknowledgement().repeated(3));
    // Hands the bytes to the kernel at once. Left to the event loop, they would be written while
    // the conversation is reading too, and the order this test needs would be lost.
    QVERIFY(first->flush());
    QVERIFY(inThePeersReceiveQueue(*first));
    // One line for each of the three acknowledgements.
    for (int i = 0; i < 3; ++i)
        expectLine(QStringLiteral("acknowledgement ignored, no message waits for one: 127.0.0.2"));
    // Waiting for the result runs the event loop, and there the three answers are read. They find
    // no message in flight and are dropped.
    QCOMPARE(test::sentText(conversation, QStringLiteral("a")).outcome, MessageSender::Outcome::Sent);
    QCOMPARE(test::sentText(conversation, QStringLiteral("b")).outcome, MessageSender::Outcome::Sent);

    // "a" alone goes out and is never answered: it is given up, and "b" goes out on a new
    // connection, where its answer is its own.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^no answer from 127\\.0\\.0\\.2 in time")));
    QByteArray got;
    QVERIFY(QTest::qWaitFor([&] { got += first->readAll(); return !got.isEmpty(); }, 10'000));
    QTRY_COMPARE_WITH_TIMEOUT(raw.hasPendingConnections(), true, 10'000);
    // Collects whatever else came on the first connection before it was given up, so that a "b"
    // written there would show in the comparison.
    got += first->readAll();
    QCOMPARE(got, wire::textMessage(QStringLiteral("a")));
    QTcpSocket *second = raw.nextPendingConnection();
    QByteArray secondGot;
    QVERIFY(QTest::qWaitFor([&] { secondGot += second->readAll(); return !secondGot.isEmpty(); }, 10'000));
    QCOMPARE(secondGot, wire::textMessage(QStringLiteral("b")));
    // "b" has arrived but is not answered yet; nothing may count as delivered until the next line.
    QVERIFY(delivered.isEmpty());
    second->write(wire::acknowledgement());
    QTRY_COMPARE(sent(conversation), (QStringList{QStringLiteral("a:2"), QStringLiteral("b:1")}));
    QTRY_COMPARE(delivered.size(), 1);
}

// The limit is on the bytes of the finished wire message, not on the characters of the text.
// `room` is what remains of it after the frame around an empty text.
void TestConversation::textsTooLongAreRefusedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageSender::Outcome>("outcome");

    const qsizetype room = wire::kMaxMessageSize - wire::textMessage(QString()).size();
    QTest::newRow("as long as a peer takes") << QString(room, QLatin1Char('a')) << MessageSender::Outcome::Sent;
    // The limit itself is still allowed; the first byte over it is not.
    QTest::newRow("one byte longer") << QString(room + 1, QLatin1Char('a')) << MessageSender::Outcome::TooLarge;
    // Fewer characters than the limit, but each takes two bytes on the wire.
    QTest::newRow("escaped quotes") << QString(room / 2 + 1, QLatin1Char('"')) << MessageSender::Outcome::TooLarge;
    // Encoded as UTF-8 each of these takes two bytes. With a room of 1000, 1000 / 2 + 1 = 501
    // characters make 1002 bytes; with 1001 it is again 501, and 1002 is still too many.
    QTest::newRow("two-byte characters") << QString(room / 2 + 1, QChar(0xe9)) << MessageSender::Outcome::TooLarge;
}

void TestConversation::textsTooLongAreRefusedBeforeAnythingIsWritten()
{
    QFETCH(QString, text);
    QFETCH(MessageSender::Outcome, outcome);
    Conversation conversation(*m_home);
    QVERIFY(connectTo(conversation, kPeer));

    // The question can be asked before a send, and it has to give the same answer as the send
    // itself.
    QCOMPARE(MessageSender::refusedText(text).has_value(), outcome != MessageSender::Outcome::Sent);
    const MessageSender::Result result = test::sentText(conversation, text);
    QCOMPARE(result.outcome, outcome);
    QList<QString> expected;
    if (outcome == MessageSender::Outcome::Sent) {
        expected.append(QString::fromUtf8(wire::textMessage(text)));
    } else {
        QVERIFY2(result.error.startsWith(QStringLiteral("This message is too long to send")), qPrintable(result.error));
        // Refused before it was stored: there is not even a row with status "2".
        QCOMPARE(statuses(conversation.history()), QStringList());
    }
    // The next message is the next the peer gets, whole.
    QCOMPARE(test::sentText(conversation, QStringLiteral("next")).outcome, MessageSender::Outcome::Sent);
    // Had any part of a refused text gone out, the peer could not read this message as a whole
    // one, or it would not be the first in the list.
    expected.append(QString::fromUtf8(wire::textMessage(QStringLiteral("next"))));
    QTRY_COMPARE_WITH_TIMEOUT(m_peerGot.size(), expected.size(), 10'000);
    QCOMPARE(m_peerGot, expected);
    QTRY_COMPARE(statuses(conversation.history()), QStringList(expected.size(), QStringLiteral("1")));
}

// Messages belong to the queue of their peer and not to what the window shows. Opening another
// peer must neither stop nor redirect those accepted for the first.
void TestConversation::acceptedMessagesKeepGoingWhenAnotherPeerIsOpened()
{
    test::ChunkPeer literal;
    QVERIFY(literal.listen(QHostAddress(kLiteral), m_endpoints.peerMessagePort));
    Conversation conversation(*m_home);
    // Attached to the queues of all peers, so it counts the two deliveries at kLiteral as well as
    // the one at kPeer.
    QSignalSpy delivered(&m_home->outboxes(), &Outboxes::messageDelivered);
    QVERIFY(connectTo(conversation, kLiteral));
    QCOMPARE(test::sentText(conversation, QStringLiteral("a1")).outcome, MessageSender::Outcome::Sent);
    QCOMPARE(test::sentText(conversation, QStringLiteral("a2")).outcome, MessageSender::Outcome::Sent);

    // Another peer opened before the first answer came: what was accepted still goes out, on its
    // peer's own connection.
    QVERIFY(connectTo(conversation, kPeer));
    QCOMPARE(test::sentText(conversation, QStringLiteral("b1")).outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 3, 10'000);
    QCOMPARE(literal.reads(), (QList<QByteArray>{wire::textMessage(QStringLiteral("a1")), wire::textMessage(QStringLiteral("a2"))}));
    // Read from the history by address, since the conversation now shows the other peer.
    QCOMPARE(statuses(m_home->chatHistory().history(kLiteral)), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    QCOMPARE(sent(conversation), QStringList{QStringLiteral("b1:1")});
    // Nothing waits for that peer any more and nobody has it open: its connection is closed.
    QTRY_COMPARE(m_home->outboxes().findOutbox(kLiteral)->connectState(), TCPClient::kClosed);
    QCOMPARE(conversation.connectState(), TCPClient::kConnected);
}

// A shutdown is no failure of a message: neither the one on the wire nor the one behind it may be
// marked as given up. Both must stay queued.
void TestConversation::stoppingKeepsWhatWaits()
{
    // Accepts the connection and does not answer, so the first text stays in flight and the second
    // cannot start.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress(QStringLiteral("127.0.0.2")), m_endpoints.peerMessagePort));
    Conversation conversation(*m_home);
    QSignalSpy undelivered(&m_home->outboxes(), &Outboxes::messageUndelivered);
    QVERIFY(connectTo(conversation, QStringLiteral("127.0.0.2")));
    QTRY_VERIFY(silent.hasPendingConnections());
    QTcpSocket *connection = silent.nextPendingConnection();
    QCOMPARE(test::sentText(conversation, QStringLiteral("in flight")).outcome, MessageSender::Outcome::Sent);
    QCOMPARE(test::sentText(conversation, QStringLiteral("waiting")).outcome, MessageSender::Outcome::Sent);
    // The first text has really gone out before the stop, so both cases are covered: written but
    // unanswered, and not yet written.
    QTRY_VERIFY(connection->bytesAvailable() > 0);

    m_home->closeHandler();
    QCOMPARE(undelivered.size(), 0);
    // Still waiting in the history, in order, for the next run to queue again.
    chatDB store;
    // A second database object on the same folder sees what is on disk, as the next run would, and
    // not what the HomeState had in memory.
    QVERIFY(store.initDB(m_data->path()));
    QCOMPARE(statuses(store.history(QStringLiteral("127.0.0.2"))), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    const Result<QList<OutgoingRow>> pending = store.pendingOutgoing();
    QVERIFY(pending);
    QCOMPARE(pending->size(), 2);
    QCOMPARE(pending->at(0).message.content, QStringLiteral("in flight"));
    QCOMPARE(pending->at(1).message.content, QStringLiteral("waiting"));
    // Each message keeps an id of its own in the queue, apart from its row number.
    QVERIFY(pending->at(0).uid != pending->at(1).uid);
    store.closeDB();
}

// The rows are put straight into the store, as a run before would have left them, and then a new
// HomeState starts on the same folder. It must send what can still go, give up what cannot, and
// leave the rows that have no place in the queue.
void TestConversation::waitingRowsGoOutAfterARestart()
{
    // What the last run left: two texts waiting, an offer whose file is no longer offered, and an
    // old sent row of a file that never had a queue (its status "0" means nothing).
    ChatHistory &history = m_home->chatHistory();
    const QString since = dateTimeText(QDateTime::currentDateTime());
    // storeSent() writes the row without a place in the queue. Its "0" looks like that of a
    // waiting message, so the status alone cannot decide what to send.
    QVERIFY(history.storeSent(Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("older, never queued"))));
    QVERIFY(history.store().insertOutgoing(Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("left 1")), wire::newMessageId(), since));
    // No file of this name is in m_downloads, so a peer that took the offer would have nothing to
    // fetch.
    QVERIFY(history.store().insertOutgoing(Message::sent(kPeer, QStringLiteral("2"), QStringLiteral("gone.txt")), wire::newMessageId(), since));
    QVERIFY(history.store().insertOutgoing(Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("left 2")), wire::newMessageId(), since));
    QVERIFY(history.store().insertOutgoing(Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("a week old")), wire::newMessageId(),
                                dateTimeText(QDateTime::currentDateTime().addDays(-7).addSecs(-60))));
    // Ends the first HomeState before the second opens the same database and the same ports.
    m_home.reset();

    expectLine(QStringLiteral("the offer of gone.txt to ") + kPeer + QStringLiteral(" is given up: its file is no longer offered"));
    expectLine(QStringLiteral("a message to ") + kPeer + QStringLiteral(" waited too long, given up"));
    m_home = std::make_unique<HomeState>(m_downloads, m_endpoints);
    // Attached before initState(), which starts the queues; later it could miss a delivery.
    QSignalSpy delivered(&m_home->outboxes(), &Outboxes::messageDelivered);
    m_home->initState();
    QTRY_COMPARE(delivered.size(), 2);
    QCOMPARE(m_peerGot, (QList<QString>{QString::fromUtf8(wire::textMessage(QStringLiteral("left 1"))),
                                        QString::fromUtf8(wire::textMessage(QStringLiteral("left 2")))}));
    const Result<QList<Message>> rows = m_home->chatHistory().history(kPeer);
    // In order: never queued and left at "0", sent, offer given up, sent, given up for its age of
    // seven days and a minute.
    QCOMPARE(statuses(rows), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"),
                                          QStringLiteral("2")}));
    QVERIFY(m_home->outboxes().waiting().isEmpty());
}

// Storing an outgoing message fills two tables, the row in `message` and its place in
// `message_outgoing`. Each is made to refuse in turn, for a text and for an offer, because half a
// message must not remain in either case.
void TestConversation::aStoreThatFailsIsReportedAndNothingGoesOut_data()
{
    QTest::addColumn<bool>("offer");
    QTest::addColumn<QString>("table"); // that refuses the new row
    QTest::newRow("text, its row refused") << false << QStringLiteral("message");
    QTest::newRow("text, its place in the queue refused") << false << QStringLiteral("message_outgoing");
    QTest::newRow("offer, its row refused") << true << QStringLiteral("message");
    QTest::newRow("offer, its place in the queue refused") << true << QStringLiteral("message_outgoing");
}

// A message that could not be stored is not sent: the peer would have a text of which this side
// knows nothing. The caller hears StoreFailed and the connection stays usable.
void TestConversation::aStoreThatFailsIsReportedAndNothingGoesOut()
{
    QFETCH(bool, offer);
    QFETCH(QString, table);
    Conversation conversation(*m_home);
    QVERIFY(connectTo(conversation, kPeer));
    // The file refuses new rows from now on, as a full or read-only file does: the writes of the
    // store thread fail, on their own connection.
    chatDB &store = m_home->chatHistory().store();
    QSqlQuery refuse(store.getDataBase());
    // A trigger is part of the database file, so it also stops the connection of the store thread,
    // although it is made on another one here. RAISE(ABORT) makes the INSERT fail with the given
    // text.
    QVERIFY2(refuse.exec(QStringLiteral("CREATE TRIGGER refuse_rows BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, "
                                        "'disk full'); END")
                             .arg(table)),
             qPrintable(refuse.lastError().text()));
    // The words may stand anywhere in the line, since SQLite's message is wrapped in others.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("disk full")));

    const QString path = m_data->filePath(QStringLiteral("plan.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const MessageSender::Result failed =
        offer ? test::sentFile(conversation, path) : test::sentText(conversation, QStringLiteral("lost"));
    QCOMPARE(failed.outcome, MessageSender::Outcome::StoreFailed);
    QCOMPARE(failed.rowId, 0);
    // A file whose offer failed must not be available for fetching.
    QVERIFY(m_downloads.entries().isEmpty());
    QCOMPARE(m_home->outboxes().waiting().size(), 0);
    // With the refusal on `message_outgoing` this shows that the two writes stand or fall
    // together: no row stays behind without its place in the queue.
    QCOMPARE(contents(conversation.history()), QStringList());

    // Once the file takes rows again, the next message is the first and only one the peer gets.
    QVERIFY(refuse.exec(QStringLiteral("DROP TRIGGER refuse_rows")));
    QCOMPARE(test::sentText(conversation, QStringLiteral("kept")).outcome, MessageSender::Outcome::Sent);
    // A count of one also proves that the failed message was not kept in memory and sent now.
    QTRY_COMPARE(m_peerGot.size(), 1);
    QCOMPARE(m_peerGot.first(), QString::fromUtf8(wire::textMessage(QStringLiteral("kept"))));
    QCOMPARE(contents(conversation.history()), QStringList{QStringLiteral("kept")});
}

// Five writes of different kinds go to the store without waiting in between. Their callbacks,
// their row ids and the final state must all follow the order of the calls.
void TestConversation::writesLandInTheOrderTheyWereHandedIn()
{
    ChatHistory &history = m_home->chatHistory();
    const QString since = dateTimeText(QDateTime::currentDateTime());
    const Result<qint64> givenUp =
        history.store().insertOutgoing(Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("given up")),
                                       wire::newMessageId(), since);
    QVERIFY(givenUp);
    // Status "2" takes the row out of the queue, the state from which a message can be sent again.
    QVERIFY(history.store().updateStatus(*givenUp, QStringLiteral("2")));

    // Handed in back to back, none waited for: a sent row, a received one, a row put back into
    // the queue and its delivery mark, another sent row.
    QStringList told;
    QList<qint64> ids;
    history.storeQueued(Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("first")), wire::newMessageId(), since,
                        this, [&](const Result<qint64> &row) {
                            told << QStringLiteral("first");
                            // A failed write would be noted as -1 and break the comparison of the
                            // ids below.
                            ids << row.value_or(-1);
                        });
    Message received;
    received.ipAddress = kPeer;
    received.type = QStringLiteral("1");
    received.content = QStringLiteral("second");
    received.datetime = since;
    received.status = QStringLiteral("1");
    history.storeReceived({received}, [&](const Result<void> &stored) {
        told << (stored ? QStringLiteral("second") : QStringLiteral("second failed"));
    });
    // Has to come before the delivery mark that follows. The other way round the row would be
    // marked delivered and then queued again, to end at "0" and be sent a second time.
    history.requeueOutgoing(*givenUp, since, this, [&](const Result<void> &requeued) {
        told << (requeued ? QStringLiteral("requeued") : QStringLiteral("requeue failed"));
    });
    history.updateStatus(*givenUp, QStringLiteral("1"), [&](bool kept) {
        told << (kept ? QStringLiteral("delivered") : QStringLiteral("delivery mark failed"));
    });
    history.storeQueued(Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("third")), wire::newMessageId(), since,
                        this, [&](const Result<qint64> &row) {
                            told << QStringLiteral("third");
                            ids << row.value_or(-1);
                        });
    // All five callbacks must have come before the lists are compared.
    QTRY_COMPARE(told.size(), 5);
    QCOMPARE(told, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("requeued"),
                                QStringLiteral("delivered"), QStringLiteral("third")}));
    // The row made at the start has the lowest id, then "first", then "third". The ids come from
    // the store, so they show the order of the writes and not just that of the callbacks.
    QVERIFY(*givenUp < ids.at(0) && ids.at(0) < ids.at(1));
    // The delivery mark came after the row went back into the queue, not before: delivered, and
    // no longer waiting.
    QCOMPARE(contents(history.history(kPeer)), (QStringList{QStringLiteral("given up"), QStringLiteral("first"),
                                                            QStringLiteral("second"), QStringLiteral("third")}));
    QCOMPARE(statuses(history.history(kPeer)).at(0), QStringLiteral("1"));
    const Result<QList<OutgoingRow>> pending = history.pendingOutgoing();
    QVERIFY(pending);
    // "first" and "third" wait. A third entry here would be the row that was given up, still
    // queued after its delivery.
    QCOMPARE(pending->size(), 2);
    QCOMPARE(pending->at(0).rowId, ids.at(0));
    QCOMPARE(pending->at(1).rowId, ids.at(1));
}

// sendAgain() accepts first and stores afterwards. When the store then refuses, the person must be
// told that the message is undelivered once more, the row has to stay at "2", and a later try must
// still be possible.
void TestConversation::aSendAgainTheStoreRefusesIsToldUndelivered()
{
    ChatHistory &history = m_home->chatHistory();
    const Result<qint64> givenUp = history.store().insertOutgoing(
        Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("again")), wire::newMessageId(),
        dateTimeText(QDateTime::currentDateTime()));
    QVERIFY(givenUp);
    QVERIFY(history.store().updateStatus(*givenUp, QStringLiteral("2")));
    QSqlQuery refuse(history.store().getDataBase());
    // Stops updates, not inserts: the place of this message in the queue exists already and is
    // changed when it is sent again.
    QVERIFY(refuse.exec(QStringLiteral(
        "CREATE TRIGGER refuse_queue BEFORE UPDATE ON message_outgoing BEGIN SELECT RAISE(ABORT, 'disk full'); END")));

    QSignalSpy undelivered(&m_home->outboxes(), &Outboxes::messageUndelivered);
    QSignalSpy delivered(&m_home->outboxes(), &Outboxes::messageDelivered);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("disk full")));
    // True means accepted. The refusal of the store comes later, from its thread, as the signal
    // waited for below.
    QVERIFY(m_home->outboxes().sendAgain(*givenUp));
    // A second one while the first is being stored is refused, not queued twice.
    QVERIFY(!m_home->outboxes().sendAgain(*givenUp));
    QTRY_COMPARE(undelivered.size(), 1);
    QCOMPARE(undelivered.at(0).at(0).value<Message>().status, QStringLiteral("2"));
    QCOMPARE(statuses(history.history(kPeer)), QStringList{QStringLiteral("2")});
    // The failed try is not left in memory, where it could go out without being stored.
    QVERIFY(m_home->outboxes().waiting().isEmpty());

    // Taken again once the file takes it: delivered once.
    QVERIFY(refuse.exec(QStringLiteral("DROP TRIGGER refuse_queue")));
    QVERIFY(m_home->outboxes().sendAgain(*givenUp));
    QTRY_COMPARE(delivered.size(), 1);
    // One text at the peer, although sendAgain() was called three times: one try failed in the
    // store, one was turned away, and the last went through.
    QCOMPARE(m_peerGot, QList<QString>{QString::fromUtf8(wire::textMessage(QStringLiteral("again")))});
    QCOMPARE(statuses(history.history(kPeer)), QStringList{QStringLiteral("1")});
    // Still the one from the failed try; the delivery added none.
    QCOMPARE(undelivered.size(), 1);
}

QTEST_GUILESS_MAIN(TestConversation)
#include "tst_conversation.moc"
