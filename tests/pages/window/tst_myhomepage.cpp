#include "l10n/l10n.h"
#include "pages/conversation/communicatewidget.h"
#include "pages/conversation/composerfield.h"
#include "pages/conversation/messagelistview.h"
#include "pages/common/appbar.h"
#include "pages/conversation/welcomeview.h"
#include "pages/search/searchpanel.h"
#include "pages/devicelist/devicelistmodel.h"
#include "pages/devicelist/devicelistview.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/window/mainwindow.h"
#include "pages/window/myhomepage.h"
#include "pages/window/pagestack.h"
#include "pages/style/pagestyle.h"
#include "pages/window/panedivider.h"
#include "contrast.h"
#include "pagesfixture.h"
#include "pagestesting.h"
#include "shell/tools.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

using namespace ryvo;

namespace {

// Takes the URLs that the program hands to the system's URL opener.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // In the order opened, so a test can also see that a click opened exactly one address.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this by its name, given as a string, so it must stay a slot that
    // takes a QUrl.
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// The home page in both layouts, over the real core.
class TestMyHomePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_environment = std::make_unique<test::PagesEnvironment>(); }
    void cleanupTestCase() { m_environment.reset(); }
    void init();
    void cleanup();

    void desktopLayout();
    void pagesTheFirstFrameDoesNotShowAreBuiltLater();
    void phoneLayoutAndItsActions();
    void menuEntriesAreRecognisedByTheirTexts_data();
    void menuEntriesAreRecognisedByTheirTexts();
    void phoneConversationShowsAPeerNameLiterally();
    void followsTheApplicationPalette();
    void appBarButtonsStayReadableUnderTheMouse_data();
    void appBarButtonsStayReadableUnderTheMouse();
    void tabGoesFromTheDeviceListToTheConversation();
    void rendersWithPeers();

private:
    void listPeers();

    // Lives for the whole run, while the fixture, the window and the peers below are made anew for
    // each test and each data row.
    std::unique_ptr<test::PagesEnvironment> m_environment;
    std::unique_ptr<test::PagesFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
    QList<std::shared_ptr<test::LoopbackPeer>> m_peers;
};

// Sets the desktop layout before the fixture exists; a test that wants the phone layout asks
// openWindow() for it.
void TestMyHomePage::init()
{
    Tools::setPhoneForTesting(false);
    m_fixture = std::make_unique<test::PagesFixture>();
}

void TestMyHomePage::cleanup()
{
    // The window goes first because it shows the state that the fixture holds; the fixture goes
    // last.
    m_window.reset();
    m_peers.clear();
    m_fixture.reset();
    Tools::setPhoneForTesting(false);
    // Some tests set the dark palette for the whole application; without this the tests after them
    // would start dark.
    QApplication::setPalette(QApplication::style()->standardPalette());
}

// Fills the device list with six peers, numbered 50 to 55, and lets three of them send a message.
// Needs the fixture, and is called with the window already open, so the rows appear in a page that
// is being shown.
void TestMyHomePage::listPeers()
{
    // The rows cover the types 01 to 05, a peer with an empty type, and a name far longer than the
    // others.
    const struct
    {
        const char *name;
        const char *type;
    } peers[] = {
        {"Anna's Pixel 8", "01"},
        {"Studio iMac", "02"},
        {"Ben's iPhone", "03"},
        {"Reception desk PC with a very long name indeed", "04"},
        {"build-server", "05"},
        {"Raspberry Pi", ""},
    };
    int n = 50;
    for (const auto &peer : peers) {
        auto loopback = std::make_shared<test::LoopbackPeer>(n++, m_fixture->discoveryPort());
        // Keeps the peer alive after this pass of the loop; cleanup() releases it.
        m_peers.append(loopback);
        QVERIFY(m_fixture->list(*loopback, QString::fromUtf8(peer.name), QString::fromLatin1(peer.type)));
    }
    QVERIFY(m_fixture->receive(m_peers.at(0)->address(), QStringLiteral("1"),
                               QStringLiteral("See you at the station at 5, I will bring the tickets")));
    // Type 2 offers a file, so its content is a path, where the type 1 messages around it carry
    // plain text.
    QVERIFY(m_fixture->receive(m_peers.at(2)->address(), QStringLiteral("2"),
                               QStringLiteral("/home/ben/Pictures/holiday-2026.jpg")));
    QVERIFY(m_fixture->receive(m_peers.at(4)->address(), QStringLiteral("1"), QStringLiteral("build 1432 passed")));
}

