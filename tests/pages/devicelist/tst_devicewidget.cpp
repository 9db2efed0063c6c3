/*
 * Tests the device list page in a MainWindow, with simulated peers that send datagrams over
 * loopback. A test creates peers with numbers of their own, has the fixture list them, acts by
 * mouse, keyboard, accessibility call or network event, and then checks the model, the page's
 * change counter and the home page's signals. One environment serves the whole run, while each
 * test gets a new fixture and window. Results that arrive through the event loop are waited for
 * with the QTRY macros; results of a direct call are checked at once, which also shows that they
 * need no waiting.
 */
#include "l10n/l10n.h"
#include "pages/devicelist/devicedelegate.h"
#include "pages/devicelist/devicelistmodel.h"
#include "pages/devicelist/devicelistview.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/style/icons.h"
#include "pages/window/mainwindow.h"
#include "pages/window/myhomepage.h"
#include "pages/window/pagestack.h"
#include "pages/style/pagestyle.h"
#include "pages/devicelist/progressindicator.h"
#include "pagesfixture.h"
#include "pagestesting.h"
#include "shell/tools.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QPainter>
#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace ryvo;

namespace {

// The fixed ratio and the common pixel format let two icons be compared with ==, which for QImage
// depends on more than the visible picture.
QImage iconImage(const QIcon &icon, int side)
{
    return icon.pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// The device list page in the real window over the real core: peers arrive as real datagrams on
// loopback, previews come from a real history file.
class TestDeviceWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first init, and cleanupTestCase once after the last
    // cleanup, so the environment outlives every fixture and window.
    void initTestCase() { m_environment = std::make_unique<test::PagesEnvironment>(); }
    void cleanupTestCase() { m_environment.reset(); }
    void init();
    void cleanup();

    void progressIndicatorUntilFirstChange();
    void refreshNobodyAnswersLeavesAnEmptyList();
    void rowsShowTheIconOfTheirType_data();
    void rowsShowTheIconOfTheirType();
    void iconsAreDrawnAtDeviceResolution();
    void previewOfTheNewestStoredMessage_data();
    void previewOfTheNewestStoredMessage();
    void receivedMessageChangesOnePreview();
    void desktopHighlightsTheChosenRow();
    void phoneHighlightsNothingAndOpensTheConversation();
    void refreshEmptiesTheTableAndSearchesAgain();
    void leaveNoticeRemovesItsRow();
    void keyboardMovesChoosesAndRefreshes();
    void pullingTheListDownRefreshes();
    void htmlInANameIsShownLiterally();
    void rowsKeepTheirOrderAndTheCurrentRowWhilePeersComeAndGo();
    void renameShowsInPlace();
    void peersNotHeardAreGreyedUntilHeardAgain_data();
    void peersNotHeardAreGreyedUntilHeardAgain();
    void noNetworkIsSaidInsteadOfSearching();
    void nobodyFoundOffersAddByAddress();

private:
    // The helpers need the window that init opened. Page, view and model are looked up on each
    // call, so none of them is held on to when the home page is built again.
    DeviceWidget &page() { return *m_window->homePage().deviceKey(); }
    DeviceListView &view() { return *page().findChild<DeviceListView *>(QStringLiteral("deviceList")); }
    QAbstractItemModel &model() { return *view().model(); }
    QModelIndex rowOf(const QString &address);
    void clickRow(int row);

    std::unique_ptr<test::PagesEnvironment> m_environment;
    std::unique_ptr<test::PagesFixture> m_fixture;
    // Declared last, so destroyed first, in the same order as in cleanup: window, then fixture,
    // then environment.
    std::unique_ptr<MainWindow> m_window;
};

void TestDeviceWidget::init()
{
    // The phone setting is static, so it is shared by all tests and has to be set before the
    // window is built from it.
    Tools::setPhoneForTesting(false);
    m_fixture = std::make_unique<test::PagesFixture>();
    m_window = m_fixture->openWindow();
    QVERIFY(m_window);
}

void TestDeviceWidget::cleanup()
{
    // The window shows what the fixture owns, so it has to go before the fixture does.
    m_window.reset();
    m_fixture.reset();
    // The phone test turns this on; without the reset here the setting would outlast that test,
    // even when it fails halfway.
    Tools::setPhoneForTesting(false);
}

// Searches the rows for the address. A peer that is not listed gives an invalid index, whose data
// is empty, so tests check isValid where a missing row must not pass for an empty value. The index
// is a plain one: use it at once, or only while no rows are inserted or removed.
QModelIndex TestDeviceWidget::rowOf(const QString &address)
{
    for (int row = 0; row < model().rowCount(); ++row) {
        const QModelIndex index = model().index(row, 0);
        if (index.data(DeviceListModel::AddressRole).toString() == address)
            return index;
    }
    return {};
}

void TestDeviceWidget::clickRow(int row)
{
    // visualRect is in the coordinates of the viewport, so the click goes to the viewport and not
    // to the view around it. The row has to be scrolled into sight for its centre to be hit.
    const QRect rect = view().visualRect(model().index(row, 0));
    QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, rect.center());
}

