/*
 * Checks the entries of a conversation, first as single MessageEntry widgets and then inside a
 * MessageListView. The single ones are built by show() in one shared list widget that
 * initTestCase() puts on screen, and are checked for sides, colours, plain text, wrapping, file
 * links and accessible names. The tests with a MessageListView cover what depends on the list:
 * rows are painted until the mouse or entryAt() turns them into widgets, and menus, focus and
 * copying act on those. The last test compares the painted rows with their widgets pixel by pixel.
 */
#include "offer/downloadaddress.h"
#include "pages/conversation/bubbletext.h"
#include "pages/conversation/messageentry.h"
#include "pages/conversation/showtime.h"
#include "pages/conversation/messagelistview.h"
#include "pages/style/pagestyle.h"
#include "contrast.h"
#include "pagestesting.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QAccessible>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ryvo;

// Stands in for the system's URL opener.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // The addresses caught, in the order they were opened.
    QList<QUrl> opened;

public slots:
    // Qt calls this by the name given to setUrlHandler(), so it has to remain a slot called
    // openUrl that takes one QUrl.
    void openUrl(const QUrl &url) { opened.append(url); }
};

class TestMessageEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sidesIconsAndColours_data();
    void sidesIconsAndColours();
    void peerTextIsPlain();
    void brokerMarkOnlyOnWhatCameThroughIt();
    void longTextWrapsInsideItsBubble();
    void megabyteTextIsCutWithAWayToAll();
    void bubbleMenuDoesNotBlockAndGoesWithItsEntry();
    void fileEntries_data();
    void fileEntries();
    void readAloud_data();
    void readAloud();
    void clickThenCopyTakesTheClickedText();
    void theEntryUnderTheMouseIsOpenedAloneWhereItWasPainted();
    void everyEntryKindRenders_data();
    void everyEntryKindRenders();

private:
    // An entry in a list 500 wide, as on a desktop, shown so its layout has run.
    MessageEntry *show(const Message &message);

    // The address is the one received() and sent() put into their messages, so the entries belong
    // to this peer.
    DeviceInfo m_peer{QStringLiteral("Peer"), QStringLiteral("192.168.1.20"), QStringLiteral("01"), QString()};
    // Parent of the entries made by show(). Those that a test does not delete stay in its layout
    // and end with it.
    std::unique_ptr<QWidget> m_list;
};

// Lets a whole message be a column of the test tables.
Q_DECLARE_METATYPE(ryvo::Message)

namespace {

// A message counts as the peer's through its ipAddress, while destIP stays empty. The time is
// fixed, so the texts built from it can be predicted.
Message received(const QString &type, const QString &content)
{
    Message message;
    message.ipAddress = QStringLiteral("192.168.1.20");
    message.type = type;
    message.content = content;
    message.status = QStringLiteral("0");
    message.datetime = QStringLiteral("2024-3-7 09:05:02");
    message.sourceName = type == QLatin1String("2") ? content : QString();
    return message;
}

// The counterpart of received(): destIP is set and ipAddress stays empty. Its time is one second
// later, so a name built from the wrong message would show.
Message sent(const QString &type, const QString &content)
{
    Message message;
    message.destIP = QStringLiteral("192.168.1.20");
    message.type = type;
    message.content = content;
    message.status = QStringLiteral("0");
    message.datetime = QStringLiteral("2024-3-7 09:05:03");
    return message;
}

} // namespace

// Runs once before the tests. The window has to be exposed before entries are added, since their
// sizes and grabbed pictures are read from widgets on screen.
void TestMessageEntry::initTestCase()
{
    m_list = std::make_unique<QWidget>();
    m_list->setFixedWidth(style::kTalkBlockWidth);
    new QVBoxLayout(m_list.get());
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
}

