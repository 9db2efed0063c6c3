// "Add by address…": the device list's action, its dialog over the real core, and what reaches
// the network.

#include "common/preferences.h"
#include "l10n/l10n.h"
#include "pages/devicelist/addressdialog.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/window/mainwindow.h"
#include "pages/window/myhomepage.h"
#include "pages/style/pagestyle.h"
#include "pagesfixture.h"
#include "pagestesting.h"
#include "shell/tools.h"
#include "support/testnetwork.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUdpSocket>

using namespace ryvo;

namespace {

// Compared byte for byte with the datagram received, so key order and the lack of spaces matter.
const QByteArray kSearch = R"({"action":"search","type":"0"})";

// Gives the row texts from top to bottom, so comparing the result checks the number of rows and
// their order as well as their content.
QStringList listed(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// Drives the dialog through real clicks and keys, and checks three results together: what the
// dialog shows, what the preferences keep and, in one test, which datagram arrives. The
// environment lasts for the whole run, while the fixture is rebuilt for each test and data row.
class TestAddressDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_environment = std::make_unique<test::PagesEnvironment>(); }
    void cleanupTestCase() { m_environment.reset(); }
    void init();
    void cleanup();

    void openedFromTheDeviceList();
    void refusesAnythingButAnAddress_data();
    void refusesAnythingButAnAddress();
    void addSearchesAndRemembersThenForget();
    void enterAddsOnceAsTheButtonDoes();
    void renders_data();
    void renders();

private:
    // Declared before the fixture so that it is destroyed after it.
    std::unique_ptr<test::PagesEnvironment> m_environment;
    std::unique_ptr<test::PagesFixture> m_fixture;
};

void TestAddressDialog::init()
{
    Tools::setPhoneForTesting(false);
    // Emptied before the fixture is built, so its core starts without addresses left by an earlier
    // test.
    QVERIFY(Preferences::setAddedAddresses({}));
    m_fixture = std::make_unique<test::PagesFixture>();
}

void TestAddressDialog::cleanup()
{
    m_fixture.reset();
    // The fixture is gone by now, so the list is emptied with no core of this test still running.
    QVERIFY(Preferences::setAddedAddresses({}));
    // The palette belongs to the whole application, so the dark row of renders() would otherwise
    // colour the tests after it.
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void TestAddressDialog::openedFromTheDeviceList()
{
    const std::unique_ptr<MainWindow> opened = m_fixture->openWindow();
    QVERIFY(opened);
    MainWindow &window = *opened;
    auto *button = window.findChild<QToolButton *>(QStringLiteral("addAddressButton"));
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QCOMPARE(button->accessibleName(), QStringLiteral("Add by address…"));
    QVERIFY(!button->toolTip().isEmpty());

    QTest::mouseClick(button, Qt::LeftButton);
    AddressDialog *dialog = nullptr;
    // The lookup is repeated with each try, because the dialog may appear only after the click has
    // been handled.
    QTRY_VERIFY((dialog = window.findChild<AddressDialog *>()) && dialog->isVisible());
    QVERIFY(dialog->isModal() || dialog->windowModality() == Qt::WindowModal);
    dialog->reject();
    // Waits until the rejected dialog is really deleted, so the one found after the shortcut must
    // be a new one.
    QTRY_VERIFY(!window.findChild<AddressDialog *>());

    // The keyboard reaches it too.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY((dialog = window.findChild<AddressDialog *>()) && dialog->isVisible());
    dialog->reject();
}

void TestAddressDialog::refusesAnythingButAnAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QString() << QStringLiteral("Enter an IPv4 address such as 192.168.1.20.");
    QTest::newRow("short form") << QStringLiteral("10.3")
                                << QStringLiteral("Not an IPv4 address in the dotted form (such as 192.168.1.20): 10.3");
    // The markup gives the plain text check something to catch: as rich text the label would show
    // a bold word without its tags.
    QTest::newRow("host name") << QStringLiteral("<b>nas</b>")
                               << QStringLiteral("Not an IPv4 address in the dotted form (such as 192.168.1.20): <b>nas</b>");
    // Well formed, but the first number, 239, lies in the multicast range of 224 to 239.
    QTest::newRow("group") << QStringLiteral("239.101.101.101")
                           << QStringLiteral("A multicast group, not the address of a device: 239.101.101.101");
    QTest::newRow("this device") << QStringLiteral("127.0.0.1")
                                 << QStringLiteral("A loopback address, which reaches this device itself: 127.0.0.1");
}

