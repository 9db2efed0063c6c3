/*
 * Drives the settings page as a user would, with clicks and keys, and checks what reaches the
 * preference store, the disk and the screen. Before each test a fresh fixture and window are made;
 * most tests then open the page through the gear on the home page and read the result back from
 * the core or the preferences, not just from the widgets. Saving a device name logs that name, so
 * a test announces the expected log line before it submits. One environment outlives the fixtures,
 * because the preference file's folder is fixed for the whole process.
 */
#include "common/autostart.h"
#include "common/preferences.h"
#include "download/downloader.h"
#include "l10n/l10n.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/window/mainwindow.h"
#include "pages/window/myhomepage.h"
#include "pages/window/pagestack.h"
#include "pages/style/pagestyle.h"
#include "pages/settings/netcheckpage.h"
#include "pages/settings/rangeseditor.h"
#include "pages/settings/settingswidget.h"
#include "common/preferences.h"
#include "pagesfixture.h"
#include "pagestesting.h"
#include "shell/tools.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QSysInfo>
#include <QTest>
#include <QToolButton>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace ryvo;

// The settings page over the real core: the name goes to the real preference store (a settings
// folder of the test's own) that discovery reads.
class TestSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_environment = std::make_unique<test::PagesEnvironment>(); }
    void cleanupTestCase() { m_environment.reset(); }
    void init();
    void cleanup();

    void opensFromTheGearAndGoesBackToTheHomePageAsItWas();
    void loadsTheStoredName_data();
    void loadsTheStoredName();
    void savesOnSubmitExactlyAsTyped_data();
    void savesOnSubmitExactlyAsTyped();
    void takesNoTwentyFifthCharacter_data();
    void takesNoTwentyFifthCharacter();
    void closingWithoutSubmitStoresNothing();
    void failedSaveSaysSoAndKeepsTheOldName();
    void titleBarOnADarkPalette();
    void startAtLoginWritesAndRemovesTheEntry();
    void downloadFolderIsStoredAndTakenAtOnce();
    void rangesAreAddedAndRemoved();
    void passingOnIsStoredAsItChanges();
    void networkCheckOpensFromTheSettings();

private:
    SettingsWidget *openSettings();

    // Declared in the order they depend on each other, so that even without cleanup the window
    // would go before the fixture and the fixture before the environment.
    std::unique_ptr<test::PagesEnvironment> m_environment;
    std::unique_ptr<test::PagesFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

void TestSettingsWidget::init()
{
    Tools::setPhoneForTesting(false);
    // A first start: no device name is stored unless the test stores one.
    m_fixture = std::make_unique<test::PagesFixture>();
    m_window = m_fixture->openWindow();
    QVERIFY(m_window);
}

void TestSettingsWidget::cleanup()
{
    // The window works on the fixture's home state, so it has to go first.
    m_window.reset();
    m_fixture.reset();
}

// Goes the user's way through the gear and returns null when the gear is missing or hidden, or
// when another page is on top afterwards. Callers check the result before they use it.
SettingsWidget *TestSettingsWidget::openSettings()
{
    auto *gear = m_window->homePage().deviceKey()->findChild<QToolButton *>(QStringLiteral("settingsButton"));
    if (!gear || !gear->isVisible())
        return nullptr;
    // Has to come before the click that causes the message. Qt Test also fails a test whose
    // announced message never arrives, so this proves the page was built.
    QTest::ignoreMessage(QtInfoMsg, "settings build");
    QTest::mouseClick(gear, Qt::LeftButton);
    return qobject_cast<SettingsWidget *>(m_window->pages().top());
}