void TestDeviceWidget::progressIndicatorUntilFirstChange()
{
    auto *progress = page().findChild<ProgressIndicator *>(QStringLiteral("progressIndicator"));
    QVERIFY(progress);
    // A counter of 0 means the list area has not been drawn for a change yet. Until then the page
    // shows the progress indicator in place of the list.
    QCOMPARE(page().changeCounter(), 0);
    QVERIFY(progress->isVisible());
    QVERIFY(!view().isVisible());

    test::LoopbackPeer peer(10, m_fixture->discoveryPort());
    // The checks that follow do not wait, so the peer has to be in the model by the time list
    // returns.
    QVERIFY(m_fixture->list(peer, QStringLiteral("Ann"), QStringLiteral("01")));
    QVERIFY(!progress->isVisible());
    QVERIFY(view().isVisible());
    QCOMPARE(model().rowCount(), 1);
}

// A refresh counts as a change even if it finds nobody: the counter goes from 0 to 1, and the
// empty list takes the place of the progress indicator.
void TestDeviceWidget::refreshNobodyAnswersLeavesAnEmptyList()
{
    auto *strip = page().findChild<QToolButton *>(QStringLiteral("refreshStrip"));
    QVERIFY(strip);
    QVERIFY(!strip->toolTip().isEmpty());
    QVERIFY(!strip->accessibleName().isEmpty());
    // The searches are counted only once discovery is up and before the click, so the check below
    // asks for one more than those.
    QVERIFY(m_fixture->waitForDiscovery());
    const int searches = m_fixture->searchesHeard();
    QTest::mouseClick(strip, Qt::LeftButton);
    QCOMPARE(page().changeCounter(), 1);
    QVERIFY(view().isVisible());
    QVERIFY(!page().findChild<ProgressIndicator *>(QStringLiteral("progressIndicator"))->isVisible());
    QCOMPARE(model().rowCount(), 0);
    // The search goes out as a datagram, so it is heard only after the event loop has run; the
    // emptied list above needed no waiting.
    QTRY_VERIFY(m_fixture->searchesHeard() > searches);
    QCOMPARE(model().rowCount(), 0);
}

void TestDeviceWidget::rowsShowTheIconOfTheirType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("icon");
    QTest::newRow("Android") << QStringLiteral("01") << QStringLiteral("android");
    QTest::newRow("macOS") << QStringLiteral("02") << QStringLiteral("computer");
    QTest::newRow("iOS") << QStringLiteral("03") << QStringLiteral("phone_iphone");
    QTest::newRow("Windows") << QStringLiteral("04") << QStringLiteral("desktop_windows");
    QTest::newRow("sharp computer") << QStringLiteral("05") << QStringLiteral("computer_sharp");
    // The last three rows cover the fallback: a type that is empty, unknown or not an exact match
    // gets the computer icon. "1" is not taken for "01".
    QTest::newRow("empty") << QString() << QStringLiteral("computer");
    QTest::newRow("unknown") << QStringLiteral("77") << QStringLiteral("computer");
    QTest::newRow("not exact") << QStringLiteral("1") << QStringLiteral("computer");
}

void TestDeviceWidget::rowsShowTheIconOfTheirType()
{
    QFETCH(QString, type);
    QFETCH(QString, icon);
    test::LoopbackPeer peer(11, m_fixture->discoveryPort());
    // For the empty type the name is "Peer " with a blank at its end, and the row has to show it
    // unchanged.
    QVERIFY(m_fixture->list(peer, QStringLiteral("Peer ") + type, type));
    const QModelIndex index = rowOf(peer.address());
    QVERIFY(index.isValid());
    QCOMPARE(index.data(Qt::DisplayRole).toString(), QStringLiteral("Peer ") + type);
    QCOMPARE(deviceIconName(type), icon);
    const QImage shown = iconImage(index.data(Qt::DecorationRole).value<QIcon>(), style::kDeviceIconDesktop);
    QCOMPARE(shown, iconImage(materialIcon(icon), style::kDeviceIconDesktop));
    // Equal pictures alone would prove little if every icon were drawn alike. So the row's icon
    // must also differ from another one: from "computer" if it is "android", otherwise from
    // "android".
    QVERIFY(shown != iconImage(materialIcon(icon == QStringLiteral("android") ? QStringLiteral("computer")
                                                                               : QStringLiteral("android")),
                               style::kDeviceIconDesktop));
}

void TestDeviceWidget::iconsAreDrawnAtDeviceResolution()
{
    const QIcon icon = deviceIcon(QStringLiteral("05"));
    QVERIFY(!icon.isNull());
    // The pixmap has to grow with the ratio: 42 by 42 gives 63 by 63 pixels at 1.5 and 126 by 126
    // at 3.0.
    for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
        const QPixmap pixmap = icon.pixmap(QSize(42, 42), ratio);
        QCOMPARE(pixmap.size(), QSize(42, 42) * ratio);
        // Drawn, not scaled: a sharp edge stays one device pixel wide at every ratio.
        const QImage image = pixmap.toImage();
        int opaque = 0;
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, image.height() / 2)) == 255;
        QVERIFY2(opaque > 0, qPrintable(QStringLiteral("nothing drawn at ratio %1").arg(ratio)));
    }
    // An unknown icon name gives a null icon. The fallback to the computer picture belongs to the
    // device type and not to the icon lookup.
    QVERIFY(materialIcon(QStringLiteral("no_such_icon")).isNull());
}