// An empty status column leaves the entry as it was built. The expected times go through
// getShowTime() like any shown time, so the table does not fix their format.
void TestMessageEntry::readAloud_data()
{
    QTest::addColumn<Message>("message");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("expected");
    Message unverified = received(QStringLiteral("1"), QStringLiteral("Hello"));
    unverified.unverified = true;
    const QString in = getShowTime(QStringLiteral("2024-3-7 09:05:02"));
    const QString out = getShowTime(QStringLiteral("2024-3-7 09:05:03"));
    QTest::newRow("peer's text") << received(QStringLiteral("1"), QStringLiteral("Hello")) << QString()
                                 << QStringLiteral("Peer, ") + in + QStringLiteral(": Hello");
    QTest::newRow("peer's text, not verified") << unverified << QString()
                                               << QStringLiteral("Peer, ") + in + QStringLiteral(": Hello, not verified");
    // The text looks like the placeholders of QString::arg(). It has to come through unchanged,
    // which it would not if the name were filled in by one arg() call after another.
    QTest::newRow("placeholders in the text stay") << received(QStringLiteral("1"), QStringLiteral("50%1 %2")) << QString()
                                                   << QStringLiteral("Peer, ") + in + QStringLiteral(": 50%1 %2");
    QTest::newRow("peer's file") << received(QStringLiteral("2"), QStringLiteral("photo.jpg")) << QString()
                                 << QStringLiteral("Peer, ") + in + QStringLiteral(": file photo.jpg");
    QTest::newRow("own text, sent") << sent(QStringLiteral("1"), QStringLiteral("Hi")) << QString()
                                    << QStringLiteral("You, ") + out + QStringLiteral(": Hi, Sent");
    // Built with status "0" and changed to "1" afterwards, so the name must turn from "Sent" to
    // "Delivered" while the entry exists. Status "2" gives "Not delivered" in the next row.
    QTest::newRow("own text, then delivered") << sent(QStringLiteral("1"), QStringLiteral("Hi")) << QStringLiteral("1")
                                              << QStringLiteral("You, ") + out + QStringLiteral(": Hi, Delivered");
    QTest::newRow("own file, not delivered") << sent(QStringLiteral("2"), QStringLiteral("notes.txt")) << QStringLiteral("2")
                                             << QStringLiteral("You, ") + out + QStringLiteral(": file notes.txt, Not delivered");
}

// What a screen reader reads for an entry: who, when, what and the mark, kept up to date.
void TestMessageEntry::readAloud()
{
    QFETCH(Message, message);
    QFETCH(QString, status);
    QFETCH(QString, expected);
    MessageEntry *entry = show(message);
    if (!status.isEmpty())
        entry->setStatus(status);
    QCOMPARE(entry->accessibleName(), expected);
    // Asks the accessibility interface as well, because that is where a screen reader gets the
    // name from.
    QCOMPARE(QAccessible::queryAccessibleInterface(entry)->text(QAccessible::Name), expected);
    delete entry;
}

// Adds the entry to the shared list and lets the layout run before returning. The list owns the
// entry as its parent; a caller may also delete it earlier, as readAloud() does.
MessageEntry *TestMessageEntry::show(const Message &message)
{
    auto *entry = new MessageEntry(message, m_peer, entryGeometry(false, style::kTalkBlockWidth), m_list.get());
    m_list->layout()->addWidget(entry);
    m_list->adjustSize();
    // A widget added to the layout of a visible parent is shown and placed through posted events.
    // Without handling them here, the sizes read by the tests would not be final.
    QCoreApplication::processEvents();
    return entry;
}

void TestMessageEntry::sidesIconsAndColours_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("dark");
    QTest::newRow("peer's") << false << false;
    QTest::newRow("own") << true << false;
    QTest::newRow("peer's, dark palette") << false << true;
    QTest::newRow("own, dark palette") << true << true;
}