void TestSettingsWidget::opensFromTheGearAndGoesBackToTheHomePageAsItWas()
{
    auto *gear = m_window->homePage().deviceKey()->findChild<QToolButton *>(QStringLiteral("settingsButton"));
    QVERIFY(gear);
    QCOMPARE(gear->toolTip(), QStringLiteral("Settings"));
    QVERIFY(!gear->accessibleName().isEmpty());
    test::LoopbackPeer peer(10, m_fixture->discoveryPort());
    QVERIFY(m_fixture->list(peer, QStringLiteral("Ann"), QStringLiteral("01")));
    // Taken once the peer is listed and compared after the return, to show that opening and
    // closing the settings left the device list unchanged.
    const int counter = m_window->homePage().deviceKey()->changeCounter();

    SettingsWidget *settings = openSettings();
    QVERIFY(settings);
    QVERIFY(settings->isVisible());
    QVERIFY(!m_window->homePage().isVisible());
    auto *title = settings->findChild<QLabel *>(QStringLiteral("appBarTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Settings"));
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QCOMPARE(title->palette().color(QPalette::WindowText), style::kSettingsBarForeground);
    const auto labels = settings->findChildren<QLabel *>();
    // Compared as a whole, so the blanks after the colon count too.
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(),
                        [](QLabel *label) { return label->text() == QStringLiteral("Device name:     "); }));
    QCOMPARE(settings->nameField()->width(), style::kDeviceNameFieldWidth);
    // Focus arrives through the event loop, so it is waited for.
    QTRY_VERIFY(settings->nameField()->hasFocus());
    test::saveRender(*m_window, QStringLiteral("settings"));

    // Becomes null when the page is destroyed. The raw pointer would dangle and could not tell.
    QPointer<SettingsWidget> guard(settings);
    auto *back = settings->findChild<QToolButton *>(QStringLiteral("backButton"));
    QVERIFY(back);
    QVERIFY(!back->toolTip().isEmpty());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(m_window->pages().top(), &m_window->homePage());
    // The stack shows the home page at once, but the closed page may be deleted later from the
    // event loop, so this check waits.
    QTRY_VERIFY(!guard);
    QCOMPARE(m_window->homePage().deviceKey()->changeCounter(), counter);

    // Esc is the keyboard's way back.
    settings = openSettings();
    QVERIFY(settings);
    // Sent to the name field, which holds the focus, so the key has to work from inside the text
    // field as well.
    QTest::keyClick(settings->nameField(), Qt::Key_Escape);
    QTRY_COMPARE(m_window->pages().top(), &m_window->homePage());
}

void TestSettingsWidget::loadsTheStoredName_data()
{
    QTest::addColumn<bool>("storedAny");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("inUse");
    // With nothing stored, the computer's own name is announced; the field shows it as its
    // placeholder, so an empty field does not look like an empty name.
    QTest::newRow("nothing stored") << false << QString() << QSysInfo::machineHostName();
    QTest::newRow("a name") << true << QStringLiteral("Kitchen laptop") << QStringLiteral("Kitchen laptop");
    // An empty name that was stored is not the same as none stored: its placeholder is empty,
    // where the first row expects the host name.
    QTest::newRow("the empty name") << true << QString() << QString();
}

void TestSettingsWidget::loadsTheStoredName()
{
    QFETCH(bool, storedAny);
    QFETCH(QString, stored);
    if (storedAny) {
        // Saving logs the name itself, for the empty name an empty line.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(stored));
        QVERIFY(m_fixture->home().deviceSearch().saveDeviceName(stored));
    }
    QFETCH(QString, inUse);
    SettingsWidget *settings = openSettings();
    QVERIFY(settings);
    // With nothing stored the expected text is a null QString, which compares equal to the field's
    // empty text.
    QCOMPARE(settings->nameField()->text(), stored);
    QCOMPARE(settings->nameField()->placeholderText(), inUse);
}

void TestSettingsWidget::savesOnSubmitExactlyAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("plain") << QStringLiteral("Study PC");
    // Blanks at both ends must survive, so nothing on the way may trim the name.
    QTest::newRow("blanks kept") << QStringLiteral("  spaced  ");
    QTest::newRow("empty") << QString();
    QTest::newRow("markup") << QStringLiteral("<b>me</b>");
}

void TestSettingsWidget::savesOnSubmitExactlyAsTyped()
{
    QFETCH(QString, typed);
    QTest::ignoreMessage(QtInfoMsg, "Old");
    // With another name stored beforehand, every row has to bring about a change; otherwise the
    // empty row could pass without any save.
    QVERIFY(m_fixture->home().deviceSearch().saveDeviceName(QStringLiteral("Old")));
    SettingsWidget *settings = openSettings();
    QVERIFY(settings);
    settings->nameField()->clear();
    // For the empty row this types nothing, and the cleared field is submitted as it is.
    QTest::keyClicks(settings->nameField(), typed);
    QCOMPARE(settings->nameField()->text(), typed);
    QTest::ignoreMessage(QtInfoMsg, qPrintable(typed));
    QTest::keyClick(settings->nameField(), Qt::Key_Return);
    const auto name = m_fixture->home().deviceSearch().deviceName();
    // Two layers: the outer one says whether the store could be read, the inner one whether a name
    // is stored. The empty row needs the second, since an empty name must still count as stored.
    QVERIFY(name);
    QVERIFY(name->has_value());
    QCOMPARE(**name, typed);
    QCOMPARE(settings->nameField()->placeholderText(), typed);
    // The page stays open; submitting again stores (and prints) again.
    QCOMPARE(m_window->pages().top(), settings);
    // This line is the check for the second submit: if the keypad's Enter did not save again, the
    // announced message would be missing and the test would fail.
    QTest::ignoreMessage(QtInfoMsg, qPrintable(typed));
    QTest::keyClick(settings->nameField(), Qt::Key_Enter, Qt::KeypadModifier);
}