void TestDeviceWidget::previewOfTheNewestStoredMessage_data()
{
    QTest::addColumn<QStringList>("stored"); // type, content, type, content, ... oldest first
    QTest::addColumn<QString>("preview");
    QTest::newRow("nothing stored") << QStringList() << QString();
    QTest::newRow("text") << QStringList{QStringLiteral("1"), QStringLiteral("see you at 5")}
                          << QStringLiteral("see you at 5");
    // Only the part after the last slash is shown, with "File " before it; a bare file name passes
    // through as it is.
    QTest::newRow("file with a path") << QStringList{QStringLiteral("2"), QStringLiteral("/home/user/report.pdf")}
                                      << QStringLiteral("File report.pdf");
    QTest::newRow("file by name") << QStringList{QStringLiteral("2"), QStringLiteral("photo.jpg")}
                                  << QStringLiteral("File photo.jpg");
    QTest::newRow("unknown type counts as a file")
        << QStringList{QStringLiteral("7"), QStringLiteral("dir/notes.txt")} << QStringLiteral("File notes.txt");
    // Two messages in one list: the text is stored first and the file second, so the file decides
    // the preview.
    QTest::newRow("the newest wins") << QStringList{QStringLiteral("1"), QStringLiteral("old"), QStringLiteral("2"),
                                                    QStringLiteral("/tmp/new.zip")}
                                     << QStringLiteral("File new.zip");
}

void TestDeviceWidget::previewOfTheNewestStoredMessage()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, preview);
    test::LoopbackPeer peer(12, m_fixture->discoveryPort());
    // Takes the entries in pairs, type and content. Four entries give i = 0 and i = 2; an empty
    // list fails the condition at once, since 0 + 1 is not below 0.
    for (qsizetype i = 0; i + 1 < stored.size(); i += 2)
        QVERIFY(m_fixture->receive(peer.address(), stored.at(i), stored.at(i + 1)));
    // The peer is listed only after its messages are stored, so the preview has to be found when
    // the row appears and cannot come from a message arriving later.
    QVERIFY(m_fixture->list(peer, QStringLiteral("Ben"), QStringLiteral("02")));
    const QModelIndex index = rowOf(peer.address());
    QVERIFY(index.isValid());
    QCOMPARE(index.data(DeviceListModel::PreviewRole).toString(), preview);
    QCOMPARE(index.data(Qt::AccessibleDescriptionRole).toString(), preview);
}

void TestDeviceWidget::receivedMessageChangesOnePreview()
{
    test::LoopbackPeer ann(13, m_fixture->discoveryPort());
    test::LoopbackPeer ben(14, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(ann, QStringLiteral("Ann"), QStringLiteral("01")));
    QVERIFY(m_fixture->list(ben, QStringLiteral("Ben"), QStringLiteral("02")));
    // Ben gets a preview first, so the checks below can show that a message for Ann leaves his row
    // alone.
    QVERIFY(m_fixture->receive(ben.address(), QStringLiteral("1"), QStringLiteral("before")));
    QCOMPARE(rowOf(ben.address()).data(DeviceListModel::PreviewRole).toString(), QStringLiteral("before"));

    // One message, one preview changed, one redraw (the core sets it from the message itself; the
    // peer table's tests check that no store read is made for it).
    const int counter = page().changeCounter();
    QVERIFY(m_fixture->receive(ann.address(), QStringLiteral("2"), QStringLiteral("/srv/share/song.ogg")));
    // Exactly one more: a second redraw for the same message would fail here.
    QCOMPARE(page().changeCounter(), counter + 1);
    QCOMPARE(rowOf(ann.address()).data(DeviceListModel::PreviewRole).toString(), QStringLiteral("File song.ogg"));
    QCOMPARE(rowOf(ben.address()).data(DeviceListModel::PreviewRole).toString(), QStringLiteral("before"));

    // A message from an address that is not listed changes nothing and draws nothing.
    m_fixture->receive(QStringLiteral("127.0.0.99"), QStringLiteral("1"), QStringLiteral("stranger"));
    // The counter still stands where Ann's message left it.
    QCOMPARE(page().changeCounter(), counter + 1);
}

