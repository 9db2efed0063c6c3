/*
 * Drives the pages that show a peer's identity against real message servers on loopback addresses.
 * A typical test starts the home state, starts a peer with a certificate or with none, lists it,
 * and calls pin() so that its certificate is remembered. It then restarts the peer under another
 * certificate, or in plain, and sends once more, since the trust state changes on contact and not
 * when the peer restarts. After that it opens a page and compares what it shows with the state,
 * pin and code that the home state's trust object reports. Peers, identities and the home state
 * come from the shared fixture.
 */
#include "common/typedobject.h"
#include "download/downloader.h"
#include "download/offersizeprobe.h"
#include "offer/listdownloads.h"
#include "pages/conversation/communicatewidget.h"
#include "pages/conversation/composerfield.h"
#include "pages/conversation/deliveryticks.h"
#include "pages/conversation/messageentry.h"
#include "pages/conversation/messagelistview.h"
#include "pages/devicelist/devicedelegate.h"
#include "pages/devicelist/devicelistmodel.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "pages/trust/identitywarning.h"
#include "pages/trust/verifydialog.h"
#include "pages/window/mainwindow.h"
#include "l10n/l10n.h"
#include "pagestesting.h"
#include "security/fingerprint.h"
#include "security/identity.h"
#include "security/tlssettings.h"
#include "shell/autoaccept.h"
#include "shell/conversation.h"
#include "shell/homestate.h"
#include "shell/tools.h"
#include "store/pinfile.h"
#include "support/securehomefixture.h"
#include "support/testenvironment.h"
#include "transport/tcpserver.h"
#include "transport/wireformat.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>
#include <optional>

using namespace ryvo;

namespace {

const QString kSecure = QStringLiteral("127.0.0.11");   // speaks the secure channel
const QString kVerified = QStringLiteral("127.0.0.12"); // speaks it, and its code was compared
const QString kChanged = QStringLiteral("127.0.0.13");  // answers under another certificate
const QString kPlain = QStringLiteral("127.0.0.14");    // speaks only the plain wire

// Compares the whole text, so a label that changes by one character is no longer found and the
// result is null.
QPushButton *dialogButton(QDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The colour of the pixels in `rect` of `image` furthest in lightness from `background`.
QColor ink(const QImage &image, const QRect &rect, const QColor &background)
{
    // Starting from the background means that a rectangle with nothing drawn in it gives the
    // background itself.
    QColor furthest = background;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.lightness() - background.lightness()) > qAbs(furthest.lightness() - background.lightness()))
                furthest = pixel;
        }
    }
    return furthest;
}

// Adds up the differences of the three channels, which leaves room for smoothed edges. (200, 40,
// 40) and (180, 50, 60) differ by 20 + 10 + 20 = 50 and count as near; a sum of 60 does not.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 60;
}

} // namespace

// What the window shows of the peers' identities, over the real core: a home state with the
// secure channel on loopback, and peers that are real message servers, plain and TLS, whose
// identities are pinned, changed or dropped by restarting them.
class TestSecurePeer : public QObject, private test::SecureHomeFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deviceListMarksEachPeersTrust_data();
    void deviceListMarksEachPeersTrust();
    void verifyDialogShowsTheCodeAndMarksVerified_data();
    void verifyDialogShowsTheCodeAndMarksVerified();
    void verifyDialogSaysWhenThereIsNoCode();
    void changedIdentityWarnsUntilTrusted_data();
    void changedIdentityWarnsUntilTrusted();
    void theBannerTrustsOnlyTheCodeItShows();
    void verifyMarksOnlyTheCodeItShows();
    void damagedPinsAreToldInTheWindow();
    void downgradeAsksBeforeSendingUnencrypted_data();
    void downgradeAsksBeforeSendingUnencrypted();
    void unverifiedMessagesAreMarked();
    void sendAgainToAPinnedPeerReusesTheMessage();
    void damagedIdentityNamesTheWayOut();

private:
    void listPeer(const QString &address, const QString &name);
    // `address` pinned and reached securely, its connection then closed.
    void pin(const QString &address);
    std::unique_ptr<CommunicateWidget> openPage(const QString &address, bool dark);
    QDialog *waitForDialog(QWidget &parent, const QString &name);

    std::unique_ptr<test::TestEnvironment> m_environment;
};

void TestSecurePeer::initTestCase()
{
    // Made before the application's names are set and before the identities, which are made once
    // and then shared by the tests.
    m_environment = std::make_unique<test::TestEnvironment>();
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
    makeIdentities();
}

void TestSecurePeer::init()
{
    Tools::setPhoneForTesting(false);
    // Takes one info message of any wording out of the log. Qt Test also expects it to come: a
    // test during which none is printed is reported as failed.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(".*")));
    // Only prepares the home state. Each test calls startHome() itself, which lets the tests with
    // damaged files write theirs into the data folder first.
    prepareHome();
    // Has to be set before startHome(). A peer that never answers is tried several times in one of
    // the tests, and short waits keep that within its time limit.
    m_endpoints.answerLimit = std::chrono::milliseconds(1500);
}

// Runs after a failed test as well, so a dark palette or a peer still running does not reach the
// next one. std::nullopt takes the phone setting away altogether, where init() forces it to false.
void TestSecurePeer::cleanup()
{
    closeHome();
    QApplication::setPalette(QPalette());
    Tools::setPhoneForTesting(std::nullopt);
}

// Makes the address known as a device, which openPage() needs to find it. The name is put into the
// JSON text as it is, so it must not contain a double quote or a backslash.
void TestSecurePeer::listPeer(const QString &address, const QString &name)
{
    const Result<TypedObject> announcement =
        readTypedObject(QStringLiteral(R"({"deviceName":"%1","type":"01","version":"1.0"})").arg(name));
    QVERIFY(announcement);
    QVERIFY(m_home->foundServer(*announcement, address));
}

