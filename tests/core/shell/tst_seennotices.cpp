#include "common/preferences.h"
#include "offer/listdownloads.h"
#include "shell/conversation.h"
#include "shell/homestate.h"
#include "shell/seennotices.h"
#include "store/chatdb.h"
#include "support/freeport.h"
#include "support/loopbackendpoints.h"
#include "support/testenvironment.h"
#include "transport/wireformat.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace ryvo;

namespace {

// The three addresses differ so that the same port numbers can be bound once at each of them.
const QString kFirst = QStringLiteral("127.0.0.1");
const QString kSecond = QStringLiteral("127.0.0.2");
const QString kPlain = QStringLiteral("127.0.0.3");

// One copy of the program: its own data folder, its servers bound to its own loopback address
// on the ports every copy uses.
struct Copy
{
    // Members are destroyed in reverse order, so home goes first, while the downloads and the
    // folder it was built with still exist.
    ListDownloads downloads;
    QTemporaryDir data;
    std::unique_ptr<HomeState> home;
};

} // namespace

class TestSeenNotices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void seenArrivesOnceShown();
    void seenNotSentWhenTurnedOff();
    void plainPeerIsToldNothing();
    void noticeOnPlainWireIsIgnored();

private:
    std::unique_ptr<Copy> startCopy(const QString &address);
    // Sends `text` from `from` to the copy at `to`: the stored record, once answered.
    std::optional<Message> sendAndDeliver(Copy &from, const QString &to, const QString &text);
    static bool isSeen(Copy &copy, const QString &peer, qint64 rowId);

    std::unique_ptr<test::TestEnvironment> m_environment;
    quint16 m_messagePort = 0;
    quint16 m_securePort = 0;
    std::unique_ptr<Copy> m_first;
    std::unique_ptr<Copy> m_second;
};

void TestSeenNotices::initTestCase()
{
    m_environment = std::make_unique<test::TestEnvironment>();
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
}

void TestSeenNotices::init()
{
    // The setting is shared by both copies, and one test turns it off, so it is put back before
    // each test.
    QVERIFY(Preferences::setSeenNoticesSent(true));
    m_messagePort = test::freeTcpPort();
    m_securePort = test::freeTcpPort();
    m_first = startCopy(kFirst);
    m_second = startCopy(kSecond);
    QVERIFY(m_first && m_second);
}

void TestSeenNotices::cleanup()
{
    m_first.reset();
    m_second.reset();
}

std::unique_ptr<Copy> TestSeenNotices::startCopy(const QString &address)
{
    auto copy = std::make_unique<Copy>();
    if (!copy->data.isValid())
        return nullptr;
    HomeState::Endpoints endpoints = test::loopbackEndpoints(copy->data.path());
    endpoints.messageAddress = QHostAddress(address);
    endpoints.messagePort = m_messagePort;
    endpoints.peerMessagePort = m_messagePort;
    endpoints.securePort = m_securePort;
    endpoints.peerSecurePort = m_securePort;
    endpoints.fileSecurePort = 0;
    endpoints.peerFileSecurePort = 0;
    copy->home = std::make_unique<HomeState>(copy->downloads, endpoints);
    copy->home->initState();
    return copy;
}

