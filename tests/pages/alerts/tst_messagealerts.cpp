/*
 * Feeds messages from loopback peers to a real window and checks what it counts, notifies and
 * clears as conversations open and the focus moves. init() builds a new fixture for each test; the
 * window tests then call openWindow(), which installs the sink, and listPeers(), whose three peers
 * they address by index. Effects are read back from the device list's badges, the totals kept by
 * the alerts and the notifications recorded by the sink. Giving the focus to a second window turns
 * messages that are only counted into ones that are also notified. The tests of notification text
 * and of badge painting do without the main window.
 */
#include "common/preferences.h"
#include "download/downloader.h"
#include "download/offersizeprobe.h"
#include "common/typedobject.h"
#include "l10n/l10n.h"
#include "pages/devicelist/devicedelegate.h"
#include "pages/devicelist/devicelistmodel.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/window/mainwindow.h"
#include "pages/alerts/messagealerts.h"
#include "pages/window/myhomepage.h"
#include "pages/alerts/notificationsink.h"
#include "pages/window/pagestack.h"
#include "pages/style/pagestyle.h"
#include "pages/settings/settingswidget.h"
#include "pages/alerts/trayicon.h"
#include "pagesfixture.h"
#include "pagestesting.h"
#include "shell/autoaccept.h"
#include "shell/peertable.h"
#include "shell/tools.h"
#include "store/message.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QSignalSpy>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QDir>
#include <QScopeGuard>
#include <QTest>

using namespace ryvo;

namespace {

// Records what the window asks the desktop to show.
class RecordingSink : public NotificationSink
{
    Q_OBJECT

public:
    // Kept in the order of arrival, so a test can compare the whole list and so catch extra
    // notifications as well as missing ones.
    QList<Notification> shown;
    QStringList withdrawn;

    void show(const Notification &notification) override { shown.append(notification); }
    void withdraw(const QString &peerAddress) override { withdrawn.append(peerAddress); }
};

// Takes a whole string as its piece, so an emoji made of several UTF-16 units is repeated intact.
// With zero or fewer times the result is empty.
QString repeated(const QString &piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

// Unread counts, notifications and the tray icon of the window, over the real core; the desktop's
// notification service is replaced by a recording sink.
class TestMessageAlerts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_environment = std::make_unique<test::PagesEnvironment>(); }
    void cleanupTestCase() { m_environment.reset(); }
    void init();
    void cleanup();

    void notificationText_data();
    void notificationText();
    void badgesCountWhatIsNotOnScreenAndOpeningClears();
    void backgroundMessagesNotifyAndActivationClears();
    void activatingANotificationRaisesOnItsConversation_data();
    void activatingANotificationRaisesOnItsConversation();
    void settingTurnsNotificationsOff();
    void settingLeavesTheTextOut();
    void filesSavedWithoutAClickNotify();
    void countsSurviveARestart();
    void trayShowsUnreadAndItsMenuActs();
    void badgesRender_data();
    void badgesRender();

private:
    void openWindow(bool phone = false);
    void listPeers();
    void sendWindowToBackground();
    int badge(const QString &address) const;
    // Valid for 0 to 2 once listPeers() has run, and not after m_peers is cleared.
    QString address(int peer) const { return m_peers.at(peer)->address(); }

    std::unique_ptr<test::PagesEnvironment> m_environment;
    std::unique_ptr<test::PagesFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<QWidget> m_otherWindow;
    // Not owned: openWindow() hands the sink itself to the window's alerts, so this pointer must
    // not be used once that window is gone.
    RecordingSink *m_sink = nullptr;
    QList<std::shared_ptr<test::LoopbackPeer>> m_peers;
};

// A test that failed halfway may have left notifications off or the phone layout on, so both are
// set again before each test.
void TestMessageAlerts::init()
{
    Tools::setPhoneForTesting(false);
    QVERIFY(Preferences::setNotificationsEnabled(true));
    m_fixture = std::make_unique<test::PagesFixture>();
}