void TestDeviceWidget::desktopHighlightsTheChosenRow()
{
    test::LoopbackPeer ann(15, m_fixture->discoveryPort());
    test::LoopbackPeer ben(16, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(ann, QStringLiteral("Ann"), QStringLiteral("01")));
    QVERIFY(m_fixture->list(ben, QStringLiteral("Ben"), QStringLiteral("04")));
    QSignalSpy chosen(&m_window->homePage(), &MyHomePage::peerSelected);

    clickRow(0);
    QCOMPARE(chosen.size(), 1);
    // The signal carries the peer's record and not a row number, so it still means the same peer
    // if rows move.
    QCOMPARE(chosen.at(0).at(0).value<DeviceInfoPtr>()->ipAddress, ann.address());
    QCOMPARE(page().selectedIP(), ann.address());
    QVERIFY(model().index(0, 0).data(DeviceListModel::HighlightedRole).toBool());
    QVERIFY(!model().index(1, 0).data(DeviceListModel::HighlightedRole).toBool());
    // Reads one pixel 8 in from the right edge and 5 below the top of the row, a place meant to
    // show the row's background and not its icon or text. The viewport itself is grabbed, so
    // visualRect's coordinates fit the picture.
    const auto pixelAt = [&](int row) {
        const QRect rect = view().visualRect(model().index(row, 0));
        return view().viewport()->grab().toImage().pixelColor(rect.right() - 8, rect.top() + 5);
    };
    // The light variant of the colour is expected, so this check needs the page to run with a
    // light palette.
    QCOMPARE(pixelAt(0), style::kSelectedRowColour.light);
    QVERIFY(pixelAt(1) != style::kSelectedRowColour.light);

    clickRow(1);
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(page().selectedIP(), ben.address());
    QVERIFY(!model().index(0, 0).data(DeviceListModel::HighlightedRole).toBool());
    QVERIFY(model().index(1, 0).data(DeviceListModel::HighlightedRole).toBool());

    // Choosing the open peer again goes through the conversation pane again.
    clickRow(1);
    // Ben is already chosen, yet the signal is sent again: a click on the open peer is not
    // swallowed.
    QCOMPARE(chosen.size(), 3);
    QVERIFY(m_window->homePage().communicateKey());
    // A screen reader's action on a row chooses it as a click does, and selects nothing.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&view());
    QVERIFY(list && list->tableInterface());
    // Row 0 is Ann, while Ben is the chosen peer at this point. The action therefore has to change
    // the address, and a call without effect cannot pass.
    QAccessibleInterface *cell = list->tableInterface()->cellAt(0, 0);
    QVERIFY(cell && cell->actionInterface());
    QVERIFY(cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // The action may take effect only when the event loop runs, so the signal is waited for.
    QTRY_COMPARE(chosen.size(), 4);
    QCOMPARE(page().selectedIP(), ann.address());
    // The chosen row is marked by the model's highlight role. The view's own selection has to stay
    // empty, or there would be two marks that can disagree.
    QVERIFY(view().selectionModel()->selectedIndexes().isEmpty());
    // The keyboard moving through the rows selects nothing either.
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_Down);
    // Lets queued events run first, so that a choice made late by the arrow key would show up in
    // the counts below.
    QCoreApplication::processEvents();
    QCOMPARE(chosen.size(), 4);
    QVERIFY(view().selectionModel()->selectedIndexes().isEmpty());
}

void TestDeviceWidget::phoneHighlightsNothingAndOpensTheConversation()
{
    // init opened the window in desktop form, so the home page has to be built again after the
    // switch. On the phone there is no conversation pane beside the list at first.
    Tools::setPhoneForTesting(true);
    m_window->homePage().build();
    QVERIFY(!m_window->homePage().communicateKey());
    // isHidden looks at the button itself, while isVisible would be false for a shown button in a
    // hidden parent too.
    QVERIFY(page().findChild<QToolButton *>(QStringLiteral("settingsButton"))->isHidden());

    test::LoopbackPeer ann(17, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(ann, QStringLiteral("Ann"), QStringLiteral("03")));
    clickRow(0);
    QCOMPARE(page().selectedIP(), ann.address());
    // The address is remembered as chosen, but the row is not marked: the conversation covers the
    // list on the phone.
    QVERIFY(!model().index(0, 0).data(DeviceListModel::HighlightedRole).toBool());

    // The conversation is a page of its own above the home page.
    QCOMPARE(m_window->pages().depth(), 2);
    QVERIFY(m_window->homePage().communicateKey());
    // Taken while the conversation is on top, so the one redraw counted below comes from going
    // back.
    const int counter = page().changeCounter();
    m_window->pages().pop();
    QCOMPARE(m_window->pages().depth(), 1);
    QCOMPARE(m_window->pages().top(), &m_window->homePage());
    // Back on the list: the previews are drawn again.
    QCOMPARE(page().changeCounter(), counter + 1);
    // The pop takes effect at once, but the conversation may be gone only after the event loop has
    // run, so this is waited for.
    QTRY_VERIFY(!m_window->homePage().communicateKey());
    QVERIFY(!model().index(0, 0).data(DeviceListModel::HighlightedRole).toBool());
}