void TestAddressDialog::refusesAnythingButAnAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    auto *dialog = new AddressDialog(m_fixture->home());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // For the empty row this types nothing, so Return is pressed on an untouched field.
    QTest::keyClicks(dialog->field(), typed);
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QVERIFY(dialog->messageLabel()->isVisible());
    QCOMPARE(dialog->messageLabel()->text(), message);
    // Shown literally, in the error colour.
    QCOMPARE(dialog->messageLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(dialog->messageLabel()->palette().color(QPalette::WindowText), style::kErrorTextColour.light);
    // A refusal must leave no trace, neither in the visible list nor in the stored one.
    QCOMPARE(dialog->addedList()->count(), 0);
    QCOMPARE(*Preferences::addedAddresses(), QStringList());
    // Kept in the field to be mended.
    QCOMPARE(dialog->field()->text(), typed);
    dialog->close();
}

void TestAddressDialog::addSearchesAndRemembersThenForget()
{
    // An address that reaches this device itself (loopback included) is refused, so the far
    // device stands in a network namespace of its own, and the program in another one on the same
    // link.
    if (const QString reason = test::TestNetwork::skipReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    // Two hosts on one link: index 0 is for the program, index 1 for the far device.
    test::TestNetwork network(2);
    QVERIFY2(network.isReady(), qPrintable(network.error()));
    test::NamespaceVisit here(network.hostNamespace(0));
    QVERIFY(here.entered());
    // The core from init() was started outside this namespace, so it is replaced by one started
    // inside. The reset comes first because a plain assignment would build the new fixture while
    // the old one still existed.
    m_fixture.reset();
    m_fixture = std::make_unique<test::PagesFixture>();
    const QString farAddress = network.hostAddress(1);
    // Declared outside the block but bound inside it: a socket stays in the network namespace
    // where it was created, so it keeps listening at the far host after the visit ends.
    QUdpSocket far;
    {
        test::NamespaceVisit farHost(network.hostNamespace(1));
        QVERIFY(farHost.entered());
        QVERIFY(far.bind(QHostAddress(farAddress), m_fixture->discoveryPort(),
                         QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    }
    // Discovery must be running before the address is added, since the search is expected at once.
    QVERIFY(m_fixture->waitForDiscovery());

    auto *dialog = new AddressDialog(m_fixture->home());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::keyClicks(dialog->field(), farAddress);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);

    // The search went out to that address at once.
    QTRY_VERIFY(far.hasPendingDatagrams());
    QByteArray datagram(int(far.pendingDatagramSize()), Qt::Uninitialized);
    // Reading also takes the datagram out of the queue, so the check after the refresh cannot be
    // met by this same one.
    far.readDatagram(datagram.data(), datagram.size());
    QCOMPARE(datagram, kSearch);
    QCOMPARE(dialog->field()->text(), QString());
    QCOMPARE(listed(dialog->addedList()), QStringList{farAddress});
    QCOMPARE(*Preferences::addedAddresses(), QStringList{farAddress});
    QVERIFY(dialog->messageLabel()->text().contains(farAddress));
    // The label serves both outcomes, so the colour is what tells a success from a refusal.
    QVERIFY(dialog->messageLabel()->palette().color(QPalette::WindowText) != style::kErrorTextColour.light);

    // A refresh searches it again.
    m_fixture->home().deviceSearch().refresh();
    QTRY_VERIFY(far.hasPendingDatagrams());

    // Forget: chosen in the list, then the Delete key.
    auto *forget = dialog->findChild<QPushButton *>(QStringLiteral("forgetButton"));
    // With no row selected there is nothing to forget, so the button starts disabled.
    QVERIFY(!forget->isEnabled());
    dialog->addedList()->setCurrentRow(0);
    QVERIFY(forget->isEnabled());
    dialog->addedList()->setFocus();
    QTest::keyClick(dialog->addedList(), Qt::Key_Delete);
    QCOMPARE(dialog->addedList()->count(), 0);
    QCOMPARE(*Preferences::addedAddresses(), QStringList());
    // Removing the only row leaves no selection, and the button must follow.
    QVERIFY(!forget->isEnabled());
    dialog->close();
}

// Return must add exactly once. A second add for the same key press would meet the field already
// emptied by the first, and the request to enter an address would replace the success message, in
// the error colour.
void TestAddressDialog::enterAddsOnceAsTheButtonDoes()
{
    // As above: the address added must not be this device's, and its search must have a way out.
    if (const QString reason = test::TestNetwork::skipReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    test::TestNetwork network(2);
    QVERIFY2(network.isReady(), qPrintable(network.error()));
    test::NamespaceVisit here(network.hostNamespace(0));
    QVERIFY(here.entered());
    // Rebuilt after entering the namespace, so that the new core opens its sockets there.
    m_fixture.reset();
    m_fixture = std::make_unique<test::PagesFixture>();
    QVERIFY(m_fixture->waitForDiscovery());
    const QString kFarAddress = network.hostAddress(1);

    auto *dialog = new AddressDialog(m_fixture->home());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->field()->setFocus();
    QTest::keyClicks(dialog->field(), kFarAddress);
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QCOMPARE(listed(dialog->addedList()), QStringList{kFarAddress});
    QCOMPARE(*Preferences::addedAddresses(), QStringList{kFarAddress});
    // What adding did, not a complaint about the field it emptied.
    QVERIFY2(dialog->messageLabel()->text().contains(kFarAddress), qPrintable(dialog->messageLabel()->text()));
    QVERIFY(dialog->messageLabel()->palette().color(QPalette::WindowText) != style::kErrorTextColour.light);
    // Return must not also close the dialog, so further addresses can be typed.
    QVERIFY(dialog->isVisible());
    dialog->close();
}

void TestAddressDialog::renders_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The device list with its new action, and the dialog with an address added and a refusal,
// rendered to PNG files under <build>/screenshots to be looked at.
void TestAddressDialog::renders()
{
    QFETCH(bool, dark);
    // Set before the window is opened, so that its widgets are built with the dark palette;
    // cleanup() puts the standard one back.
    if (dark)
        QApplication::setPalette(test::darkPalette());
    // Keeps the two rows from overwriting each other: the light row saves devicelist-add, the dark
    // one devicelist-add-dark.
    const QString suffix = dark ? QStringLiteral("-dark") : QString();
    const std::unique_ptr<MainWindow> opened = m_fixture->openWindow();
    QVERIFY(opened);
    MainWindow &window = *opened;
    QVERIFY(m_fixture->waitForDiscovery());
    QVERIFY(test::saveRender(*window.homePage().deviceKey(), QStringLiteral("devicelist-add") + suffix));

    // Added through the search directly, so the dialog opened afterwards must fill its list from
    // addresses that were already there.
    QVERIFY(m_fixture->home().deviceSearch().addAddress(QStringLiteral("10.20.30.40")));
    QVERIFY(m_fixture->home().deviceSearch().addAddress(QStringLiteral("192.168.7.12")));
    window.homePage().openAddressDialog();
    AddressDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = window.findChild<AddressDialog *>()) && dialog->isVisible());
    QCOMPARE(listed(dialog->addedList()), (QStringList{QStringLiteral("10.20.30.40"), QStringLiteral("192.168.7.12")}));
    dialog->addedList()->setCurrentRow(1);
    // The last number, 300, is above 255, so the address is refused and the picture shows the
    // message together with the text kept in the field.
    QTest::keyClicks(dialog->field(), QStringLiteral("192.168.1.300"));
    // Called directly instead of by a key or click, as this test is about the picture.
    dialog->add();
    QVERIFY(dialog->messageLabel()->isVisible());
    QVERIFY(test::saveRender(*dialog, QStringLiteral("address-dialog") + suffix));
    dialog->reject();
}

QTEST_MAIN(TestAddressDialog)
#include "tst_addressdialog.moc"