// Sends one message to a peer that startPeer() has started with a certificate, and checks that its
// identity is now known but not verified. The "hello" stays in the chat history, so later counts
// in the tests begin at one.
void TestSecurePeer::pin(const QString &address)
{
    const qsizetype before = m_peers[address]->got.size();
    QCOMPARE(send(address, QStringLiteral("hello")).outcome, MessageSender::Outcome::Sent);
    QTRY_COMPARE(m_peers[address]->got.size(), before + 1);
    QCOMPARE(m_home->trust().state(address), PeerTrust::State::Secure);
    // With the connection closed, the next send has to open a new one and so meets the certificate
    // the peer holds by then.
    m_home->outboxes().outbox(address).stopAll();
}

// Gives a visible page of 500 by 600 for the address, or null if the window does not come up. The
// address must have been listed before, because the device found for it is dereferenced.
std::unique_ptr<CommunicateWidget> TestSecurePeer::openPage(const QString &address, bool dark)
{
    // The application's palette, as a desktop switches it: the dialogs are windows of their own.
    QApplication::setPalette(dark ? test::darkPalette() : QPalette());
    auto page = std::make_unique<CommunicateWidget>(*m_home, std::nullopt);
    page->resize(500, 600);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    page->upDateConnect(*m_home->devices().find(address));
    return page;
}

