#include "common/typedobject.h"
#include "contrast.h"
#include "download/downloader.h"
#include "pages/conversation/communicatewidget.h"
#include "pages/conversation/conversationdialog.h"
#include "pages/conversation/messageentry.h"
#include "pages/conversation/messagelistview.h"
#include "pages/devicelist/addressdialog.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/downloads/downloadpanel.h"
#include "pages/settings/settingswidget.h"
#include "pages/trust/identitywarning.h"
#include "pages/window/mainwindow.h"
#include "pages/window/myhomepage.h"
#include "pages/window/pagestack.h"
#include "pagesfixture.h"
#include "pagestesting.h"
#include "shell/tools.h"
#include "store/message.h"
#include "support/servedfolder.h"
#include "transport/tcpserver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <csignal>

using namespace ryvo;

namespace {

// A peer at this host's loopback address, where the served folder answers.
const QString kAnn = test::ServedFolder::loopbackPeer();
const QString kBen = QStringLiteral("127.0.0.8");
const QString kCid = QStringLiteral("127.0.0.9");

bool hear(HomeState &home, const QString &name, const QString &type, const QString &address)
{
    const QJsonObject object{{QStringLiteral("deviceName"), name}, {QStringLiteral("type"), type}};
    const Result<TypedObject> datagram = readTypedObject(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    return datagram && home.foundServer(*datagram, address);
}

bool receive(HomeState &home, const QString &from, const QString &type, const QString &content)
{
    const QJsonObject wire{{QStringLiteral("content"), content}, {QStringLiteral("type"), type}};
    return bool(home.tcpServerResult(TCPServer::kMessageReceived, from,
                                     QString::fromUtf8(QJsonDocument(wire).toJson(QJsonDocument::Compact))));
}

} // namespace

// Every text the pages draw, measured on the rendered pages, reads at WCAG AA contrast (4.5:1,
// 3:1 for large text) on a light and on a dark palette: the device list with a peer chosen, one
// away and one with unread messages, a conversation with every kind of entry and the states of
// a peer's file, messages marked "not verified" and the warning of a changed identity, the
// Verify dialog, the welcome view, the settings page and the dialogs with their error lines, the
// line for a missing network and the hint to add a device, and the phone layout; also after the
// palette changed from one kind to the other while the pages were shown. The renders are saved
// under <build>/screenshots as contrast-*.
class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyTextReads_data();
    void everyTextReads();
    void phoneTextsRead_data() { everyTextReads_data(); }
    void bubblesStandOutFromTheWindow_data();
    void bubblesStandOutFromTheWindow();
    void phoneTextsRead();

private:
    // Measures `widget` and saves its render; a text that does not read fails the test.
    void check(QWidget &widget, const QString &name);

    std::unique_ptr<test::PagesEnvironment> m_environment;
    QPalette m_light;
    QString m_suffix;
    bool m_switched = false;
};

void TestContrast::initTestCase()
{
    std::signal(SIGPIPE, SIG_IGN);
    m_environment = std::make_unique<test::PagesEnvironment>();
    m_light = QApplication::palette();
    // Glyphs in their own colour alone, so the text's colour can be read off the pixels.
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::NoAntialias);
    QApplication::setFont(font);
}

void TestContrast::cleanupTestCase()
{
    QApplication::setPalette(m_light);
    m_environment.reset();
}

void TestContrast::check(QWidget &widget, const QString &name)
{
    // A desktop that changes its colour scheme while the window is open: the page takes the
    // other palette first, then the one measured.
    if (m_switched) {
        const QPalette wanted = QApplication::palette();
        QApplication::setPalette(wanted.color(QPalette::Window).lightness() < 128 ? m_light : test::darkPalette());
        QCoreApplication::processEvents();
        QApplication::setPalette(wanted);
    }
    // What is pending (a list's layout of its new rows) is done first, as a running window does.
    QCoreApplication::processEvents();
    QVERIFY(test::saveRender(widget, QStringLiteral("contrast-") + name + m_suffix));
    const QList<test::TextContrast> texts = test::measureTextContrast(widget);
    QVERIFY2(!texts.isEmpty(), qPrintable(name + QStringLiteral(": no text measured")));
    QStringList unreadable;
    for (const test::TextContrast &text : texts) {
        if (text.ratio < text.required)
            unreadable.append(QStringLiteral("%1: %2 on %3, %4:1")
                                  .arg(text.where, text.text.name(), text.background.name())
                                  .arg(text.ratio, 0, 'f', 2));
    }
    QVERIFY2(unreadable.isEmpty(), qPrintable(name + m_suffix + QStringLiteral(":\n") + unreadable.join(QLatin1Char('\n'))));
}