// The windows go before the peers and the fixture, because the window was opened over the
// fixture's home state. The palette belongs to the whole application and would otherwise stay dark
// after the dark row of badgesRender().
void TestMessageAlerts::cleanup()
{
    m_otherWindow.reset();
    m_window.reset();
    m_sink = nullptr;
    m_peers.clear();
    m_fixture.reset();
    Tools::setPhoneForTesting(false);
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void TestMessageAlerts::openWindow(bool phone)
{
    m_window = m_fixture->openWindow(phone);
    QVERIFY(m_window);
    auto sink = std::make_unique<RecordingSink>();
    // Taken before the move, which leaves the local unique_ptr empty.
    m_sink = sink.get();
    m_window->alerts().setNotificationSink(std::move(sink));
    m_window->activateWindow();
    // Whether a message counts as seen depends on the window being active, so a test may not go on
    // before it is.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Lists Anna as peer 0, the Studio iMac as 1 and Ben as 2, numbered 70, 71 and 72. The numbers
// must come out the same on each call: countsSurviveARestart() calls this twice and expects the
// stored counts to find the same peers again.
void TestMessageAlerts::listPeers()
{
    const char *names[] = {"Anna's Pixel 8", "Studio iMac", "Ben's iPhone"};
    int n = 70;
    for (const char *name : names) {
        // The peer is tied to the discovery port of the current fixture, so a new fixture needs
        // new peers.
        auto peer = std::make_shared<test::LoopbackPeer>(n++, m_fixture->discoveryPort());
        QVERIFY(m_fixture->list(*peer, QString::fromUtf8(name), QStringLiteral("01")));
        m_peers.append(peer);
    }
}

// Another window of the desktop takes the focus.
void TestMessageAlerts::sendWindowToBackground()
{
    m_otherWindow = std::make_unique<QWidget>();
    m_otherWindow->resize(200, 100);
    m_otherWindow->show();
    m_otherWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_otherWindow.get()));
    // The new window being active is not enough: the tests rely on the main window having lost the
    // focus.
    QVERIFY(!m_window->isActiveWindow());
}

// The count the device list shows on the peer's row; -1 when the peer has no row.
int TestMessageAlerts::badge(const QString &address) const
{
    // Reads the model behind the view by its roles, so the result is what the list has been given
    // to paint and not what the alerts hold.
    auto *view = m_window->homePage().deviceKey()->findChild<QListView *>(QStringLiteral("deviceList"));
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(DeviceListModel::AddressRole).toString() == address)
            return index.data(DeviceListModel::UnreadRole).toInt();
    }
    // Kept apart from 0, which means a listed peer with nothing unread.
    return -1;
}

// The rows pin down two limits, 120 characters for the body and 64 for the title, with the
// ellipsis counted in both.
void TestMessageAlerts::notificationText_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("peerName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");

    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    const QString anna = s("Anna");
    const QString a = s("a");
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("first line of a text") << s("1") << s("Lunch at 12?\nI booked the table") << anna << anna << s("Lunch at 12?");
    // The first line is empty and the second holds only a space and a carriage return, so both are
    // skipped. The third loses the blanks at its ends and gives "hi there".
    QTest::newRow("blank lines before it") << s("1") << s("\n \r\n  hi there  \r\nmore") << anna << anna << s("hi there");
    // The text is not escaped at this stage; the D-Bus test sees the escaping only for a service
    // that understands markup.
    QTest::newRow("markup stays literal") << s("1") << s("<b>bold</b> &amp; co") << anna << anna << s("<b>bold</b> &amp; co");
    QTest::newRow("as long as allowed") << s("1") << repeated(a, 120) << anna << anna << repeated(a, 120);
    // One character too many costs two: 119 are kept and the ellipsis makes 120.
    QTest::newRow("longer") << s("1") << repeated(a, 121) << anna << anna << repeated(a, 119) + ellipsis;
    // A thumb with its skin tone is one character: it is kept whole or left out.
    const QString thumb = s("\U0001F44D\U0001F3FD");
    // Each thumb takes four UTF-16 units but counts as one character, so the text has 118 + 3 =
    // 121 and is cut. What stays is 118 + 1 + the ellipsis = 120 characters, though that is 123
    // units; a limit in units would cut inside the second code point or drop the thumb.
    QTest::newRow("emoji kept whole") << s("1") << repeated(a, 118) + repeated(thumb, 3) << anna << anna
                                      << repeated(a, 118) + thumb + ellipsis;
    // Only the part after the last slash is shown, so the sender's folders stay out of the
    // notification.
    QTest::newRow("file offer") << s("2") << s("/home/ben/Pictures/holiday 2026.jpg") << anna << anna << s("File holiday 2026.jpg");
    // The prefix counts too: "File " is 5 characters, 114 of the name follow, and the ellipsis
    // makes 120.
    QTest::newRow("long file name") << s("2") << s("/tmp/") + repeated(s("b"), 200) << anna << anna
                                    << s("File ") + repeated(s("b"), 114) + ellipsis;
    // With no name to show, the title falls back to the peer's address.
    QTest::newRow("unnamed peer") << s("1") << s("hi") << QString() << s("127.0.0.9") << s("hi");
    // 63 characters and the ellipsis make the 64 allowed.
    QTest::newRow("long peer name") << s("1") << s("hi") << repeated(s("n"), 100) << repeated(s("n"), 63) + ellipsis << s("hi");
    // Only the first line of a name becomes the title.
    QTest::newRow("peer name of two lines") << s("1") << s("hi") << s("Anna\nfake title") << anna << s("hi");
}