// The limit counts characters as a reader sees them, not UTF-16 units. The emoji and the letter
// with its combining accent take two units each, so 24 of them fill 48 units and must still fit.
void TestSettingsWidget::takesNoTwentyFifthCharacter_data()
{
    QTest::addColumn<QString>("character");
    QTest::newRow("latin") << QStringLiteral("a");
    QTest::newRow("accented") << QStringLiteral("\u00e9");
    QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("letter and combining accent") << QStringLiteral("e\u0301");
}

void TestSettingsWidget::takesNoTwentyFifthCharacter()
{
    QFETCH(QString, character);
    SettingsWidget *settings = openSettings();
    QVERIFY(settings);
    QLineEdit *field = settings->nameField();
    // Inserted one at a time, so each character up to the limit has to be accepted by itself.
    for (int i = 0; i < style::kDeviceNameMaxCharacters; ++i)
        field->insert(character);
    QCOMPARE(field->text(), character.repeated(style::kDeviceNameMaxCharacters));
    // One character too many is tried both by insertion and by key press, and neither may change
    // the text.
    field->insert(character);
    QTest::keyClicks(field, QStringLiteral("z"));
    QCOMPARE(field->text(), character.repeated(style::kDeviceNameMaxCharacters));
    QCOMPARE(CharacterLimitValidator::characterCount(field->text()), style::kDeviceNameMaxCharacters);

    // A longer paste is cut to the limit.
    field->clear();
    // Of the 30 characters the first 24 stay; the paste is not refused as a whole.
    field->insert(character.repeated(30));
    QCOMPARE(field->text(), character.repeated(style::kDeviceNameMaxCharacters));
}

void TestSettingsWidget::closingWithoutSubmitStoresNothing()
{
    SettingsWidget *settings = openSettings();
    QVERIFY(settings);
    QTest::keyClicks(settings->nameField(), QStringLiteral("Not saved"));
    // Leaves the page without Return, so the typed text was never submitted.
    m_window->pages().pop();
    const auto name = m_fixture->home().deviceSearch().deviceName();
    // Reading the store must succeed and find no name. A read error would not prove that nothing
    // was saved.
    QVERIFY(name);
    QVERIFY(!name->has_value());
    // A new opening starts from the store again.
    settings = openSettings();
    QVERIFY(settings);
    QCOMPARE(settings->nameField()->text(), QString());
}

void TestSettingsWidget::failedSaveSaysSoAndKeepsTheOldName()
{
    QTest::ignoreMessage(QtInfoMsg, "Old");
    QVERIFY(m_fixture->home().deviceSearch().saveDeviceName(QStringLiteral("Old")));
    SettingsWidget *settings = openSettings();
    QVERIFY(settings);
    QVERIFY(!settings->messageLabel()->isVisible());

    // Twenty-four characters, each a letter under a pile of accents: within the field's limits
    // (24 characters, 32767 UTF-16 units), but more than 65,507 bytes in the announcement
    // datagram, so the core refuses to store it.
    const QString piled = QStringLiteral("e") + QString(1364, QChar(0x0301));
    QLineEdit *field = settings->nameField();
    field->clear();
    // One piled character is 1 + 1364 = 1365 UTF-16 units, and 24 of them make 32,760, just under
    // the field's limit. In UTF-8 an accent takes two bytes, so one is 1 + 2728 = 2729 bytes and
    // 24 make 65,496. That leaves 11 bytes below the datagram limit, fewer than the rest of the
    // announcement needs.
    field->insert(piled.repeated(style::kDeviceNameMaxCharacters));
    QCOMPARE(CharacterLimitValidator::characterCount(field->text()), style::kDeviceNameMaxCharacters);
    QTest::keyClick(field, Qt::Key_Return);

    QLabel *message = settings->messageLabel();
    QVERIFY2(message->isVisible(), "the failed save was not shown");
    QVERIFY2(message->text().startsWith(QStringLiteral("The name was not saved: ")), qPrintable(message->text()));
    QVERIFY(message->text().contains(QStringLiteral("does not fit")));
    // Plain text, so that nothing in the reason can be taken for markup.
    QCOMPARE(message->textFormat(), Qt::PlainText);
    QCOMPARE(message->palette().color(QPalette::WindowText), style::kErrorTextColour.light);
    // After the refusal the field shows the stored name again, not the text that was rejected.
    QCOMPARE(field->text(), QStringLiteral("Old"));
    QCOMPARE(m_fixture->home().deviceSearch().deviceName()->value_or(QString()), QStringLiteral("Old"));
    test::saveRender(*m_window, QStringLiteral("settings-not-saved"));

    // A name that can be saved is, and the message goes.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("New"));
    QTest::ignoreMessage(QtInfoMsg, "New");
    QTest::keyClick(field, Qt::Key_Return);
    // The label read here is the one from the failed save, so a successful save has to hide it.
    QVERIFY(!message->isVisible());
    QCOMPARE(m_fixture->home().deviceSearch().deviceName()->value_or(QString()), QStringLiteral("New"));
}

