// Searching the history from the window and opening a result, scrolling a conversation back, over
// the real core and its history file.

#include "pages/conversation/communicatewidget.h"
#include "pages/conversation/messageentry.h"
#include "pages/conversation/messagelistview.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/search/searchpanel.h"
#include "pages/search/searchresultdelegate.h"
#include "pages/search/searchresultsmodel.h"
#include "pages/style/pagestyle.h"
#include "pages/window/mainwindow.h"
#include "pages/window/myhomepage.h"
#include "pagesfixture.h"
#include "pagestesting.h"
#include "shell/tools.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

using namespace ryvo;

namespace {

// The entries of the open conversation, as their texts.
QStringList shownTexts(CommunicateWidget &page)
{
    QStringList texts;
    for (const Message &message : page.messages())
        texts << message.content;
    return texts;
}

} // namespace

class TestSearchPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_environment = std::make_unique<test::PagesEnvironment>(); }
    void cleanupTestCase() { m_environment.reset(); }
    void init();
    void cleanup();

    void ctrlFFindsAndOpensAMessage_data();
    void ctrlFFindsAndOpensAMessage();
    void scrollingToTheTopLoadsOlderMessagesInPlace();

private:
    // Lists the peer and stores `count` messages with it, "message <i>" apart from the one at
    // `special`, which says `specialText`.
    void fillConversation(int count, int special, const QString &specialText);

    std::unique_ptr<test::PagesEnvironment> m_environment;
    std::unique_ptr<test::PagesFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<test::LoopbackPeer> m_peer;
};

void TestSearchPanel::init()
{
    Tools::setPhoneForTesting(false);
    m_fixture = std::make_unique<test::PagesFixture>();
    m_peer = std::make_unique<test::LoopbackPeer>(60, m_fixture->discoveryPort());
}