// Gives nothing if no delivery is signalled within 10 seconds, if the send callback has not run by
// then, or if the conversation is not secure.
std::optional<Message> TestSeenNotices::sendAndDeliver(Copy &from, const QString &to, const QString &text)
{
    Conversation conversation(*from.home);
    DeviceInfo peer;
    peer.ipAddress = to;
    conversation.open(peer);
    QSignalSpy delivered(&conversation, &Conversation::messageDelivered);
    std::optional<MessageSender::Result> result;
    conversation.whenConnected(std::chrono::seconds(5), [&] {
        conversation.sendText(text, [&](const MessageSender::Result &sent) { result = sent; });
    });
    if (!QTest::qWaitFor([&] { return !delivered.isEmpty(); }, 10'000) || !result)
        return std::nullopt;
    // A message that went in plain counts as a failure, so callers know theirs took the secure
    // way.
    if (!conversation.isSecure())
        return std::nullopt;
    Message sent = result->message;
    // The record was taken when the send callback ran, so the delivered status is written into
    // this local copy; the store is not touched.
    sent.status = QString::fromLatin1(Message::kDeliveredStatus);
    return sent;
}

// False means either that the row is not marked seen or that the store could not be read.
bool TestSeenNotices::isSeen(Copy &copy, const QString &peer, qint64 rowId)
{
    const Result<QHash<qint64, QString>> seen = copy.home->chatHistory().store().seenOf(peer);
    return seen && seen->contains(rowId);
}

void TestSeenNotices::seenArrivesOnceShown()
{
    QSignalSpy seen(&m_first->home->seenNotices(), &SeenNotices::seen);
    const std::optional<Message> sent = sendAndDeliver(*m_first, kSecond, QStringLiteral("hello"));
    QVERIFY(sent);
    // Delivered is not seen: nothing is told before the other window shows it.
    QTest::qWait(200);
    QCOMPARE(seen.count(), 0);

    Conversation shown(*m_second->home);
    DeviceInfo peer;
    peer.ipAddress = kFirst;
    shown.open(peer);
    shown.markShown();
    QTRY_COMPARE_WITH_TIMEOUT(seen.count(), 1, 10'000);
    // The signal carries the peer's address, the message identifier and the row in the sender's
    // own store, in that order.
    QCOMPARE(seen.at(0).at(0).toString(), kSecond);
    const qint64 rowId = seen.at(0).at(2).toLongLong();
    QVERIFY(isSeen(*m_first, kSecond, rowId));
    QVERIFY(wire::isMessageId(seen.at(0).at(1).toString()));

    // Shown again, it is not told twice.
    shown.markShown();
    // A second notice would raise the count to 2; its absence can only be shown by letting time
    // pass.
    QTest::qWait(500);
    QCOMPARE(seen.count(), 1);
}

void TestSeenNotices::seenNotSentWhenTurnedOff()
{
    QVERIFY(Preferences::setSeenNoticesSent(false));
    QSignalSpy seen(&m_first->home->seenNotices(), &SeenNotices::seen);
    QVERIFY(sendAndDeliver(*m_first, kSecond, QStringLiteral("hello")));
    Conversation shown(*m_second->home);
    DeviceInfo peer;
    peer.ipAddress = kFirst;
    shown.open(peer);
    shown.markShown();
    QTest::qWait(1000);
    QCOMPARE(seen.count(), 0);

    // Turned on again, what was shown meanwhile is told at the next showing.
    QVERIFY(Preferences::setSeenNoticesSent(true));
    // No new message is sent, so the one notice that arrives must be for the message shown while
    // the setting was off.
    shown.markShown();
    QTRY_COMPARE_WITH_TIMEOUT(seen.count(), 1, 10'000);
}

void TestSeenNotices::plainPeerIsToldNothing()
{
    // A plain peer at its own address: its message comes in plain, carrying an identifier.
    QTcpServer plainServer;
    // These listeners hold both ports the second copy would dial for this peer. Nothing accepts
    // from them, so any attempt to connect would still be pending at the end.
    QTcpServer secureListener;
    QVERIFY(plainServer.listen(QHostAddress(kPlain), m_messagePort));
    QVERIFY(secureListener.listen(QHostAddress(kPlain), m_securePort));
    QSignalSpy received(&m_second->home->chatHistory(), &ChatHistory::messageReceived);
    QTcpSocket socket;
    QVERIFY(socket.bind(QHostAddress(kPlain)));
    socket.connectToHost(QHostAddress(kSecond), m_messagePort);
    QVERIFY(socket.waitForConnected(5000));
    // The identifier is included so that a missing one cannot be the reason why no notice is sent.
    socket.write(wire::withMessageId(wire::textMessage(QStringLiteral("plain hello")), wire::newMessageId()));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 10'000);

    Conversation shown(*m_second->home);
    DeviceInfo peer;
    peer.ipAddress = kPlain;
    shown.open(peer);
    shown.markShown();
    QTest::qWait(1000);
    QVERIFY(!plainServer.hasPendingConnections());
    QVERIFY(!secureListener.hasPendingConnections());
}

void TestSeenNotices::noticeOnPlainWireIsIgnored()
{
    const std::optional<Message> sent = sendAndDeliver(*m_first, kSecond, QStringLiteral("hello"));
    QVERIFY(sent);
    // The identifier the message went with, as the other side stored it.
    const Result<QList<std::pair<QString, qint64>>> untold = m_second->home->chatHistory().store().seenUntold(kFirst, 10);
    QVERIFY(untold);
    // The message is listed although this test never marks it shown on the second copy.
    QCOMPARE(untold->size(), 1);
    const QString id = untold->at(0).first;

    QSignalSpy seen(&m_first->home->seenNotices(), &SeenNotices::seen);
    QTcpSocket socket;
    // The forged notice has the right address and a real identifier, which leaves the plain
    // connection as the reason to ignore it.
    QVERIFY(socket.bind(QHostAddress(kSecond)));
    socket.connectToHost(QHostAddress(kFirst), m_messagePort);
    QVERIFY(socket.waitForConnected(5000));
    socket.write(wire::seenNotice({id}));
    QVERIFY(socket.waitForBytesWritten(5000));
    QTest::qWait(1000);
    QCOMPARE(seen.count(), 0);
    // The store is checked as well as the signal, since a row could be marked without one being
    // emitted.
    QVERIFY(m_first->home->chatHistory().store().seenOf(kSecond)->isEmpty());
}

// The sockets and timed waits need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(TestSeenNotices)
#include "tst_seennotices.moc"