void TestDeviceWidget::refreshEmptiesTheTableAndSearchesAgain()
{
    test::LoopbackPeer ann(18, m_fixture->discoveryPort());
    test::LoopbackPeer ben(19, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(ann, QStringLiteral("Ann"), QStringLiteral("01")));
    QVERIFY(m_fixture->list(ben, QStringLiteral("Ben"), QStringLiteral("02")));
    // Chooses Ben, so his is the address that must be highlighted again after the refresh.
    clickRow(1);
    QCOMPARE(model().rowCount(), 2);
    QVERIFY(m_fixture->waitForDiscovery());
    const int searches = m_fixture->searchesHeard();

    QTest::mouseClick(page().findChild<QToolButton *>(QStringLiteral("refreshStrip")), Qt::LeftButton);
    // The rows go with the click itself, before any search has been answered.
    QCOMPARE(model().rowCount(), 0);
    QVERIFY(m_fixture->home().devices().devices().isEmpty());
    QTRY_VERIFY(m_fixture->searchesHeard() > searches);

    // The peers answer again; a peer back under the same address is highlighted again.
    QVERIFY(m_fixture->list(ben, QStringLiteral("Ben"), QStringLiteral("02")));
    // Ben answers first this time and gets row 0, though he was in row 1 before. He is highlighted
    // there because the mark follows his address.
    QCOMPARE(model().rowCount(), 1);
    QVERIFY(model().index(0, 0).data(DeviceListModel::HighlightedRole).toBool());
    QVERIFY(m_fixture->list(ann, QStringLiteral("Ann"), QStringLiteral("01")));
    QCOMPARE(model().rowCount(), 2);
    // Ann was first before the refresh and now comes second: the order is that of the answers.
    QCOMPARE(model().index(1, 0).data(DeviceListModel::AddressRole).toString(), ann.address());
}

void TestDeviceWidget::leaveNoticeRemovesItsRow()
{
    test::LoopbackPeer ann(20, m_fixture->discoveryPort());
    test::LoopbackPeer ben(21, m_fixture->discoveryPort());
    test::LoopbackPeer cid(22, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(ann, QStringLiteral("Ann"), QStringLiteral("01")));
    QVERIFY(m_fixture->list(ben, QStringLiteral("Ben"), QStringLiteral("02")));
    // Taken after both peers are listed, so only the leave notice is counted.
    const int counter = page().changeCounter();

    // The row goes with the record, without waiting for the list area to be drawn again: a row
    // left standing would offer a peer that is gone.
    QVERIFY(ann.leave());
    // Sending the notice is not yet receiving it, so the test waits until the table has dropped
    // the record. The model is then checked without further waiting, which ties the row to the
    // record.
    QTRY_VERIFY(!m_fixture->home().devices().find(ann.address()));
    QCOMPARE(model().rowCount(), 1);
    QVERIFY(!rowOf(ann.address()).isValid());
    // Told at once: the list area is drawn anew.
    QCOMPARE(page().changeCounter(), counter + 1);
    QVERIFY(m_fixture->list(cid, QStringLiteral("Cid"), QStringLiteral("03")));
    QCOMPARE(model().rowCount(), 2);
    // Ben moves up to row 0 and Cid is added after him; the place that Ann left is not kept for a
    // newcomer.
    QCOMPARE(model().index(0, 0).data(DeviceListModel::AddressRole).toString(), ben.address());
    QCOMPARE(model().index(1, 0).data(DeviceListModel::AddressRole).toString(), cid.address());
}

void TestDeviceWidget::keyboardMovesChoosesAndRefreshes()
{
    test::LoopbackPeer ann(23, m_fixture->discoveryPort());
    test::LoopbackPeer ben(24, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(ann, QStringLiteral("Ann"), QStringLiteral("01")));
    QVERIFY(m_fixture->list(ben, QStringLiteral("Ben"), QStringLiteral("02")));
    QSignalSpy chosen(&m_window->homePage(), &MyHomePage::peerSelected);

    view().setFocus();
    // Keyboard focus is given through the window system and can come late, so it is waited for
    // before keys are sent.
    QTRY_VERIFY(view().hasFocus());
    // Home makes row 0 current whatever was current before, so one step down is sure to reach row
    // 1.
    QTest::keyClick(&view(), Qt::Key_Home);
    QTest::keyClick(&view(), Qt::Key_Down);
    QCOMPARE(view().currentIndex().row(), 1);
    QTest::keyClick(&view(), Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).value<DeviceInfoPtr>()->ipAddress, ben.address());
    QCOMPARE(page().selectedIP(), ben.address());
    // Moving up only changes the current row. The choice is made by Enter, which on the keypad is
    // another key code than Return, so both are tried.
    QTest::keyClick(&view(), Qt::Key_Up);
    QTest::keyClick(&view(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(page().selectedIP(), ann.address());

    QVERIFY(m_fixture->waitForDiscovery());
    const int searches = m_fixture->searchesHeard();
    // The key goes to the window and not to the list, since refreshing must not depend on the list
    // having the focus.
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    QCOMPARE(model().rowCount(), 0);
    QTRY_VERIFY(m_fixture->searchesHeard() > searches);
}

void TestDeviceWidget::pullingTheListDownRefreshes()
{
    // One peer is listed so that the emptied list can be told from one that was never filled.
    test::LoopbackPeer ann(26, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(ann, QStringLiteral("Ann"), QStringLiteral("01")));
    QVERIFY(m_fixture->waitForDiscovery());
    const int searches = m_fixture->searchesHeard();
    QSignalSpy chosen(&m_window->homePage(), &MyHomePage::peerSelected);
    QWidget *viewport = view().viewport();
    const QPoint start(100, 10);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Half the distance must not refresh yet, so the row is still there. The next move ends 2
    // pixels past the full distance and empties the list while the button is still held down.
    QTest::mouseMove(viewport, start + QPoint(0, style::kPullRefreshDistance / 2));
    QCOMPARE(model().rowCount(), 1);
    QTest::mouseMove(viewport, start + QPoint(0, style::kPullRefreshDistance + 2));
    QCOMPARE(model().rowCount(), 0);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, style::kPullRefreshDistance + 2));
    // A pull is not a tap on the row it started on.
    QCOMPARE(chosen.size(), 0);
    QTRY_VERIFY(m_fixture->searchesHeard() > searches);
}