void TestSearchPanel::cleanup()
{
    m_window.reset();
    m_peer.reset();
    m_fixture.reset();
    Tools::setPhoneForTesting(false);
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void TestSearchPanel::fillConversation(int count, int special, const QString &specialText)
{
    QVERIFY(m_fixture->list(*m_peer, QStringLiteral("Lena's laptop"), QStringLiteral("02")));
    for (int i = 0; i < count; ++i) {
        const QString text = i == special ? specialText : QStringLiteral("message %1").arg(i);
        const Message message = i % 2 ? Message::sent(m_peer->address(), QStringLiteral("1"), text)
                                      : Message::received(m_peer->address(), QStringLiteral("1"), text);
        // Written to the history file directly, the received ones with their sender's name.
        Message stored = message;
        if (i % 2 == 0)
            stored.sourceName = QStringLiteral("Lena's laptop");
        QVERIFY(m_fixture->home().chatHistory().storeSent(stored));
    }
}

void TestSearchPanel::ctrlFFindsAndOpensAMessage_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestSearchPanel::ctrlFFindsAndOpensAMessage()
{
    QFETCH(bool, dark);
    if (dark)
        QApplication::setPalette(test::darkPalette());
    // Deep in the conversation: neither its newest nor its oldest page.
    fillConversation(400, 150, QStringLiteral("The code for the Lighthouse door is 4711"));
    m_window = m_fixture->openWindow();
    QVERIFY(m_window);
    MyHomePage &home = m_window->homePage();
    SearchPanel *panel = home.searchPanel();
    QVERIFY(panel && !panel->isVisible());

    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(panel->isVisible());
    QTRY_VERIFY(panel->field()->hasFocus());
    // Above the device list, at its width.
    QCOMPARE(panel->width(), style::kDeviceListWidth);
    QVERIFY(panel->geometry().bottom() < home.deviceKey()->geometry().top() || !home.deviceKey()->isVisible());

    QTest::keyClicks(panel->field(), QStringLiteral("lightHO cod"));
    QTRY_COMPARE(panel->hits().size(), 1);
    QVERIFY(panel->results()->isVisible());
    QVERIFY(!home.deviceKey()->isVisible());
    // The words found are marked, in the tint of the list's palette, the rest is not.
    const QModelIndex first = panel->results()->model()->index(0, 0);
    const QString text = SearchResultDelegate::excerptHtml(first, panel->results()->palette());
    const QString tint = (dark ? style::kFoundEntryColourOnDark : style::kFoundEntryColour).name();
    QVERIFY2(text.contains(tint + QStringLiteral("; font-weight:600\">Lighthouse</span>")), qPrintable(text));
    QVERIFY2(text.contains(tint + QStringLiteral("; font-weight:600\">code</span>")), qPrintable(text));
    QVERIFY(!text.contains(tint + QStringLiteral("; font-weight:600\">door")));
    QCOMPARE(first.data(SearchResultsModel::PeerNameRole).toString(), QStringLiteral("Lena's laptop"));
    // Read aloud as the conversation's entries are: who, when, what.
    QVERIFY2(first.data(Qt::AccessibleTextRole).toString().startsWith(QStringLiteral("Lena's laptop, ")),
             qPrintable(first.data(Qt::AccessibleTextRole).toString()));
    // The row is as high as its wrapped excerpt, and inside the list's width.
    const QRect row = panel->results()->visualRect(first);
    QVERIFY(row.height() > QFontMetrics(panel->results()->font()).height() * 2);
    QVERIFY(row.right() < panel->results()->viewport()->width());
    test::saveRender(*m_window, dark ? QStringLiteral("search-results-dark") : QStringLiteral("search-results"));

    QTest::keyClick(panel->field(), Qt::Key_Return);
    CommunicateWidget *page = home.communicateKey();
    QVERIFY(page);
    QTRY_COMPARE(page->device().ipAddress, m_peer->address());
    auto *list = page->findChild<MessageListView *>();
    QVERIFY(list);
    QTRY_VERIFY(list->highlightedRow() >= 0);
    MessageEntry *found = list->entryAt(list->highlightedRow());
    QCOMPARE(found->message().content, QStringLiteral("The code for the Lighthouse door is 4711"));
    QVERIFY(found->isHighlighted());
    // In view, with older and newer messages around it.
    QTRY_VERIFY(list->viewport()->rect().contains(found->mapTo(list->viewport(), found->rect().center())));
    QVERIFY(!page->reachesStart());
    QVERIFY(!page->reachesEnd());
    // The reload after the page was laid out keeps the run around the message.
    QTest::qWait(int(CommunicateWidget::kReloadDelay.count()) + 100);
    QVERIFY(shownTexts(*page).contains(QStringLiteral("The code for the Lighthouse door is 4711")));
    QCOMPARE(list->entryAt(list->highlightedRow())->message().content,
             QStringLiteral("The code for the Lighthouse door is 4711"));
    test::saveRender(*m_window, dark ? QStringLiteral("search-opened-dark") : QStringLiteral("search-opened"));

    // Newer pages follow to the newest message, older ones back to the first.
    while (!page->reachesEnd())
        page->loadNewer();
    while (!page->reachesStart())
        page->loadOlder();
    QStringList expected;
    for (int i = 0; i < 400; ++i)
        expected << (i == 150 ? QStringLiteral("The code for the Lighthouse door is 4711") : QStringLiteral("message %1").arg(i));
    QCOMPARE(shownTexts(*page), expected);

    // Escape closes the search and brings the device list back.
    QTest::keyClick(panel->field(), Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
    QVERIFY(home.deviceKey()->isVisible());
    QVERIFY(panel->field()->text().isEmpty());
}

void TestSearchPanel::scrollingToTheTopLoadsOlderMessagesInPlace()
{
    fillConversation(250, -1, QString());
    m_window = m_fixture->openWindow();
    QVERIFY(m_window);
    MyHomePage &home = m_window->homePage();
    QVERIFY(home.openConversation(m_peer->address()));
    CommunicateWidget *page = home.communicateKey();
    auto *list = page->findChild<MessageListView *>();
    QTRY_COMPARE(list->entryCount(), ChatHistory::kHistoryPageSize);
    QCOMPARE(list->entryAt(0)->message().content, QStringLiteral("message 150"));
    QTRY_VERIFY(list->verticalScrollBar()->value() > 0 && list->isAtEnd());

    // To the top: the page before loads, and the entry that was at the top stays where it was.
    const qint64 top = list->model()->at(0).id;
    const auto onScreen = [list](qint64 rowId) {
        return list->visualRect(list->model()->indexOf(rowId)).top() + list->viewport()->y();
    };
    list->verticalScrollBar()->setValue(0);
    const int topOnScreen = onScreen(top);
    QTRY_COMPARE(list->entryCount(), 2 * ChatHistory::kHistoryPageSize);
    QTRY_VERIFY(!list->isLoading(MessageListView::Edge::Top));
    QCOMPARE(list->entryAt(0)->message().content, QStringLiteral("message 50"));
    QCOMPARE(onScreen(top), topOnScreen);

    // Once more to the top: the last 50, then nothing more is asked.
    list->verticalScrollBar()->setValue(0);
    QTRY_COMPARE(list->entryCount(), 250);
    QTRY_VERIFY(page->reachesStart());
    QCOMPARE(list->entryAt(0)->message().content, QStringLiteral("message 0"));
    list->verticalScrollBar()->setValue(1);
    list->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    QVERIFY(!list->isLoading(MessageListView::Edge::Top));
    QCOMPARE(list->entryCount(), 250);
}

QTEST_MAIN(TestSearchPanel)
#include "tst_searchpanel.moc"