// Looks the dialog up again at each try, since it may not exist yet when the wait begins. The
// outcome of the wait is dropped because the return line tests the same thing: the caller gets a
// visible dialog or, after ten seconds, null.
QDialog *TestSecurePeer::waitForDialog(QWidget &parent, const QString &name)
{
    QDialog *found = nullptr;
    (void)QTest::qWaitFor([&] {
        found = parent.findChild<QDialog *>(name);
        return found && found->isVisible();
    }, 10'000);
    return found && found->isVisible() ? found : nullptr;
}

void TestSecurePeer::deviceListMarksEachPeersTrust_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// A lock for a peer reached securely, the shield for a verified one, the warning for a changed
// identity, nothing for a plain-only peer; each said in the row's tool tip and accessible text,
// and drawn in its colour after the name.
void TestSecurePeer::deviceListMarksEachPeersTrust()
{
    QFETCH(bool, dark);
    startHome();
    // Three addresses share one certificate and still end in different states, because identities
    // are remembered by address.
    startPeer(kSecure, &*m_first);
    startPeer(kVerified, &*m_first);
    startPeer(kChanged, &*m_first);
    startPeer(kPlain, nullptr);
    listPeer(kSecure, QStringLiteral("Ann's laptop"));
    listPeer(kVerified, QStringLiteral("Ben"));
    listPeer(kChanged, QStringLiteral("A very long device name that has to give way to its mark"));
    listPeer(kPlain, QStringLiteral("Old copy"));
    for (const QString &address : {kSecure, kVerified, kChanged})
        pin(address);
    // Verification names the fingerprint it vouches for, here the one just pinned.
    QVERIFY(m_home->trust().setVerified(kVerified, true, m_home->trust().pin(kVerified)->fingerprint));
    startPeer(kChanged, &*m_second);
    // Restarting the peer does not change its state by itself; this refused send is what makes it
    // Changed.
    QCOMPARE(send(kChanged, QStringLiteral("refused")).outcome, MessageSender::Outcome::Refused);
    QCOMPARE(send(kPlain, QStringLiteral("plain")).outcome, MessageSender::Outcome::Sent);

    DeviceWidget page([](const DeviceInfoPtr &) {}, [](bool) {});
    if (dark)
        page.setPalette(test::darkPalette());
    page.resize(style::kDeviceListWidth, 360);
    // The trust object and the devices come from the same home state, so each row's mark can be
    // looked up by its address.
    page.setTrust(m_home->trust());
    page.updateDevices(m_home->devices());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *view = page.findChild<QListView *>(QStringLiteral("deviceList"));
    QVERIFY(view);
    QAbstractItemModel &model = *view->model();
    QTRY_COMPARE(model.rowCount(), 4);

    // colour is left empty where no coloured mark is looked for. The colours are picked from the
    // view's own palette, so the same table serves the light and the dark row.
    struct Expected { QString address; PeerTrust::State state; QString says; std::optional<QColor> colour; };
    const QList<Expected> expected{
        {kSecure, PeerTrust::State::Secure, QStringLiteral("Encrypted. Not verified yet"), std::nullopt},
        {kVerified, PeerTrust::State::Verified, QStringLiteral("Encrypted and verified"), style::pick(view->palette(), style::kVerifiedColour)},
        {kChanged, PeerTrust::State::Changed, QStringLiteral("Identity changed"), style::pick(view->palette(), style::kIdentityWarningColour)},
        {kPlain, PeerTrust::State::Unknown, QString(), std::nullopt},
    };
    QCoreApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    const QColor base = view->palette().color(QPalette::Base);
    const QFont nameFont = DeviceDelegate::nameFont(view->font());
    const QFontMetrics metrics(nameFont);
    for (const Expected &row : expected) {
        // The order of the rows is the model's business, so each one is searched for by its
        // address.
        QModelIndex index;
        for (int r = 0; r < model.rowCount(); ++r) {
            if (model.index(r, 0).data(DeviceListModel::AddressRole).toString() == row.address)
                index = model.index(r, 0);
        }
        QVERIFY2(index.isValid(), qPrintable(row.address));
        QCOMPARE(index.data(DeviceListModel::TrustRole).value<PeerTrust::State>(), row.state);
        // The tool tip may join words with no-break spaces, which would not match the ordinary
        // spaces of the expected text.
        const QString tip = index.data(Qt::ToolTipRole).toString().replace(QChar::Nbsp, QLatin1Char(' '));
        const QString description = index.data(Qt::AccessibleDescriptionRole).toString();
        if (row.says.isEmpty()) {
            // Leaving out the first letter matches "Encrypted" and "encrypted" alike: a row for a
            // plain-only peer must mention neither.
            QVERIFY2(!tip.contains(QStringLiteral("ncrypted")) && !description.contains(QStringLiteral("ncrypted")), qPrintable(tip));
        } else {
            QVERIFY2(tip.contains(row.says), qPrintable(tip));
            QVERIFY2(description.startsWith(row.says), qPrintable(description));
        }
        // The name line: its right part holds the mark, in its colour, for the marked rows.
        const QRect rect = view->visualRect(index);
        // The upper half of the row, from behind the icon to the right padding. With a padding of
        // 10, an icon of 40 and a spacing of 10, a row 300 wide would give a line that starts at
        // 60 and is 300 - 20 - 40 - 10 = 230 wide, ending at 290.
        const QRect nameLine(rect.left() + style::kDeviceRowPadding + style::kDeviceIconDesktop + style::kDeviceRowSpacing,
                             rect.top(), rect.width() - 2 * style::kDeviceRowPadding - style::kDeviceIconDesktop - style::kDeviceRowSpacing,
                             rect.height() / 2);
        if (row.colour) {
            // Used only in the failure message, to tell which colour was drawn in place of the
            // expected one.
            const QColor drawn = ink(image, nameLine, base);
            bool found = false;
            for (int y = nameLine.top(); y <= nameLine.bottom() && !found; ++y) {
                for (int x = nameLine.left(); x <= nameLine.right() && !found; ++x)
                    found = near(image.pixelColor(x, y), *row.colour);
            }
            QVERIFY2(found, qPrintable(row.address + QStringLiteral(": no pixel near ") + row.colour->name() + QStringLiteral(", ink ") + drawn.name()));
        }
    }
    QVERIFY(test::saveRender(page, QStringLiteral("devicelist-trust") + (dark ? QStringLiteral("-dark") : QString())));

    // The pinned certificate answers again: the warning goes by itself.
    startPeer(kChanged, &*m_first);
    // Ends what the outbox still has towards the peer as it was before the restart, so that the
    // next send connects afresh.
    m_home->outboxes().outbox(kChanged).stopAll();
    QCOMPARE(send(kChanged, QStringLiteral("the old one again")).outcome, MessageSender::Outcome::Sent);
    for (int r = 0; r < model.rowCount(); ++r) {
        // No one has trusted anything in between: the pin was still the first certificate, so
        // meeting it again is enough. The row is told through the model, hence the wait.
        if (model.index(r, 0).data(DeviceListModel::AddressRole).toString() == kChanged)
            QTRY_COMPARE(model.index(r, 0).data(DeviceListModel::TrustRole).value<PeerTrust::State>(), PeerTrust::State::Secure);
    }
}

void TestSecurePeer::verifyDialogShowsTheCodeAndMarksVerified_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// "Verify…" in the header's menu: the code of five groups of four digits (the core's), both
// fingerprints grouped, and the button that marks the peer verified and takes it back.
void TestSecurePeer::verifyDialogShowsTheCodeAndMarksVerified()
{
    QFETCH(bool, dark);
    startHome();
    startPeer(kSecure, &*m_first);
    listPeer(kSecure, QStringLiteral("Ann's laptop"));
    pin(kSecure);
    Downloader downloader(m_data->filePath(QStringLiteral("Downloads")));
    OfferSizeProbe sizes;
    QStringList autoSaved;
    // The callback stands in for saving the settings. It keeps the last list it was handed, so the
    // test can see both the fingerprint being added and the list being emptied.
    AutoAccept accept(m_home->trust(), downloader, sizes, {}, [&autoSaved](const QStringList &fingerprints) -> Result<void> {
        autoSaved = fingerprints;
        return {};
    });
    m_home->setAutoAccept(&accept);
    // The home state outlives this function, but `accept` does not. Declared after it, the guard
    // runs first and takes the pointer out of the home state in time.
    const auto forget = qScopeGuard([this] { m_home->setAutoAccept(nullptr); });
    auto page = openPage(kSecure, dark);
    QVERIFY(page);
    QAction *verify = page->headerMenu()->findChild<QAction *>(QStringLiteral("verifyAction"));
    QVERIFY(verify);
    QCOMPARE(verify->text(), QStringLiteral("Verify…"));
    // The same action is read again after the click below, so the menu has to update it in place.
    auto *state = page->headerMenu()->findChild<QAction *>(QStringLiteral("trustStateAction"));
    QCOMPARE(state->text(), QStringLiteral("Encrypted, not verified"));
    QVERIFY(state->toolTip().startsWith(QStringLiteral("Encrypted. Not verified yet")));
    verify->trigger();
    auto *dialog = qobject_cast<VerifyDialog *>(waitForDialog(*page, QStringLiteral("verifyDialog")));
    QVERIFY(dialog);

    const QString code = m_home->trust().code(kSecure);
    // Twenty digits in five groups, such as "1234 5678 9012 3456 7890". The pattern is anchored at
    // both ends, so nothing may stand around them.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}( \\d{4}){4}$")).match(code).hasMatch());
    QCOMPARE(dialog->shownCode(), code);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("peerFingerprint"))->text(), groupedFingerprint(m_first->fingerprint()));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("ownFingerprint"))->text(),
             groupedFingerprint(m_home->identity().identity()->fingerprint()));
    QCOMPARE(dialog->verifyButton()->text(), QStringLiteral("Mark as verified"));
    // Saving without a click waits for the verification.
    QVERIFY(dialog->autoSaveBox()->isVisibleTo(dialog));
    QVERIFY(!dialog->autoSaveBox()->isEnabled());
    QVERIFY(test::saveRender(*dialog, QStringLiteral("verify-dialog") + (dark ? QStringLiteral("-dark") : QString())));

    dialog->verifyButton()->click();
    QCOMPARE(m_home->trust().state(kSecure), PeerTrust::State::Verified);
    QVERIFY(m_home->trust().pin(kSecure)->verified);
    QCOMPARE(dialog->verifyButton()->text(), QStringLiteral("Mark as not verified"));
    QVERIFY(dialog->autoSaveBox()->isEnabled());
    // Verifying only makes the choice available; ticking it stays a separate step for the person.
    QVERIFY(!dialog->autoSaveBox()->isChecked());
    dialog->autoSaveBox()->click();
    QVERIFY(accept.isEnabled(kSecure));
    // The choice is stored under the peer's certificate and not under its address.
    QCOMPARE(autoSaved, QStringList{m_first->fingerprint()});
    QVERIFY(test::saveRender(*dialog, QStringLiteral("verify-dialog-verified") + (dark ? QStringLiteral("-dark") : QString())));
    QCOMPARE(state->text(), QStringLiteral("Encrypted and verified"));
    QVERIFY(!page->findChild<QLabel *>(QStringLiteral("peerTrustMark"))->pixmap().isNull());
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-verified") + (dark ? QStringLiteral("-dark") : QString())));
    // The same button takes the mark back. The peer stays pinned, so the state returns to Secure
    // and not to Unknown.
    dialog->verifyButton()->click();
    QCOMPARE(m_home->trust().state(kSecure), PeerTrust::State::Secure);
    QCOMPARE(dialog->verifyButton()->text(), QStringLiteral("Mark as verified"));
    // Taking the verification back takes back the choice.
    QVERIFY(!accept.isEnabled(kSecure));
    QVERIFY(autoSaved.isEmpty());
    QVERIFY(!dialog->autoSaveBox()->isEnabled());
    QVERIFY(!dialog->autoSaveBox()->isChecked());
}

