/*
 * Walks the program's pages in three languages and checks at each stop that the texts on show fit.
 * Each row of a test first calls install() to switch the application's translation, then builds a
 * window on a fresh home state, feeds it devices and messages through hear() and receive(), and
 * calls check() once a page or dialog is up. check() names its pictures after the language
 * install() stored, so install() has to run first. The translators are members because they must
 * stay in place while the row's widgets are on show.
 */
#include "common/typedobject.h"
#include "pages/common/announcer.h"
#include "pages/conversation/communicatewidget.h"
#include "pages/conversation/inputrow.h"
#include "pages/conversation/messagelistview.h"
#include "pages/devicelist/addressdialog.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/downloads/downloadpanel.h"
#include "pages/settings/settingswidget.h"
#include "pages/translations/uitranslations.h"
#include "pages/window/mainwindow.h"
#include "pages/window/myhomepage.h"
#include "pages/window/pagestack.h"
#include "pagesfixture.h"
#include "pagestesting.h"
#include "shell/tools.h"
#include "store/message.h"
#include "support/servedfolder.h"
#include "textfit.h"
#include "transport/tcpserver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <csignal>
#include <memory>

using namespace ryvo;

namespace {

const QString kAnn = test::ServedFolder::loopbackPeer();
const QString kBen = QStringLiteral("127.0.0.8");

// Sends a device announcement through the JSON parser as text instead of building the parsed
// object by hand. If the text does not parse, the result is false and foundServer() is not
// reached, so only a parsed object is dereferenced.
bool hear(HomeState &home, const QString &name, const QString &type, const QString &address)
{
    const QJsonObject object{{QStringLiteral("deviceName"), name}, {QStringLiteral("type"), type}};
    const Result<TypedObject> datagram = readTypedObject(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    return datagram && home.foundServer(*datagram, address);
}

// Hands the home state a message as if the TCP server had just taken it from this address; no
// socket is involved. The result is turned into a bool so that callers can wrap it in QVERIFY.
bool receive(HomeState &home, const QString &from, const QString &type, const QString &content)
{
    const QJsonObject wire{{QStringLiteral("content"), content}, {QStringLiteral("type"), type}};
    return bool(home.tcpServerResult(TCPServer::kMessageReceived, from,
                                     QString::fromUtf8(QJsonDocument(wire).toJson(QJsonDocument::Compact))));
}

} // namespace

// Every page, in a language about 40 % longer than English (made from the English texts at run
// time), in German and in Arabic (right to left), at the desktop window's size and at a phone's width: no text of a
// label, button or field is cut or overlaps another. The renders are saved under
// <build>/screenshots as textfit-*.
class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void desktop_data();
    void desktop();
    void phone_data() { desktop_data(); }
    void phone();

private:
    void install(const QString &language);
    void check(QWidget &widget, const QString &name);

    std::unique_ptr<test::PagesEnvironment> m_environment;
    // install() empties both this and m_translations before it fills one of them, so a row runs
    // with one or the other.
    std::unique_ptr<test::LongTextTranslator> m_long;
    std::unique_ptr<UiTranslations> m_translations;
    QString m_language;
};

void TestTextFit::initTestCase()
{
    // Writing to a connection the other end has closed raises SIGPIPE, which by default ends the
    // whole process. Ignored, it leaves the write to report an error.
    std::signal(SIGPIPE, SIG_IGN);
    m_environment = std::make_unique<test::PagesEnvironment>();
}

void TestTextFit::cleanupTestCase()
{
    m_environment.reset();
}

// phone() runs on these rows too. "long" is not a locale: install() takes it as the cue for the
// translator that lengthens the English texts.
void TestTextFit::desktop_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("long texts") << QStringLiteral("long");
    QTest::newRow("German") << QStringLiteral("de");
    // Right to left: the window mirrored.
    QTest::newRow("Arabic") << QStringLiteral("ar");
}