void TestMessageEntry::sidesIconsAndColours()
{
    QFETCH(bool, own);
    QFETCH(bool, dark);
    const QPalette light = QApplication::palette();
    // The palette belongs to the whole application. The guard puts it back even when a check fails
    // and returns early, so a dark row cannot colour the tests that follow.
    auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
    if (dark)
        QApplication::setPalette(test::darkPalette());
    MessageEntry *entry = show(own ? sent(QStringLiteral("1"), QStringLiteral("hello")) : received(QStringLiteral("1"), QStringLiteral("hello")));
    QCOMPARE(entry->objectName(), QStringLiteral("textEntry"));
    QWidget *bubble = entry->findChild<QWidget *>(QStringLiteral("bubble"));
    QVERIFY(bubble);
    // The bubble's own coordinates start at its own corner, so it is mapped into the entry before
    // its side is judged.
    const QRect inEntry(bubble->mapTo(entry, QPoint(0, 0)), bubble->size());
    if (own)
        QVERIFY2(inEntry.left() > entry->width() / 2, "own message on the right");
    else
        QVERIFY2(inEntry.right() < entry->width() / 2, "peer's message on the left");
    // The peer's entries carry the device icon, ours a placeholder instead, and neither kind has
    // both.
    QCOMPARE(entry->findChild<QLabel *>(QStringLiteral("deviceIcon")) != nullptr, !own);
    QCOMPARE(entry->findChild<QLabel *>(QStringLiteral("iconPlaceholder")) != nullptr, own);
    QVERIFY(bubble->width() >= style::kBubbleMinWidth && bubble->width() <= style::kEntryLabelWidth);

    auto *time = entry->findChild<QLabel *>(QStringLiteral("timeLabel"));
    QVERIFY(time);
    // Our own entries give the delivery ticks their room at the end of the time's box.
    const int ticksRoom = own ? style::kDeliveryTicksSize.width() + style::kDeliveryTicksGap : 0;
    QCOMPARE(time->width() + ticksRoom, style::kEntryLabelWidth);
    QCOMPARE(bool(time->alignment() & Qt::AlignRight), own);

    // The padding at the bubble's right end shows its colour: the fixed light ones, their dark
    // counterparts on a dark palette; the text on them reads either way.
    const QImage image = bubble->grab().toImage();
    // Three pixels in from the right edge at half height, where there is padding and no letter
    // that could be hit instead of the colour.
    const QColor colour = image.pixelColor(image.width() - 3, image.height() / 2);
    const style::ColourPair pair = own ? style::kOwnBubbleColour : style::kPeerBubbleColour;
    QCOMPARE(colour.rgb(), (dark ? pair.dark : pair.light).rgb());
    // On a light palette the text has its fixed colour; on a dark one it follows the palette.
    // Either has to keep its contrast against the bubble colour just measured.
    const QColor text = entry->findChild<BubbleText *>()->palette().color(QPalette::Text);
    QCOMPARE(text, dark ? test::darkPalette().color(QPalette::Text) : style::kBubbleTextColour);
    QVERIFY(test::contrastRatio(text, colour) >= 4.5);
    // The peer's device icon is drawn in the palette's text colour, not black on a dark page.
    if (!own) {
        auto *icon = entry->findChild<QLabel *>(QStringLiteral("deviceIcon"));
        const QImage drawn = icon->grab().toImage();
        // Both start at the wrong end, so the first opaque pixel sets them. Should no pixel be
        // opaque, they stay at 255 and 0 and the check below fails on either palette.
        int darkest = 255;
        int lightest = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                // Half-transparent pixels at the edges mix with what lies behind them and say
                // nothing about the icon's own colour.
                if (qAlpha(drawn.pixel(x, y)) < 255)
                    continue;
                darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
                lightest = std::max(lightest, qGray(drawn.pixel(x, y)));
            }
        }
        // One end of the range is checked: on a dark page the icon has to contain a light pixel,
        // on a light page a dark one. The other end may be the background.
        QVERIFY2(dark ? lightest > 200 : darkest < 60, qPrintable(QStringLiteral("icon grey %1..%2").arg(darkest).arg(lightest)));
    }
}

void TestMessageEntry::peerTextIsPlain()
{
    // Tags, an entity and an image: read as rich text, the tags would vanish from toPlainText()
    // and "&amp;" would turn into "&", so the comparison shows that nothing was interpreted.
    const QString html = QStringLiteral("<b>bold</b> <a href=\"http://x\">x</a> &amp; <img src=x>");
    MessageEntry *entry = show(received(QStringLiteral("1"), html));
    auto *text = entry->findChild<BubbleText *>();
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), html);
    QVERIFY(text->isReadOnly());
    // Read-only must not take away the selection by mouse, since copying a part of the text
    // depends on it.
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    text->selectAll();
    text->copy();
    QCOMPARE(QApplication::clipboard()->text(), html);
}