// A peer never reached securely: the menu and the dialog say so, with no code and no button.
void TestSecurePeer::verifyDialogSaysWhenThereIsNoCode()
{
    startHome();
    startPeer(kPlain, nullptr);
    listPeer(kPlain, QStringLiteral("Old copy"));
    // Contact in plain is not enough to pin anything, so there is no certificate from which a code
    // could be made.
    QCOMPARE(send(kPlain, QStringLiteral("plain")).outcome, MessageSender::Outcome::Sent);
    auto page = openPage(kPlain, false);
    QVERIFY(page);
    QVERIFY(page->headerMenu()->findChild<QAction *>(QStringLiteral("trustStateAction"))->text() == QStringLiteral("Not encrypted"));
    page->showVerifyDialog();
    auto *dialog = qobject_cast<VerifyDialog *>(waitForDialog(*page, QStringLiteral("verifyDialog")));
    QVERIFY(dialog);
    QCOMPARE(dialog->shownCode(), QString());
    QVERIFY2(dialog->stateLine()->text().contains(QStringLiteral("no code to compare")), qPrintable(dialog->stateLine()->text()));
    // isVisibleTo() asks whether the button itself is hidden within the dialog, whether or not the
    // dialog is on the screen.
    QVERIFY(!dialog->verifyButton()->isVisibleTo(dialog));
    QVERIFY(test::saveRender(*dialog, QStringLiteral("verify-dialog-no-code")));
}