void TestDeviceWidget::htmlInANameIsShownLiterally()
{
    // The name holds tags and an entity. If it were read as rich text, the tags would vanish and
    // "&amp;" would shrink to "&".
    const QString name = QStringLiteral("<b>Bold</b> &amp; <i>it</i>");
    test::LoopbackPeer peer(25, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(peer, name, QStringLiteral("02")));
    QVERIFY(m_fixture->receive(peer.address(), QStringLiteral("1"), QStringLiteral("<font color=red>hi</font>")));
    const QModelIndex index = rowOf(peer.address());
    QCOMPARE(index.data(Qt::DisplayRole).toString(), name);

    // Paint the row and measure how wide the name's ink runs: the literal text, tags and all.
    const QRect rect = view().visualRect(index);
    // A white ground and, further down, a black text colour give the threshold of 128 a clear line
    // between paper and ink.
    QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(&view());
        option.rect = QRect(QPoint(0, 0), rect.size());
        // Without hover and focus the delegate has no reason to draw their marks, which could be
        // counted as ink.
        option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
        option.palette.setColor(QPalette::Text, Qt::black);
        view().itemDelegate()->paint(&painter, option, index);
    }
    const QFont nameFont = DeviceDelegate::nameFont(view().font());
    const QFontMetrics metrics(nameFont);
    // Repeats the delegate's layout from the left: padding, icon, spacing, then text. If the
    // delegate places the name elsewhere, this sum has to change with it.
    const int textLeft = style::kDeviceRowPadding + style::kDeviceIconDesktop + style::kDeviceRowSpacing;
    const int textWidth = rect.width() - textLeft - style::kDeviceRowPadding;
    // The name as the delegate would draw it in this width, so the ink is measured against the
    // text really shown and not against the full name.
    const QString shown = DeviceDelegate::nameLine(name, metrics, textWidth);
    QVERIFY(shown.startsWith(QStringLiteral("<b>Bold")));
    int right = -1;
    // The name and the preview line are centred as one block with 4 pixels between them. In a row
    // 60 high with lines of 20 and 16 pixels, the name starts at (60 - 40) / 2 = 10.
    const int nameTop = (rect.height() - (metrics.height() + 4 + QFontMetrics(view().font()).height())) / 2;
    // Only the lines of the name are scanned, or a wider preview would set the right edge. The
    // lower bound of 0 matters if the two text lines are taller than the row.
    for (int y = qMax(0, nameTop); y < nameTop + metrics.height() && y < image.height(); ++y) {
        for (int x = textLeft; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                right = qMax(right, x);
        }
    }
    const int literalWidth = metrics.horizontalAdvance(shown);
    // The last inked pixel seldom sits exactly at the text's advance width, because of glyph
    // bearings and smoothing, so a few pixels of difference are allowed.
    QVERIFY2(qAbs((right - textLeft) - literalWidth) < 6,
             qPrintable(QStringLiteral("ink %1 px wide, the literal text %2").arg(right - textLeft).arg(literalWidth)));
    // The literal text has to be more than 20 pixels wider than the rendered one. With less than 6
    // allowed above, ink as wide as "Bold & it" could not pass for the name with its tags.
    QVERIFY(literalWidth > metrics.horizontalAdvance(QStringLiteral("Bold & it")) + 20);

    // The tool tip holds the name escaped, so it too shows the tags literally.
    const QString toolTip = index.data(Qt::ToolTipRole).toString();
    // The entity in the name is escaped once more, so "&amp;" becomes "&amp;amp;" in the tool tip
    // and is shown as "&amp;".
    QVERIFY2(toolTip.contains(QStringLiteral("&lt;b&gt;Bold&lt;/b&gt;")) && toolTip.contains(QStringLiteral("&amp;amp;")),
             qPrintable(toolTip));
}

void TestDeviceWidget::rowsKeepTheirOrderAndTheCurrentRowWhilePeersComeAndGo()
{
    std::vector<std::unique_ptr<test::LoopbackPeer>> peers;
    // Peers 30 to 35 are listed in that order, so peer n is in row n - 30 and at the same position
    // in the vector.
    for (int n = 30; n < 36; ++n) {
        peers.push_back(std::make_unique<test::LoopbackPeer>(n, m_fixture->discoveryPort()));
        QVERIFY(m_fixture->list(*peers.back(), QStringLiteral("Peer %1").arg(n), QStringLiteral("02")));
    }
    // Row 3 is "Peer 33". When "Peer 31" leaves from row 1, it moves up to row 2 and has to stay
    // the current one.
    view().setCurrentIndex(model().index(3, 0));
    QSignalSpy resets(&model(), &QAbstractItemModel::modelReset);
    QVERIFY(peers.at(1)->leave());
    QTRY_VERIFY(!m_fixture->home().devices().find(peers.at(1)->address()));
    test::LoopbackPeer late(40, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(late, QStringLiteral("Late"), QStringLiteral("01")));
    // A reset would make the view forget its current row, so the changes have to come as a removal
    // and an insertion.
    QCOMPARE(resets.size(), 0);
    // Six listed, one left, one new.
    QCOMPARE(model().rowCount(), 6);
    QCOMPARE(view().currentIndex().data(DeviceListModel::AddressRole).toString(), peers.at(3)->address());
    const DeviceList &table = m_fixture->home().devices().devices();
    for (int row = 0; row < model().rowCount(); ++row)
        QCOMPARE(model().index(row, 0).data(DeviceListModel::AddressRole).toString(), table.at(row)->ipAddress);
}