// Checks the two panes side by side, from left to right: the list, the divider, the conversation.
// Each x position is the sum of the widths before it, so a change to one width in the style moves
// all that follows.
void TestMyHomePage::desktopLayout()
{
    m_window = m_fixture->openWindow();
    QVERIFY(m_window);
    MyHomePage &home = m_window->homePage();
    QVERIFY(!home.appBar());
    QVERIFY(!home.findChild<AppBar *>());
    QVERIFY(home.communicateKey());
    QCOMPARE(home.deviceKey()->width(), style::kDeviceListWidth);
    auto *divider = home.findChild<PaneDivider *>();
    QVERIFY(divider);
    QCOMPARE(divider->size(), QSize(style::kDividerWidth, style::kDividerHeight));
    QCOMPARE(divider->x(), style::kDeviceListWidth);
    QCOMPARE(home.communicateKey()->x(), style::kDeviceListWidth + style::kDividerWidth);
    QCOMPARE(home.communicateKey()->width(), style::kDesktopWindowSize.width() - style::kDeviceListWidth - 1);
    auto *shadow = home.findChild<QWidget *>(QStringLiteral("paneDividerShadow"));
    QVERIFY(shadow && shadow->isVisible());
    // QRect::right() is the last column inside the rectangle, so the shadow ends on the list's own
    // last column, directly before the divider.
    QCOMPARE(shadow->geometry().right(), style::kDeviceListWidth - 1);
    // The shadow lies over the list, so it must let the mouse through, or rows could not be
    // clicked at their right edge.
    QVERIFY(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The shadow darkens the list's right edge and fades towards its middle.
    const QImage image = m_window->grab().toImage();
    const int y = 300;
    // A lower grey value is darker: the list's last column is compared with the one four pixels
    // further left.
    QVERIFY(qGray(image.pixel(style::kDeviceListWidth - 1, y)) < qGray(image.pixel(style::kDeviceListWidth - 5, y)));
    QVERIFY(home.deviceKey()->findChild<QToolButton *>(QStringLiteral("settingsButton"))->isVisible());
}

void TestMyHomePage::pagesTheFirstFrameDoesNotShowAreBuiltLater()
{
    Tools::setPhoneForTesting(false);
    MainWindow window(m_fixture->home(), m_fixture->texts());
    MyHomePage &home = window.homePage();
    // Before the window is shown only a welcome view holds the pane's place.
    QVERIFY(!home.findChild<CommunicateWidget *>());
    QVERIFY(!home.findChild<SearchPanel *>());
    auto *placeholder = home.findChild<WelcomeView *>();
    QVERIFY(placeholder);

    // Painted once, the welcome view gives way to the conversation page, which looks the same.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(home.findChild<CommunicateWidget *>());
    auto *page = home.findChild<CommunicateWidget *>();
    QCOMPARE(home.communicateKey(), page);
    QCOMPARE(home.findChildren<WelcomeView *>().size(), 1);
    QCOMPARE(page->geometry(), QRect(style::kDeviceListWidth + style::kDividerWidth, 0,
                                     style::kDesktopWindowSize.width() - style::kDeviceListWidth - 1,
                                     style::kDesktopWindowSize.height()));
    QVERIFY(page->isVisible());
    QTRY_COMPARE(page->version(), QCoreApplication::applicationVersion());
    WelcomeView twin(S().appName(), &home);
    twin.setVersion(QCoreApplication::applicationVersion());
    twin.setGeometry(page->geometry());
    QCOMPARE(twin.grab().toImage(), page->grab().toImage());

    // The search panel is made when it is first opened, above the device list.
    QVERIFY(!home.findChild<SearchPanel *>());
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    auto *panel = home.findChild<SearchPanel *>();
    QVERIFY(panel && panel->isVisible());
    QTRY_VERIFY(panel->field()->hasFocus());
    QCOMPARE(panel->width(), style::kDeviceListWidth);
    QVERIFY(panel->geometry().bottom() < home.deviceKey()->geometry().top());
}

// Checks the single-pane layout, the app bar's three buttons and the menu, then turns the same
// page back into the desktop layout.
void TestMyHomePage::phoneLayoutAndItsActions()
{
    m_window = m_fixture->openWindow(true);
    QVERIFY(m_window);
    QCOMPARE(m_window->size(), style::kPhoneWindowSize);
    MyHomePage &home = m_window->homePage();
    QVERIFY(home.appBar());
    QCOMPARE(home.appBar()->title(), QStringLiteral("RYVO"));
    QVERIFY(!home.communicateKey());
    QVERIFY(!home.findChild<PaneDivider *>());
    QCOMPARE(home.deviceKey()->width(), style::kPhoneWindowSize.width());
    // isHidden() is true when the button itself was hidden, whereas !isVisible() would also hold
    // if only a parent were not shown.
    QVERIFY(home.deviceKey()->findChild<QToolButton *>(QStringLiteral("settingsButton"))->isHidden());

    // Every action is an icon with a tool tip and a name for assistive technology.
    for (const char *name : {"socialButton", "helpButton", "menuButton"}) {
        auto *button = home.appBar()->findChild<QToolButton *>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        QVERIFY2(!button->icon().isNull(), name);
        QVERIFY2(!button->toolTip().isEmpty(), name);
        QVERIFY2(!button->accessibleName().isEmpty(), name);
    }
    // The list's order alone says nothing about the places on screen, so the x positions are
    // compared as well. The size check comes first because at() needs valid indexes.
    const QList<QToolButton *> order = home.appBar()->findChildren<QToolButton *>();
    QVERIFY(order.size() == 3);
    QVERIFY(order.at(0)->x() < order.at(1)->x() && order.at(1)->x() < order.at(2)->x());
    QCOMPARE(order.at(0)->objectName(), QStringLiteral("socialButton"));

    UrlCatcher catcher;
    // The catcher stands in for the system's browser. It is a local object, so the handler is
    // removed right after the click, before the catcher can go out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QTest::mouseClick(home.appBar()->findChild<QToolButton *>(QStringLiteral("socialButton")), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(catcher.urls, QList<QUrl>{MyHomePage::socialPageUrl()});
    QCOMPARE(MyHomePage::socialPageUrl().host(), QStringLiteral("ryvo.example.org"));

    QVERIFY(home.menu());
    QStringList entries;
    for (QAction *action : home.menu()->actions())
        entries.append(action->text());
    // menuEntriesAreRecognisedByTheirTexts() picks the entries by index, so this order and its
    // data rows must change together.
    QCOMPARE(entries, (QStringList{QStringLiteral("Rate App"), QStringLiteral("Share App"), QStringLiteral("About")}));

    test::LoopbackPeer peer(60, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(peer, QStringLiteral("Ann"), QStringLiteral("01")));
    test::saveRender(*m_window, QStringLiteral("phone-home"));

    // Back to the desktop layout: the pane comes back and the highlight is forgotten.
    Tools::setPhoneForTesting(false);
    // The flag alone does not rearrange a page that already exists; build() lays it out again in
    // the same window.
    home.build();
    QVERIFY(!home.appBar());
    QVERIFY(home.communicateKey());
    QCOMPARE(home.deviceKey()->selectedIP(), QString());
}

void TestMyHomePage::menuEntriesAreRecognisedByTheirTexts_data()
{
    // The column "entry" is an index into the menu's actions. An empty consoleLine means that no
    // message is expected, as for About, which opens a dialog instead.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("consoleLine");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("rate") << 0 << QStringLiteral("rate: no store page on this platform") << false;
    QTest::newRow("share") << 1
                           << QStringLiteral("share: no share sheet on this platform: Devices could communicate with "
                                             "each other, includes computer, phones")
                           << false;
    QTest::newRow("about") << 2 << QString() << true;
}

void TestMyHomePage::menuEntriesAreRecognisedByTheirTexts()
{
    QFETCH(int, entry);
    QFETCH(QString, consoleLine);
    QFETCH(bool, dialog);
    m_window = m_fixture->openWindow(true);
    QVERIFY(m_window);
    // Has to come before the trigger. It also works as a check: QTest fails the test if the
    // announced message never arrives.
    if (!consoleLine.isEmpty())
        QTest::ignoreMessage(QtInfoMsg, qPrintable(consoleLine));
    m_window->homePage().menu()->actions().at(entry)->trigger();
    QWidget *about = m_window->findChild<QWidget *>(QStringLiteral("aboutBox"));
    // Compares in both directions: About must open the box, and the other two entries must not.
    QCOMPARE(about != nullptr, dialog);
    if (about) {
        QTRY_VERIFY(about->isVisible());
        about->close();
    }
    // Whichever entry was chosen, the home page is still the only page on the stack.
    QCOMPARE(m_window->pages().depth(), 1);
}

void TestMyHomePage::phoneConversationShowsAPeerNameLiterally()
{
    m_window = m_fixture->openWindow(true);
    QVERIFY(m_window);
    // A label that guesses its format would take this name as rich text, drop the tags and show
    // "Eve" in italics.
    const QString name = QStringLiteral("<i>Eve</i> <img src=x>");
    test::LoopbackPeer peer(61, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(peer, name, QStringLiteral("03")));
    m_window->homePage().deviceKey()->choose(0);
    // Choosing a peer in the phone layout pushes the conversation as a second page on top of the
    // home page.
    QCOMPARE(m_window->pages().depth(), 2);
    // Wherever the page shows the name, a label takes it as plain text.
    int shown = 0;
    for (QLabel *label : m_window->pages().top()->findChildren<QLabel *>()) {
        if (label->text().contains(QStringLiteral("Eve"))) {
            ++shown;
            // Asks for PlainText itself, since a label's default, AutoText, decides by looking at
            // the content.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(label->text().contains(QStringLiteral("<i>Eve</i>")));
        }
    }
    // Without this the test would pass if no label showed the name at all.
    QVERIFY(shown > 0);
    test::saveRender(*m_window, QStringLiteral("phone-conversation"));
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_COMPARE(m_window->pages().depth(), 1);
}

// Changes the palette while the window is open, then reads one background pixel from a chosen row
// and one from a row that is not chosen.
void TestMyHomePage::followsTheApplicationPalette()
{
    m_window = m_fixture->openWindow();
    QVERIFY(m_window);
    listPeers();
    m_window->homePage().deviceKey()->choose(1);

    QApplication::setPalette(test::darkPalette());
    QApplication::processEvents();
    DeviceWidget &page = *m_window->homePage().deviceKey();
    auto *view = page.findChild<DeviceListView *>(QStringLiteral("deviceList"));
    // visualRect() answers in the viewport's coordinates, so the viewport is grabbed and not the
    // whole view.
    const QImage image = view->viewport()->grab().toImage();
    const QRect unselected = view->visualRect(view->model()->index(3, 0));
    const QRect selected = view->visualRect(view->model()->index(1, 0));
    // The sampled point, 8 pixels in from the right edge and 5 below the top, has to be bare
    // background; a row layout that draws something there would break both comparisons.
    QCOMPARE(image.pixelColor(unselected.right() - 8, unselected.top() + 5), test::darkPalette().color(QPalette::Base));
    // The highlight becomes a dark tint of blue, on which the palette's light text reads.
    QCOMPARE(image.pixelColor(selected.right() - 8, selected.top() + 5), style::kSelectedRowColour.dark);
    test::saveRender(*m_window, QStringLiteral("desktop-dark"));
}

void TestMyHomePage::appBarButtonsStayReadableUnderTheMouse_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Hovered or focused, an app bar's button keeps its white icon on a background that shows it,
// whatever the palette's button colours are.
void TestMyHomePage::appBarButtonsStayReadableUnderTheMouse()
{
    QFETCH(bool, dark);
    if (dark)
        QApplication::setPalette(test::darkPalette());
    m_window = m_fixture->openWindow(true);
    QVERIFY(m_window);
    for (const char *name : {"socialButton", "helpButton", "menuButton"}) {
        auto *button = m_window->homePage().appBar()->findChild<QToolButton *>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        QTest::mouseMove(button, button->rect().center());
        // The hover state follows from events that are still to be handled, so the test waits for
        // it before it takes the picture.
        QTRY_VERIFY2(button->underMouse(), name);
        QVERIFY(test::saveRender(*m_window->homePage().appBar(),
                                 QStringLiteral("appbar-hover-%1%2").arg(QLatin1String(name), dark ? QStringLiteral("-dark") : QString())));
        // On the bar as drawn: the button has no background of its own.
        AppBar *bar = m_window->homePage().appBar();
        const QImage image = bar->grab().toImage();
        // Four pixels in from the button's left edge at half its height lies beside the icon, on
        // the hover background. The point is mapped to the bar because the image is the bar's.
        const QColor corner = image.pixelColor(button->mapTo(bar, QPoint(4, button->height() / 2)));
        const QColor icon = style::kOnPrimaryColor;
        // The bar's plain colour at this point would mean that nothing is drawn for the hover, and
        // the contrast check below would then say nothing about it.
        QVERIFY2(corner != style::kPrimaryColor, qPrintable(QStringLiteral("%1: no hover shown").arg(QLatin1String(name))));
        // 3:1 is the WCAG minimum for icons, lower than the 4.5:1 for normal text.
        QVERIFY2(test::contrastRatio(corner, icon) >= 3.0,
                 qPrintable(QStringLiteral("%1: icon on %2 under the mouse").arg(QLatin1String(name), corner.name())));
        // Parks the mouse near the window's bottom left corner, away from the bar, so the next
        // button starts without hover.
        QTest::mouseMove(m_window.get(), QPoint(5, m_window->height() - 5));
    }
}

// Tab moves from the device list into the conversation: its messages, its field, its file
// button; Shift+Tab goes back the same way.
void TestMyHomePage::tabGoesFromTheDeviceListToTheConversation()
{
    m_window = m_fixture->openWindow();
    QVERIFY(m_window);
    listPeers();
    MyHomePage &home = m_window->homePage();
    home.deviceKey()->choose(0);
    CommunicateWidget &page = *home.communicateKey();
    auto *list = home.deviceKey()->findChild<QWidget *>(QStringLiteral("deviceList"));
    // The walk needs a known start, and the focus may take a moment to arrive.
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    const QList<QWidget *> expected{page.messageList(), page.inputRow()->field(), page.inputRow()->fileButton()};
    for (QWidget *next : expected) {
        // The key goes to whatever holds the focus now, so each step starts where the last one
        // ended and a wrong stop shows at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTRY_COMPARE(QApplication::focusWidget(), page.inputRow()->field());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTRY_COMPARE(QApplication::focusWidget(), page.messageList());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // The third Shift+Tab leaves the conversation and lands on the device list, where the walk
    // began.
    QTRY_COMPARE(QApplication::focusWidget(), list);
}

// Saves the window before any peer is known and again with six peers and the one at row 2 chosen,
// for looking at by eye.
void TestMyHomePage::rendersWithPeers()
{
    m_window = m_fixture->openWindow();
    QVERIFY(m_window);
    test::saveRender(*m_window, QStringLiteral("desktop-searching"));
    listPeers();
    m_window->homePage().deviceKey()->choose(2);
    QVERIFY(test::saveRender(*m_window, QStringLiteral("desktop")));
}

// The classes above declare Q_OBJECT inside a .cpp file, so the generated .moc file must be
// included at its end.
QTEST_MAIN(TestMyHomePage)
#include "tst_myhomepage.moc"