void TestSecurePeer::changedIdentityWarnsUntilTrusted_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Another certificate at a pinned address: the send is refused and said so, the text stays in
// the field, the banner shows the new identity's code; "Trust the new identity" trusts it through
// the core, the banner goes, and the message goes to the new identity.
void TestSecurePeer::changedIdentityWarnsUntilTrusted()
{
    QFETCH(bool, dark);
    startHome();
    startPeer(kSecure, &*m_first);
    listPeer(kSecure, QStringLiteral("Ann's laptop"));
    pin(kSecure);
    // A history longer than the list: it opens at its newest message, under the banner too.
    for (int i = 0; i < 12; ++i)
        QVERIFY(m_home->chatHistory().storeSent(Message::sent(kSecure, QStringLiteral("1"), QStringLiteral("earlier %1").arg(i))));
    startPeer(kSecure, &*m_second);
    // Makes the state Changed before the page is opened, so the page has to show the banner from
    // the start.
    QCOMPARE(send(kSecure, QStringLiteral("refused")).outcome, MessageSender::Outcome::Refused);
    auto page = openPage(kSecure, dark);
    QVERIFY(page);
    IdentityWarning *banner = page->identityWarning();
    // The "hello" from pin() and the twelve stored above. The refused text was not stored.
    QTRY_COMPARE(page->messages().size(), 13);
    // A list short enough to need no scrolling would be at its end in any case, so the scroll
    // bar's range is checked along with it.
    QTRY_VERIFY(page->messageList()->isAtEnd() && page->messageList()->verticalScrollBar()->maximum() > 0);
    // sendText() gets the text as its argument. The field is filled as well, so that the test can
    // see whether it is kept after a refusal and cleared after a send.
    page->inputRow()->field()->setText(QStringLiteral("are you there?"));
    page->sendText(QStringLiteral("are you there?"));
    QDialog *notSent = waitForDialog(*page, QStringLiteral("notSentDialog"));
    QVERIFY(notSent);
    // The label that carries the reason is not looked up by name, so the texts of the dialog's
    // labels are all searched.
    bool reasonShown = false;
    for (const QLabel *label : notSent->findChildren<QLabel *>())
        reasonShown = reasonShown || label->text().contains(QStringLiteral("has changed"));
    QVERIFY(reasonShown);
    notSent->close();
    QCOMPARE(m_home->trust().state(kSecure), PeerTrust::State::Changed);
    QVERIFY(banner->isVisible());
    // With true, code() gives the code of the certificate that the peer now shows; without it,
    // that of the pinned one.
    QCOMPARE(banner->code()->text(), m_home->trust().code(kSecure, true));
    QVERIFY(banner->text()->text().contains(QStringLiteral("was not sent")));
    QCOMPARE(banner->trustButton()->text(), QStringLiteral("Trust the new identity"));
    QCOMPARE(page->inputRow()->field()->text(), QStringLiteral("are you there?"));
    QCOMPARE(page->messages().size(), 13);
    // The record began afresh when the peer was restarted, so this shows that nothing reached the
    // new certificate.
    QVERIFY(m_peers[kSecure]->got.isEmpty());
    // The list gave the banner its room: the input row stays inside the page.
    QCOMPARE(page->height(), 600);
    // The bottom edge of the input row in the page's coordinates. openPage() made the page 600
    // high, and the check above showed that the banner has not pushed it taller.
    QVERIFY(page->inputRow()->mapTo(page.get(), QPoint(0, page->inputRow()->height())).y() <= 600);
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-identity-changed") + (dark ? QStringLiteral("-dark") : QString())));

    banner->trustButton()->click();
    QVERIFY(!banner->isVisible());
    // Trusting replaces the pin but does not verify it: the new identity starts as Secure.
    QCOMPARE(m_home->trust().state(kSecure), PeerTrust::State::Secure);
    QCOMPARE(m_home->trust().pin(kSecure)->fingerprint, m_second->fingerprint());
    page->sendText(QStringLiteral("are you there?"));
    QTRY_COMPARE(m_peers[kSecure]->got.size(), 1);
    // Each record pairs the text with the sender's fingerprint. Our own fingerprint here shows
    // that the message came over the secure channel and that the peer saw our certificate.
    QCOMPARE(m_peers[kSecure]->got.front().second, m_home->identity().identity()->fingerprint());
    // The thirteen from before and this one; neither refused attempt left an entry.
    QTRY_COMPARE(page->messages().size(), 14);
    QCOMPARE(page->inputRow()->field()->text(), QString());
}

// A newer certificate at the address replaces the code on show and says so; a click never trusts
// a certificate whose code was not on show.
void TestSecurePeer::theBannerTrustsOnlyTheCodeItShows()
{
    startHome();
    startPeer(kSecure, &*m_first);
    listPeer(kSecure, QStringLiteral("Ann's laptop"));
    pin(kSecure);
    startPeer(kSecure, &*m_second);
    QCOMPARE(send(kSecure, QStringLiteral("refused")).outcome, MessageSender::Outcome::Refused);
    auto page = openPage(kSecure, false);
    QVERIFY(page);
    IdentityWarning *banner = page->identityWarning();
    QTRY_VERIFY(banner->isVisible());
    // Kept for comparison: the banner must show another code once a third certificate turns up.
    const QString firstShown = banner->code()->text();
    QCOMPARE(firstShown, m_home->trust().code(kSecure, true));

    Result<Identity> third = Identity::generate();
    Result<Identity> fourth = Identity::generate();
    QVERIFY(third && fourth);
    startPeer(kSecure, &*third);
    QCOMPARE(send(kSecure, QStringLiteral("refused again")).outcome, MessageSender::Outcome::Refused);
    // The newest certificate replaces the second as the candidate, while the pin itself stays at
    // the first.
    QCOMPARE(m_home->trust().pin(kSecure)->changedTo, third->fingerprint());
    QVERIFY(banner->code()->text() != firstShown);
    QCOMPARE(banner->code()->text(), m_home->trust().code(kSecure, true));
    QVERIFY2(banner->text()->text().contains(QStringLiteral("changed again")), qPrintable(banner->text()->text()));
    QVERIFY(test::saveRender(*page, QStringLiteral("conversation-identity-changed-again")));

    // A certificate that arrives between the last look and the click, before the banner is told.
    startPeer(kSecure, &*fourth);
    {
        // While the trust object's signals are blocked, the banner does not hear of the fourth
        // certificate and goes on showing the third one's code. The block ends with the braces,
        // before the click.
        const QSignalBlocker quiet(&m_home->trust());
        QCOMPARE(send(kSecure, QStringLiteral("and again")).outcome, MessageSender::Outcome::Refused);
    }
    QCOMPARE(m_home->trust().pin(kSecure)->changedTo, fourth->fingerprint());
    // The code on the banner belongs to the third certificate and the candidate is now the fourth,
    // so the click must leave the pin at the first and the state at Changed.
    banner->trustButton()->click();
    QCOMPARE(m_home->trust().state(kSecure), PeerTrust::State::Changed);
    QCOMPARE(m_home->trust().pin(kSecure)->fingerprint, m_first->fingerprint());
    QVERIFY(banner->isVisible());
}