void TestMessageEntry::brokerMarkOnlyOnWhatCameThroughIt()
{
    const QString broker = QStringLiteral("mqtts://broker.site-b.example:8883");
    Message carried = received(QStringLiteral("1"), QStringLiteral("from the other office"));
    // This field alone sets the message apart from the one in the last check, which has no mark.
    carried.via = broker;
    MessageEntry *entry = show(carried);
    const auto *mark = entry->findChild<QLabel *>(QStringLiteral("viaMark"));
    QVERIFY(mark);
    // The broker's address is shown as it stands, not read as markup.
    QCOMPARE(mark->textFormat(), Qt::PlainText);
    QCOMPARE(mark->accessibleName(), QStringLiteral("via ") + broker);
    // The mark also ends the entry's own accessible name, so the way the message came is read
    // aloud together with it.
    QVERIFY(entry->accessibleName().endsWith(QStringLiteral("via ") + broker));
    QVERIFY(!show(received(QStringLiteral("1"), QStringLiteral("on the LAN")))->findChild<QLabel *>(QStringLiteral("viaMark")));
}

void TestMessageEntry::longTextWrapsInsideItsBubble()
{
    // Two kinds of long text: 800 characters that can break at spaces, and 600 without a space,
    // which have to break inside the word.
    const QString words = QStringLiteral("many words in a row ").repeated(40);
    const QString oneWord = QString(600, QLatin1Char('x'));
    for (const QString &content : {words, oneWord}) {
        MessageEntry *entry = show(received(QStringLiteral("1"), content));
        auto *text = entry->findChild<BubbleText *>();
        QVERIFY(text);
        QCOMPARE(text->width(), style::kEntryLabelWidth);
        // The bubble is exactly as high as its wrapped text.
        QCOMPARE(text->height(), int(std::ceil(text->document()->size().height())));
        // Either measure will do as proof of wrapping: more than three lines counted, or a
        // document more than four text lines high.
        QVERIFY2(text->document()->lineCount() > 3 || text->document()->size().height() > 4 * text->fontMetrics().height(),
                 "the text wraps into several lines");
        // The document is as wide as its widget, so no line runs past the bubble's side, not even
        // the one without spaces.
        QCOMPARE(int(std::ceil(text->document()->size().width())), text->width());
        QVERIFY(entry->width() <= style::kTalkBlockWidth);
    }
}

void TestMessageEntry::megabyteTextIsCutWithAWayToAll()
{
    QString big;
    big.reserve(1 << 20);
    // Grows to at least 1048576 UTF-16 units. The emoji takes two of them, so a cut at a fixed
    // length can fall between its halves.
    while (big.size() < (1 << 20))
        big += QStringLiteral("Grüße 😀 and some more words ");
    MessageEntry *entry = show(received(QStringLiteral("1"), big));
    auto *text = entry->findChild<BubbleText *>();
    QVERIFY(text);
    // The shown text may be one character longer than the limit, for the sign that it was cut.
    // chopped(1) takes that character off again before the comparison with the original.
    QVERIFY(text->toPlainText().size() <= MessageEntry::kShownTextLength + 1);
    QVERIFY(big.startsWith(text->toPlainText().chopped(1)));
    // Ending on a high surrogate would mean that the cut split an emoji and left half a character
    // at the end of the bubble.
    QVERIFY(!text->toPlainText().chopped(1).back().isHighSurrogate());

    auto *copyAll = entry->findChild<QPushButton *>(QStringLiteral("copyAllButton"));
    QVERIFY(copyAll);
    copyAll->click();
    QCOMPARE(QApplication::clipboard()->text(), big);
    auto *showAll = entry->findChild<QPushButton *>(QStringLiteral("showAllButton"));
    QVERIFY(showAll);
    showAll->click();
    // click() has returned while the dialog is still visible, so showing the whole text does not
    // hold the caller. The dialog is a child of the entry and goes with it.
    auto *dialog = entry->findChild<QDialog *>(QStringLiteral("wholeTextDialog"));
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    dialog->close();
}

