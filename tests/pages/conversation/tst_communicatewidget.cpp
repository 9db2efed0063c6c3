/*
 * Drives a conversation page with simulated keys, clicks, pastes and drops, then compares four
 * views of the result: the raw messages a peer server received, the rows in the history store, the
 * page's own message list and the widgets drawn for it. Each test, and each data row of a test,
 * gets a fresh home state, temporary folder and peer port from init(), and cleanup() takes them
 * down in dependency order. A test starts the peer with startPeer() when it needs one, opens the
 * page with openDesktopPage() or builds a phone page itself, and acts on it. Work that finishes
 * through the event loop is awaited with the QTRY macros, while a plain QCOMPARE right after an
 * action demands that the effect is there at once.
 */
#include "common/sizetext.h"
#include "common/typedobject.h"
#include "core/transport/latelistener.h"
#include "download/downloader.h"
#include "offer/byterange.h"
#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"
#include "pages/conversation/bubbletext.h"
#include "pages/conversation/composerfield.h"
#include "pages/conversation/conversationmodel.h"
#include "pages/conversation/communicatewidget.h"
#include "pages/conversation/deliveryticks.h"
#include "pages/downloads/downloadactions.h"
#include "pages/downloads/downloadpanel.h"
#include "pages/conversation/messageentry.h"
#include "pages/conversation/messagelistview.h"
#include "pages/style/pagestyle.h"
#include "pagestesting.h"
#include "shell/conversation.h"
#include "shell/homestate.h"
#include "shell/tools.h"
#include "store/chatdb.h"
#include "support/fakepeer.h"
#include "support/freeport.h"
#include "support/loopbackendpoints.h"
#include "support/testenvironment.h"
#include "transport/tcpclient.h"
#include "transport/tcpserver.h"
#include "transport/wireformat.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace ryvo;

namespace {

// Also the loopback address on which startPeer() listens, so a page opened for this address can
// really connect.
const QString kPeerAddress = QStringLiteral("127.0.0.1");
// A second loopback address that stands for another device. receiveFrom() can bind to it as a
// source, and none of the test servers listens on it, so a connection attempt to it fails.
const QString kOtherAddress = QStringLiteral("127.0.0.2");

// Matches the label exactly, so the text passed in must be the button's whole text. Returns null
// when no button has it; callers that use the result directly rely on the label being there.
QPushButton *dialogButton(QDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Stores a message as received from `from`, or, with `from` empty, as sent to `to`.
bool store(HomeState &home, const QString &from, const QString &to, const QString &content,
           const QString &type = QStringLiteral("1"))
{
    // A non-empty `from` decides the direction by itself, and `to` is then ignored. The received
    // branch takes the route of a real message: the wire JSON is handed to the home state with the
    // status the message server reports, so whatever the home does on arrival happens here too.
    if (!from.isEmpty()) {
        // Built as a JSON object rather than pasted together, so quotes, angle brackets and
        // non-Latin text in `content` are escaped correctly.
        const QJsonObject wire{{QStringLiteral("content"), content}, {QStringLiteral("type"), type}};
        return bool(home.tcpServerResult(TCPServer::kMessageReceived, from,
                                         QString::fromUtf8(QJsonDocument(wire).toJson(QJsonDocument::Compact))));
    }
    // The sent branch writes the row to the history and bypasses the page, so no peer has to be
    // running. The detailed error is reduced to a bool, which the tests check with QVERIFY.
    return bool(home.chatHistory().storeSent(Message::sent(to, type, content)));
}

// Counts how often a widget named `name` is shown anywhere in the application.
class ShownCounter : public QObject
{
public:
    // Counting starts at construction, so an instance has to exist before the action whose dialogs
    // it should see.
    explicit ShownCounter(QString name)
        : m_name(std::move(name))
    {
        // A filter on the application object sees the events of the objects in its thread, so the
        // dialog needn't exist yet and its parent needn't be known. QObject removes the filter
        // when the counter is destroyed.
        QCoreApplication::instance()->installEventFilter(this);
    }

    // A running total. A test that wants only the dialogs of one step takes the value before it
    // and compares afterwards, as sendAfterThePeerRestarted() does.
    int count() const { return m_count; }

protected:
    // Counts Show events, not widgets: the same dialog shown, hidden and shown again counts twice.
    // It catches a dialog that has closed again by the time of the check, which a findChild() at
    // the end would miss.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The name is compared at the moment of showing, so a widget is counted only if its object
        // name was set before show().
        if (event->type() == QEvent::Show && watched->objectName() == m_name)
            ++m_count;
        // False passes the event on; true would swallow it, and would do so for every object in
        // the application.
        return false;
    }

private:
    QString m_name;
    int m_count = 0;
};

} // namespace

// The conversation page against the real core: a home state with its store in a temporary
// folder, and a peer made of a real message server on loopback.
class TestCommunicateWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they are declared: initTestCase() once, then
    // init() and cleanup() around each test function, and around each row for a function that has
    // data.
    void initTestCase();
    void init();
    void cleanup();

    void welcomeViewUntilAPeerIsChosen();
    void sendWhileConnected();
    void sendWhileNotConnectedThenReconnect();
    void sendAfterThePeerClosedAnIdleConnection();
    // A slot ending in _data fills the table for the function of the same name without the ending.
    // It is not run as a test itself.
    void sendAfterThePeerRestarted_data();
    void sendAfterThePeerRestarted();
    void refusalsAreSaidInPlainWords_data();
    void refusalsAreSaidInPlainWords();
    void sendWaitingForTheConnectionIsDroppedWhenSuperseded_data();
    void sendWaitingForTheConnectionIsDroppedWhenSuperseded();
    void emptyFieldSendsNothing();
    void offerFileIsServed();
    void severalFilesAtOnce_data();
    void severalFilesAtOnce();
    void chosenPathThatCannotBeOffered();
    void drops_data();
    void drops();
    void deleteEmptiesThatPeerOnly();
    void incomingFromOpenPeerOnly();
    void reloadLoadsThePeerOpenWhenItRuns();
    void typedTextSurvivesARedraw();
    void phonePage();
    void ownEntriesShowDelivery();
    void givenUpEntryShowsItAndSendsAgain_data();
    void givenUpEntryShowsItAndSendsAgain();
    void renders_data();
    void renders();
    void downloadsSurviveAPeerSwitch_data();
    void downloadsSurviveAPeerSwitch();
    void renameOfTheOpenPeerShowsInTheHeader();
    void deleteDialogDefaultsToCancel();
    void keyboardReachesTheEntries();
    void fetchedOfferSaysWhoAndWhen();
    void offerShowsHowFarThePeerHasFetched();
    void offersThatCameTogetherSaveAll();
    void scrollsFromTheNewestToTheOldestOfTwentyThousand();
    void composerWritesSeveralLines();
    void pastedImageIsOfferedAsAPngFile();

private:
    // Returns false when the server can't be started. The limits let a test shorten the idle time
    // after which the peer closes a connection.
    bool startPeer(const MessageServerLimits &limits = {});
    // Returns null when the window isn't exposed or, with waitConnected, when the connection isn't
    // made in time. Pass false when nobody listens on the peer port, or the wait runs out and null
    // comes back.
    std::unique_ptr<CommunicateWidget> openDesktopPage(bool waitConnected = true);
    QDialog *waitForDialog(CommunicateWidget &page, const QString &name);
    void receiveFrom(const QString &sourceAddress, const QByteArray &wire);
    QString peerPreview() const;

    // Made once in initTestCase() and kept for the whole run, unlike the members below, which
    // init() replaces for each test or row.
    std::unique_ptr<test::TestEnvironment> m_environment;
    // Holds the store of the home state as well as the files the tests create, so it has to
    // outlive m_home.
    std::unique_ptr<QTemporaryDir> m_data;
    // Handed to HomeState by reference, so it is created before m_home and released after it. The
    // tests also give it to offer servers, which serve from the same list.
    std::unique_ptr<ListDownloads> m_downloads;
    HomeState::Endpoints m_endpoints;
    std::unique_ptr<HomeState> m_home;
    // Chosen in init() before anything listens on it. That lets a page look for a peer that isn't
    // there yet, and lets a peer stop and come back under the same port.
    quint16 m_peerPort = 0;
    std::unique_ptr<TCPServer> m_peer;
    // The raw wire text of each message in order of arrival. startPeer() doesn't clear it, so a
    // count runs across a restart of the peer within one test.
    QStringList m_peerReceived;
    // The peer as a user would pick it from the device list. A test may change it, as renders()
    // does with the name, because init() sets it anew.
    DeviceInfo m_peerInfo;
};

void TestCommunicateWidget::initTestCase()
{
    // The program sets its version from the build; the page shows whatever the application holds.
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    // One for the whole run: QSettings keeps the folder it first read for the process. Named as
    // the program names itself, so the preferences are kept where the program keeps them.
    m_environment = std::make_unique<test::TestEnvironment>();
    // Set before init() builds the first HomeState, so that anything that derives a settings
    // location from these names finds them in place.
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
}

// Gives each test, and each data row, its own folder, store, ports and device list, so no history
// or offer carries over from one to the next.
void TestCommunicateWidget::init()
{
    // Fixes the desktop layout whatever platform the tests run on. phonePage() and renders()
    // override it before they create their page.
    Tools::setPhoneForTesting(false);
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid());
    m_downloads = std::make_unique<ListDownloads>();
    m_peerPort = test::freeTcpPort();
    m_endpoints = ryvo::test::loopbackEndpoints(m_data->path());
    // The plain wire only: the secure channel is tested on its own.
    m_endpoints.securePort = 0;
    m_endpoints.peerSecurePort = 0;
    m_endpoints.peerMessagePort = m_peerPort;
    // Short, so that a peer that reads but stays silent is given up after 1.5 seconds, well inside
    // the ten seconds givenUpEntryShowsItAndSendsAgain() waits for it.
    m_endpoints.answerLimit = std::chrono::milliseconds(1500);
    m_home = std::make_unique<HomeState>(*m_downloads, m_endpoints);
    // Comes before foundServer() below, so the announcement reaches a home state that is already
    // initialised.
    m_home->initState();
    // The peer as the device list knows it, so its preview can be followed.
    const Result<TypedObject> announcement = readTypedObject(QStringLiteral(R"({"deviceName":"Peer","type":"01","version":"1.0"})"));
    QVERIFY(announcement);
    // Puts the peer in the device list; without it peerPreview() would have no entry to read and
    // would answer "(not listed)".
    QVERIFY(m_home->foundServer(*announcement, kPeerAddress));
    // Repeats the name, address and type of the announcement above. The two have to agree, as the
    // tests compare the header and the tooltips with this name.
    m_peerInfo = DeviceInfo{QStringLiteral("Peer"), kPeerAddress, QStringLiteral("01"), QString()};
    m_peerReceived.clear();
}

// Releases in the reverse order of dependency. The peer goes first, since its callback writes into
// this object; then the home state, before the download list it refers to and the folder that
// holds its store.
void TestCommunicateWidget::cleanup()
{
    m_peer.reset();
    m_home.reset();
    m_downloads.reset();
    m_data.reset();
    // Takes the override away altogether instead of setting it to false.
    Tools::setPhoneForTesting(std::nullopt);
}

// Replaces any earlier peer on the same port. A real message server is used, so what the page
// sends is received by real code and acknowledged as in use.
bool TestCommunicateWidget::startPeer(const MessageServerLimits &limits)
{
    m_peer = std::make_unique<TCPServer>(m_peerPort, QHostAddress(QHostAddress::LocalHost), limits);
    // Keeps the text of received messages and ignores the other statuses. The empty result reports
    // success for each of them, so the peer doesn't turn a message down.
    return m_peer->start([this](int status, const QString &, const QString &text, const QString &) -> Result<void> {
        if (status == TCPServer::kMessageReceived)
            m_peerReceived.append(text);
        return {};
    });
}