// Replaces whatever translation the previous row left. A check that fails in here returns from
// install() alone: the failure is recorded and the calling test carries on.
void TestTextFit::install(const QString &language)
{
    m_language = language;
    if (m_long)
        QCoreApplication::removeTranslator(m_long.get());
    m_long.reset();
    // The old object must be gone before the next one is made, because destroying it puts the
    // layout direction back. phone() begins with "long" right after desktop() ended with Arabic,
    // and without this reset that row would still be mirrored.
    m_translations.reset();
    if (language == QLatin1String("long")) {
        m_long = std::make_unique<test::LongTextTranslator>();
        QCoreApplication::installTranslator(m_long.get());
    } else {
        m_translations = std::make_unique<UiTranslations>(QLocale(language));
        // A language that is not found falls back to English, and a check of English texts would
        // say nothing about the language asked for.
        QCOMPARE(m_translations->language(), language);
        QCOMPARE(QGuiApplication::layoutDirection(), language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    }
}

void TestTextFit::check(QWidget &widget, const QString &name)
{
    // A section's texts are broken anew to the page's width when it is laid out, which asks for a
    // layout once more: the page is looked at once those requests are done.
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    const QString render = QStringLiteral("textfit-") + m_language + QLatin1Char('-') + name;
    // Saved before the texts are judged, so that a page that fails, say textfit-de-settings, still
    // has its picture.
    QVERIFY(test::saveRender(widget, render));
    const QStringList problems = test::textsThatDoNotFit(widget);
    QVERIFY2(problems.isEmpty(), qPrintable(render + QStringLiteral(":\n") + problems.join(QLatin1Char('\n'))));
}

void TestTextFit::desktop()
{
    QFETCH(QString, language);
    install(language);
    Tools::setPhoneForTesting(false);
    test::PagesFixture fixture;
    HomeState &home = fixture.home();
    test::ServedFolder served;
    QVERIFY(served.isValid());
    // Declared after the fixture and the served folder and therefore destroyed before them: the
    // window was given the home state and the downloader, which belong to those two.
    MainWindow window(home, test::PagesFixture::texts(), &served.downloader());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MyHomePage &homePage = window.homePage();
    check(window, QStringLiteral("welcome"));

    QVERIFY(hear(home, QStringLiteral("Ann"), QStringLiteral("01"), kAnn));
    QVERIFY(hear(home, QStringLiteral("Ben"), QStringLiteral("04"), kBen));
    // Ben's conversation is not opened in this test, so his message arrives with no page of it on
    // show.
    QVERIFY(receive(home, kBen, QStringLiteral("1"), QStringLiteral("are you there?")));
    QVERIFY(served.serve(QStringLiteral("holiday.jpg"), QByteArray(2'400'000, 'j')));
    QVERIFY(served.serve(QStringLiteral("gone.pdf"), "soon gone"));
    // Removed before the server starts, so Ann's offer below names a file that cannot be fetched
    // and save() ends in Failed.
    QVERIFY(QFile::remove(served.served(QStringLiteral("gone.pdf"))));
    QVERIFY(served.startServer());
    QVERIFY(receive(home, kAnn, QStringLiteral("1"), QStringLiteral("Here are the photos from Saturday.")));
    QVERIFY(receive(home, kAnn, QStringLiteral("2"), QStringLiteral("holiday.jpg")));
    QVERIFY(receive(home, kAnn, QStringLiteral("2"), QStringLiteral("gone.pdf")));
    // One word of 3000 letters, with no space at which a line could be broken.
    QVERIFY(receive(home, kAnn, QStringLiteral("1"), QString(3000, QLatin1Char('w'))));
    QVERIFY(home.chatHistory().storeSent(Message::sent(kAnn, QStringLiteral("1"), QStringLiteral("Thanks, lovely!"))));
    QVERIFY(homePage.openConversation(kAnn));
    CommunicateWidget &page = *homePage.communicateKey();
    // Four messages from Ann and one sent to her; Ben's belongs to another conversation. By
    // position: 0 the greeting, 1 holiday.jpg, 2 gone.pdf, 3 the long word, 4 the reply.
    QTRY_COMPARE(page.messageList()->entryCount(), 5);
    const QList<MessageEntry *> entries = test::allEntries(*page.messageList());
    // The status line may be filled in after the entry appears; a render taken earlier would miss
    // its text.
    QTRY_VERIFY(!entries.at(1)->downloadPanel()->findChild<QLabel *>(QStringLiteral("downloadStatus"))->text().isEmpty());
    entries.at(2)->downloadPanel()->save();
    QTRY_COMPARE(entries.at(2)->downloadPanel()->shown(), DownloadPanel::Shown::Failed);
    check(window, QStringLiteral("conversation"));
    // A message arriving while the person types: the field keeps the keyboard, and the message
    // is announced.
    page.inputRow()->field()->setFocus();
    QTRY_VERIFY(page.inputRow()->field()->hasFocus());
    QVERIFY(receive(home, kAnn, QStringLiteral("1"), QStringLiteral("One more thing")));
    QTRY_COMPARE(page.messageList()->entryCount(), 6);
    QVERIFY(page.inputRow()->field()->hasFocus());
    QVERIFY2(page.announcer()->lastAnnouncement().contains(QStringLiteral("One more thing")),
             qPrintable(page.announcer()->lastAnnouncement()));
    if (language == QLatin1String("ar")) {
        // The device rows mirrored: Ann's icon at the row's right end, nothing at its left.
        auto *view = homePage.deviceKey()->findChild<QAbstractItemView *>();
        QVERIFY(view);
        const QRect row = view->visualRect(view->model()->index(0, 0));
        const QImage image = view->viewport()->grab(row).toImage();
        // True if a column from `from` up to but not including `to` holds a pixel more than 80
        // grey levels darker than the background. On white (255) that means below 175. The
        // background is sampled at the middle of the row, one pixel below its top edge.
        const auto inked = [&image](int from, int to) {
            const QRgb background = image.pixel(image.width() / 2, 1);
            for (int x = from; x < to; ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    if (qGray(image.pixel(x, y)) < qGray(background) - 80)
                        return true;
                }
            }
            return false;
        };
        // In a row 400 pixels wide, columns 0 to 99 must be empty and columns 300 to 399 must hold
        // ink.
        QVERIFY2(!inked(0, image.width() / 4), "the left quarter of a mirrored row is not empty");
        QVERIFY2(inked(image.width() - image.width() / 4, image.width()), "no icon at the right end of a mirrored row");
    }

    page.showVerifyDialog();
    QDialog *verify = nullptr;
    // The lookup is part of the condition, so it is repeated at each try until the dialog exists
    // and is visible.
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
    check(*address, QStringLiteral("address-dialog"));
    // The last number, 300, is above the 255 that an IPv4 byte can hold, so add() refuses the
    // address and the dialog shows its message, whose text is then checked as well.
    QTest::keyClicks(address->field(), QStringLiteral("10.1.2.300"));
    address->add();
    QVERIFY(address->messageLabel()->isVisible());
    check(*address, QStringLiteral("address-dialog-refused"));
    address->reject();

    homePage.openSettings();
    auto *settings = qobject_cast<SettingsWidget *>(window.pages().top());
    QVERIFY(settings);
    check(window, QStringLiteral("settings"));
    // A name this long is refused; the page stays open with its message, which the next check
    // needs.
    settings->submit(QString(70'000, QLatin1Char('n')));
    QVERIFY(settings->messageLabel()->isVisible());
    check(window, QStringLiteral("settings-refused"));
    window.pages().pop();

    DeviceWidget &devices = *homePage.deviceKey();
    // The probe has to report no interface before the refresh, which is what makes the network
    // line appear.
    home.network().setInterfaceProbe([] { return false; });
    homePage.refreshCallback(true);
    QTRY_VERIFY(devices.networkLine()->isVisible());
    check(window, QStringLiteral("no-network"));
}

void TestTextFit::phone()
{
    QFETCH(QString, language);
    install(language);
    test::PagesFixture fixture;
    HomeState &home = fixture.home();
    const std::unique_ptr<MainWindow> phone = fixture.openWindow(true);
    QVERIFY(phone);
    QVERIFY(hear(home, QStringLiteral("Ann"), QStringLiteral("01"), kAnn));
    QVERIFY(receive(home, kAnn, QStringLiteral("1"), QStringLiteral("On my way.")));
    QVERIFY(receive(home, kAnn, QStringLiteral("2"), QStringLiteral("holiday.jpg")));
    QVERIFY(home.chatHistory().storeSent(Message::sent(kAnn, QStringLiteral("1"), QStringLiteral("See you soon"))));
    check(*phone, QStringLiteral("phone"));
    QVERIFY(phone->homePage().openConversation(kAnn));
    QTRY_VERIFY(phone->homePage().communicateKey() && phone->homePage().communicateKey()->isVisible());
    // Two messages received and one put straight into the history.
    QTRY_COMPARE(phone->homePage().communicateKey()->messageList()->entryCount(), 3);
    check(*phone, QStringLiteral("phone-conversation"));
    // At a phone's width the conversation lies on top of the page stack, so it is taken off before
    // the settings are opened from the home page.
    phone->pages().pop();
    phone->homePage().openSettings();
    QTRY_VERIFY(qobject_cast<SettingsWidget *>(phone->pages().top()));
    check(*phone, QStringLiteral("phone-settings"));
    // This setting belongs to the process, not to the window, so it would carry over to whatever
    // runs next.
    Tools::setPhoneForTesting(false);
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