// "Mark as verified" vouches for the certificate whose code the dialog showed: a pin replaced
// between the look and the click, before the dialog is told, is refused and the new code shown.
void TestSecurePeer::verifyMarksOnlyTheCodeItShows()
{
    startHome();
    startPeer(kSecure, &*m_first);
    listPeer(kSecure, QStringLiteral("Ann's laptop"));
    pin(kSecure);
    auto page = openPage(kSecure, false);
    QVERIFY(page);
    page->showVerifyDialog();
    auto *dialog = qobject_cast<VerifyDialog *>(waitForDialog(*page, QStringLiteral("verifyDialog")));
    QVERIFY(dialog);
    const QString firstCode = m_home->trust().code(kSecure);
    QCOMPARE(dialog->shownCode(), firstCode);

    startPeer(kSecure, &*m_second);
    {
        // Two steps go unheard by the dialog: the new certificate is met, then trusted by its
        // code. The pin is now the second certificate while the dialog still shows the first one's
        // code, as the two comparisons after the braces confirm.
        const QSignalBlocker quiet(&m_home->trust());
        QCOMPARE(send(kSecure, QStringLiteral("refused")).outcome, MessageSender::Outcome::Refused);
        QVERIFY(m_home->trust().trust(kSecure, m_home->trust().code(kSecure, true)));
    }
    QCOMPARE(m_home->trust().pin(kSecure)->fingerprint, m_second->fingerprint());
    QCOMPARE(dialog->shownCode(), firstCode);
    // The click vouches for the first certificate, which is no longer pinned. Nothing is marked,
    // and the dialog explains itself and moves on to the current code.
    dialog->verifyButton()->click();
    QCOMPARE(m_home->trust().state(kSecure), PeerTrust::State::Secure);
    QVERIFY(!m_home->trust().pin(kSecure)->verified);
    const auto *error = dialog->findChild<QLabel *>(QStringLiteral("verifyError"));
    QVERIFY(error && error->isVisibleTo(dialog));
    QVERIFY2(error->text().contains(QStringLiteral("no longer")), qPrintable(error->text()));
    QCOMPARE(dialog->shownCode(), m_home->trust().code(kSecure));
    QVERIFY(dialog->shownCode() != firstCode);
    QCOMPARE(dialog->verifyButton()->text(), QStringLiteral("Mark as verified"));

    // The code on show now is the pinned one's.
    dialog->verifyButton()->click();
    // The code shown and the pin agree again, so the same button now succeeds and the error line
    // goes away.
    QCOMPARE(m_home->trust().state(kSecure), PeerTrust::State::Verified);
    QVERIFY(!error->isVisibleTo(dialog));
}

void TestSecurePeer::downgradeAsksBeforeSendingUnencrypted_data()
{
    QTest::addColumn<bool>("allow");
    QTest::newRow("send unencrypted") << true;
    QTest::newRow("don't send") << false;
}

// A pinned peer that answers only on the plain wire: the person is asked. Yes trusts the
// downgrade and sends in plain; no leaves the message visibly not sent, and nothing goes.
void TestSecurePeer::downgradeAsksBeforeSendingUnencrypted()
{
    QFETCH(bool, allow);
    startHome();
    startPeer(kSecure, &*m_first);
    listPeer(kSecure, QStringLiteral("Ann's laptop"));
    pin(kSecure);
    // The same address without a certificate: the peer can now be reached only in plain.
    startPeer(kSecure, nullptr);
    auto page = openPage(kSecure, false);
    QVERIFY(page);
    page->inputRow()->field()->setText(QStringLiteral("in clear?"));
    page->sendText(QStringLiteral("in clear?"));
    QDialog *question = waitForDialog(*page, QStringLiteral("downgradeDialog"));
    QVERIFY(question);
    // The state changes as soon as the plain answer is seen, before the person has decided
    // anything.
    QCOMPARE(m_home->trust().state(kSecure), PeerTrust::State::Downgraded);
    QVERIFY(page->identityWarning()->isVisible());
    if (!allow) {
        QVERIFY(test::saveRender(*question, QStringLiteral("downgrade-question")));
        QPushButton *no = dialogButton(question, QStringLiteral("Don't send"));
        // The refusal is the default button, so pressing Enter without reading does not send the
        // text in clear.
        QVERIFY(no && no->isDefault());
        no->click();
        QCOMPARE(m_home->trust().state(kSecure), PeerTrust::State::Downgraded);
        QVERIFY(page->identityWarning()->isVisible());
        QVERIFY(page->identityWarning()->text()->text().contains(QStringLiteral("was not sent")));
        // The banner holds its longer text and its button whole.
        QCoreApplication::processEvents();
        const QWidget *button = page->identityWarning()->trustButton();
        // The bottom edge of the button in the banner's coordinates must leave at least half the
        // padding free. In a banner 120 high with a padding of 12 it may reach 114 at most. The
        // events were processed first so that the longer text has been laid out.
        QVERIFY(button->mapTo(page->identityWarning(), QPoint(0, button->height())).y() <= page->identityWarning()->height() - style::kWarningBannerPadding / 2);
        QCOMPARE(page->inputRow()->field()->text(), QStringLiteral("in clear?"));
        QVERIFY(page->messages().isEmpty());
        QVERIFY(m_home->chatHistory().history(kSecure)->size() == 1); // the first message alone
        QVERIFY(m_peers[kSecure]->got.isEmpty());
        QVERIFY(test::saveRender(*page, QStringLiteral("conversation-downgraded")));
        // What follows belongs to the row that allows the sending.
        return;
    }
    dialogButton(question, QStringLiteral("Send unencrypted"))->click();
    QCOMPARE(m_home->trust().state(kSecure), PeerTrust::State::PlainAccepted);
    QTRY_COMPARE(m_peers[kSecure]->got.size(), 1);
    // An empty fingerprint beside the text means that the peer saw no certificate, so the message
    // really went in plain.
    QCOMPARE(m_peers[kSecure]->got.front(), std::make_pair(QString::fromUtf8(wire::textMessage(QStringLiteral("in clear?"))), QString()));
    // Shown after the first message, as the history holds them.
    QTRY_COMPARE(page->messages().size(), 2);
    QCOMPARE(page->messages().back().content, QStringLiteral("in clear?"));
    QCOMPARE(m_home->chatHistory().history(kSecure)->size(), 2);
    QVERIFY(!page->identityWarning()->isVisible());
    QCOMPARE(page->inputRow()->field()->text(), QString());
}