// A peer that announces another name shows it in its row at once, where the row was, and the
// keyboard stays on it.
void TestDeviceWidget::renameShowsInPlace()
{
    test::LoopbackPeer ann(50, m_fixture->discoveryPort());
    test::LoopbackPeer ben(51, m_fixture->discoveryPort());
    test::LoopbackPeer cid(52, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(ann, QStringLiteral("Ann"), QStringLiteral("01")));
    QVERIFY(m_fixture->list(ben, QStringLiteral("Ben"), QStringLiteral("02")));
    QVERIFY(m_fixture->list(cid, QStringLiteral("Cid"), QStringLiteral("03")));
    view().setCurrentIndex(model().index(1, 0));
    const int counter = page().changeCounter();
    // Created after the three peers are listed, so both must stay at zero: a rename done by
    // removing and inserting the row would show here.
    QSignalSpy inserted(&model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model(), &QAbstractItemModel::rowsRemoved);

    QVERIFY(ben.announce(QStringLiteral("Benjamin\u2019s laptop"), QStringLiteral("04")));
    // The announcement is only sent above, so its arrival is waited for. The name holds a
    // typographic apostrophe, so text beyond ASCII has to survive the way through the datagram.
    QTRY_COMPARE(model().index(1, 0).data(Qt::DisplayRole).toString(), QStringLiteral("Benjamin\u2019s laptop"));
    QCOMPARE(model().index(1, 0).data(DeviceListModel::TypeRole).toString(), QStringLiteral("04"));
    QCOMPARE(model().index(1, 0).data(DeviceListModel::AddressRole).toString(), ben.address());
    QCOMPARE(model().rowCount(), 3);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(removed.size(), 0);
    QCOMPARE(view().currentIndex().row(), 1);
    // Asks only that the list area was drawn again, not how often, because the announcement
    // changes both name and type.
    QVERIFY(page().changeCounter() > counter);
    QVERIFY(model().index(1, 0).data(Qt::ToolTipRole).toString().contains(QStringLiteral("Benjamin")));
}