// Opens the page without a peer and then chooses one, the way a desktop user goes from the welcome
// view to a conversation.
std::unique_ptr<CommunicateWidget> TestCommunicateWidget::openDesktopPage(bool waitConnected)
{
    auto page = std::make_unique<CommunicateWidget>(*m_home, std::nullopt);
    page->resize(500, 600);
    page->show();
    // The page is resized and shown before the peer is chosen, so its first layout is settled and
    // keys and clicks reach a real window.
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    page->upDateConnect(m_peerInfo);
    // Up to ten seconds for the connection. Tests that type straight away depend on it, since a
    // send on a closed connection takes the reconnecting path instead.
    if (waitConnected && !QTest::qWaitFor([&] { return page->conversation().connectState() == TCPClient::kConnected; }, 10'000))
        return nullptr;
    return page;
}

// Waits up to five seconds, because a dialog may be created some turns of the event loop after the
// action that causes it. Returns null if it isn't visible by then.
QDialog *TestCommunicateWidget::waitForDialog(CommunicateWidget &page, const QString &name)
{
    QDialog *found = nullptr;
    QTest::qWaitFor([&] {
        // Looked up again on each try, as the dialog may not exist on the first ones.
        found = page.findChild<QDialog *>(name);
        return found && found->isVisible();
    }, 5000);
    // Decides anew because the result of the wait is dropped: a dialog that was found but is
    // hidden also counts as not shown.
    return found && found->isVisible() ? found : nullptr;
}

// Plays a foreign device that sends one raw message to the home's message server and stays until
// something comes back.
void TestCommunicateWidget::receiveFrom(const QString &sourceAddress, const QByteArray &wire)
{
    QTcpSocket socket;
    // Binding to the source address makes the connection appear to come from that device, which is
    // how one machine can play both the open peer and another one.
    QVERIFY(socket.bind(QHostAddress(sourceAddress)));
    socket.connectToHost(QHostAddress::LocalHost, m_endpoints.messagePort);
    QVERIFY(socket.waitForConnected(5000));
    socket.write(wire);
    // Alternates a wait of ten milliseconds on the socket with turns of the event loop. The
    // receiving server lives in this process, so a single long blocking wait could hold up the
    // very answer it waits for.
    QTRY_VERIFY(socket.bytesAvailable() > 0 || socket.waitForReadyRead(10));
}

// Reads the last-message text the device list keeps for the peer, which is what the tests use to
// see whether a send, a failure or a deletion reached the list.
QString TestCommunicateWidget::peerPreview() const
{
    for (const DeviceInfoPtr &device : m_home->devices().devices()) {
        if (device->ipAddress == kPeerAddress)
            return device->lastMessage;
    }
    // Differs from an empty preview on purpose: deleteEmptiesThatPeerOnly() expects an empty
    // string, which must not be confused with a peer missing from the list.
    return QStringLiteral("(not listed)");
}

void TestCommunicateWidget::welcomeViewUntilAPeerIsChosen()
{
    CommunicateWidget page(*m_home, std::nullopt);
    // Wired by the test, so a received message really reaches the page. The page itself has to
    // ignore it while no peer is open.
    connect(&m_home->chatHistory(), &ChatHistory::messageReceived, &page, &CommunicateWidget::upDateMessage);
    page.resize(500, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QWidget *welcome = page.findChild<QWidget *>(QStringLiteral("welcomeView"));
    QVERIFY(welcome);
    QVERIFY(welcome->isVisible());
    auto *footer = page.findChild<QLabel *>(QStringLiteral("welcomeFooter"));
    QVERIFY(footer);
    // The version set in initTestCase(), awaited because the footer may be filled after the page
    // is shown.
    QTRY_COMPARE(footer->text(), QStringLiteral("RYVO 9.8.7"));
    QCOMPARE(page.version(), QStringLiteral("9.8.7"));

    // No peer is open: a received message is not added.
    receiveFrom(kPeerAddress, R"({"content":"hi","name":"","type":"1"})");
    // Not too early a check: receiveFrom() comes back after the home has answered, so the message
    // has already been taken in when the list is found empty.
    QCOMPARE(page.messages().size(), 0);
    QVERIFY(welcome->isVisible());
}

void TestCommunicateWidget::sendWhileConnected()
{
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY2(page, "the page did not connect to the peer");
    ComposerField *field = page->inputRow()->field();
    field->setFocus();
    // The blanks at both ends are part of the test. They have to arrive, be stored and appear in
    // the preview as typed, so trimming anywhere on the way shows.
    QTest::keyClicks(field, QStringLiteral(" hello "));
    QTest::keyClick(field, Qt::Key_Return);

    QTRY_COMPARE(m_peerReceived.size(), 1);
    const QJsonObject wire = QJsonDocument::fromJson(m_peerReceived.first().toUtf8()).object();
    QCOMPARE(wire.value(QStringLiteral("content")).toString(), QStringLiteral(" hello "));
    QCOMPARE(wire.value(QStringLiteral("type")).toString(), QStringLiteral("1"));
    QCOMPARE(field->text(), QString());

    const Result<QList<Message>> rows = page->conversation().history();
    QVERIFY(rows);
    QCOMPARE(rows->size(), 1);
    QCOMPARE(rows->first().content, QStringLiteral(" hello "));
    // An own row carries the receiver in destIP and leaves ipAddress empty, which is how the
    // history tells sent from received.
    QCOMPARE(rows->first().destIP, kPeerAddress);
    QCOMPARE(rows->first().ipAddress, QString());

    const QList<MessageEntry *> entries = test::allEntries(*page->messageList());
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first()->isOwn());
    QWidget *bubble = entries.first()->findChild<QWidget *>(QStringLiteral("bubble"));
    // The left edge of this short bubble lies right of the middle of the list, which is where own
    // messages are drawn.
    QVERIFY(bubble->mapTo(page->messageList(), QPoint(0, 0)).x() > page->messageList()->width() / 2);
    // The device list's preview of that peer follows.
    QTRY_COMPARE(peerPreview(), QStringLiteral(" hello "));
}

void TestCommunicateWidget::sendWhileNotConnectedThenReconnect()
{
    // Passes false because no peer has been started: waiting for a connection would run out and
    // return null.
    auto page = openDesktopPage(false);
    QVERIFY(page);
    QTRY_COMPARE(page->conversation().connectState(), TCPClient::kClosed);
    ComposerField *field = page->inputRow()->field();
    // Set up before the keys are typed. A spy records only what is emitted after its creation, and
    // the signal may come soon after Enter.
    QSignalSpy waiting(&m_home->outboxes(), &Outboxes::messageWaiting);
    QTest::keyClicks(field, QStringLiteral("later"));
    QTest::keyClick(field, Qt::Key_Return);

    // The peer is away: the message is stored, shown and waits for it; no dialog.
    QTRY_COMPARE(page->messages().size(), 1);
    QCOMPARE(page->conversation().history()->size(), 1);
    QCOMPARE(field->text(), QString());
    QTRY_COMPARE(waiting.size(), 1);
    QVERIFY(!page->findChild<QDialog *>(QStringLiteral("connectFailedDialog")));

    // Back: it goes out by itself on the next try.
    QVERIFY(startPeer());
    // Nothing is typed again, so the message depends on the outbox's own next try. The twenty
    // seconds leave room for the pause between tries.
    QTRY_COMPARE_WITH_TIMEOUT(m_peerReceived.size(), 1, 20'000);
    QVERIFY(m_peerReceived.first().contains(QStringLiteral("\"later\"")));
    // Status "1" means acknowledged. The row counted above is the same one updated, since the
    // history still holds a single row afterwards.
    QTRY_COMPARE(page->messages().last().status, QStringLiteral("1"));
    QCOMPARE(page->conversation().history()->size(), 1);
    // Delivered once: nothing else arrives.
    QTest::qWait(300);
    // After another 300 milliseconds the count is still one, so the retry that delivered the
    // message was not followed by a second copy.
    QCOMPARE(m_peerReceived.size(), 1);
}

void TestCommunicateWidget::sendAfterThePeerClosedAnIdleConnection()
{
    // The peer's message server closes connections silent for a second.
    MessageServerLimits limits;
    // One second, so the test sees the peer hang up soon; the waits for the closed state below
    // allow ten.
    limits.idleTimeout = std::chrono::seconds(1);
    QVERIFY(startPeer(limits));
    auto page = openDesktopPage();
    QVERIFY2(page, "the page did not connect to the peer");
    ComposerField *field = page->inputRow()->field();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("before"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(m_peerReceived.size(), 1);

    QTRY_COMPARE_WITH_TIMEOUT(page->conversation().connectState(), TCPClient::kClosed, 10'000);
    // Typed while the connection is known to be closed. The page has to connect again by itself
    // and deliver the text, with no dialog and no second Enter.
    QTest::keyClicks(field, QStringLiteral("after a silence"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(m_peerReceived.size(), 2);
    QVERIFY(m_peerReceived.last().contains(QStringLiteral("\"after a silence\"")));
    QTRY_COMPARE(page->messages().size(), 2);
    QCOMPARE(page->messages().last().content, QStringLiteral("after a silence"));
    QCOMPARE(page->conversation().history()->size(), 2);
    QCOMPARE(field->text(), QString());
    QVERIFY(!page->findChild<QDialog *>(QStringLiteral("connectFailedDialog")));

    // Closed again, and the peer is gone by now: the connection cannot be made again, and the
    // message is stored and shown, waiting for the peer.
    QTRY_COMPARE_WITH_TIMEOUT(page->conversation().connectState(), TCPClient::kClosed, 10'000);
    m_peer.reset();
    // Created at this point so that it counts the third message alone; the first two were
    // delivered.
    QSignalSpy waiting(&m_home->outboxes(), &Outboxes::messageWaiting);
    QTest::keyClicks(field, QStringLiteral("unheard"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(waiting.size(), 1);
    QCOMPARE(field->text(), QString());
    QTRY_COMPARE(page->messages().size(), 3);
    // Status "0" is stored but not acknowledged. The test meets all three values: "0" while
    // waiting, "1" once delivered and "2" after the sending is cancelled.
    QCOMPARE(page->messages().last().status, QStringLiteral("0"));
    QCOMPARE(page->conversation().history()->size(), 3);
    QVERIFY(!page->findChild<QDialog *>(QStringLiteral("connectFailedDialog")));
    // Shown as waiting: the clock, since when, and "Cancel sending" in its menu.
    MessageEntry *waits = page->messageList()->entryAt(page->messageList()->entryCount() - 1);
    QTRY_COMPARE(waits->deliveryTicks()->state(), DeliveryTicks::State::Waiting);
    // Only the beginning is compared, as the rest of the tooltip holds a time.
    QVERIFY2(waits->deliveryTicks()->toolTip().startsWith(QStringLiteral("Waiting for the peer since ")),
             qPrintable(waits->deliveryTicks()->toolTip()));
    // A waiting entry shows a clock, so it counts no ticks. One tick stands for stored and two for
    // delivered, as ownEntriesShowDelivery() checks.
    QCOMPARE(waits->deliveryTicks()->tickCount(), 0);
    QCOMPARE(page->messageList()->entryAt(0)->deliveryTicks()->state(), DeliveryTicks::State::Delivered);
    // The actions exist on the entry without its menu being opened, so one can be found by name
    // and triggered directly. "Cancel sending" and "Send again" exclude each other: the first is
    // visible while the message waits, the second is hidden.
    auto *cancel = waits->findChild<QAction *>(QStringLiteral("cancelSendingAction"));
    QVERIFY(cancel);
    QVERIFY(cancel->isVisible());
    QVERIFY(!waits->findChild<QAction *>(QStringLiteral("sendAgainAction"))->isVisible());
    cancel->trigger();
    // Cancelled: not delivered, the red mark, and nothing waits any more.
    QTRY_COMPARE(page->messages().last().status, QStringLiteral("2"));
    // The last entry is asked for again rather than read through `waits`, so the check holds even
    // if the list has made a new widget for the row.
    QTRY_COMPARE(page->messageList()->entryAt(page->messageList()->entryCount() - 1)->deliveryTicks()->state(), DeliveryTicks::State::NotDelivered);
    QCOMPARE(page->conversation().history()->last().status, QStringLiteral("2"));
    // Had the message stayed in the outbox, it would still go out when the peer returned, although
    // the page shows it as cancelled.
    QCOMPARE(m_home->outboxes().waitingCount(kPeerAddress), 0);
}

void TestCommunicateWidget::sendAfterThePeerRestarted_data()
{
    QTest::addColumn<bool>("downWhenChosen"); // otherwise it went away after the page connected
    QTest::newRow("down when chosen") << true;
    QTest::newRow("gone at a send, then back") << false;
}

void TestCommunicateWidget::sendAfterThePeerRestarted()
{
    QFETCH(bool, downWhenChosen);
    if (!downWhenChosen)
        QVERIFY(startPeer());
    // Installed before the page is opened, so it sees a dialog raised while the page first tries
    // to connect as well.
    ShownCounter failedDialogs(QStringLiteral("connectFailedDialog"));
    // In the row where the peer is down from the start there is no connection to wait for.
    auto page = openDesktopPage(!downWhenChosen);
    QVERIFY(page);
    ComposerField *field = page->inputRow()->field();
    if (!downWhenChosen) {
        // The peer stops: a send finds nobody and waits for it.
        m_peer.reset();
        QTRY_COMPARE(page->conversation().connectState(), TCPClient::kClosed);
        QSignalSpy waiting(&m_home->outboxes(), &Outboxes::messageWaiting);
        QTest::keyClicks(field, QStringLiteral("while it restarts"));
        QTest::keyClick(field, Qt::Key_Return);
        // One waiting message confirms that this send is held in the outbox, and so is queued
        // ahead of the one typed after the restart.
        QTRY_COMPARE(waiting.size(), 1);
        QCOMPARE(field->text(), QString());
    }
    // Both rows have to reach the closed state before the peer returns, or the send below might
    // use a connection still being attempted.
    QTRY_COMPARE(page->conversation().connectState(), TCPClient::kClosed);
    // The base for the comparison at the end: only dialogs shown from here on would speak against
    // a silent reconnect.
    const int dialogsBefore = failedDialogs.count();

    // The peer is up again: the next send makes the connection itself, without a dialog.
    QVERIFY(startPeer());
    QTest::keyClicks(field, QStringLiteral("you are back"));
    QTest::keyClick(field, Qt::Key_Return);
    // What waited goes first.
    const qsizetype expected = downWhenChosen ? 1 : 2;
    // One message when the peer was down from the start, two when one had already waited. The
    // restarted server adds to the same list, to which the first one contributed nothing in this
    // test.
    QTRY_COMPARE(m_peerReceived.size(), expected);
    if (!downWhenChosen)
        QVERIFY(m_peerReceived.first().contains(QStringLiteral("\"while it restarts\"")));
    QVERIFY(m_peerReceived.last().contains(QStringLiteral("\"you are back\"")));
    QTRY_COMPARE(page->messages().size(), expected);
    QTRY_COMPARE(page->messages().last().status, QStringLiteral("1"));
    QCOMPARE(field->text(), QString());
    // Compared with the earlier count, so the test judges the send after the restart and not what
    // the page did when it found the peer gone.
    QCOMPARE(failedDialogs.count(), dialogsBefore);
}

void TestCommunicateWidget::refusalsAreSaidInPlainWords_data()
{
    // `refusal` picks the way the failure is brought about, `dialog` is the object name of the
    // dialog expected, and `start` is the beginning of its text.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("start"); // of its text
    // The sizes follow from the text built in the test: 1,200,000 bytes divided by 1,048,576 is
    // about 1.14, shown as 1.1 MiB.
    QTest::newRow("text too long") << QStringLiteral("too long") << QStringLiteral("tooLargeDialog")
                                   << QStringLiteral("This message is too long to send (1.1 MiB; a peer takes at most 1.0 MiB).");
    QTest::newRow("text not stored") << QStringLiteral("store") << QStringLiteral("notStoredDialog")
                                     << QStringLiteral("The message could not be saved in the history, so it was not sent.");
    QTest::newRow("offer not stored") << QStringLiteral("store file") << QStringLiteral("notStoredDialog")
                                      << QStringLiteral("The offer of plan.txt could not be saved in the history, so it was not sent.");
}

void TestCommunicateWidget::refusalsAreSaidInPlainWords()
{
    QFETCH(QString, refusal);
    QFETCH(QString, dialog);
    QFETCH(QString, start);
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY2(page, "the page did not connect to the peer");
    ComposerField *field = page->inputRow()->field();
    // Kept in a variable to compare with the field afterwards: a refused message has to stay
    // there, ready to be changed and sent again.
    QString text = QStringLiteral("keep me");
    if (refusal == QLatin1String("too long")) {
        // Quotes travel escaped: 600,000 of them take 1,200,000 bytes on the wire.
        text = QString(600'000, QLatin1Char('"'));
    } else {
        // The history refuses every new row under the page, as a full or read-only file does.
        chatDB store;
        // Opens the same database file a second time. The trigger becomes part of that file, so it
        // also applies to the connection the page's history uses, and it stays after this object
        // is gone.
        QVERIFY(store.initDB(m_data->path()));
        QSqlQuery refuse(store.getDataBase());
        // RAISE(ABORT) makes each insert into the message table fail with an error. Reading isn't
        // affected, so the page works as usual until it tries to store something.
        QVERIFY(refuse.exec(QStringLiteral(
            "CREATE TRIGGER refuse_rows BEFORE INSERT ON message BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    }
    if (refusal == QLatin1String("store file")) {
        const QString path = m_data->filePath(QStringLiteral("plan.txt"));
        QFile file(path);
        // Opening for writing creates the file, empty. It has to exist, or the offer would be
        // refused for that reason before the history is asked.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        page->sendFile(path);
    } else {
        // Set in one go, because typing 600,000 characters as key events would take far too long.
        // Only Enter is sent as a key, so the send itself takes the user's path.
        field->setText(text);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
    }

    QDialog *shown = waitForDialog(*page, dialog);
    QVERIFY2(shown, qPrintable(QStringLiteral("no dialog ") + dialog));
    const QString said = shown->findChild<QLabel *>(QStringLiteral("dialogText"))->text();
    QVERIFY2(said.startsWith(start), qPrintable(said));
    QVERIFY(test::saveRender(*shown, QStringLiteral("conversation-") + dialog));
    // Nothing went out or is shown as sent; what was typed is still there.
    if (refusal != QLatin1String("store file"))
        QCOMPARE(field->text(), text);
    QVERIFY(page->messages().isEmpty());
    // Absence can't be awaited, so the test gives a message that was sent by mistake 200
    // milliseconds to reach the peer before it looks.
    QTest::qWait(200);
    QVERIFY(m_peerReceived.isEmpty());
    // A refused offer must not stay registered: the file would then be available for download
    // although the peer was never told of it.
    QVERIFY(m_downloads->entries().isEmpty());
}

void TestCommunicateWidget::sendWaitingForTheConnectionIsDroppedWhenSuperseded_data()
{
    QTest::addColumn<bool>("destroyPage"); // otherwise another peer is chosen
    QTest::newRow("another peer chosen") << false;
    QTest::newRow("page destroyed") << true;
}

void TestCommunicateWidget::sendWaitingForTheConnectionIsDroppedWhenSuperseded()
{
    QFETCH(bool, destroyPage);
    MessageServerLimits limits;
    // Brings the page to a closed connection without stopping the peer, so the send further down
    // needs a new connection first.
    limits.idleTimeout = std::chrono::seconds(1);
    QVERIFY(startPeer(limits));
    auto page = openDesktopPage();
    QVERIFY2(page, "the page did not connect to the peer");
    QTRY_COMPARE_WITH_TIMEOUT(page->conversation().connectState(), TCPClient::kClosed, 10'000);

    // The peer ended the connection; now it answers connection attempts late, so the send below
    // waits for the connection to be made again.
    m_peer.reset();
    // Takes over the port the peer has just given up, so the peer must be gone before this line.
    test::LateListener late(QHostAddress(kPeerAddress), m_peerPort);
    QVERIFY(late.isReady());
    ShownCounter failedDialogs(QStringLiteral("connectFailedDialog"));
    ComposerField *field = page->inputRow()->field();
    QTest::keyClicks(field, QStringLiteral("meant for Peer"));
    QTest::keyClick(field, Qt::Key_Return);
    // One attempt is pending, so the send is now held up halfway. The page is switched or
    // destroyed exactly in that state, which is the case under test.
    QTRY_COMPARE(late.pendingAttempts(), 1);

    if (destroyPage) {
        page.reset();
        // Runs what is still queued, so that a late callback reaching for the destroyed page would
        // do so inside this test.
        QCoreApplication::processEvents();
    } else {
        // Listens before the other peer is chosen, because that attempt can fail very quickly and
        // its result would otherwise be missed.
        QSignalSpy results(&page->conversation(), &Conversation::connectResult);
        page->upDateConnect(DeviceInfo{QStringLiteral("Other"), kOtherAddress, QStringLiteral("04"), QString()});
        // Nobody listens at the other address: that attempt fails at once, on its own account.
        QTRY_COMPARE(results.size(), 1);
        // The new conversation is empty: the text meant for the first peer has not turned up in
        // it.
        QVERIFY(page->messages().isEmpty());
    }
    // The send was meant for Peer's connection, which is gone: it is dropped, and neither says
    // that the connection failed nor offers to reconnect to whoever is open now.
    QCOMPARE(failedDialogs.count(), 0);
    // The pending attempt was given up along with the send, not left to connect later.
    QCOMPARE(late.pendingAttempts(), 0);
    // Neither conversation has a row. This differs from a peer that is simply away, where the
    // message is stored and waits, as in sendWhileNotConnectedThenReconnect().
    QCOMPARE(m_home->chatHistory().history(kPeerAddress)->size(), 0);
    QCOMPARE(m_home->chatHistory().history(kOtherAddress)->size(), 0);
}

void TestCommunicateWidget::emptyFieldSendsNothing()
{
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY(page);
    QTest::keyClick(page->inputRow()->field(), Qt::Key_Return);
    QTest::qWait(200);
    QVERIFY(m_peerReceived.isEmpty());
    // No name is given, so any dialog under the page would fail the check.
    QVERIFY(!page->findChild<QDialog *>());
    QCOMPARE(page->conversation().history()->size(), 0);
}

void TestCommunicateWidget::offerFileIsServed()
{
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY(page);
    // The blanks and the # have a meaning in web addresses. A name like this works only if the
    // offer server turns the escaped request back into the file's real name.
    const QString path = m_data->filePath(QStringLiteral("my report #1.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Nine bytes a thousand times, 9,000 in all, compared byte for byte after the download.
    const QByteArray bytes = QByteArray("%PDF-1.4 ").repeated(1000);
    file.write(bytes);
    file.close();

    int asked = 0;
    QStringList titles;
    QStringList folders;
    // Takes the place of the file dialog, which would block the test, and records what the page
    // asked for. An empty list is what a cancelled dialog gives.
    page->setFileChooser([&](QWidget *, const QString &title, const QString &folder) {
        ++asked;
        titles.append(title);
        folders.append(folder);
        return asked == 1 ? QStringList() : QStringList{path}; // the first time the user cancels
    });
    auto *button = page->findChild<QToolButton *>(QStringLiteral("fileButton"));
    QVERIFY(button);
    button->click();
    QCOMPARE(asked, 1);
    QTest::qWait(100);
    QVERIFY(m_peerReceived.isEmpty());
    button->click();
    QTRY_COMPARE(m_peerReceived.size(), 1);
    const QJsonObject wire = QJsonDocument::fromJson(m_peerReceived.first().toUtf8()).object();
    // The peer is told the file name without its folder. The full path stays in the local download
    // list, as the check below shows.
    QCOMPARE(wire.value(QStringLiteral("content")).toString(), QStringLiteral("my report #1.pdf"));
    QCOMPARE(wire.value(QStringLiteral("type")).toString(), QStringLiteral("2"));
    QCOMPARE(m_downloads->entries().size(), 1);
    QCOMPARE(m_downloads->entries().first().path, path);
    // Titled for the peer; in the home folder at first, then where the last offer came from.
    QCOMPARE(titles, (QStringList{QStringLiteral("Offer a file to Peer"), QStringLiteral("Offer a file to Peer")}));
    // Both times the home folder: the first dialog was cancelled, so there is no earlier offer
    // whose folder could be used.
    QCOMPARE(folders, (QStringList{QDir::homePath(), QDir::homePath()}));
    const QList<MessageEntry *> entries = test::allEntries(*page->messageList());
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first()->findChild<QLabel *>(QStringLiteral("shareSymbol")));

    // The peer downloads it from our offer server by the name it was told.
    FileOfferServer server(*m_downloads, 0, QHostAddress(QHostAddress::LocalHost));
    // The server was made with port 0, so the system picks a free one; serverPort() tells the
    // number once it is running.
    QVERIFY(server.startHttpServer());
    const QString target = m_data->filePath(QStringLiteral("fetched"));
    QProcess curl;
    // The spy's wait() keeps the event loop turning while curl runs. The server answers from this
    // same process, so a wait that blocks the thread could keep the download from finishing.
    QSignalSpy finished(&curl, &QProcess::finished);
    // arg() replaces the lowest-numbered marker, which is %1, and so leaves the %20 and %23
    // escapes in the address alone. The body goes to the target file, which leaves only the status
    // code on standard output.
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, QStringLiteral("-w"), QStringLiteral("%{http_code}"),
                                        QStringLiteral("http://127.0.0.1:%1/my%20report%20%231.pdf").arg(server.serverPort())});
    QVERIFY2(finished.wait(60'000), "curl did not finish");
    QCOMPARE(curl.readAllStandardOutput(), QByteArray("200"));
    QFile fetched(target);
    QVERIFY(fetched.open(QIODevice::ReadOnly));
    QCOMPARE(fetched.readAll(), bytes);

    // The next offer starts where the last one was chosen.
    button->click();
    // The third click chooses the file again. What counts is the folder the chooser was given: it
    // is now the one of the file offered before, no longer the home folder.
    QCOMPARE(folders.last(), QFileInfo(path).absolutePath());
}

void TestCommunicateWidget::severalFilesAtOnce_data()
{
    QTest::addColumn<bool>("pasted"); // else chosen with the file button
    QTest::newRow("chosen") << false;
    QTest::newRow("pasted") << true;
}

// Several files chosen or pasted at once: one offer each, in order, each registered and shown.
void TestCommunicateWidget::severalFilesAtOnce()
{
    QFETCH(bool, pasted);
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY(page);
    const QStringList names{QStringLiteral("one.txt"), QStringLiteral("two files.txt"), QStringLiteral("three.bin")};
    QStringList paths;
    QList<QUrl> urls;
    for (const QString &name : names) {
        paths.append(m_data->filePath(name));
        urls.append(QUrl::fromLocalFile(paths.last()));
        // The file is closed and written out at the end of each round, so the contents are
        // complete before any of them is offered.
        QFile file(paths.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
    }
    auto *field = page->findChild<ComposerField *>(QStringLiteral("inputField"));
    QVERIFY(field);
    if (pasted) {
        // Created with new because the clipboard takes ownership of it; an object on the stack
        // would be deleted twice.
        auto *mime = new QMimeData;
        mime->setUrls(urls);
        QApplication::clipboard()->setMimeData(mime);
        field->setFocus();
        // Pasted through the platform's key sequence, so the field's own key handling is tested
        // together with the pasting.
        QTest::keySequence(field, QKeySequence::Paste);
    } else {
        page->setFileChooser([&](QWidget *, const QString &, const QString &) { return paths; });
        page->findChild<QToolButton *>(QStringLiteral("fileButton"))->click();
    }
    QTRY_COMPARE(m_peerReceived.size(), names.size());
    // Checks three orders against the one chosen: the messages the peer got, the registered files
    // and the entries on the page.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QJsonObject wire = QJsonDocument::fromJson(m_peerReceived[i].toUtf8()).object();
        QCOMPARE(wire.value(QStringLiteral("content")).toString(), names[i]);
        QCOMPARE(wire.value(QStringLiteral("type")).toString(), QStringLiteral("2"));
        QCOMPARE(m_downloads->entries()[i].path, paths[i]);
        QCOMPARE(page->messages()[i].content, names[i]);
    }
    QCOMPARE(m_downloads->entries().size(), names.size());
    QCOMPARE(page->messageList()->entryCount(), names.size());
    // The files were offered, not pasted as their names.
    QCOMPARE(field->text(), QString());

    // A clipboard holding text pastes the text as before.
    if (pasted) {
        QApplication::clipboard()->setText(QStringLiteral("just words"));
        QTest::keySequence(field, QKeySequence::Paste);
        QCOMPARE(field->text(), QStringLiteral("just words"));
        // Pasting text into the field must not offer anything, so the number of registered files
        // is still that of the first paste.
        QCOMPARE(m_downloads->entries().size(), names.size());
    }
}

void TestCommunicateWidget::chosenPathThatCannotBeOffered()
{
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY(page);
    const QString folder = m_data->filePath(QStringLiteral("a folder"));
    // It has to be a real folder, so that the refusal is about folders and not about a missing
    // path.
    QVERIFY(QDir().mkpath(folder));
    page->setFileChooser([&](QWidget *, const QString &, const QString &) { return QStringList{folder}; });
    auto *button = page->findChild<QToolButton *>(QStringLiteral("fileButton"));
    QVERIFY(button);
    button->click();

    // The core's refusal, with its reason; nothing is announced or registered.
    QDialog *refused = waitForDialog(*page, QStringLiteral("offerRefusedDialog"));
    QVERIFY2(refused, "no offer-refused dialog");
    // A path as long as a temporary folder's keeps its start and its name, and the whole text fits.
    auto *text = refused->findChild<QLabel *>(QStringLiteral("dialogText"));
    QVERIFY2(text->text().startsWith(QStringLiteral("a folder goes only to a peer")), qPrintable(text->text()));
    QVERIFY2(text->text().endsWith(QStringLiteral("a folder")), qPrintable(text->text()));
    // The label is at least as wide as its text asks for, so nothing of the message is cut off.
    QVERIFY(text->sizeHint().width() <= text->width());
    QVERIFY(test::saveRender(*refused, QStringLiteral("conversation-offer-refused")));
    QPushButton *ok = dialogButton(refused, QStringLiteral("OK"));
    QVERIFY(ok);
    // The dialog may be deleted when it closes, which would leave a plain pointer dangling. The
    // guard turns null then, and either null or hidden counts as closed.
    QPointer<QDialog> guard(refused);
    ok->click();
    QTRY_VERIFY(!guard || !guard->isVisible());
    QVERIFY(page->messages().isEmpty());
    QVERIFY(m_downloads->entries().isEmpty());
    // The next text is the first thing the peer gets.
    page->sendText(QStringLiteral("after"));
    // Exactly one message: the refused folder left nothing behind that would be sent along with
    // the next text.
    QTRY_COMPARE(m_peerReceived.size(), 1);
    QVERIFY(m_peerReceived.first().contains(QStringLiteral("\"after\"")));
}

void TestCommunicateWidget::drops_data()
{
    QTest::addColumn<QStringList>("items"); // relative to the data folder; "http:" items are web addresses
    QTest::addColumn<bool>("offered"); // every item, each as its own offer, in the drop's order
    // When refused: the start of the refusal's text; the drop-refused dialog when empty.
    QTest::addColumn<QString>("refusal");
    QTest::newRow("one file") << QStringList{QStringLiteral("a.txt")} << true << QString();
    QTest::newRow("a link to a file") << QStringList{QStringLiteral("link-to-a.txt")} << true << QString();
    QTest::newRow("two files") << QStringList{QStringLiteral("b.txt"), QStringLiteral("a.txt")} << true << QString();
    QTest::newRow("three files, one a link")
        << QStringList{QStringLiteral("a.txt"), QStringLiteral("link-to-a.txt"), QStringLiteral("b.txt")} << true << QString();
    QTest::newRow("a folder, to a peer not pinned") << QStringList{QStringLiteral("folder")} << false
                                                  << QStringLiteral("a folder goes only to a peer");
    // One item that can't go stops the whole drop, so the file isn't offered either. The same
    // holds for the rows that mix a file with a missing one or with a web address.
    QTest::newRow("a file and a folder, to a peer not pinned")
        << QStringList{QStringLiteral("a.txt"), QStringLiteral("folder")} << false << QStringLiteral("a folder goes only to a peer");
    QTest::newRow("nothing there") << QStringList{QStringLiteral("missing.txt")} << false << QString();
    QTest::newRow("a file and nothing there") << QStringList{QStringLiteral("a.txt"), QStringLiteral("missing.txt")}
                                              << false << QString();
    // With no items the test puts plain text in the drag, so this row covers a drop that carries
    // no files at all.
    QTest::newRow("nothing") << QStringList{} << false << QString();
    QTest::newRow("a web address") << QStringList{QStringLiteral("http://example.org/a.txt")} << false << QString();
    QTest::newRow("a file and a web address")
        << QStringList{QStringLiteral("a.txt"), QStringLiteral("http://example.org/a.txt")} << false << QString();
}

void TestCommunicateWidget::drops()
{
    QFETCH(QStringList, items);
    QFETCH(bool, offered);
    QFETCH(QString, refusal);

    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY(page);
    QDir dir(m_data->path());
    QVERIFY(dir.mkpath(QStringLiteral("folder")));
    for (const QString &name : {QStringLiteral("a.txt"), QStringLiteral("b.txt")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The link stands in the same folder under its own name, so the checks can tell it from the
    // file it points to.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.txt")), dir.filePath(QStringLiteral("link-to-a.txt"))));

    QList<QUrl> urls;
    // Missing items become local file addresses too, and are left for the page to discover.
    for (const QString &item : items)
        urls.append(item.startsWith(QLatin1String("http:")) ? QUrl(item) : QUrl::fromLocalFile(dir.filePath(item)));
    QMimeData mime;
    mime.setUrls(urls);
    if (urls.isEmpty())
        mime.setText(QStringLiteral("just text"));
    // In a scroll area the viewport, not the list itself, receives the drag events.
    QWidget *target = page->messageList()->viewport();
    const QPointF where(target->width() / 2.0, target->height() / 2.0);
    // A real drag enters before it drops, so the same is done here with the same data. `mime`
    // lives on the stack and has to outlast both events.
    QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Accepted in every row, including those refused later: the reason is given in a dialog after
    // the drop, not by forbidding the drag.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);

    if (offered) {
        QTRY_COMPARE(m_peerReceived.size(), items.size());
        QCOMPARE(m_downloads->entries().size(), items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QJsonObject wire = QJsonDocument::fromJson(m_peerReceived[i].toUtf8()).object();
            // A link is offered under its own name, not that of its target, and the path check
            // below expects the link's own path as well.
            QCOMPARE(wire.value(QStringLiteral("content")).toString(), items[i]);
            QCOMPARE(wire.value(QStringLiteral("type")).toString(), QStringLiteral("2"));
            QCOMPARE(m_downloads->entries()[i].path, dir.filePath(items[i]));
        }
        QCOMPARE(page->messageList()->entryCount(), items.size());
        QVERIFY(!page->findChild<QDialog *>(QStringLiteral("dragErrorDialog")));
        return;
    }
    // Two different refusals: with a text in the row the core's refusal of the item is expected,
    // with an empty one the page's answer to a drop it can't use.
    QDialog *refused = waitForDialog(*page, refusal.isEmpty() ? QStringLiteral("dragErrorDialog") : QStringLiteral("offerRefusedDialog"));
    QVERIFY2(refused, "no drop-refused dialog");
    const QString text = refused->findChild<QLabel *>(QStringLiteral("dialogText"))->text();
    if (refusal.isEmpty())
        QCOMPARE(text, QStringLiteral("Only support single file"));
    else
        QVERIFY2(text.startsWith(refusal), qPrintable(text));
    QCOMPARE(refused->windowTitle(), QString());
    QPushButton *ok = dialogButton(refused, QStringLiteral("OK"));
    QVERIFY(ok);
    QPointer<QDialog> guard(refused);
    ok->click();
    QTRY_VERIFY(!guard || !guard->isVisible());
    // Also true for the rows that contain a good file: nothing was sent or registered before the
    // bad item was found.
    QVERIFY(m_peerReceived.isEmpty());
    QVERIFY(m_downloads->entries().isEmpty());
}

void TestCommunicateWidget::deleteEmptiesThatPeerOnly()
{
    QVERIFY(startPeer());
    // Two rows for each of two peers, one in either direction. A deletion that looked only at the
    // sender or only at the receiver would leave one behind, and one that ignored the address
    // would take the other peer's rows too.
    QVERIFY(store(*m_home, kPeerAddress, QString(), QStringLiteral("from peer")));
    QVERIFY(store(*m_home, QString(), kPeerAddress, QStringLiteral("to peer")));
    QVERIFY(store(*m_home, kOtherAddress, QString(), QStringLiteral("from other")));
    QVERIFY(store(*m_home, QString(), kOtherAddress, QStringLiteral("to other")));
    auto page = openDesktopPage();
    QVERIFY(page);
    QTRY_COMPARE(page->messages().size(), 2);
    QCOMPARE(page->messageList()->entryCount(), 2);

    auto *bin = page->findChild<QToolButton *>(QStringLiteral("deleteButton"));
    QVERIFY(bin);
    QVERIFY(!bin->toolTip().isEmpty());
    // Cancel leaves everything as it was.
    bin->click();
    QDialog *dialog = waitForDialog(*page, QStringLiteral("deleteDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Notice"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text(), QStringLiteral("Delete all chat history?"));
    QPointer<QDialog> guard(dialog);
    dialogButton(dialog, QStringLiteral("Cancel"))->click();
    QTRY_VERIFY(!guard || !guard->isVisible());
    // Cancel was chosen, so both rows are still in the store.
    QCOMPARE(m_home->chatHistory().history(kPeerAddress)->size(), 2);

    bin->click();
    dialog = waitForDialog(*page, QStringLiteral("deleteDialog"));
    QVERIFY(dialog);
    QPushButton *remove = dialogButton(dialog, QStringLiteral("Delete"));
    QVERIFY(remove);
    remove->click();
    // The page's messages are empty as soon as the button has been clicked. The entries drawn and
    // the rows in the store may follow a little later and are awaited.
    QCOMPARE(page->messages().size(), 0);
    QTRY_COMPARE(page->messageList()->entryCount(), 0);
    QTRY_COMPARE(m_home->chatHistory().history(kPeerAddress)->size(), 0);
    QCOMPARE(m_home->chatHistory().history(kOtherAddress)->size(), 2);
    // The device list must not go on showing the last line of a conversation that has been
    // deleted.
    QTRY_COMPARE(peerPreview(), QString());
}

void TestCommunicateWidget::incomingFromOpenPeerOnly()
{
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY(page);
    connect(&m_home->chatHistory(), &ChatHistory::messageReceived, page.get(), &CommunicateWidget::upDateMessage);
    // Sent before the open peer's message and answered before the next is sent. Once the second is
    // shown, the first has had its chance, so one entry means it was ignored.
    receiveFrom(kOtherAddress, R"({"content":"not for this page","type":"1"})");
    // Contains both a tag and an entity. Text treated as HTML would lose the tags and turn the
    // entity into a single character.
    receiveFrom(kPeerAddress, R"({"content":"<b>literally</b> &amp;","type":"1"})");
    QTRY_COMPARE(page->messageList()->entryCount(), 1);
    const MessageEntry *entry = page->messageList()->entryAt(0);
    QVERIFY(!entry->isOwn());
    QCOMPARE(entry->findChild<BubbleText *>()->toPlainText(), QStringLiteral("<b>literally</b> &amp;"));
    QVERIFY(entry->findChild<QLabel *>(QStringLiteral("deviceIcon")));
    QCOMPARE(page->messages().size(), 1);
}

void TestCommunicateWidget::reloadLoadsThePeerOpenWhenItRuns()
{
    // More than one page of history, so the load has to choose which messages to show.
    for (int i = 0; i < 130; ++i)
        QVERIFY(store(*m_home, kOtherAddress, QString(), QStringLiteral("other %1").arg(i)));
    QVERIFY(store(*m_home, kPeerAddress, QString(), QStringLiteral("peer's only")));
    // No peer runs in this test. The history has to load whether or not a connection can be made.
    auto page = openDesktopPage(false);
    QVERIFY(page);
    page->upDateConnect(DeviceInfo{QStringLiteral("Other"), kOtherAddress, QStringLiteral("04"), QString()});
    // Emptied at once; the reload scheduled while the first peer was open loads the second.
    QCOMPARE(page->messages().size(), 0);
    // Of the messages 0 to 129 the newest hundred are loaded, 30 to 129. The first and the last
    // one are checked below to show both the choice and the order.
    QTRY_COMPARE(page->messages().size(), 100);
    // The newest 100, oldest first.
    QCOMPARE(page->messages().first().content, QStringLiteral("other 30"));
    QCOMPARE(page->messages().last().content, QStringLiteral("other 129"));
    QTRY_COMPARE(page->messageList()->entryCount(), 100);

    // A resize of the area reloads again.
    const int counter = page->changeCounter();
    page->upDateConnect(m_peerInfo);
    QTRY_COMPARE(page->messages().size(), 1);
    QVERIFY(page->changeCounter() > counter);
    // This test doesn't connect the page to the history's messageReceived signal, so the page
    // learns of the row only by reading the store again.
    QVERIFY(store(*m_home, kPeerAddress, QString(), QStringLiteral("arrived unseen")));
    // A different size from the 500 by 600 of openDesktopPage(), so a resize event really takes
    // place.
    page->resize(520, 620);
    QTRY_COMPARE(page->messages().size(), 2);
}

void TestCommunicateWidget::typedTextSurvivesARedraw()
{
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY(page);
    QTest::keyClicks(page->inputRow()->field(), QStringLiteral("draft"));
    page->resize(540, 640);
    // Chooses the peer that is already open, which redraws the conversation; the draft has to
    // survive both this and the resize.
    page->upDateConnect(m_peerInfo);
    QCOMPARE(page->inputRow()->field()->text(), QStringLiteral("draft"));
}

void TestCommunicateWidget::phonePage()
{
    // Set before the page is created, which then builds its phone layout.
    Tools::setPhoneForTesting(true);
    QVERIFY(startPeer());
    QVERIFY(store(*m_home, kPeerAddress, QString(), QStringLiteral("hello phone")));
    // On a phone the page is opened for a peer from the start, so there is no welcome view and
    // upDateConnect() isn't called.
    CommunicateWidget page(*m_home, m_peerInfo);
    page.resize(390, 760);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_COMPARE(page.conversation().connectState(), TCPClient::kConnected);
    QVERIFY(page.findChild<QWidget *>(QStringLiteral("topBar")));
    QTRY_COMPARE(page.messages().size(), 1);

    const QString path = m_data->filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    file.close();
    page.sendFile(path);
    QTRY_COMPARE(m_peerReceived.size(), 1);
    // Registered for download on phones as well; the device list is not refreshed from here.
    QCOMPARE(m_downloads->entries().size(), 1);
    // The greeting stored at the start and the offer just made.
    QCOMPARE(page.messages().size(), 2);
}

void TestCommunicateWidget::ownEntriesShowDelivery()
{
    // The real message server acknowledges each message it stores.
    QVERIFY(startPeer());
    store(*m_home, kPeerAddress, QString(), QStringLiteral("Did it arrive?"));
    auto page = openDesktopPage();
    QVERIFY2(page, "the page did not connect to the peer");
    QTRY_COMPARE(page->messageList()->entryCount(), 1);
    // The peer's entries have no ticks.
    QCOMPARE(page->messageList()->entryAt(0)->deliveryTicks(), nullptr);

    // Runs `look` on the newest entry the moment the next row is shown: an own message is shown
    // once stored, and its acknowledgement cannot have been read by then.
    const auto whenShown = [&](std::function<void(MessageEntry *)> look) {
        // Shared, because the lambda needs the connection that exists only after connect() has
        // returned. The lambda's copy of the pointer sees the value once it is assigned.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(page->model(), &QAbstractItemModel::rowsInserted, page->model(),
                                       [&page, connection, look = std::move(look)] {
                                           // Disconnected before looking, so each call of
                                           // whenShown() looks at exactly one inserted row and
                                           // doesn't run again for later messages.
                                           QObject::disconnect(*connection);
                                           look(page->messageList()->entryAt(page->messageList()->entryCount() - 1));
                                       });
    };
    // Starts at a value no entry can have, so the check also fails if the look never took place.
    int ticksWhenShown = -1;
    QString nameWhenShown;
    whenShown([&](MessageEntry *entry) {
        if (entry->deliveryTicks()) {
            ticksWhenShown = entry->deliveryTicks()->tickCount();
            nameWhenShown = entry->deliveryTicks()->accessibleName();
        }
    });
    // Created before the text is sent, so the acknowledgement can't be missed.
    QSignalSpy delivered(&page->conversation(), &Conversation::messageDelivered);
    page->sendText(QStringLiteral("Yes, twice"));
    QTRY_COMPARE(page->messageList()->entryCount(), 2);
    const QList<MessageEntry *> entries = test::allEntries(*page->messageList());
    QCOMPARE(entries.size(), 2);
    MessageEntry *own = entries.last();
    QVERIFY(own->isOwn());
    DeliveryTicks *ticks = own->deliveryTicks();
    QVERIFY(ticks);
    // Stored: one tick, before any acknowledgement can have been read.
    QCOMPARE(ticksWhenShown, 1);
    QCOMPARE(nameWhenShown, QStringLiteral("Sent"));
    QTRY_COMPARE(delivered.size(), 1);
    // Delivered: two ticks on the very same entry, without a reload.
    QCOMPARE(page->messageList()->entryAt(page->messageList()->entryCount() - 1), own);
    // The same tick widget was updated in place; it was not replaced by a new one that happens to
    // show two ticks.
    QCOMPARE(own->deliveryTicks(), ticks);
    QCOMPARE(ticks->tickCount(), 2);
    QCOMPARE(ticks->accessibleName(), QStringLiteral("Delivered"));
    QCOMPARE(page->messages().last().status, QStringLiteral("1"));
    const Result<QList<Message>> rows = page->conversation().history();
    QVERIFY(rows);
    QCOMPARE(rows->last().status, QStringLiteral("1"));
    // The next reload reads the same from the store and keeps the entries.
    page->getDBMessages();
    // The row read from the store matches the one on the page, so the list keeps its widget and
    // with it the selection and any open menu have no reason to go.
    QCOMPARE(page->messageList()->entryAt(page->messageList()->entryCount() - 1), own);
    QCOMPARE(own->deliveryTicks()->tickCount(), 2);

    // The two ticks are drawn in the delivered colour, the one tick in the stored colour.
    const auto hasColour = [](QWidget *widget, const QColor &colour) {
        const QImage image = widget->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // A difference below 16 in each channel is accepted, because smooth edges mix the
                // tick colour with the background. One such pixel is enough.
                if (qAbs(pixel.red() - colour.red()) < 16 && qAbs(pixel.green() - colour.green()) < 16
                    && qAbs(pixel.blue() - colour.blue()) < 16)
                    return true;
            }
        }
        return false;
    };
    DeliveryTicks *pending = nullptr;
    int pendingTicks = -1;
    bool storedColour = false;
    // Starts as true while the check expects false, and storedColour the other way round. Neither
    // check can pass without the look having run.
    bool deliveredColour = true;
    // The colours are taken at the moment the row appears. A moment later the peer's
    // acknowledgement could have changed the one tick to two.
    whenShown([&](MessageEntry *entry) {
        pending = entry->deliveryTicks();
        if (!pending)
            return;
        pendingTicks = pending->tickCount();
        storedColour = hasColour(pending, style::kStoredTickColour);
        deliveredColour = hasColour(pending, style::kDeliveredTickColour);
    });
    page->sendText(QStringLiteral("and once more"));
    QTRY_VERIFY(pending);
    QCOMPARE(pendingTicks, 1);
    QVERIFY(storedColour);
    QVERIFY(!deliveredColour);
    QVERIFY(hasColour(ticks, style::kDeliveredTickColour));
    QTRY_VERIFY(pending->isVisible());
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-ticks")));
    // Close up, and in a dark palette, to be looked at.
    QWidget *ownPair = page->messageList()->viewport();
    // The upper right quarter of the list, where the own entries are. It is half as wide and half
    // as high as the viewport and is scaled to one and a half times the viewport's size, so it
    // comes out three times as large.
    ownPair->grab(QRect(ownPair->width() / 2, 0, ownPair->width() / 2, ownPair->height() / 2))
        .toImage().scaled(ownPair->width() * 3 / 2, ownPair->height() * 3 / 2)
        .save(test::screenshotPath(QStringLiteral("conversation-ticks-zoom")));
    // The palette belongs to the whole application, so it is put back at the end, or the tests
    // that follow would run in the dark one.
    const QPalette light = QApplication::palette();
    QApplication::setPalette(test::darkPalette());
    QApplication::processEvents();
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-ticks-dark")));
    QApplication::setPalette(light);
}

void TestCommunicateWidget::givenUpEntryShowsItAndSendsAgain_data()
{
    QTest::addColumn<bool>("peerCloses"); // otherwise the peer stays silent past the answer limit
    QTest::addColumn<bool>("fromMenu");   // otherwise the red mark is clicked
    // Two ways for a message to fail, each combined with one of the two ways to send it again, so
    // two rows cover all four.
    QTest::newRow("connection ended, mark clicked") << true << false;
    QTest::newRow("never answered, context menu") << false << true;
}

void TestCommunicateWidget::givenUpEntryShowsItAndSendsAgain()
{
    QFETCH(bool, peerCloses);
    QFETCH(bool, fromMenu);
    // A peer that reads every message and answers only when the test says so.
    QTcpServer silent;
    // A bare TCP server in place of startPeer(), since the real message server would acknowledge
    // the text. It sits on the port where the page looks for the peer.
    QVERIFY(silent.listen(QHostAddress::LocalHost, m_peerPort));
    auto page = openDesktopPage();
    QVERIFY2(page, "the page did not connect to the peer");
    // The home announces itself on loopback, the peer's address here, and then lists itself
    // under its own name in the peer's place, which draws the page anew. Heard before the entry
    // below is made, so that the entry lives to the end.
    (void)QTest::qWaitFor([&] {
        const DeviceInfoPtr listed = m_home->devices().find(kPeerAddress);
        // The result of this wait is dropped on purpose: if the other name isn't heard within
        // three seconds, the test simply goes on.
        return listed && listed->deviceName != m_peerInfo.deviceName;
    }, 3'000);
    QTRY_VERIFY(silent.hasPendingConnections());
    QTcpSocket *connection = silent.nextPendingConnection();
    // The preview is read before the send, so the checks can tell that sending changes it and that
    // failing doesn't.
    const QString before = peerPreview();

    page->sendText(QStringLiteral("anyone there?"));
    const QByteArray expected = wire::textMessage(QStringLiteral("anyone there?"));
    QByteArray got;
    // TCP may deliver the message in several pieces, so they are collected until the expected
    // length is there.
    QVERIFY(QTest::qWaitFor([&] { got += connection->readAll(); return got.size() >= expected.size(); }, 10'000));
    QCOMPARE(got, expected);
    // This pointer is used to the end of the test. It stays valid because the failure and the
    // second send change the list without replacing this entry.
    MessageEntry *entry = page->messageList()->entryAt(page->messageList()->entryCount() - 1);
    QCOMPARE(entry->deliveryTicks()->tickCount(), 1);
    const QString preview = peerPreview();
    QVERIFY(preview != before);
    // In the other row nothing is done here, and the answer limit of 1.5 seconds set in init()
    // ends the wait.
    if (peerCloses)
        connection->close();
    QTRY_COMPARE_WITH_TIMEOUT(entry->deliveryTicks()->state(), DeliveryTicks::State::NotDelivered, 10'000);
    // The mark appeared on the entry already shown, not on a new one made by a reload.
    QCOMPARE(page->messageList()->entryAt(page->messageList()->entryCount() - 1), entry);

    DeliveryTicks *mark = entry->deliveryTicks();
    QCOMPARE(mark->toolTip(), QStringLiteral("Not delivered"));
    QCOMPARE(mark->accessibleName(), QStringLiteral("Not delivered"));
    QCOMPARE(mark->tickCount(), 0);
    QCOMPARE(page->messages().last().status, QStringLiteral("2"));
    QCOMPARE(page->conversation().history()->last().status, QStringLiteral("2"));
    // Given up is no news for the device list.
    QCOMPARE(peerPreview(), preview);
    const auto hasRed = [](QWidget *widget) {
        const QImage image = widget->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (qAbs(pixel.red() - style::kNotDeliveredColour.red()) < 16
                    && qAbs(pixel.green() - style::kNotDeliveredColour.green()) < 16
                    && qAbs(pixel.blue() - style::kNotDeliveredColour.blue()) < 16)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(hasRed(mark));
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-not-delivered")));
    const QPalette light = QApplication::palette();
    QApplication::setPalette(test::darkPalette());
    QApplication::processEvents();
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-not-delivered-dark")));
    QApplication::setPalette(light);

    if (fromMenu) {
        auto *bubbleText = entry->findChild<BubbleText *>();
        QVERIFY(bubbleText);
        // Emits the signal a right click on the text would cause, so the test doesn't depend on
        // how the platform delivers context menus.
        emit bubbleText->customContextMenuRequested(QPoint(5, 5));
        // The entry's one menu, the same as from the list.
        QMenu *menu = nullptr;
        // The assignment is part of the condition, so the menu is looked up again on each try
        // until it exists and is visible.
        QTRY_VERIFY((menu = entry->findChild<QMenu *>(QStringLiteral("entryMenu"))) && menu->isVisible());
        QAction *sendAgain = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("Send again"))
                sendAgain = action;
        }
        QVERIFY2(sendAgain, "no Send again in the menu");
        sendAgain->trigger();
        // Triggering the action from code doesn't close the menu the way a click would.
        menu->close();
    } else {
        QTest::mouseClick(mark, Qt::LeftButton, {}, mark->rect().center());
    }

    // The same text once more, as a new message on a new connection; the entry given up stays.
    QTRY_COMPARE_WITH_TIMEOUT(silent.hasPendingConnections(), true, 10'000);
    // The second send arrives on a connection of its own, as the first one was given up together
    // with its message.
    QTcpSocket *again = silent.nextPendingConnection();
    got.clear();
    QVERIFY(QTest::qWaitFor([&] { got += again->readAll(); return got.size() >= expected.size(); }, 10'000));
    QCOMPARE(got, expected);
    // This time the acknowledgement is written by hand, so the new message becomes delivered while
    // the old one keeps its mark.
    again->write(wire::acknowledgement());
    QTRY_COMPARE(page->messages().size(), 2);
    QTRY_COMPARE(page->messageList()->entryAt(page->messageList()->entryCount() - 1)->deliveryTicks()->tickCount(), 2);
    QCOMPARE(entry->deliveryTicks()->state(), DeliveryTicks::State::NotDelivered);
    const Result<QList<Message>> rows = page->conversation().history();
    QVERIFY(rows);
    // Text and status are joined into one string per row, so a single comparison covers the number
    // of rows, their order and their state.
    QStringList stored;
    for (const Message &row : *rows)
        stored << row.content + QLatin1Char(':') + row.status;
    // The failed row is still there with status "2", followed by the new one with "1". Sending
    // again adds a row and leaves the old one alone.
    QCOMPARE(stored, (QStringList{QStringLiteral("anyone there?:2"), QStringLiteral("anyone there?:1")}));
}

void TestCommunicateWidget::renders_data()
{
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QSize>("size");
    QTest::newRow("desktop") << false << QSize(518, 600);
    QTest::newRow("phone") << true << QSize(400, 760);
}

// The welcome view and a busy conversation, rendered to PNG files under <build>/screenshots to be
// looked at.
void TestCommunicateWidget::renders()
{
    QFETCH(bool, phone);
    QFETCH(QSize, size);
    Tools::setPhoneForTesting(phone);
    const QString suffix = phone ? QStringLiteral("-phone") : QStringLiteral("-desktop");

    // The welcome view is rendered for the desktop only; the phone page is created with a peer and
    // has none.
    if (!phone) {
        CommunicateWidget welcome(*m_home, std::nullopt);
        welcome.resize(size);
        welcome.show();
        QVERIFY(QTest::qWaitForWindowExposed(&welcome));
        QTRY_VERIFY(!welcome.version().isEmpty());
        auto *text = welcome.findChild<QLabel *>(QStringLiteral("welcomeText"));
        QVERIFY(text);
        QVERIFY(text->text().contains(QStringLiteral("<a href=\"https://ryvo.example.org/download\"")));
        QVERIFY(text->text().contains(QStringLiteral("<a href=\"mailto:support@ryvo.example.org\"")));
        QVERIFY(test::saveRender(welcome, QStringLiteral("conversation-welcome") + suffix));
    }

    // Turns `own` into the address pair store() expects: an empty sender for an own message, the
    // peer as sender for a received one.
    const auto add = [&](bool own, const QString &type, const QString &content) {
        QVERIFY(store(*m_home, own ? QString() : kPeerAddress, own ? kPeerAddress : QString(), content, type));
    };
    add(false, QStringLiteral("1"), QStringLiteral("Hi! Are you at your desk?"));
    add(true, QStringLiteral("1"), QStringLiteral("Yes"));
    add(false, QStringLiteral("1"), QStringLiteral("Grüße aus Köln — 你好，世界！ Ça va? ") + QString::fromUcs4(U"\U0001F600"));
    add(true, QStringLiteral("1"), QStringLiteral("Here is a longer message that has to wrap inside its bubble because it is much wider than the bubble may be."));
    // Eighty characters without a blank offer no place to break at a word, so the bubble has to
    // break inside the word or it would grow wider than the list.
    add(false, QStringLiteral("1"), QStringLiteral("<b>not bold</b> https://example.org/" ) + QString(80, QLatin1Char('x')));
    add(false, QStringLiteral("2"), QStringLiteral("quarterly report with a very long name 2024.pdf"));
    add(true, QStringLiteral("2"), QStringLiteral("photo.jpg"));
    // Sixteen characters 200 times, 3,200 in all: one very tall entry, which makes the
    // conversation longer than the window.
    add(false, QStringLiteral("1"), QStringLiteral("Thanks, got it. ").repeated(200));

    QVERIFY(startPeer());
    // Only the copy passed to the page gets the long name, to see how the header copes with it.
    // init() sets the short one again for the next row.
    m_peerInfo.deviceName = QStringLiteral("A peer with a rather long device name that does not fit");
    std::unique_ptr<CommunicateWidget> page;
    if (phone) {
        page = std::make_unique<CommunicateWidget>(*m_home, m_peerInfo);
        page->resize(size);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    } else {
        page = std::make_unique<CommunicateWidget>(*m_home, std::nullopt);
        page->resize(size);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        page->upDateConnect(m_peerInfo);
    }
    // One entry for each of the eight messages added above.
    QTRY_COMPARE(page->messageList()->entryCount(), 8);
    page->inputRow()->field()->insert(QStringLiteral("Grüße, still typing…"));
    // Jumped to the end after the reload.
    QScrollBar *bar = page->messageList()->verticalScrollBar();
    // The maximum has to be above zero as well: before the layout is done both values are 0, and
    // the bar would seem to be at the end already.
    QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
    for (MessageEntry *entry : test::allEntries(*page->messageList()))
        QVERIFY2(entry->geometry().right() <= page->messageList()->viewport()->width(), "an entry wider than the list");
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-end") + suffix));
    // The same conversation from its beginning, since the last entry fills most of the first
    // picture.
    bar->setValue(0);
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-top") + suffix));
}

void TestCommunicateWidget::downloadsSurviveAPeerSwitch_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Three of the peer's files saved from the page: one saved, one refused, one under way. The
// states are the downloads', not the entries': another peer chosen and this one again, the new
// entries show them as they are. Rendered to PNG in a light and a dark palette.
void TestCommunicateWidget::downloadsSurviveAPeerSwitch()
{
    QFETCH(bool, dark);
    const QPalette lightPalette = QApplication::palette();
    if (dark) {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
        palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        palette.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
        palette.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
        palette.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
        palette.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
        QApplication::setPalette(palette);
    }
    // Restores the palette however the test ends. A failed QVERIFY returns early, and a line at
    // the end of the function would then be skipped.
    const auto restorePalette = qScopeGuard([&] { QApplication::setPalette(lightPalette); });

    const QString served = m_data->filePath(QStringLiteral("served"));
    QVERIFY(QDir().mkpath(served));
    // Writes a file and registers it for one address. The test's own download list plays the part
    // of the peer's, since both ends run on this machine.
    const auto offer = [&](const QString &name, const QByteArray &bytes, const QString &to) {
        QFile file(served + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        m_downloads->append(file.fileName(), to);
    };
    const QString saved = QStringLiteral("holiday photos from the summer of 2024, all of them.zip");
    offer(saved, QByteArray(300'000, 'z'), kPeerAddress);
    // Registered for the other address, so a request from the peer's address is turned down. That
    // produces the refused download.
    offer(QStringLiteral("secret.txt"), QByteArray("not for you"), kOtherAddress);
    for (const QString &name : {saved, QStringLiteral("secret.txt"), QStringLiteral("movie.mkv")})
        QVERIFY(store(*m_home, kPeerAddress, QString(), name, QStringLiteral("2")));
    QVERIFY(store(*m_home, QString(), kPeerAddress, QStringLiteral("Here are the files")));

    // The downloader is told the port before anything listens on it; first the offer server and
    // then the stalling peer take it in turn.
    const quint16 offerPort = test::freeTcpPort();
    Downloader downloader(m_data->filePath(QStringLiteral("Downloads")), offerPort);
    DownloadActions actions(downloader);
    QList<QUrl> opened;
    // Records the address instead of starting a program for it. Below, the test reads from it
    // which file the Open button meant.
    actions.setOpener([&](const QUrl &url) { opened.append(url); });
    actions.setRevealer([](const QString &) {});

    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY(page);
    // The page is given a pointer only. `actions` and `downloader` are declared before the page,
    // so they are still alive when the page is destroyed.
    page->setDownloadActions(&actions);
    QTRY_COMPARE(page->messageList()->entryCount(), 4);
    // Looks the panel up by position on each call. A pointer kept across the change of peer would
    // belong to an entry that no longer exists.
    const auto panel = [&](int index) { return page->messageList()->entryAt(index)->downloadPanel(); };
    QVERIFY(panel(0) && panel(1) && panel(2));
    QVERIFY(!page->messageList()->entryAt(3)->downloadPanel());

    {
        // The braces end the server's life after the first two downloads, which frees the port for
        // the stalling peer.
        FileOfferServer server(*m_downloads, offerPort, QHostAddress(QHostAddress::LocalHost));
        QVERIFY(server.startHttpServer());
        panel(0)->save();
        panel(1)->save();
        QTRY_COMPARE_WITH_TIMEOUT(panel(0)->shown(), DownloadPanel::Shown::Done, 30'000);
        QTRY_COMPARE_WITH_TIMEOUT(panel(1)->shown(), DownloadPanel::Shown::Failed, 30'000);
    }
    // The third comes from a peer that sends 40 % of it and then nothing.
    const qint64 size = 25'000'000;
    test::FakePeer stalling("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(size)
                                + "\r\nLast-Modified: Wed, 16 Dec 2026 08:00:00 GMT\r\n\r\n" + QByteArray(size * 2 / 5, 'm'),
                            true);
    // Listens on the port the offer server has left, where the downloader goes on looking for the
    // peer's files.
    QVERIFY(stalling.listen(offerPort));
    panel(2)->save();
    const int running = panel(2)->downloadId();
    // 10,000,000 of 25,000,000 bytes are 400 thousandths. The bar counts in thousandths, so 390
    // means that nearly everything the stalled peer sends has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(panel(2)->findChild<QProgressBar *>(QStringLiteral("downloadProgress"))->value() >= 390, 30'000);
    const QStringList ids{QString::number(panel(0)->downloadId()), QString::number(panel(1)->downloadId()),
                          QString::number(running)};

    // Another peer, then this one again: new entries, the same downloads.
    page->upDateConnect(DeviceInfo{QStringLiteral("Other"), kOtherAddress, QStringLiteral("04"), QString()});
    // The other peer has no messages, so an empty list shows that the old entries are really gone
    // before the first peer is chosen again.
    QTRY_COMPARE(page->messageList()->entryCount(), 0);
    page->upDateConnect(m_peerInfo);
    QTRY_COMPARE(page->messageList()->entryCount(), 4);
    QCOMPARE(panel(0)->shown(), DownloadPanel::Shown::Done);
    QCOMPARE(panel(1)->shown(), DownloadPanel::Shown::Failed);
    QCOMPARE(panel(2)->shown(), DownloadPanel::Shown::Running);
    // Equal numbers mean that the new panels show the downloads that were already there; a
    // download started afresh would have another number.
    QCOMPARE((QStringList{QString::number(panel(0)->downloadId()), QString::number(panel(1)->downloadId()),
                          QString::number(panel(2)->downloadId())}),
             ids);
    QVERIFY(panel(2)->findChild<QProgressBar *>(QStringLiteral("downloadProgress"))->value() >= 390);
    panel(0)->findChild<QAbstractButton *>(QStringLiteral("openButton"))->click();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(QFileInfo(opened.first().toLocalFile()).fileName(), saved);
    // Every entry within the list, and each panel within its entry, once the layouts the redrawn
    // entries and the running download's changing text asked for are done.
    const auto allWithin = [&] {
        for (MessageEntry *entry : test::allEntries(*page->messageList())) {
            if (entry->geometry().right() > page->messageList()->viewport()->width())
                return false;
            // The right edge of the panel is translated into the entry's coordinates, as the panel
            // may sit inside other widgets. Entries without a panel pass.
            if (DownloadPanel *shown = entry->downloadPanel();
                shown && shown->mapTo(entry, QPoint(shown->width(), 0)).x() > entry->width())
                return false;
        }
        return true;
    };
    // Tried repeatedly, because the running download changes its text and each change may ask for
    // another layout.
    QTRY_VERIFY2(allWithin(), "an entry wider than the list, or a download panel wider than its entry");
    page->messageList()->jumpToEnd();
    QVERIFY(test::saveRender(*page, dark ? QStringLiteral("conversation-downloads-dark")
                                         : QStringLiteral("conversation-downloads")));
    // The number was taken before the change of peer and still names the running download.
    // Cancelling also ends the transfer, which would otherwise hang for good.
    QVERIFY(downloader.cancel(running));
}

// The open peer announces another name: the header says it at once, and the conversation goes
// on on the same connection.
void TestCommunicateWidget::renameOfTheOpenPeerShowsInTheHeader()
{
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY(page);
    auto *header = page->findChild<QLabel *>(QStringLiteral("peerName"));
    QVERIFY(header);
    QCOMPARE(header->text(), QStringLiteral("Peer"));
    // The name holds a typographic apostrophe, a character outside ASCII, so it also shows that
    // such names get from the announcement to the header intact.
    const Result<TypedObject> renamed = readTypedObject(QStringLiteral("{\"deviceName\":\"Peer\u2019s new name\",\"type\":\"01\",\"version\":\"1.0\"}"));
    QVERIFY(renamed);
    // A second announcement from an address already listed is a change of name, not a new device.
    QVERIFY(m_home->foundServer(*renamed, kPeerAddress));
    QCOMPARE(header->text(), QStringLiteral("Peer\u2019s new name"));
    QCOMPARE(page->device().deviceName, QStringLiteral("Peer\u2019s new name"));
    // A new name must not be treated as a new choice of peer, which would close the connection and
    // open another.
    QCOMPARE(page->conversation().connectState(), TCPClient::kConnected);
    // Another peer's new name changes nothing here.
    const Result<TypedObject> other = readTypedObject(QStringLiteral(R"({"deviceName":"Someone","type":"02"})"));
    QVERIFY(m_home->foundServer(*other, kOtherAddress));
    QVERIFY(m_home->foundServer(*renamed, kOtherAddress));
    QCOMPARE(header->text(), QStringLiteral("Peer\u2019s new name"));
}

// Enter must not wipe a conversation: Cancel is the default, Escape cancels too.
void TestCommunicateWidget::deleteDialogDefaultsToCancel()
{
    QVERIFY(startPeer());
    QVERIFY(store(*m_home, kPeerAddress, QString(), QStringLiteral("keep me")));
    auto page = openDesktopPage();
    QVERIFY(page);
    QTRY_COMPARE(page->messages().size(), 1);
    // Both keys have to leave the conversation alone: Return because Cancel is the default button,
    // Escape because it dismisses a dialog.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        page->showDeleteDialog();
        QDialog *dialog = waitForDialog(*page, QStringLiteral("deleteDialog"));
        QVERIFY(dialog);
        QVERIFY(dialogButton(dialog, QStringLiteral("Cancel"))->isDefault());
        QVERIFY(!dialogButton(dialog, QStringLiteral("Delete"))->isDefault());
        QTest::keyClick(dialog, key);
        // Waits until the dialog is gone and not just hidden, so that the next round can't find
        // the old one by its name.
        QTRY_VERIFY(!page->findChild<QDialog *>(QStringLiteral("deleteDialog")));
        QCOMPARE(page->messages().size(), 1);
        QCOMPARE(page->conversation().history()->size(), 1);
    }
    page->showDeleteDialog();
    QDialog *dialog = waitForDialog(*page, QStringLiteral("deleteDialog"));
    QVERIFY(dialog);
    // The counterpart to the loop: with the Delete button pressed on purpose, the message does go,
    // from the page and from the store.
    dialogButton(dialog, QStringLiteral("Delete"))->click();
    QCOMPARE(page->messages().size(), 0);
    QCOMPARE(page->conversation().history()->size(), 0);
}

// The entries as one stop of the Tab order: the newest one first, the arrows between them, a
// frame on the one the keyboard is on, its menu beside it from the menu key or Shift+F10, and
// Tab, Shift+Tab back to the same entry rather than to the oldest.
void TestCommunicateWidget::keyboardReachesTheEntries()
{
    QVERIFY(startPeer());
    // Received and own messages in turn, starting with a received one. For the even numbers both
    // addresses are given, and store() then looks at the sender only.
    for (int i = 0; i < 12; ++i)
        QVERIFY(store(*m_home, i % 2 ? QString() : kPeerAddress, kPeerAddress, QStringLiteral("message %1").arg(i)));
    auto page = openDesktopPage();
    QVERIFY(page);
    MessageListView *list = page->messageList();
    QTRY_COMPARE(list->entryCount(), 12);
    // Keyboard focus is given only within the active window, so hasFocus() would stay false
    // without this.
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    page->inputRow()->field()->setFocus();
    QTRY_VERIFY(page->inputRow()->field()->hasFocus());

    QTest::keyClick(page->inputRow()->field(), Qt::Key_Backtab);
    QTRY_VERIFY(list->hasFocus());
    // The twelve entries are counted from 0, so 11 is the newest one. Entering the list by
    // keyboard starts there.
    QCOMPARE(list->currentEntry(), 11);
    QVERIFY(list->entryAt(11)->isCurrentShown());
    // Two steps up from entry 11 lead to entry 9, which carries "message 9" since the texts are
    // numbered like the rows.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentEntry(), 9);
    QVERIFY(list->entryAt(9)->isCurrentShown() && !list->entryAt(11)->isCurrentShown());
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("message 9"));

    // Shift+F10, and the menu key as the platform sends it (where the mouse is): beside the entry.
    MessageEntry *entry = list->entryAt(9);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = entry->findChild<QMenu *>(QStringLiteral("entryMenu"))) && menu->isVisible());
    // Eight pixels of tolerance, added up over both directions, leave room for small shifts when
    // the platform places the window.
    QVERIFY2((menu->pos() - entry->menuPosition()).manhattanLength() < 8,
             qPrintable(QStringLiteral("menu at %1,%2").arg(menu->pos().x()).arg(menu->pos().y())));
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Copy text"));
    // The platform's event for the same key press opens nothing more.
    QContextMenuEvent fromTheKey(QContextMenuEvent::Keyboard, QPoint(0, 0), list->mapToGlobal(QPoint(0, 0)));
    // The event claims the list's top left corner as its position. With a menu already open it
    // must be ignored, or one key press would give two menus.
    QApplication::sendEvent(list, &fromTheKey);
    QCOMPARE(entry->findChildren<QMenu *>().size(), 1);
    menu->close();
    QTRY_VERIFY(entry->findChildren<QMenu *>().isEmpty());
    // The same event again, now with no menu open: this time it does open one, and beside the
    // entry instead of at the corner the event names.
    QApplication::sendEvent(list, &fromTheKey);
    QTRY_VERIFY((menu = entry->findChild<QMenu *>(QStringLiteral("entryMenu"))) && menu->isVisible());
    QVERIFY((menu->pos() - entry->menuPosition()).manhattanLength() < 8);
    menu->close();
    // The keyboard is back on the list once the menu has gone (and the window is active again,
    // which here no window manager does).
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    QTRY_VERIFY(list->hasFocus());

    QTest::keyClick(list, Qt::Key_Tab);
    QTRY_VERIFY(page->inputRow()->field()->hasFocus());
    // The frame belongs to the keyboard focus and goes when the list loses it. The position itself
    // is remembered, as the way back further down shows.
    QVERIFY(!entry->isCurrentShown());
    QTest::keyClick(page->inputRow()->field(), Qt::Key_Tab);
    QTRY_VERIFY(page->inputRow()->fileButton()->hasFocus());
    QTest::keyClick(page->inputRow()->fileButton(), Qt::Key_Backtab);
    QTRY_VERIFY(page->inputRow()->field()->hasFocus());
    QTest::keyClick(page->inputRow()->field(), Qt::Key_Backtab);
    QTRY_VERIFY(list->hasFocus());
    // Back on entry 9 and not on the newest: starting at the newest applies only to the first
    // visit.
    QCOMPARE(list->currentEntry(), 9);
    QVERIFY(entry->isCurrentShown());
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-keyboard")));
}

// Once the peer has fetched the whole file we offered, our entry says so, also when the
// conversation is opened again from the history.
void TestCommunicateWidget::fetchedOfferSaysWhoAndWhen()
{
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY(page);
    const QString path = m_data->filePath(QStringLiteral("minutes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 100,000 bytes, so that the part asked for below is clearly not the whole file.
    file.write(QByteArray(100'000, 'm'));
    file.close();
    FileOfferServer server(*m_downloads, 0, QHostAddress(QHostAddress::LocalHost));
    // The test makes the connection between the offer server and the home state itself. With
    // m_home as the context object it ends when the home state is destroyed.
    connect(&server, &FileOfferServer::fileServed, m_home.get(), [this](const QString &name, const QHostAddress &requester) { m_home->offers().fileServed(name, requester); });
    QVERIFY(server.startHttpServer());
    page->sendFile(path);
    QTRY_COMPARE(page->messageList()->entryCount(), 1);
    MessageEntry *entry = page->messageList()->entryAt(0);
    QCOMPARE(entry->fetchedText(), QString());

    // Runs curl with the extra options, throws the body away and returns true if it ended in time
    // and without an error. The spy's wait keeps the server in this process running meanwhile.
    const auto fetch = [&](const QStringList &extra) {
        QProcess curl;
        QSignalSpy finished(&curl, &QProcess::finished);
        curl.start(QStringLiteral("curl"), extra + QStringList{QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                                               QStringLiteral("http://127.0.0.1:%1/minutes.txt").arg(server.serverPort())});
        return finished.wait(60'000) && curl.exitCode() == 0;
    };
    // Only the size, or a part: not fetched.
    QVERIFY(fetch({QStringLiteral("-I")}));
    // The first hundred bytes only. Neither this nor the request for the headers above may count
    // as having fetched the file.
    QVERIFY(fetch({QStringLiteral("-r"), QStringLiteral("0-99")}));
    QTest::qWait(100);
    QCOMPARE(entry->fetchedText(), QString());
    QVERIFY(fetch({}));
    QTRY_VERIFY(!entry->fetchedText().isEmpty());
    // Only the form of the time is checked, as its value depends on when the test runs.
    QVERIFY2(QRegularExpression(QStringLiteral("^Fetched by Peer at \\d\\d:\\d\\d:\\d\\d$")).match(entry->fetchedText()).hasMatch(),
             qPrintable(entry->fetchedText()));
    QVERIFY(entry->findChild<QLabel *>(QStringLiteral("fetchedLabel"))->isVisible());
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-fetched")));

    // Another page, as after a restart: the history says it.
    page.reset();
    auto again = openDesktopPage();
    QVERIFY(again);
    QTRY_COMPARE(again->messageList()->entryCount(), 1);
    // The text comes from the stored history now: the page that saw the download has been
    // destroyed.
    QTRY_VERIFY2(again->messageList()->entryAt(0)->fetchedText().startsWith(QStringLiteral("Fetched by Peer at ")),
                 qPrintable(again->messageList()->entryAt(0)->fetchedText()));
}

// While the peer fetches a file we offered, our entry says how far it has got, from the offer
// server's own progress; the whole file sent, it says who fetched it and when.
void TestCommunicateWidget::offerShowsHowFarThePeerHasFetched()
{
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY(page);
    const QString path = m_data->filePath(QStringLiteral("plans.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(200'000, 'p'));
    file.close();
    // A message before it, whose row must not be told of the fetch.
    page->sendText(QStringLiteral("the plans follow"));
    QTRY_COMPARE(page->messageList()->entryCount(), 1);
    FileOfferServer server(*m_downloads, 0, QHostAddress(QHostAddress::LocalHost));
    // Reports a file that was sent whole. The next connection reports the steps on the way; the
    // entry needs both to go from "Sending" to "Fetched".
    connect(&server, &FileOfferServer::fileServed, m_home.get(),
            [this](const QString &name, const QHostAddress &requester) { m_home->offers().fileServed(name, requester); });
    connect(&server, &FileOfferServer::fileProgressed, m_home.get(),
            [this](const QString &name, const QHostAddress &requester, qint64 position, qint64 size) {
                m_home->offers().fileProgressed(name, requester, position, size);
            });
    QVERIFY(server.startHttpServer());
    page->sendFile(path);
    QTRY_COMPARE(page->messageList()->entryCount(), 2);
    MessageEntry *entry = page->messageList()->entryAt(1);
    QCOMPARE(entry->sendingText(), QString());

    auto *model = page->findChild<ConversationModel *>();
    QVERIFY(model);
    // Both spies are set up before the first download, so that they hold every change it causes.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy progressed(&m_home->offers(), &OfferedFiles::sendingProgressed);
    const auto fetch = [&](const QStringList &extra) {
        QProcess curl;
        QSignalSpy finished(&curl, &QProcess::finished);
        curl.start(QStringLiteral("curl"), extra + QStringList{QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                                               QStringLiteral("http://127.0.0.1:%1/plans.bin").arg(server.serverPort())});
        return finished.wait(60'000) && curl.exitCode() == 0;
    };
    // A part, as a fetch that was cut: the line says how far it got.
    QVERIFY(fetch({QStringLiteral("-r"), QStringLiteral("0-79999")}));
    // Bytes 0 to 79,999 are 80,000 of 200,000, which is 40 %. The line stays after the download
    // has stopped there.
    QTRY_COMPARE(entry->sendingText(), QStringLiteral("Sending to Peer: 40 %"));
    QCOMPARE(entry->fetchedText(), QString());
    QVERIFY(entry->findChild<QLabel *>(QStringLiteral("fetchedLabel"))->isVisible());
    QVERIFY(!progressed.isEmpty());
    // The third argument of the signal is the number of the row it concerns; it has to be the
    // offer's and not that of the text before it.
    QCOMPARE(progressed.last().at(2).toLongLong(), entry->rowId());
    const QModelIndex offerIndex = model->indexOf(entry->rowId());
    QCOMPARE(offerIndex.data(ConversationModel::SendingRole).toInt(), 40);
    int sendingChanges = 0;
    for (const QList<QVariant> &change : std::as_const(changed)) {
        // Other changes of the rows, such as the delivery of the text, arrive through the same
        // signal. Only those that name the sending role are judged.
        if (!change.at(2).value<QList<int>>().contains(ConversationModel::SendingRole))
            continue;
        ++sendingChanges;
        // First and last index are both the offer's row, so the change covers that row alone and
        // the other entries aren't asked to redraw.
        QCOMPARE(change.at(0).toModelIndex(), offerIndex);
        QCOMPARE(change.at(1).toModelIndex(), offerIndex);
    }
    // Without this the loop could have skipped every change, and its comparisons would have proved
    // nothing.
    QVERIFY(sendingChanges > 0);
    // -1 stands for nothing being sent and so differs from 0 %, a download that has just begun.
    QCOMPARE(model->index(0).data(ConversationModel::SendingRole).toInt(), -1);
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-sending")));

    // The rest, as a resumed fetch would ask for it; then the whole file.
    QVERIFY(fetch({QStringLiteral("-r"), QStringLiteral("80000-")}));
    // The share is taken from the position in the file, not from the bytes of this request:
    // 120,000 bytes alone would be 60 %, but they end at byte 200,000 of 200,000, which is 100.
    QTRY_COMPARE(offerIndex.data(ConversationModel::SendingRole).toInt(), 100);
    QVERIFY(fetch({}));
    QTRY_VERIFY2(entry->fetchedText().startsWith(QStringLiteral("Fetched by Peer at ")), qPrintable(entry->fetchedText()));
    // The two texts take turns: once the whole file is fetched, the entry no longer says that it
    // is being sent.
    QCOMPARE(entry->sendingText(), QString());
}

// The peer's offers that came one after another within seconds: the first entry saves them all
// and says how many they are and their total size; each file keeps its own saving. An offer that
// came later is not one of them.
void TestCommunicateWidget::offersThatCameTogetherSaveAll()
{
    const QString served = m_data->filePath(QStringLiteral("served"));
    QVERIFY(QDir().mkpath(served));
    const QStringList names{QStringLiteral("one.txt"), QStringLiteral("two.bin"), QStringLiteral("three.dat"),
                            QStringLiteral("later.txt")};
    const QList<qsizetype> sizes{1'000, 250'000, 40'000, 7};
    QList<Message> batch;
    for (int i = 0; i < names.size(); ++i) {
        QFile file(served + QLatin1Char('/') + names.at(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each file is filled with its own letter, from 'a' on, so a file saved under the wrong
        // name would show.
        file.write(QByteArray(sizes.at(i), char('a' + i)));
        file.close();
        m_downloads->append(file.fileName(), kPeerAddress);
        // An ordinary message is put before the last offer and ends the run of files. The
        // conversation thus has five rows: three offers, a text and a fourth offer.
        if (i == 3)
            batch.append(Message::received(kPeerAddress, QStringLiteral("1"), QStringLiteral("and this one too")));
        batch.append(Message::received(kPeerAddress, QStringLiteral("2"), names.at(i)));
    }
    // Stored as one batch directly in the store, so the rows get their times together and the
    // first three count as having come at once.
    QVERIFY(m_home->chatHistory().store().insertMessages(batch));

    const quint16 offerPort = test::freeTcpPort();
    FileOfferServer server(*m_downloads, offerPort, QHostAddress(QHostAddress::LocalHost));
    QVERIFY(server.startHttpServer());
    const QString folder = m_data->filePath(QStringLiteral("Downloads"));
    Downloader downloader(folder, offerPort);
    DownloadActions actions(downloader);
    actions.setOpener([](const QUrl &) {});
    actions.setRevealer([](const QString &) {});
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY(page);
    page->setDownloadActions(&actions);
    QTRY_COMPARE(page->messageList()->entryCount(), 5);
    const auto entry = [&](int index) { return page->messageList()->entryAt(index); };
    const auto panel = [&](int index) { return entry(index)->downloadPanel(); };
    // Row 3 is the text and has no panel; the other four are offers.
    QVERIFY(panel(0) && panel(1) && panel(2) && !panel(3) && panel(4));

    // Only the first entry of the group carries the names. The loop below makes sure that the
    // other members and the later offer say nothing of a group.
    QTRY_COMPARE(entry(0)->groupNames(), names.mid(0, 3));
    for (int i = 1; i < 5; ++i)
        QCOMPARE(entry(i)->groupNames(), QStringList());
    // 1,000 + 250,000 + 40,000 is 291,000 bytes. The text is formed with the program's own
    // sizeText(), so the test doesn't fix how sizes are written.
    QTRY_COMPARE(entry(0)->groupText(), QStringLiteral("Files: 3 · %1").arg(sizeText(sizes.at(0) + sizes.at(1) + sizes.at(2))));
    QCOMPARE(entry(4)->groupText(), QString());
    auto *saveAll = entry(0)->findChild<QPushButton *>(QStringLiteral("saveAllButton"));
    QVERIFY(saveAll && saveAll->isVisible());
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-save-all")));

    // One saved by hand first: "Save all" leaves it as it is.
    panel(1)->save();
    QTRY_COMPARE_WITH_TIMEOUT(panel(1)->shown(), DownloadPanel::Shown::Done, 30'000);
    // The number of this download is remembered; it would change if "Save all" fetched the file a
    // second time.
    const int savedByHand = panel(1)->downloadId();
    QTest::mouseClick(saveAll, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(panel(0)->shown(), DownloadPanel::Shown::Done, 30'000);
    QTRY_COMPARE_WITH_TIMEOUT(panel(2)->shown(), DownloadPanel::Shown::Done, 30'000);
    QCOMPARE(panel(1)->downloadId(), savedByHand);
    // The later offer was not saved along with the others; the missing file checked below confirms
    // it on disk.
    QCOMPARE(panel(4)->shown(), DownloadPanel::Shown::Nothing);
    for (int i = 0; i < 3; ++i) {
        QFile saved(folder + QLatin1Char('/') + names.at(i));
        QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(saved.fileName()));
        QCOMPARE(saved.readAll(), QByteArray(sizes.at(i), char('a' + i)));
    }
    QVERIFY(!QFile::exists(folder + QLatin1Char('/') + names.at(3)));
    // Three downloads in total: one started by hand and two by the button.
    QCOMPARE(downloader.views().size(), 3);
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-save-all-done")));
}

void TestCommunicateWidget::scrollsFromTheNewestToTheOldestOfTwentyThousand()
{
    constexpr int kCount = 20000;
    QList<Message> batch;
    for (int i = 0; i < kCount; ++i) {
        const QString text = QStringLiteral("message %1").arg(i);
        // Even numbers are own messages, odd ones received. The number in each text is its
        // position in the history, on which the checks for gaps rely.
        batch.append(i % 2 ? Message::received(kPeerAddress, QStringLiteral("1"), text)
                           : Message::sent(kPeerAddress, QStringLiteral("1"), text));
    }
    // One call for 20,000 rows, directly into the store; sending or receiving each of them would
    // take far longer.
    QVERIFY(m_home->chatHistory().store().insertMessages(batch));
    auto page = openDesktopPage(false);
    QVERIFY(page);
    MessageListView *list = page->messageList();
    // Opening loads a single page of the history, the newest one, and not the whole conversation.
    QTRY_COMPARE(list->entryCount(), ChatHistory::kHistoryPageSize);
    QTRY_VERIFY(list->verticalScrollBar()->value() > 0 && list->isAtEnd());
    ConversationModel *model = list->model();
    // Cuts off the words before the number, so a row of the model can be compared with its place
    // in the history.
    const auto number = [model](int row) {
        return model->at(row).message.content.mid(QStringLiteral("message ").size()).toInt();
    };
    QCOMPARE(number(model->rowCount() - 1), kCount - 1);

    // Scrolled to the top again and again: each time the page before loads above, the message
    // that was at the top stays where it was on screen, the rows run on without a gap, and the
    // list never holds more than the model's window nor more than a few entries as widgets.
    const auto onScreen = [list, model](qint64 rowId) {
        // The viewport's own offset is added, so the position is measured in the list. If the
        // viewport itself moves, that counts as a jump too.
        return list->visualRect(model->indexOf(rowId)).top() + list->viewport()->y();
    };
    int pages = 0;
    int largest = 0;
    int widgets = 0;
    while (!page->reachesStart()) {
        // The row is remembered by its number in the store, because its position in the model
        // changes when older rows are put above it.
        const qint64 topRow = model->at(0).id;
        const int firstBefore = number(0);
        list->verticalScrollBar()->setValue(0);
        // Measured after the jump to the top and before the event loop runs again, so it is the
        // place the message has before the older page is added.
        const int topOnScreen = onScreen(topRow);
        QTRY_VERIFY(number(0) < firstBefore);
        // The position is compared only when loading is over, since the sign of loading could
        // still take up room at the top.
        QTRY_VERIFY(!list->isLoading(MessageListView::Edge::Top));
        QVERIFY2(model->rowOf(topRow) >= 0, qPrintable(QStringLiteral("page %1: message %2 is no longer held").arg(pages).arg(firstBefore)));
        QCOMPARE(onScreen(topRow), topOnScreen);
        // Neighbours have to differ by exactly one. A page loaded twice, left out or put in the
        // wrong order would break the chain.
        for (int row = 1; row < model->rowCount(); ++row)
            QCOMPARE(number(row), number(row - 1) + 1);
        // Each load goes back by one page, and the last one stops at 0.
        QCOMPARE(number(0), std::max(0, firstBefore - ChatHistory::kHistoryPageSize));
        largest = std::max(largest, model->rowCount());
        widgets = std::max(widgets, int(list->openEntries().size()));
        ++pages;
    }
    // The first page is there from the opening, so one load fewer is needed than there are pages:
    // with a page of 100 that is 20,000 / 100 - 1 = 199.
    QCOMPARE(pages, kCount / ChatHistory::kHistoryPageSize - 1);
    QCOMPARE(number(0), 0);
    QVERIFY2(largest <= ConversationModel::kWindowRows, qPrintable(QString::number(largest)));
    // Most rows are painted without a widget of their own. Were there one per row, so long a
    // conversation would become slow to scroll.
    QVERIFY2(widgets <= 4, qPrintable(QString::number(widgets)));
    // The model's window has moved up with the reading: the newest messages were let go, so the
    // end is no longer held.
    QVERIFY(!page->reachesEnd());
    QCOMPARE(page->messages().size(), list->entryCount());
}

void TestCommunicateWidget::composerWritesSeveralLines()
{
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY2(page, "the page did not connect to the peer");
    ComposerField *field = page->inputRow()->field();
    QToolButton *send = page->inputRow()->sendButton();
    QCOMPARE(field->placeholderText(), QStringLiteral("Message Peer"));
    QVERIFY(!send->toolTip().isEmpty());
    QCOMPARE(send->accessibleName(), QStringLiteral("Send"));
    QVERIFY(!send->isEnabled());
    // Taken while the field is empty, to compare with when it has grown and when it has shrunk
    // again.
    const int oneLine = field->height();

    // Shift+Enter breaks the line and sends nothing; the field grows with it.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("line one"));
    QVERIFY(send->isEnabled());
    // Shift makes the difference: the same key without it sends the text further down.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(field, QStringLiteral("line two"));
    QCOMPARE(field->text(), QStringLiteral("line one\nline two"));
    QVERIFY(page->messages().isEmpty());
    for (int line = 3; line <= 5; ++line) {
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(field, QStringLiteral("line %1").arg(line));
    }
    QTRY_VERIFY(field->height() > oneLine);
    const int fiveLines = field->height();
    // Up to six lines; beyond them it scrolls, and the input row keeps the field whole.
    for (int line = 6; line <= 12; ++line) {
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(field, QStringLiteral("line %1").arg(line));
    }
    // Twelve lines are in the field, but its height is that of kMaxLines. The scroll bar checked
    // below gives access to the rest.
    QTRY_COMPARE(field->height(), field->heightForLines(ComposerField::kMaxLines));
    QVERIFY(field->height() > fiveLines);
    QVERIFY(field->verticalScrollBar()->maximum() > 0);
    QVERIFY(page->inputRow()->height() >= field->height());
    // The room comes from the list above it.
    QCOMPARE(page->messageList()->height(),
             style::kTalkListHeight - (page->inputRow()->height() - style::kInputRowHeight));
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-composer-lines")));

    // Enter sends the whole text, lines and all; the field is emptied and shrinks again.
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(m_peerReceived.size(), 1);
    const QJsonObject wire = QJsonDocument::fromJson(m_peerReceived.first().toUtf8()).object();
    QString expected = QStringLiteral("line one\nline two");
    for (int line = 3; line <= 12; ++line)
        expected += QStringLiteral("\nline %1").arg(line);
    QCOMPARE(wire.value(QStringLiteral("content")).toString(), expected);
    QTRY_COMPARE(page->messages().size(), 1);
    QCOMPARE(page->messages().last().content, expected);
    QCOMPARE(field->text(), QString());
    QVERIFY(!send->isEnabled());
    // With the text gone, the field returns to the height measured at the start, and the list
    // below gets its room back.
    QTRY_COMPARE(field->height(), oneLine);
    QCOMPARE(page->messageList()->height(), style::kTalkListHeight);

    // The button sends as Enter does.
    QTest::keyClicks(field, QStringLiteral("by the button"));
    QVERIFY(send->isEnabled());
    send->click();
    QTRY_COMPARE(m_peerReceived.size(), 2);
    QTRY_COMPARE(page->messages().size(), 2);
    QCOMPARE(page->messages().last().content, QStringLiteral("by the button"));
    QCOMPARE(field->text(), QString());
}

void TestCommunicateWidget::pastedImageIsOfferedAsAPngFile()
{
    QVERIFY(startPeer());
    auto page = openDesktopPage();
    QVERIFY2(page, "the page did not connect to the peer");
    // A small picture in a single colour that is easy to recognise after saving and loading.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(0x12, 0x80, 0xC0));
    // The clipboard takes ownership of the object, so it is not deleted here.
    auto *mime = new QMimeData;
    mime->setImageData(image);
    QApplication::clipboard()->setMimeData(mime);
    ComposerField *field = page->inputRow()->field();
    field->setFocus();
    // One second earlier, because the file name holds whole seconds: an image pasted at 10:00:05.9
    // is named 10:00:05, which would seem to lie before the paste.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    field->paste();

    QTRY_COMPARE(m_downloads->entries().size(), 1);
    const QString path = m_downloads->entries().first().path;
    const QFileInfo file(path);
    QCOMPARE(file.suffix(), QStringLiteral("png"));
    QCOMPARE(file.absolutePath(), QFileInfo(InputRow::pastedImagesFolder()).absoluteFilePath());
    // Named with the time it was pasted.
    const QDateTime named = QDateTime::fromString(file.completeBaseName().mid(6, 15), QStringLiteral("yyyyMMdd-HHmmss"));
    // The name without its ending has six characters before the time, followed by the fifteen of
    // yyyyMMdd-HHmmss. A name of another form gives an invalid time and fails here.
    QVERIFY2(named.isValid() && named >= before.addSecs(-1) && named <= QDateTime::currentDateTime(), qPrintable(file.fileName()));
    QImage saved;
    QVERIFY(saved.load(path, "PNG"));
    QCOMPARE(saved.size(), image.size());
    // The exact colour has to come back, which PNG allows because it stores pixels without loss.
    QCOMPARE(saved.pixelColor(5, 5), QColor(0x12, 0x80, 0xC0));
    QTRY_COMPARE(page->messages().size(), 1);
    QCOMPARE(page->messages().last().type, QStringLiteral("2"));
    // On the page, the pasted image is an ordinary file offer, with type "2" and the file name as
    // its content.
    QCOMPARE(page->messages().last().content, file.fileName());
    QTRY_COMPARE(m_peerReceived.size(), 1);
    // Nothing of it was typed into the field.
    QCOMPARE(field->text(), QString());
    // Two in the same second keep apart.
    const QString again = InputRow::savePastedImage(image, named);
    // Saved with the very time of the first image, so only something added to the name can keep
    // the first file from being overwritten.
    QVERIFY(!again.isEmpty() && again != path);
    // The images lie in the program's own folder for pasted images and not in m_data, so cleanup()
    // would not remove them.
    QFile::remove(path);
    QFile::remove(again);
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCommunicateWidget)
#include "tst_communicatewidget.moc"