// A message in plain from an address that spoke securely is shown with "not verified"; one from
// a plain-only peer is not.
void TestSecurePeer::sendAgainToAPinnedPeerReusesTheMessage()
{
    // Follows one message from a peer that keeps silent to the same peer answering again. The
    // copies recorded by the peer show that each try carries the same text and identifier, and the
    // history shows that a single row was used throughout.
    startHome();
    startPeer(kSecure, &*m_first);
    listPeer(kSecure, QStringLiteral("Ann's laptop"));
    pin(kSecure);
    // The peer still takes messages and records them but gives no answer, so the sender cannot
    // know that they arrived.
    m_peers[kSecure]->answers = false;
    auto page = openPage(kSecure, false);
    QVERIFY(page);
    QTRY_COMPARE(page->messages().size(), 1);
    page->sendText(QStringLiteral("stored twice?"));
    QTRY_COMPARE(page->messages().size(), 2);

    // Never answered: written again with its identifier after each try, then given up.
    MessageEntry *entry = page->messageList()->entryAt(page->messageList()->entryCount() - 1);
    QTRY_COMPARE_WITH_TIMEOUT(entry->deliveryTicks()->state(), DeliveryTicks::State::NotDelivered, 30'000);
    // The peer also gets the questions that confirm its name: only its copies of the message count.
    const auto copies = [&] {
        QStringList texts;
        for (const auto &[text, fingerprint] : m_peers[kSecure]->got) {
            if (text.contains(QStringLiteral("stored twice?")))
                texts.append(text);
        }
        return texts;
    };
    const QStringList tries = copies();
    // The first try and its repeats.
    QCOMPARE(tries.size(), 1 + Outbox::kResends);
    const std::optional<wire::ChatMessage> sent = wire::readChatMessage(tries.first());
    QVERIFY(sent && wire::isMessageId(sent->id));
    // Builds a list of equal length that repeats the first try, so one comparison shows that no
    // try differs, identifier included.
    QCOMPARE(tries, QStringList(tries.size(), tries.first()));

    // "Send again" to a peer that speaks securely: the same row, the same identifier, so a copy
    // that stored it already does not store it twice; no new entry.
    m_peers[kSecure]->answers = true;
    // On a message that was not delivered, the ticks themselves are what the person clicks to send
    // it again.
    QTest::mouseClick(entry->deliveryTicks(), Qt::LeftButton, {}, entry->deliveryTicks()->rect().center());
    // Asks the list for its last entry at each look, so the wait does not depend on the entry's
    // widget being the same one as before.
    QTRY_COMPARE_WITH_TIMEOUT(page->messageList()->entryAt(page->messageList()->entryCount() - 1)->deliveryTicks()->state(), DeliveryTicks::State::Delivered,
                              10'000);
    // Exactly one copy more, equal to the earlier ones.
    QCOMPARE(copies(), tries + QStringList{tries.first()});
    QCOMPARE(page->messages().size(), 2);
    const Result<QList<Message>> rows = m_home->chatHistory().history(kSecure);
    QVERIFY(rows);
    // The "hello" from pin() and this message, whose own row had its status changed.
    QCOMPARE(rows->size(), 2);
    QCOMPARE(rows->last().status, QStringLiteral("1"));
}

// Writes the same plain message from two addresses, one pinned and one known only in plain, and
// then opens both conversations in both palettes. Only the pinned address gives cause for a mark,
// since from there a message without a certificate is unexpected.
void TestSecurePeer::unverifiedMessagesAreMarked()
{
    startHome();
    startPeer(kSecure, &*m_first);
    startPeer(kPlain, nullptr);
    listPeer(kSecure, QStringLiteral("Ann's laptop"));
    listPeer(kPlain, QStringLiteral("Old copy"));
    pin(kSecure);
    QCOMPARE(send(kPlain, QStringLiteral("plain")).outcome, MessageSender::Outcome::Sent);
    // Made before the first message is written, so none is missed in the count.
    QSignalSpy received(&m_home->chatHistory(), &ChatHistory::messageReceived);
    for (const QString &from : {kSecure, kPlain}) {
        QTcpSocket socket;
        // Binding gives the connection its source address, and that is how the home state tells
        // the two senders apart.
        QVERIFY(socket.bind(QHostAddress(from)));
        socket.connectToHost(QHostAddress::LocalHost, m_endpoints.messagePort);
        QVERIFY(socket.waitForConnected(5000));
        socket.write(wire::textMessage(QStringLiteral("who is this?")));
        // The home state runs in this same process, so the wait keeps the event loop turning
        // between its short looks at the socket.
        QTRY_VERIFY(socket.bytesAvailable() > 0 || socket.waitForReadyRead(10));
    }
    QTRY_COMPARE(received.size(), 2);

    for (bool dark : {false, true}) {
        for (const QString &address : {kSecure, kPlain}) {
            auto page = openPage(address, dark);
            QVERIFY(page);
            QTRY_VERIFY(!(page->messageList()->entryCount() == 0));
            const MessageEntry *entry = test::allEntries(*page->messageList()).back();
            QCOMPARE(entry->message().content, QStringLiteral("who is this?"));
            const auto *mark = entry->findChild<QLabel *>(QStringLiteral("unverifiedMark"));
            if (address == kPlain) {
                QVERIFY(!entry->message().unverified);
                QVERIFY(!mark);
                // The rest of the loop body examines the mark, which a plain-only peer's message
                // does not have.
                continue;
            }
            QVERIFY(entry->message().unverified);
            QVERIFY(mark && mark->isVisible());
            QCOMPARE(mark->text(), QStringLiteral("not verified"));
            QVERIFY(!mark->toolTip().isEmpty());
            // Picked from the page's palette, so the light and the dark pass each compare with
            // their own shade.
            QCOMPARE(mark->palette().color(QPalette::WindowText), style::pick(page->palette(), style::kIdentityWarningColour));
            // Beside the time, inside the entry.
            const auto *time = entry->findChild<QLabel *>(QStringLiteral("timeLabel"));
            QVERIFY(time->geometry().right() < mark->geometry().left());
            QVERIFY(mark->geometry().right() <= entry->width());
            // Brings the marked message, which is the last one, into the picture.
            page->messageList()->jumpToEnd();
            QVERIFY(test::saveRender(*page, QStringLiteral("conversation-unverified") + (dark ? QStringLiteral("-dark") : QString())));
        }
    }
}

// An identity file that holds no key: the program runs on without the secure channel; the
// Verify dialog says so and names --new-identity.
void TestSecurePeer::damagedIdentityNamesTheWayOut()
{
    // Written before startHome(), which is when the identity is read.
    QFile damaged(m_data->filePath(QStringLiteral("identity.pem")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("-----BEGIN NOTHING-----\n");
    damaged.close();
    // Readable and writable by the owner alone, so that only the content of the file is wrong.
    QFile::setPermissions(damaged.fileName(), QFile::ReadOwner | QFile::WriteOwner);
    startHome();
    QVERIFY(!m_home->identity().identity());
    QVERIFY(!m_home->identity().identityProblem().isEmpty());
    startPeer(kPlain, nullptr);
    listPeer(kPlain, QStringLiteral("Old copy"));
    auto page = openPage(kPlain, false);
    QVERIFY(page);
    page->showVerifyDialog();
    auto *dialog = qobject_cast<VerifyDialog *>(waitForDialog(*page, QStringLiteral("verifyDialog")));
    QVERIFY(dialog);
    QCOMPARE(dialog->shownCode(), QString());
    const QString said = dialog->stateLine()->text();
    // The text may hold U+2060, the invisible word joiner that keeps an option name from being
    // broken across lines. It is removed from a copy before the search, which it would otherwise
    // defeat.
    QVERIFY2(said.contains(QStringLiteral("no identity")) && QString(said).remove(QChar(0x2060)).contains(QStringLiteral("--new-identity")),
             qPrintable(said));
    QVERIFY(test::saveRender(*dialog, QStringLiteral("verify-dialog-no-identity")));
    dialog->close();
    // The page goes first, so that the window below is the only one showing this home state.
    page.reset();

    // The window says it once, when it comes up.
    MainWindow window(*m_home, S::load(LocaleTag::fromQLocale(QLocale(QStringLiteral("en_US")))));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMessageBox *notice = nullptr;
    QTRY_VERIFY((notice = window.findChild<QMessageBox *>(QStringLiteral("identityProblemBox"))) && notice->isVisible());
    QVERIFY2(notice->informativeText().remove(QChar(0x2060)).contains(QStringLiteral("--new-identity")), qPrintable(notice->informativeText()));
    QVERIFY(test::saveRender(*notice, QStringLiteral("identity-problem-notice")));
    notice->accept();
    // The box is not merely hidden but destroyed, so a later lookup finds nothing.
    QTRY_VERIFY(!window.findChild<QMessageBox *>(QStringLiteral("identityProblemBox")));
    // A reason that already names the option must not get the same advice added a second time.
    QCOMPARE(identityProblemAdvice(QStringLiteral("x: start the program once with --new-identity")).count(QStringLiteral("new-identity")), 1);
}

// A pins file that is not one: the window says, once, that no peer's identity is checked, with
// the core's reason.
void TestSecurePeer::damagedPinsAreToldInTheWindow()
{
    // Written before startHome(), so the home state meets the damaged file on its first read.
    QFile damaged(m_data->filePath(QString::fromLatin1(PinFile::kFileName)));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"pins\": [garbage");
    damaged.close();
    startHome();
    // The two files fail independently: with the pins unreadable, the program still has its own
    // identity, which is why only the pins notice may appear.
    QVERIFY(m_home->identity().identity());
    const QString problem = m_home->trust().pinsProblem();
    QVERIFY(problem.contains(QStringLiteral("the pinned identities of the peers cannot be read")));

    MainWindow window(*m_home, S::load(LocaleTag::fromQLocale(QLocale(QStringLiteral("en_US")))));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMessageBox *notice = nullptr;
    QTRY_VERIFY((notice = window.findChild<QMessageBox *>(QStringLiteral("pinsProblemBox"))) && notice->isVisible());
    QVERIFY2(notice->text().contains(QStringLiteral("cannot be read")), qPrintable(notice->text()));
    QVERIFY2(notice->informativeText().contains(QStringLiteral("repaired or removed")), qPrintable(notice->informativeText()));
    QVERIFY(!window.findChild<QMessageBox *>(QStringLiteral("identityProblemBox")));
    QVERIFY(test::saveRender(*notice, QStringLiteral("pins-problem-notice")));
    notice->accept();
    QTRY_VERIFY(!window.findChild<QMessageBox *>(QStringLiteral("pinsProblemBox")));
    // The text written above is 17 bytes long. The same size afterwards shows that the program has
    // not replaced the file, which is still there for the person to repair.
    QCOMPARE(QFile(damaged.fileName()).size(), qint64(17));
}

QTEST_MAIN(TestSecurePeer)
#include "tst_securepeer.moc"