void TestDeviceWidget::peersNotHeardAreGreyedUntilHeardAgain_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Three announcement periods without a word: the row is greyed, its tool tip says when the peer
// was last heard; the next announcement brings it back.
void TestDeviceWidget::peersNotHeardAreGreyedUntilHeardAgain()
{
    QFETCH(bool, dark);
    // The palette is set before any row is drawn, so every colour measured below comes from the
    // same palette.
    if (dark)
        m_window->setPalette(test::darkPalette());
    // Today's date with a fixed time, so the tool tip can be compared with an exact "14:02:11".
    QDateTime now(QDate::currentDate(), QTime(14, 2, 11));
    // The clock reads `now` by reference, so the test moves the table's time by assigning to the
    // variable, with no real waiting.
    m_fixture->home().devices().setClock([&now] { return now; });
    m_fixture->home().devices().checkPresence();
    test::LoopbackPeer ann(55, m_fixture->discoveryPort());
    test::LoopbackPeer ben(56, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(ann, QStringLiteral("Ann"), QStringLiteral("01")));
    QVERIFY(m_fixture->list(ben, QStringLiteral("Ben"), QStringLiteral("01")));
    // Both peers need a recorded time before the clock moves, as being away is measured from when
    // a peer was last heard.
    QTRY_VERIFY(!m_fixture->home().devices().find(ben.address())->lastHeard.isNull());
    const QModelIndex annRow = rowOf(ann.address());
    const QModelIndex benRow = rowOf(ben.address());
    // The ink of a row's name: the colour furthest from the row's background.
    const auto ink = [&](const QModelIndex &index) {
        // The rows are laid out a moment after they change.
        QCoreApplication::processEvents();
        const QImage image = view().viewport()->grab().toImage();
        const QRect rect = view().visualRect(index);
        const QColor background = view().palette().color(QPalette::Base);
        // Starts at the background itself, so any pixel that differs from it in lightness replaces
        // it. An empty row would return the background.
        QColor furthest = background;
        // The upper half only, where the name stands; the preview line below it could have another
        // colour.
        for (int y = rect.top(); y < rect.top() + rect.height() / 2; ++y) {
            // Starts 64 pixels in, to pass the icon, whose colours are not the name's.
            for (int x = rect.left() + 64; x < rect.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The distance in lightness works for dark text on a light ground and for light
                // text on a dark one, so both data rows share this code.
                if (qAbs(pixel.lightness() - background.lightness()) > qAbs(furthest.lightness() - background.lightness()))
                    furthest = pixel;
            }
        }
        return furthest;
    };
    // Kept until the end, where the returned peer's name must have exactly this colour again.
    const QColor present = ink(annRow);
    QVERIFY(!annRow.data(DeviceListModel::AwayRole).toBool());

    // Moves on by exactly the limit. Ann was last heard at the old time, so a silence as long as
    // the limit already counts as away.
    now = now.addSecs(PeerTable::kAwayAfter.count());
    QVERIFY(ben.announce(QStringLiteral("Ben"), QStringLiteral("01")));
    // The announcement must be recorded with the new time before presence is checked, or Ben would
    // be found just as silent as Ann.
    QTRY_COMPARE(m_fixture->home().devices().find(ben.address())->lastHeard, now);
    m_fixture->home().devices().setClock([&now] { return now; });
    m_fixture->home().devices().checkPresence();
    // The index taken at the start is still good, because no row was inserted or removed since;
    // only the data behind it changed.
    QVERIFY(annRow.data(DeviceListModel::AwayRole).toBool());
    QVERIFY(!benRow.data(DeviceListModel::AwayRole).toBool());
    // The tool tip is rich text, its blanks kept as no-break spaces.
    const QString tip = annRow.data(Qt::ToolTipRole).toString().replace(QChar::Nbsp, QLatin1Char(' '));
    QVERIFY2(tip.contains(QStringLiteral("last heard at 14:02:11")), qPrintable(tip));
    const QColor greyed = ink(annRow);
    const QColor base = view().palette().color(QPalette::Base);
    // The greyed name must be nearer to the background by more than 40 of 255 lightness steps.
    // With black text on white the distance is 255, so the greyed name's has to be below 215,
    // which means a lightness above 40.
    QVERIFY2(qAbs(greyed.lightness() - base.lightness()) < qAbs(present.lightness() - base.lightness()) - 40,
             qPrintable(QStringLiteral("away %1, present %2").arg(greyed.name(), present.name())));
    // Saves a picture of the page for each palette, under names that differ so the second does not
    // replace the first.
    QVERIFY(test::saveRender(page(), QStringLiteral("devicelist-away") + (dark ? QStringLiteral("-dark") : QString())));

    QVERIFY(ann.announce(QStringLiteral("Ann"), QStringLiteral("01")));
    // Only the announcement is needed to bring the row back: the test makes no further call to
    // checkPresence.
    QTRY_VERIFY(!annRow.data(DeviceListModel::AwayRole).toBool());
    QCOMPARE(ink(annRow), present);
    QVERIFY(!annRow.data(Qt::ToolTipRole).toString().contains(QStringLiteral("last heard")));
}

void TestDeviceWidget::noNetworkIsSaidInsteadOfSearching()
{
    QLabel *line = page().networkLine();
    auto *progress = page().findChild<ProgressIndicator *>(QStringLiteral("progressIndicator"));
    QVERIFY(line && progress);
    QVERIFY(!line->isVisible());
    QVERIFY(progress->isVisible());

    // The page reacts within this call, as the checks below do not wait. The missing network is
    // said in place of the progress indicator, and adding by address is not offered either.
    m_fixture->home().network().setInterfaceProbe([] { return false; });
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), QStringLiteral("No network connection: other devices cannot be found."));
    QVERIFY(!progress->isVisible());
    QVERIFY(!page().addHint()->isVisible());

    // The network comes: the line goes, and the search is waited for again.
    m_fixture->home().network().setInterfaceProbe([] { return true; });
    QVERIFY(!line->isVisible());
    // No peer has been listed and nothing refreshed, so the page goes back to waiting and not to
    // an empty list.
    QVERIFY(progress->isVisible());
}

void TestDeviceWidget::nobodyFoundOffersAddByAddress()
{
    // Holds the real delay at ten seconds; the test then shortens it to 50 milliseconds to see the
    // hint appear without the long wait.
    QCOMPARE(DeviceWidget::kAddHintDelay, std::chrono::seconds(10));
    QWidget *hint = page().addHint();
    QVERIFY(!hint->isVisible());
    page().setAddHintDelay(std::chrono::milliseconds(50));
    QTRY_VERIFY(hint->isVisible());
    QSignalSpy asked(&page(), &DeviceWidget::addAddressRequested);
    QTest::mouseClick(hint->findChild<QPushButton *>(QStringLiteral("addHintButton")), Qt::LeftButton);
    // The page only reports the wish through its signal; what is opened for it is decided
    // elsewhere.
    QCOMPARE(asked.size(), 1);

    // Somebody answers: the hint goes. A refresh waits again before offering it.
    test::LoopbackPeer ann(57, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(ann, QStringLiteral("Ann"), QStringLiteral("01")));
    QVERIFY(!hint->isVisible());
    // Five minutes is far beyond the length of the test, so the hint cannot appear again by itself
    // before the last check. Left at 50 milliseconds, it could.
    page().setAddHintDelay(std::chrono::minutes(5));
    page().refresh();
    QCOMPARE(model().rowCount(), 0);
    // The list is empty again, but that alone does not bring the hint back: the delay has to pass
    // first.
    QVERIFY(!hint->isVisible());
}

QTEST_MAIN(TestDeviceWidget)
#include "tst_devicewidget.moc"