void TestContrast::everyTextReads_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("switched");
    QTest::newRow("light") << false << false;
    QTest::newRow("dark") << true << false;
    QTest::newRow("light, switched from dark while shown") << false << true;
    QTest::newRow("dark, switched from light while shown") << true << true;
}

void TestContrast::everyTextReads()
{
    QFETCH(bool, dark);
    QFETCH(bool, switched);
    m_switched = switched;
    QApplication::setPalette(dark ? test::darkPalette() : m_light);
    m_suffix = (dark ? QStringLiteral("-dark") : QStringLiteral("-light")) + (switched ? QStringLiteral("-switched") : QString());
    Tools::setPhoneForTesting(false);
    test::PagesFixture fixture;
    HomeState &home = fixture.home();
    test::ServedFolder served;
    QVERIFY(served.isValid());
    MainWindow window(home, test::PagesFixture::texts(), &served.downloader());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MyHomePage &homePage = window.homePage();
    check(window, QStringLiteral("welcome"));

    // The device list: Ann chosen, Ben away, Cid with unread messages.
    QDateTime now = QDateTime::currentDateTime();
    home.devices().setClock([&now] { return now; });
    home.devices().checkPresence();
    QVERIFY(hear(home, QStringLiteral("Ann"), QStringLiteral("01"), kAnn));
    QVERIFY(hear(home, QStringLiteral("Ben"), QStringLiteral("04"), kBen));
    QVERIFY(hear(home, QStringLiteral("Cid"), QStringLiteral("02"), kCid));
    now = now.addSecs(PeerTable::kAwayAfter.count() + 1);
    QVERIFY(hear(home, QStringLiteral("Ann"), QStringLiteral("01"), kAnn));
    QVERIFY(hear(home, QStringLiteral("Cid"), QStringLiteral("02"), kCid));
    home.devices().setClock([&now] { return now; });
    home.devices().checkPresence();
    QVERIFY(home.devices().find(kBen)->away);
    QVERIFY(receive(home, kCid, QStringLiteral("1"), QStringLiteral("are you there?")));

    // Ann's conversation: texts both ways, her files (one whose size she tells, one she no
    // longer has, one not offered to this device) and ours, which she fetched.
    QVERIFY(served.serve(QStringLiteral("holiday.jpg"), QByteArray(2'400'000, 'j')));
    QVERIFY(served.serve(QStringLiteral("gone.pdf"), "soon gone"));
    QVERIFY(QFile::remove(served.served(QStringLiteral("gone.pdf"))));
    QVERIFY(served.serve(QStringLiteral("theirs.zip"), "for another device", QStringLiteral("127.0.0.2")));
    QVERIFY(served.startServer());
    // Ann spoke securely once, so what she sends in plain is marked "not verified"; then another
    // certificate answered at her address: the warning above her conversation, with its code.
    QCOMPARE(home.trust().secureContact(kAnn, QString(64, QLatin1Char('a'))), PeerTrust::Contact::FirstContact);
    QVERIFY(receive(home, kAnn, QStringLiteral("1"), QStringLiteral("Here are the photos from Saturday.")));
    QVERIFY(receive(home, kAnn, QStringLiteral("2"), QStringLiteral("holiday.jpg")));
    QVERIFY(receive(home, kAnn, QStringLiteral("2"), QStringLiteral("gone.pdf")));
    QVERIFY(receive(home, kAnn, QStringLiteral("2"), QStringLiteral("theirs.zip")));
    QVERIFY(home.chatHistory().storeSent(Message::sent(kAnn, QStringLiteral("1"), QStringLiteral("Thanks, lovely!"))));
    const Message ownOffer = Message::sent(kAnn, QStringLiteral("2"), QStringLiteral("notes.txt"));
    const Result<qint64> ownId = home.chatHistory().storeSent(ownOffer);
    QVERIFY(ownId);
    home.offers().addDownload(QStringLiteral("/tmp/notes.txt"), kAnn, *ownId);
    home.offers().fileServed(QStringLiteral("notes.txt"), QHostAddress(kAnn));
    QVERIFY(homePage.openConversation(kAnn));
    CommunicateWidget &page = *homePage.communicateKey();
    QTRY_COMPARE(page.messageList()->entryCount(), 6);
    // Asked for each time: the list closes entries that an entry growing above has moved off screen.
    const auto entry = [&page](int row) { return page.messageList()->entryAt(row); };
    QTRY_VERIFY(!entry(1)->downloadPanel()->findChild<QLabel *>(QStringLiteral("downloadStatus"))->text().isEmpty());
    entry(2)->downloadPanel()->save();
    entry(3)->downloadPanel()->save();
    QTRY_COMPARE(entry(2)->downloadPanel()->shown(), DownloadPanel::Shown::Failed);
    QTRY_COMPARE(entry(3)->downloadPanel()->shown(), DownloadPanel::Shown::Failed);
    QTRY_VERIFY(!entry(5)->fetchedText().isEmpty());
    QVERIFY(entry(0)->findChild<QLabel *>(QStringLiteral("unverifiedMark")));
    QCOMPARE(home.trust().secureContact(kAnn, QString(64, QLatin1Char('b'))), PeerTrust::Contact::Changed);
    QVERIFY(page.identityWarning()->isVisible());
    QVERIFY(page.identityWarning()->height() >= page.identityWarning()->heightFor(style::kTalkBlockWidth));
    // Away from the lists: a focus frame is not text.
    page.inputRow()->field()->setFocus();
    QTest::keyClicks(page.inputRow()->field(), QStringLiteral("typed text"));
    check(window, QStringLiteral("conversation"));

    // The dialogs: verifying the peer, deleting the history, adding by address with a refusal.
    page.showVerifyDialog();
    QDialog *verify = nullptr;
    QTRY_VERIFY((verify = page.findChild<QDialog *>(QStringLiteral("verifyDialog"))) && verify->isVisible());
    check(*verify, QStringLiteral("verify-dialog"));
    verify->reject();
    page.showDeleteDialog();
    QDialog *deleting = nullptr;
    QTRY_VERIFY((deleting = page.findChild<QDialog *>(QStringLiteral("deleteDialog"))) && deleting->isVisible());
    check(*deleting, QStringLiteral("delete-dialog"));
    deleting->reject();
    homePage.openAddressDialog();
    AddressDialog *address = nullptr;
    QTRY_VERIFY((address = window.findChild<AddressDialog *>()) && address->isVisible());
    QTest::keyClicks(address->field(), QStringLiteral("10.1.2.300"));
    address->add();
    QVERIFY(address->messageLabel()->isVisible());
    check(*address, QStringLiteral("address-dialog"));
    address->reject();

    // The settings page, with the name in use as the field's placeholder and a name refused.
    homePage.openSettings();
    auto *settings = qobject_cast<SettingsWidget *>(window.pages().top());
    QVERIFY(settings);
    settings->submit(QString(70'000, QLatin1Char('n')));
    QVERIFY(settings->messageLabel()->isVisible());
    settings->nameField()->clear();
    check(window, QStringLiteral("settings"));
    window.pages().pop();

    // No network: said in the list's place; then a network and nobody: the hint.
    DeviceWidget &devices = *homePage.deviceKey();
    homePage.refreshCallback(true);
    home.network().setInterfaceProbe([] { return false; });
    QTRY_VERIFY(devices.networkLine()->isVisible());
    check(*homePage.deviceKey(), QStringLiteral("no-network"));
    home.network().setInterfaceProbe([] { return true; });
    devices.setAddHintDelay(std::chrono::milliseconds(10));
    devices.refresh();
    QTRY_VERIFY2(devices.addHint()->isVisible(),
                 qPrintable(QStringLiteral("rows %1, network %2").arg(homePage.deviceKey()->findChild<QAbstractItemView *>()->model()->rowCount())
                                .arg(int(home.network().networkState()))));
    check(*homePage.deviceKey(), QStringLiteral("add-hint"));
}

void TestContrast::phoneTextsRead()
{
    QFETCH(bool, dark);
    QFETCH(bool, switched);
    m_switched = switched;
    QApplication::setPalette(dark ? test::darkPalette() : m_light);
    m_suffix = (dark ? QStringLiteral("-dark") : QStringLiteral("-light")) + (switched ? QStringLiteral("-switched") : QString());
    test::PagesFixture fixture;
    HomeState &home = fixture.home();
    const std::unique_ptr<MainWindow> phone = fixture.openWindow(true);
    QVERIFY(phone);
    QVERIFY(hear(home, QStringLiteral("Ann"), QStringLiteral("01"), kAnn));
    QVERIFY(hear(home, QStringLiteral("Ben"), QStringLiteral("04"), kBen));
    QVERIFY(receive(home, kAnn, QStringLiteral("1"), QStringLiteral("On my way.")));
    QVERIFY(home.chatHistory().storeSent(Message::sent(kAnn, QStringLiteral("1"), QStringLiteral("See you soon"))));
    check(*phone, QStringLiteral("phone"));
    QVERIFY(phone->homePage().openConversation(kAnn));
    QTRY_VERIFY(phone->homePage().communicateKey() && phone->homePage().communicateKey()->isVisible());
    QTRY_COMPARE(phone->homePage().communicateKey()->messageList()->entryCount(), 2);
    phone->homePage().communicateKey()->inputRow()->field()->setFocus();
    check(*phone, QStringLiteral("phone-conversation"));
    Tools::setPhoneForTesting(false);
}

void TestContrast::bubblesStandOutFromTheWindow_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The bubbles of both sides, as drawn in the list, against the list's background beside them:
// at least 1.25:1, so a bubble's edge can be seen.
void TestContrast::bubblesStandOutFromTheWindow()
{
    QFETCH(bool, dark);
    QApplication::setPalette(dark ? test::darkPalette() : m_light);
    const DeviceInfo peer{QStringLiteral("Ann"), kAnn, QStringLiteral("01"), QString()};
    MessageListView list(false);
    list.resize(style::kTalkBlockWidth, style::kTalkListHeight);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setMessages({Message::received(kAnn, QStringLiteral("1"), QStringLiteral("Theirs")),
                      Message::sent(kAnn, QStringLiteral("1"), QStringLiteral("Mine"))},
                     peer);
    QTRY_COMPARE(list.entryCount(), 2);
    QCoreApplication::processEvents();
    // As the list paints its rows; each entry's widget, opened after, lies just where it was painted.
    const QImage drawn = list.grab().toImage();
    for (MessageEntry *entry : test::allEntries(list)) {
        const QWidget *bubble = entry->findChild<QWidget *>(QStringLiteral("bubble"));
        QVERIFY(bubble);
        // Inside the bubble's padding, and on the row's far side where nothing is drawn.
        const QPoint inside = bubble->mapTo(&list, QPoint(3, bubble->height() / 2));
        const QPoint beside = entry->mapTo(&list, QPoint(entry->isOwn() ? 2 : entry->width() - 3, entry->height() / 2));
        const QColor bubbleColour = drawn.pixelColor(inside);
        const QColor background = drawn.pixelColor(beside);
        const double ratio = test::contrastRatio(bubbleColour, background);
        QVERIFY2(ratio >= 1.25, qPrintable(QStringLiteral("%1 bubble %2 on %3: %4:1")
                                                .arg(entry->isOwn() ? QStringLiteral("own") : QStringLiteral("peer's"),
                                                     bubbleColour.name(), background.name())
                                                .arg(ratio, 0, 'f', 2)));
    }
    QApplication::setPalette(m_light);
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