// Black on white as designed; on a dark palette the bar takes the palette's base and text, so the
// page has no white band and its title reads.
void TestSettingsWidget::titleBarOnADarkPalette()
{
    // The desktop switches to a dark scheme: the window's palette changes.
    m_window->setPalette(test::darkPalette());
    SettingsWidget *settings = openSettings();
    QVERIFY(settings);
    auto *title = settings->findChild<QLabel *>(QStringLiteral("appBarTitle"));
    QCOMPARE(title->palette().color(QPalette::WindowText), test::darkPalette().color(QPalette::Text));
    auto *bar = settings->findChild<QWidget *>(QStringLiteral("settingsBar"));
    QVERIFY(bar);
    // Reads a painted pixel near the bar's upper edge, so the check covers what is drawn and not
    // just what the palette says.
    QCOMPARE(bar->grab().toImage().pixelColor(bar->width() / 2, 4), test::darkPalette().color(QPalette::Base));
    QVERIFY(test::saveRender(*m_window, QStringLiteral("settings-dark")));
    // And back to a light one while the page is open: black on white again.
    m_window->setPalette(QApplication::palette());
    // Checked without waiting: the open page has to follow the new palette while setPalette runs.
    QCOMPARE(title->palette().color(QPalette::WindowText), style::kSettingsBarForeground);
    QCOMPARE(bar->grab().toImage().pixelColor(bar->width() / 2, 4), style::kSettingsBarBackground);
}

