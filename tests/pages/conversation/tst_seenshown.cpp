/*
 * Runs two copies of the program's core in one process, on two loopback addresses that share the
 * same port numbers, and checks when one tells the other that its message was seen. New ports and
 * fresh copies are made before the test and dropped after it. The sending copy delivers a message
 * first; then a page over the receiving copy opens that conversation while another window is
 * active. The notice is expected at the sending side only once the page itself becomes the active
 * window.
 */
#include "common/preferences.h"
#include "offer/listdownloads.h"
#include "pages/conversation/communicatewidget.h"
#include "pages/conversation/messagelistview.h"
#include "shell/conversation.h"
#include "shell/homestate.h"
#include "shell/seennotices.h"
#include "shell/tools.h"
#include "store/chatdb.h"
#include "support/freeport.h"
#include "support/loopbackendpoints.h"
#include "support/testenvironment.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace ryvo;

namespace {

const QString kSender = QStringLiteral("127.0.0.1");
const QString kShower = QStringLiteral("127.0.0.2");

struct Copy
{
    // Members are destroyed in reverse order, so home goes first, while the downloads and the
    // directory it was started with still exist.
    ListDownloads downloads;
    QTemporaryDir data;
    std::unique_ptr<HomeState> home;
};

} // namespace

// The page reports seen only what its person can see: the conversation on screen in the active
// window.
class TestSeenShown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shownInActiveWindowReportsSeen();

private:
    std::unique_ptr<Copy> startCopy(const QString &address);

    std::unique_ptr<test::TestEnvironment> m_environment;
    quint16 m_messagePort = 0;
    quint16 m_securePort = 0;
    std::unique_ptr<Copy> m_sender;
    std::unique_ptr<Copy> m_shower;
};

void TestSeenShown::initTestCase()
{
    m_environment = std::make_unique<test::TestEnvironment>();
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
}

void TestSeenShown::init()
{
    Tools::setPhoneForTesting(false);
    // Set before the copies start, because the test depends on a notice being sent.
    QVERIFY(Preferences::setSeenNoticesSent(true));
    m_messagePort = test::freeTcpPort();
    m_securePort = test::freeTcpPort();
    m_sender = startCopy(kSender);
    m_shower = startCopy(kShower);
    QVERIFY(m_sender && m_shower);
}

void TestSeenShown::cleanup()
{
    m_sender.reset();
    m_shower.reset();
}

// Returns null when the temporary directory could not be made, which init() turns into a failure
// before the test body runs.
std::unique_ptr<Copy> TestSeenShown::startCopy(const QString &address)
{
    auto copy = std::make_unique<Copy>();
    if (!copy->data.isValid())
        return nullptr;
    HomeState::Endpoints endpoints = test::loopbackEndpoints(copy->data.path());
    endpoints.messageAddress = QHostAddress(address);
    // Own port and peer port are equal, so the two copies differ by address alone and must be
    // given different ones.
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

void TestSeenShown::shownInActiveWindowReportsSeen()
{
    // A message delivered over the secure channel.
    Conversation sending(*m_sender->home);
    DeviceInfo shower;
    shower.ipAddress = kShower;
    sending.open(shower);
    QSignalSpy delivered(&sending, &Conversation::messageDelivered);
    sending.whenConnected(std::chrono::seconds(5), [&] { sending.sendText(QStringLiteral("look"), [](const MessageSender::Result &) {}); });
    QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 1, 10'000);
    QVERIFY(sending.isSecure());

    // Attached before the page opens, so a notice sent too early is counted as well.
    QSignalSpy seen(&m_sender->home->seenNotices(), &SeenNotices::seen);
    CommunicateWidget page(*m_shower->home, std::nullopt);
    page.resize(640, 480);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Another window is active: the conversation is on screen but not in front of its person.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!page.isActiveWindow());
    DeviceInfo sender;
    sender.ipAddress = kSender;
    sender.deviceName = QStringLiteral("Sender");
    page.upDateConnect(sender);
    QTRY_COMPARE(page.messageList()->entryCount(), 1);
    // A retrying compare with zero would pass at once, so a fixed wait gives a wrong notice time
    // to arrive.
    QTest::qWait(300);
    QCOMPARE(seen.count(), 0);

    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QTRY_COMPARE_WITH_TIMEOUT(seen.count(), 1, 10'000);
    // The signal carries the address of the copy that saw the message, not of the one that sent
    // it.
    QCOMPARE(seen.at(0).at(0).toString(), kShower);
}

QTEST_MAIN(TestSeenShown)
#include "tst_seenshown.moc"