// Calls forMessage() directly, so the rules for the text are checked without a window, a sink or
// the preferences.
void TestMessageAlerts::notificationText()
{
    QFETCH(QString, type);
    QFETCH(QString, content);
    QFETCH(QString, peerName);
    const Notification notification =
        Notification::forMessage(Message::received(QStringLiteral("127.0.0.9"), type, content), peerName);
    QCOMPARE(notification.peerAddress, QStringLiteral("127.0.0.9"));
    QTEST(notification.title, "title");
    QTEST(notification.body, "body");
}

// Walks one window through the cases in turn, each step building on the counts left by the one
// before, so the order of the blocks matters.
void TestMessageAlerts::badgesCountWhatIsNotOnScreenAndOpeningClears()
{
    openWindow();
    listPeers();
    DeviceWidget &list = *m_window->homePage().deviceKey();
    QVERIFY(list.chooseAddress(address(0)));
    QCOMPARE(m_window->homePage().openConversationAddress(), address(0));

    QVERIFY(m_fixture->receive(address(1), QStringLiteral("1"), QStringLiteral("one")));
    QVERIFY(m_fixture->receive(address(1), QStringLiteral("1"), QStringLiteral("two")));
    QVERIFY(m_fixture->receive(address(2), QStringLiteral("2"), QStringLiteral("/tmp/a.txt")));
    // The open conversation in the active window shows its message: nothing to count.
    QVERIFY(m_fixture->receive(address(0), QStringLiteral("1"), QStringLiteral("seen")));
    QCOMPARE(badge(address(0)), 0);
    QCOMPARE(badge(address(1)), 2);
    QCOMPARE(badge(address(2)), 1);
    // Two from the Studio iMac and one file offer from Ben; Anna's message was seen and adds
    // nothing.
    QCOMPARE(m_window->alerts().counts().total(), 3);
    auto *view = list.findChild<QListView *>(QStringLiteral("deviceList"));
    // Row 1 is the second peer listed. The type "01" it was listed with is spoken as "Android",
    // whatever the name says.
    QCOMPARE(view->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Studio iMac, Android, 2 unread"));
    // Nothing is notified while the window is active.
    QVERIFY(m_sink->shown.isEmpty());

    QVERIFY(list.chooseAddress(address(1)));
    QCOMPARE(badge(address(1)), 0);
    QCOMPARE(badge(address(2)), 1);
    QCOMPARE(m_window->alerts().counts().total(), 1);
    // The withdrawal is asked for although nothing had been shown for this peer. Opening Anna's
    // conversation at the start, with nothing unread, asked for none.
    QCOMPARE(m_sink->withdrawn, QStringList{address(1)});

    // A page over the conversation hides it: its messages count until the page is closed.
    m_window->homePage().openSettings();
    // With the settings on top no conversation counts as open, which is why the next message is
    // counted although its peer is still the chosen one.
    QVERIFY(m_window->homePage().openConversationAddress().isEmpty());
    QVERIFY(m_fixture->receive(address(1), QStringLiteral("1"), QStringLiteral("behind the settings")));
    QCOMPARE(badge(address(1)), 1);
    m_window->pages().pop();
    QCOMPARE(badge(address(1)), 0);

    // A refresh empties the list; a peer heard again has its count back.
    QVERIFY(m_fixture->receive(address(2), QStringLiteral("1"), QStringLiteral("again")));
    m_window->homePage().deviceKey()->refresh();
    // Refreshing drops the row but not the count behind it: the earlier file offer and "again"
    // make the 2 expected once Ben is listed anew.
    QCOMPARE(badge(address(2)), -1);
    QVERIFY(m_fixture->list(*m_peers.at(2), QStringLiteral("Ben's iPhone"), QStringLiteral("03")));
    // The row comes back through discovery, so it may take a few turns of the event loop.
    QTRY_COMPARE(badge(address(2)), 2);
}

void TestMessageAlerts::backgroundMessagesNotifyAndActivationClears()
{
    openWindow();
    listPeers();
    QVERIFY(m_window->homePage().deviceKey()->chooseAddress(address(0)));
    // Anna's conversation stays open, but in a window without the focus it no longer makes her
    // messages seen.
    sendWindowToBackground();

    QVERIFY(m_fixture->receive(address(0), QStringLiteral("1"), QStringLiteral("hello\nsecond line")));
    QVERIFY(m_fixture->receive(address(2), QStringLiteral("2"), QStringLiteral("/home/ben/notes.txt")));
    QCOMPARE(badge(address(0)), 1);
    QCOMPARE(badge(address(2)), 1);
    // Address, title and body, in the order the messages came in. The second line of Anna's text
    // and the folder of Ben's file are left out.
    const QList<Notification> expected{
        {address(0), QStringLiteral("Anna's Pixel 8"), QStringLiteral("hello")},
        {address(2), QStringLiteral("Ben's iPhone"), QStringLiteral("File notes.txt")},
    };
    QCOMPARE(m_sink->shown, expected);

    // Back in front, on Anna's conversation: hers is read, Ben's is not.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(badge(address(0)), 0);
    QCOMPARE(badge(address(2)), 1);
    // Activation withdraws for the open conversation alone; Ben's notification stays until his is
    // opened.
    QCOMPARE(m_sink->withdrawn, QStringList{address(0)});
}

void TestMessageAlerts::activatingANotificationRaisesOnItsConversation_data()
{
    QTest::addColumn<bool>("phone");
    QTest::newRow("desktop") << false;
    QTest::newRow("phone") << true;
}

// Starts from the least helpful state, with another peer chosen, the settings on top and the focus
// elsewhere, and expects one activation to undo all three, in both layouts.
void TestMessageAlerts::activatingANotificationRaisesOnItsConversation()
{
    QFETCH(bool, phone);
    openWindow(phone);
    listPeers();
    QVERIFY(m_window->homePage().deviceKey()->chooseAddress(address(0)));
    // Whatever page is on top, the conversation comes to the front.
    m_window->homePage().openSettings();
    sendWindowToBackground();
    QVERIFY(m_fixture->receive(address(1), QStringLiteral("1"), QStringLiteral("are you there?")));
    QCOMPARE(m_sink->shown.size(), 1);
    QCOMPARE(badge(address(1)), 1);

    // Emitted by the test in place of a click on the desktop's notification.
    emit m_sink->activated(address(1));
    // The window system grants activation in its own time, so this is polled; the checks after it
    // rely on the conversation being open by then.
    QTRY_VERIFY(m_window->isActiveWindow());
    QCOMPARE(m_window->homePage().openConversationAddress(), address(1));
    QCOMPARE(m_window->homePage().communicateKey()->device().deviceName, QStringLiteral("Studio iMac"));
    QCOMPARE(badge(address(1)), 0);
    // The selection in the list has to move along with the conversation, or the two would show
    // different peers.
    QCOMPARE(m_window->homePage().deviceKey()->selectedIP(), address(1));
}

void TestMessageAlerts::settingTurnsNotificationsOff()
{
    openWindow();
    listPeers();
    m_window->homePage().openSettings();
    auto *settings = qobject_cast<SettingsWidget *>(m_window->pages().top());
    QVERIFY(settings);
    QCheckBox *box = settings->notificationsBox();
    QVERIFY(box->isChecked());
    QVERIFY(test::saveRender(*m_window, QStringLiteral("settings-notifications")));
    // A real click goes through the box's own input handling, where setChecked() would only change
    // its state.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    // A missing value is taken as true and so fails the check: false must really have been stored.
    QCOMPARE(Preferences::notificationsEnabled().value_or(true), false);

    sendWindowToBackground();
    QVERIFY(m_fixture->receive(address(0), QStringLiteral("1"), QStringLiteral("quiet")));
    // The setting silences notifications only; counting goes on.
    QCOMPARE(badge(address(0)), 1);
    QVERIFY(m_sink->shown.isEmpty());

    // A settings page opened later shows what is stored; turned on, it takes effect at once.
    m_window->pages().pop();
    m_window->homePage().openSettings();
    settings = qobject_cast<SettingsWidget *>(m_window->pages().top());
    QVERIFY(!settings->notificationsBox()->isChecked());
    settings->notificationsBox()->setChecked(true);
    // The window is still in the background, as changing pages inside it does not move the focus.
    // Only "loud" is shown: "quiet" is not delivered late, though both are in the count of 2.
    QVERIFY(m_fixture->receive(address(0), QStringLiteral("1"), QStringLiteral("loud")));
    QCOMPARE(m_sink->shown.size(), 1);
    QCOMPARE(m_sink->shown.first().body, QStringLiteral("loud"));
    QCOMPARE(badge(address(0)), 2);
}

void TestMessageAlerts::settingLeavesTheTextOut()
{
    openWindow();
    listPeers();
    m_window->homePage().openSettings();
    auto *settings = qobject_cast<SettingsWidget *>(m_window->pages().top());
    QVERIFY(settings);
    QVERIFY(settings->notificationTextBox()->isChecked());
    QTest::mouseClick(settings->notificationTextBox(), Qt::LeftButton);
    QCOMPARE(Preferences::notificationTextShown().value_or(true), false);
    // Without notifications there is no text to leave out: the box waits for them.
    settings->notificationsBox()->setChecked(false);
    QVERIFY(!settings->notificationTextBox()->isEnabled());
    // Turning notifications back on is needed for the rest of the test, which expects one to be
    // shown without its text.
    settings->notificationsBox()->setChecked(true);
    QVERIFY(settings->notificationTextBox()->isEnabled());

    sendWindowToBackground();
    QVERIFY(m_fixture->receive(address(1), QStringLiteral("1"), QStringLiteral("the secret plan")));
    // The peer's name stays in the title; only the message gives way to a fixed sentence.
    const QList<Notification> expected{{address(1), QStringLiteral("Studio iMac"), QStringLiteral("New message")}};
    QCOMPARE(m_sink->shown, expected);
}

// Emits the signal of AutoAccept itself, so no file is downloaded or written; what is tested is
// the window's answer to it.
void TestMessageAlerts::filesSavedWithoutAClickNotify()
{
    Downloader downloader(QDir::tempPath());
    OfferSizeProbe sizes;
    AutoAccept accept(m_fixture->home().trust(), downloader, sizes, {}, {});
    // Set before openWindow(), so the window finds it in place when it is built.
    m_fixture->home().setAutoAccept(&accept);
    // The home state outlives this function and accept does not. Declared after accept, the guard
    // runs before accept is destroyed, also when a check returns early, and leaves no dangling
    // pointer behind.
    const auto forget = qScopeGuard([this] { m_fixture->home().setAutoAccept(nullptr); });
    openWindow();
    listPeers();
    // On screen, the entry itself tells it.
    emit accept.saved(address(0), QStringLiteral("report.pdf"), QStringLiteral("/tmp/report.pdf"));
    QVERIFY(m_sink->shown.isEmpty());
    sendWindowToBackground();
    emit accept.saved(address(0), QStringLiteral("report.pdf"), QStringLiteral("/tmp/report.pdf"));
    const QList<Notification> expected{{address(0), QStringLiteral("Anna's Pixel 8"), QStringLiteral("Saved report.pdf")}};
    QCOMPARE(m_sink->shown, expected);
    // Stored while the window is open: the next notification already has to follow it, without a
    // new window.
    QVERIFY(Preferences::setNotificationTextShown(false));
    emit accept.saved(address(0), QStringLiteral("secret.pdf"), QStringLiteral("/tmp/secret.pdf"));
    QCOMPARE(m_sink->shown.last().body, QStringLiteral("File saved"));
}

void TestMessageAlerts::countsSurviveARestart()
{
    openWindow();
    listPeers();
    sendWindowToBackground();
    QVERIFY(m_fixture->receive(address(0), QStringLiteral("1"), QStringLiteral("one")));
    QVERIFY(m_fixture->receive(address(0), QStringLiteral("1"), QStringLiteral("two")));
    QVERIFY(m_fixture->receive(address(2), QStringLiteral("1"), QStringLiteral("three")));
    QCOMPARE(badge(address(0)), 2);

    // A new window over a new home state, as after a restart: the peers are heard again and
    // their counts are back, before and after they are listed.
    m_otherWindow.reset();
    m_window.reset();
    // These peers belong to the old fixture's discovery port and have to be made again for the new
    // one.
    m_peers.clear();
    // KeepPreferences carries over what the first run stored; the counts are expected to come back
    // from there.
    m_fixture = std::make_unique<test::PagesFixture>(test::PagesFixture::KeepPreferences);
    openWindow();
    // Checked before any peer is listed: 2 from Anna and 1 from Ben are known by address alone.
    QCOMPARE(m_window->alerts().counts().total(), 3);
    listPeers();
    QCOMPARE(badge(address(0)), 2);
    QCOMPARE(badge(address(1)), 0);
    QCOMPARE(badge(address(2)), 1);

    // What was seen is not counted at the next start either.
    QVERIFY(m_window->homePage().deviceKey()->chooseAddress(address(0)));
    QCOMPARE(badge(address(0)), 0);
    // address() reads m_peers, which is cleared just below, so Ben's address is kept first.
    const QString ben = address(2);
    m_window.reset();
    m_peers.clear();
    m_fixture = std::make_unique<test::PagesFixture>(test::PagesFixture::KeepPreferences);
    openWindow();
    // Anna's 2 were cleared in the run before, which leaves 3 - 2 = 1. No peer is listed this
    // time, so the count is read from the alerts and not from a badge.
    QCOMPARE(m_window->alerts().counts().total(), 1);
    QCOMPARE(m_window->alerts().counts().count(ben), 1);
}

void TestMessageAlerts::trayShowsUnreadAndItsMenuActs()
{
    openWindow();
    listPeers();
    TrayIcon *tray = m_window->alerts().createTrayIcon();
    QVERIFY(tray);
    QCOMPARE(tray->trayIcon()->toolTip(), QStringLiteral("RYVO"));
    // The icon with nothing unread, taken first so that it can be compared with the later states.
    const QImage read = tray->trayIcon()->icon().pixmap(32).toImage();

    sendWindowToBackground();
    QVERIFY(m_fixture->receive(address(0), QStringLiteral("1"), QStringLiteral("one")));
    QVERIFY(m_fixture->receive(address(1), QStringLiteral("1"), QStringLiteral("two")));
    QCOMPARE(tray->unreadTotal(), 2);
    QCOMPARE(tray->trayIcon()->toolTip(), QStringLiteral("RYVO: 2 unread messages"));
    const QImage unread = tray->trayIcon()->icon().pixmap(32).toImage();
    QVERIFY(unread != read);
    // The dot sits at the top right corner, in its own colour.
    QCOMPARE(unread.pixelColor(32 - 8, 8).rgb(), style::kUnreadDotColor.rgb());

    tray->showAction()->trigger();
    QTRY_VERIFY(m_window->isActiveWindow());
    // Raising the window from the tray opens no conversation by itself, so each of the two must be
    // chosen before the total falls to 0.
    QVERIFY(m_window->homePage().deviceKey()->chooseAddress(address(0)));
    QVERIFY(m_window->homePage().deviceKey()->chooseAddress(address(1)));
    QCOMPARE(tray->unreadTotal(), 0);
    QCOMPARE(tray->trayIcon()->toolTip(), QStringLiteral("RYVO"));
    // Pixel for pixel the first icon again, so nothing of the dot may remain.
    QCOMPARE(tray->trayIcon()->icon().pixmap(32).toImage(), read);

    // Quit closes the window, which stops the services and ends the program as a close does.
    QSignalSpy stopped(&m_fixture->home(), &HomeState::stopped);
    QSignalSpy pageClosed(m_window.get(), &MainWindow::pageClosed);
    tray->quitAction()->trigger();
    QCOMPARE(stopped.size(), 1);
    QTRY_COMPARE(pageClosed.size(), 1);
}

void TestMessageAlerts::badgesRender_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Paints a device list on its own and reads single pixels back, so a badge that is misplaced,
// miscoloured or overlapped by a name fails without a reference picture.
void TestMessageAlerts::badgesRender()
{
    QFETCH(bool, dark);
    // Set before the list is created, so it is built and painted with the dark colours; cleanup()
    // puts the standard palette back.
    if (dark)
        QApplication::setPalette(test::darkPalette());
    QCOMPARE(DeviceDelegate::badgeText(0), QString());
    QCOMPARE(DeviceDelegate::badgeText(99), QStringLiteral("99"));
    QCOMPARE(DeviceDelegate::badgeText(100), QStringLiteral("99+"));

    // A crowded list: long names and previews, the selected row among the badged ones.
    PeerTable table;
    // Covers no badge, one figure, two figures and more than 99, the last shown as "99+". Entry i
    // belongs to the address 10.0.0.(i + 1) and to row i.
    const QList<int> counts{1, 12, 0, 150, 3, 0, 1, 12, 100, 0, 0, 7};
    for (int i = 0; i < counts.size(); ++i) {
        const QString address = QStringLiteral("10.0.0.%1").arg(i + 1);
        // Cycles through the types 01 to 05: entry 4 gets 05 and entry 5 starts again at 01.
        const QString type = QStringLiteral("0%1").arg(i % 5 + 1);
        const QJsonObject announcement{
            {QStringLiteral("deviceName"), i % 3 == 0 ? QStringLiteral("Reception desk PC with a very long name indeed %1").arg(i)
                                                      : QStringLiteral("Peer %1").arg(i)},
            {QStringLiteral("type"), type}};
        QVERIFY(table.foundServer(TypedObject{announcement, type}, address));
        table.setPreview(address, QStringLiteral("See you at the station at 5, I will bring the tickets"));
    }
    DeviceWidget list({}, {});
    list.updateDevices(table);
    // This is row 1, with 12 unread. The counts are set afterwards and straight on the list, so
    // the selected row keeps its badge.
    list.chooseAddress(QStringLiteral("10.0.0.2"));
    for (int i = 0; i < counts.size(); ++i)
        list.setUnreadCount(table.devices().at(i)->ipAddress, counts.at(i));
    list.resize(style::kDeviceListWidth, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(test::saveRender(list, dark ? QStringLiteral("device-badges-dark") : QStringLiteral("device-badges-light")));

    auto *view = list.findChild<QListView *>(QStringLiteral("deviceList"));
    // Grabs the viewport and not the whole list, because visualRect() answers in viewport
    // coordinates and can then be used on the image directly.
    const QImage image = view->viewport()->grab().toImage();
    // Long names with one, with "99+" and on the selected row, all in full view.
    for (int row : {0, 1, 3, 6}) {
        const QModelIndex index = view->model()->index(row, 0);
        // Rows span the viewport: never under its scroll bar.
        const QRect rect = view->visualRect(index).intersected(view->viewport()->rect());
        // The area inside the row's padding, from which badgeRect() places the badge; the strip
        // outside it stays free for the background sample below.
        const QRect content = rect.adjusted(style::kDeviceRowPadding, style::kDeviceRowPadding,
                                            -style::kDeviceRowPadding, -style::kDeviceRowPadding);
        const QRect badge = DeviceDelegate::badgeRect(content, DeviceDelegate::badgeText(counts.at(row)), view->font());
        QVERIFY(rect.contains(badge));
        // Inside the pill, left of its figures: the badge's own colour.
        QCOMPARE(image.pixelColor(badge.left() + 4, badge.center().y()).rgb(), style::kUnreadBadgeColor.rgb());
        // The long name is elided before the badge: the gap in front of it shows the row's own
        // background (tinted where the row is hovered or selected), as the padding at its right does.
        const QRgb background = image.pixel(rect.right() - style::kDeviceRowPadding / 2, content.center().y());
        // Covers the full height of the content, over the columns from badge.left() -
        // kUnreadBadgeSpacing to badge.left() - 2; the column touching the pill is left out. A
        // single pixel of a name running into the gap fails the check and reports its place.
        for (int x = badge.left() - style::kUnreadBadgeSpacing; x < badge.left() - 1; ++x) {
            for (int y = content.top(); y <= content.bottom(); ++y)
                QVERIFY2(image.pixel(x, y) == background, qPrintable(QStringLiteral("row %1 x %2 y %3").arg(row).arg(x).arg(y)));
        }
    }
}

QTEST_MAIN(TestMessageAlerts)
#include "tst_messagealerts.moc"