void TestSettingsWidget::startAtLoginWritesAndRemovesTheEntry()
{
    // An entry left from an earlier run would tick the box at opening. Removing a file that is not
    // there does no harm.
    QFile::remove(Autostart::entryPath());
    SettingsWidget *settings = openSettings();
    QVERIFY(settings);
    // Gives the entry a known program path, so that its Exec line can be compared word for word.
    settings->setAutostartProgram(QStringLiteral("/usr/bin/ryvo"));
    QVERIFY(!settings->autostartBox()->isChecked());
    // Without a tray (offscreen) closing the window quits: the box says so and cannot change it.
    QVERIFY(!settings->keepInTrayBox()->isEnabled());

    settings->autostartBox()->click();
    QVERIFY(settings->autostartBox()->isChecked());
    QFile entry(Autostart::entryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    // The line breaks at both ends make this match the whole line, so further arguments after
    // --hidden would fail it.
    QVERIFY(entry.readAll().contains("\nExec=/usr/bin/ryvo --hidden\n"));
    entry.close();
    // Opened again, the page shows what is on disk.
    m_window->pages().pop();
    settings = openSettings();
    QVERIFY(settings->autostartBox()->isChecked());
    settings->autostartBox()->click();
    // Unticking deletes the file, rather than leaving an entry that is switched off.
    QVERIFY(!QFile::exists(Autostart::entryPath()));
}

void TestSettingsWidget::downloadFolderIsStoredAndTakenAtOnce()
{
    QTemporaryDir first;
    QTemporaryDir chosen;
    Downloader downloader(first.path());
    // Built directly instead of through the gear, so that the test can hand the page a downloader
    // of its own.
    SettingsWidget settings(m_fixture->home(), &downloader);
    QCOMPARE(settings.downloadFolderLabel()->toolTip(), first.path());
    settings.chooseDownloadFolder(chosen.path());
    // One choice has to reach three places at once: the running downloader, the label and the
    // store.
    QCOMPARE(downloader.folder(), chosen.path());
    QCOMPARE(settings.downloadFolderLabel()->toolTip(), chosen.path());
    // A failed read is turned into no folder, which differs from the chosen path and so fails the
    // comparison.
    QCOMPARE(Preferences::downloadFolder().value_or(std::nullopt), std::optional<QString>(chosen.path()));
    // A page opened later shows the stored choice.
    SettingsWidget later(m_fixture->home());
    // This page was given no downloader, so the path it shows comes from the stored choice.
    QCOMPARE(later.downloadFolderLabel()->toolTip(), chosen.path());
}

void TestSettingsWidget::rangesAreAddedAndRemoved()
{
    SettingsWidget *settings = openSettings();
    QVERIFY(settings);
    RangesEditor *ranges = settings->rangesEditor();
    QVERIFY(ranges);
    QCOMPARE(ranges->list()->count(), 0);
    QVERIFY(!ranges->removeButton()->isEnabled());

    QTest::keyClicks(ranges->field(), QStringLiteral("10.9.0.77/24"));
    QTest::keyClick(ranges->field(), Qt::Key_Return);
    QCOMPARE(ranges->list()->count(), 1);
    QCOMPARE(ranges->list()->item(0)->text(), QStringLiteral("10.9.0.0/24"));
    QVERIFY(ranges->field()->text().isEmpty());
    // Read back from the preferences, because a row in the list alone would not prove that the
    // range was stored.
    QCOMPARE(addressRangeTexts(*Preferences::addressRanges()), QStringList{QStringLiteral("10.9.0.0/24")});

    // Refused with the reason; nothing stored.
    QTest::keyClicks(ranges->field(), QStringLiteral("10.0.0.0/8"));
    // Added with the button this time, where the first range went in with Return. A /8 spans
    // 16,777,216 addresses, a /22 only 1024, so this one is refused.
    QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("addRangeButton")), Qt::LeftButton);
    QVERIFY(ranges->messageLabel()->isVisible());
    QVERIFY2(ranges->messageLabel()->text().contains(QStringLiteral("larger than a /22")), qPrintable(ranges->messageLabel()->text()));
    QCOMPARE(ranges->messageLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(ranges->list()->count(), 1);

    // The remove button was disabled while the list was empty; with a row selected it has to be
    // usable.
    ranges->list()->setCurrentRow(0);
    QVERIFY(ranges->removeButton()->isEnabled());
    QTest::mouseClick(ranges->removeButton(), Qt::LeftButton);
    QCOMPARE(ranges->list()->count(), 0);
    QVERIFY(Preferences::addressRanges()->isEmpty());
}

void TestSettingsWidget::passingOnIsStoredAsItChanges()
{
    SettingsWidget *settings = openSettings();
    QVERIFY(settings);
    // Ticked when the page opens, so the first click below switches it off and the second switches
    // it on again.
    QVERIFY(settings->passOnBox()->isChecked());
    settings->passOnBox()->click();
    // Read straight after the click: the box stores its state by itself, with no submit.
    QCOMPARE(*Preferences::passOnAddresses(), false);
    settings->passOnBox()->click();
    QCOMPARE(*Preferences::passOnAddresses(), true);
}

void TestSettingsWidget::networkCheckOpensFromTheSettings()
{
    SettingsWidget *settings = openSettings();
    QVERIFY(settings);
    QTest::mouseClick(settings->networkCheckButton(), Qt::LeftButton);
    auto *check = qobject_cast<NetCheckPage *>(m_window->pages().top());
    QVERIFY(check);
    QTRY_VERIFY(check->isVisible());
    // Read once, as soon as the page is visible, so the lines checked below must be in the report
    // by then.
    const QString report = check->report()->toPlainText();
    QVERIFY2(report.contains(QStringLiteral("Ports:")), qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("Service discovery (Avahi): off")));
    QVERIFY(check->report()->isReadOnly());
    test::saveRender(*m_window, QStringLiteral("networkcheck"));
    auto *back = check->findChild<QToolButton *>(QStringLiteral("backButton"));
    QVERIFY(back);
    QTest::mouseClick(back, Qt::LeftButton);
    // The check page was opened on top of the settings, so going back leads to the same settings
    // page and not to the home page.
    QCOMPARE(m_window->pages().top(), settings);
}

// Makes the application object before the tests run. Creating it also runs the start-up hook that
// installs the English translation, on which the texts compared above rely.
QTEST_MAIN(TestSettingsWidget)
#include "tst_settingswidget.moc"