void TestMessageEntry::bubbleMenuDoesNotBlockAndGoesWithItsEntry()
{
    MessageListView list(false);
    list.resize(style::kTalkBlockWidth, style::kTalkListHeight);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setMessages({received(QStringLiteral("1"), QStringLiteral("hello"))}, m_peer);
    QCOMPARE(list.entryCount(), 1);
    // entryAt() hands out the row as a widget, which is needed to reach the text inside.
    auto *text = list.entryAt(0)->findChild<BubbleText *>();
    QVERIFY(text);

    // Should the menu run an event loop of its own, this runs inside it and closes the menu.
    bool ranInsideTheMenu = false;
    // A timer of zero fires as soon as an event loop runs. sendEvent() below does not start one,
    // so the flag can be set before it returns only if the menu runs a loop itself.
    QTimer::singleShot(0, &list, [&] {
        ranInsideTheMenu = true;
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    // As the mouse's right button asks for it, over the text.
    const QPoint at = text->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, text->viewport()->mapToGlobal(at));
    QApplication::sendEvent(text->viewport(), &event);
    QVERIFY2(!ranInsideTheMenu, "the menu held the caller in an event loop of its own");
    // The entry's one menu, as from anywhere else on the entry; nothing selected: no "Copy".
    QPointer<QMenu> menu = list.entryAt(0)->findChild<QMenu *>(QStringLiteral("entryMenu"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QStringList entries;
    for (QAction *action : menu->actions())
        entries.append(action->text());
    QCOMPARE(entries, (QStringList{QStringLiteral("Copy text"), QStringLiteral("Select All")}));
    // With a part selected, also "Copy" of that part.
    QTRY_VERIFY(ranInsideTheMenu);
    if (menu)
        menu->close();
    QTRY_VERIFY(!menu);
    QTextCursor cursor = text->textCursor();
    // From position 1 to 3 with the anchor kept: "el" of "hello" is selected.
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    QApplication::sendEvent(text->viewport(), &event);
    // The assignment is part of the condition, so each retry looks for the new menu again instead
    // of testing the pointer left from the closed one.
    QTRY_VERIFY((menu = list.entryAt(0)->findChild<QMenu *>(QStringLiteral("entryMenu"))) && menu->isVisible());
    entries.clear();
    for (QAction *action : menu->actions())
        entries.append(action->text());
    QCOMPARE(entries, (QStringList{QStringLiteral("Copy text"), QStringLiteral("Copy"), QStringLiteral("Select All")}));

    // The list is drawn anew (another peer, a reload) while the menu is open: the menu goes with
    // its entry, and nothing is left to act on the entry that is gone.
    QPointer<BubbleText> gone(text);
    list.setMessages({received(QStringLiteral("1"), QStringLiteral("another"))},
                     DeviceInfo{QStringLiteral("Other"), QStringLiteral("192.168.1.21"), QStringLiteral("02"), QString()});
    // The popup has to be gone as soon as setMessages() returns. The text and the menu may be
    // deleted a little later from the event loop, so those two are waited for.
    QVERIFY(!QApplication::activePopupWidget());
    QTRY_VERIFY(!gone);
    QTRY_VERIFY(!menu);
    QCOMPARE(list.entryCount(), 1);
}

void TestMessageEntry::fileEntries_data()
{
    QTest::addColumn<Message>("message");
    QTest::addColumn<QString>("address");

    QTest::newRow("peer's offer") << received(QStringLiteral("2"), QStringLiteral("report.pdf"))
                                  << QStringLiteral("http://192.168.1.20:2024/report.pdf");
    // A bare "?" would start the query and "#" the fragment, cutting the name short, so both are
    // escaped. The "%" becomes %25, or it would be read as the start of an escape.
    QTest::newRow("peer's offer, name needing escapes")
        << received(QStringLiteral("2"), QStringLiteral("why? #1 100%.txt"))
        << QStringLiteral("http://192.168.1.20:2024/why%3F%20%231%20100%25.txt");
    // A type that is neither text nor offer is also drawn as a file entry, with a download address
    // made from its content.
    QTest::newRow("peer's entry of another type") << received(QStringLiteral("7"), QStringLiteral("odd"))
                                                  << QStringLiteral("http://192.168.1.20:2024/odd");
    // An empty address stands for an entry without a download button: our own offer shows the
    // share symbol instead.
    QTest::newRow("own offer") << sent(QStringLiteral("2"), QStringLiteral("report.pdf")) << QString();
}

void TestMessageEntry::fileEntries()
{
    QFETCH(Message, message);
    QFETCH(QString, address);

    UrlCatcher catcher;
    // Takes over http addresses for QDesktopServices, so the click below ends in the catcher and
    // no browser is started.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "openUrl");
    MessageEntry *entry = show(message);
    QCOMPARE(entry->objectName(), QStringLiteral("fileEntry"));
    auto *name = entry->findChild<QLabel *>(QStringLiteral("fileName"));
    QVERIFY(name);
    QCOMPARE(name->textFormat(), Qt::PlainText);
    // A tool tip can be read as rich text, so the name has to be escaped in it although the label
    // itself is plain.
    QVERIFY(name->toolTip().contains(message.content.toHtmlEscaped()));
    auto *download = entry->findChild<QToolButton *>(QStringLiteral("downloadButton"));
    if (address.isEmpty()) {
        QVERIFY(!download);
        QVERIFY(entry->findChild<QLabel *>(QStringLiteral("shareSymbol")));
    } else {
        QVERIFY(download);
        QVERIFY(!download->toolTip().isEmpty());
        download->click();
        QCOMPARE(catcher.opened.size(), 1);
        // Compares the encoded form. The readable form of a URL may show some escapes decoded and
        // would hide a wrong one.
        QCOMPARE(QString::fromLatin1(catcher.opened.first().toEncoded()), address);
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

// A click into a bubble, then Ctrl+C: that entry's whole text, even where the bubble shows it
// cut; with a part of it selected, that part.
void TestMessageEntry::clickThenCopyTakesTheClickedText()
{
    MessageListView list(false);
    list.resize(style::kTalkBlockWidth, style::kTalkListHeight);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // 3000 characters, where the two neighbours have five and four, so a copy taken from the wrong
    // entry shows at once.
    const QString whole = QStringLiteral("0123456789").repeated(300);
    list.setMessages({received(QStringLiteral("1"), QStringLiteral("first")), received(QStringLiteral("1"), whole),
                      sent(QStringLiteral("1"), QStringLiteral("last"))},
                     m_peer);
    QCOMPARE(list.entryCount(), 3);
    // Emptied first, so a text left by an earlier test cannot pass for the one copied here.
    QApplication::clipboard()->clear();
    auto *text = list.entryAt(1)->findChild<BubbleText *>();
    QVERIFY(text);
    // The click is placed in the text's own coordinates, so the row is scrolled into sight
    // beforehand.
    list.scrollTo(list.model()->index(1));
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_VERIFY(text->hasFocus());
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), whole);

    auto *first = list.entryAt(0)->findChild<BubbleText *>();
    list.scrollTo(list.model()->index(0));
    QTest::mouseClick(first->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_VERIFY(first->hasFocus());
    QTextCursor cursor = first->textCursor();
    cursor.setPosition(1);
    // Positions 1 to 3 of "first" are "ir", the part expected on the clipboard below.
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    first->setTextCursor(cursor);
    QTest::keyClick(first, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ir"));
}

// The mouse over a painted entry makes it a widget just where it was drawn, so that a press lands
// in its text; moved on, the entry before goes back to being painted, so the widgets stay a few.
void TestMessageEntry::theEntryUnderTheMouseIsOpenedAloneWhereItWasPainted()
{
    MessageListView list(false);
    list.resize(style::kTalkBlockWidth, style::kTalkListHeight);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QList<Message> messages;
    // Even rows are the peer's and odd rows ours, so the rows tried below cover both sides. Each
    // text carries its number and names its row.
    for (int i = 0; i < 30; ++i)
        messages.append(i % 2 ? sent(QStringLiteral("1"), QStringLiteral("mine %1").arg(i))
                              : received(QStringLiteral("1"), QStringLiteral("theirs %1").arg(i)));
    list.setMessages(messages, m_peer);
    // Text entries start out painted, with no widget open, until the mouse comes near.
    QTRY_VERIFY(list.openEntries().isEmpty());
    for (int row = 0; row < 8; ++row) {
        const QRect rect = list.visualRect(list.model()->index(row));
        // The row must be on screen, or a move to its centre would miss the viewport.
        QVERIFY(list.viewport()->rect().contains(rect.center()));
        // Sent as the window system's move over the list would be, whatever the pointer did before.
        QMouseEvent move(QEvent::MouseMove, rect.center(), list.viewport()->mapToGlobal(rect.center()), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
        // Exactly one entry stays open: the row under the pointer has become a widget and the one
        // before it has been given up again.
        QTRY_COMPARE(list.openEntries().size(), 1);
        MessageEntry *entry = list.openEntries().first();
        // The row is told by its text and its place by the rectangle the view reports, so a widget
        // for a neighbouring row or one shifted by a pixel is caught.
        QCOMPARE(entry->message().content, messages.at(row).content);
        QCOMPARE(entry->geometry(), rect);
        QVERIFY(entry->isVisible());
    }
    // The mouse's menu on the row, beside the bubble: the entry's one menu.
    const QRect fifth = list.visualRect(list.model()->index(5));
    // Row 5 is one of ours, with its bubble on the right, so a point two pixels from the left edge
    // lies beside the bubble.
    const QPoint beside(2, fifth.center().y());
    QContextMenuEvent asked(QContextMenuEvent::Mouse, beside, list.viewport()->mapToGlobal(beside));
    QApplication::sendEvent(list.viewport(), &asked);
    QPointer<QMenu> menu;
    QTRY_VERIFY((menu = list.entryAt(5)->findChild<QMenu *>(QStringLiteral("entryMenu"))) && menu->isVisible());
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Copy text"));
    menu->close();
    QTRY_VERIFY(!menu);

    // A press on the painted row puts the keyboard there; the frame is on that entry alone.
    list.activateWindow();
    // Keyboard focus goes to the active window, so the test waits for that before the click that
    // should bring the focus to the list.
    QVERIFY(QTest::qWaitForWindowActive(&list));
    const QRect third = list.visualRect(list.model()->index(2));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(2, third.center().y()));
    QTRY_VERIFY(list.hasFocus());
    QCOMPARE(list.currentEntry(), 2);
    QVERIFY(list.isCurrentShown(2));
    // The arrow key moves the current entry from row 2 to row 1, and the frame moves with it
    // instead of showing on both.
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(list.currentEntry(), 1);
    QVERIFY(list.isCurrentShown(1) && !list.isCurrentShown(2));
    // The focus elsewhere: no entry keeps a frame.
    QLineEdit other;
    other.show();
    other.activateWindow();
    other.setFocus();
    QTRY_VERIFY(!list.isCurrentShown(1));
}

void TestMessageEntry::everyEntryKindRenders_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("phone");
    QTest::newRow("light, desktop") << false << false;
    QTest::newRow("dark, desktop") << true << false;
    QTest::newRow("light, phone") << false << true;
    QTest::newRow("dark, phone") << true << true;
}

// Every kind of entry in one list, saved as entries-<palette>-<screen> under <build>/screenshots
// to be looked at: the peer's text, one not verified, a long text folded with "Show all", the
// peer's file, our texts waiting, delivered and given up, our offer fetched by the peer.
void TestMessageEntry::everyEntryKindRenders()
{
    QFETCH(bool, dark);
    QFETCH(bool, phone);
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QApplication::setPalette(dark ? test::darkPalette() : before);
    // The flag picks the phone or the desktop form of the entries, and the width below goes with
    // it.
    MessageListView list(phone);
    list.resize(phone ? 400 : style::kTalkBlockWidth, 1100);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    Message unverified = received(QStringLiteral("1"), QStringLiteral("Not from the identity we know"));
    unverified.unverified = true;
    Message delivered = sent(QStringLiteral("1"), QStringLiteral("Delivered to the peer"));
    delivered.status = QStringLiteral("1");
    Message givenUp = sent(QStringLiteral("1"), QStringLiteral("Given up without an answer"));
    givenUp.status = QStringLiteral("2");
    const Message offer = sent(QStringLiteral("2"), QStringLiteral("holiday photos.zip"));
    // The order matters further down, where the rows are addressed by number: 1 is the one not
    // verified, 2 the long text, 5 delivered, 6 given up and 7 our offer.
    list.setMessages({received(QStringLiteral("1"), QStringLiteral("Hello! Are you coming tonight?")), unverified,
                      received(QStringLiteral("1"), QStringLiteral("A long story. ").repeated(200)),
                      received(QStringLiteral("2"), QStringLiteral("report.pdf")),
                      sent(QStringLiteral("1"), QStringLiteral("On its way")), delivered, givenUp, offer},
                     m_peer);
    // Matches row 7 by content and time, so that entry gains its line about being fetched.
    list.model()->setFetchedOffers({{offer.content, offer.datetime, QStringLiteral("2024-3-7 10:00:00")}});
    // Handles the layout requests still waiting, so the heights are settled before the picture is
    // taken.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(list.entryCount(), 8);
    // The files on screen are open as widgets, with their buttons; nothing else is.
    QTRY_VERIFY(!list.openEntries().isEmpty());
    for (const MessageEntry *entry : list.openEntries())
        QCOMPARE(entry->objectName(), QStringLiteral("fileEntry"));
    const QString name = QStringLiteral("entries-%1-%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                                             phone ? QStringLiteral("phone") : QStringLiteral("desktop"));
    // Taken before the loop below opens the rows as widgets, since this picture stands for the
    // painted state.
    const QImage painted = list.grab().toImage();
    QVERIFY(painted.save(test::screenshotPath(name)));

    // Each entry as its own widget, where a click into it opens it, looks as it was painted.
    for (int row = 0; row < list.entryCount(); ++row)
        QVERIFY(list.entryAt(row));
    // A second pass after all rows have been opened, so the pointers are collected when the list
    // no longer changes.
    const QList<MessageEntry *> entries = [&] {
        QList<MessageEntry *> all;
        for (int row = 0; row < list.entryCount(); ++row)
            all.append(list.entryAt(row));
        return all;
    }();
    QVERIFY(entries.at(1)->findChild<QLabel *>(QStringLiteral("unverifiedMark")));
    QVERIFY(entries.at(2)->findChild<QPushButton *>(QStringLiteral("showAllButton")));
    // Two ticks for the delivered text and none for the one given up.
    QCOMPARE(entries.at(5)->deliveryTicks()->tickCount(), 2);
    QCOMPARE(entries.at(6)->deliveryTicks()->tickCount(), 0);
    QVERIFY(entries.at(7)->fetchedText().startsWith(QStringLiteral("Fetched by Peer at ")));
    const QImage opened = list.grab().toImage();
    QVERIFY(opened.save(test::screenshotPath(name + QStringLiteral("-opened"))));
    for (int row = 0; row < list.entryCount(); ++row) {
        // visualRect() counts from the viewport and the picture from the whole list, frame
        // included, so the rectangle is moved by the viewport's position.
        const QRect rect = list.visualRect(list.model()->index(row)).translated(list.viewport()->pos());
        // Every entry in the list's width, none cut at its side; its widget just where it was drawn.
        QVERIFY(rect.right() < list.width());
        QCOMPARE(entries.at(row)->geometry().translated(list.viewport()->pos()), rect);
        QCOMPARE(entries.at(row)->sizeHint().height(), rect.height());
        // Up to one pixel in 200 may differ: in a row of 400 by 60, which has 24000 pixels, that
        // is 120.
        int differing = 0;
        QRect where;
        // A row reaching below the picture is compared as far as it is seen. For a row wholly
        // outside, the loops do not run and zero differing pixels pass.
        const QRect seen = rect & painted.rect();
        for (int y = seen.top(); y <= seen.bottom(); ++y) {
            for (int x = seen.left(); x <= seen.right(); ++x) {
                const QColor a = painted.pixelColor(x, y);
                const QColor b = opened.pixelColor(x, y);
                // The differences of the three channels are added up: 10 in each makes 30 and is
                // let pass, 20 in each makes 60 and counts. The rectangle grows around the pixels
                // counted, for the failure message.
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 48)
                {
                    ++differing;
                    where |= QRect(x, y, 1, 1);
                }
            }
        }
        // Anti-aliasing may differ by a pixel here and there; a part out of place shows as more.
        QVERIFY2(differing <= seen.width() * seen.height() / 200,
                 qPrintable(QStringLiteral("row %1: %2 pixels differ, within %3,%4 %5x%6")
                               .arg(row).arg(differing).arg(where.x()).arg(where.y()).arg(where.width()).arg(where.height())));
    }
}

// Widgets, clipboard and palette need a QApplication, which this main creates before the test
// object, so the shared list is destroyed while the application still exists.
QTEST_MAIN(TestMessageEntry)
#include "tst_messageentry.moc"
