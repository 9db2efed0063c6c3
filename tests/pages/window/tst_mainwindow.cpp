/*
 * Closes the main window against a live HomeState serving loopback endpoints, and checks what
 * stops and when. A plain close must stop the services at once and report the closed page a little
 * later. With a tray icon, closing hides the window and leaves the message server reachable until
 * a real quit. Signal spies give the order of events, and a TCP probe of the message port shows
 * whether the server still listens.
 */
#include "l10n/l10n.h"
#include "offer/listdownloads.h"
#include "common/preferences.h"
#include "pages/alerts/messagealerts.h"
#include "pages/alerts/trayicon.h"
#include "pages/window/mainwindow.h"
#include "pagesfixture.h"
#include "shell/homestate.h"
#include "support/freeport.h"
#include "support/loopbackendpoints.h"
#include "support/testenvironment.h"

#include <QAction>
#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo;

// Qt Test runs the private slots as tests, and the slot with the _data suffix feeds rows to its
// namesake.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void fixedSizeAndCloseRequest();
    void closingHidesToTheTrayUntilQuit_data();
    void closingHidesToTheTrayUntilQuit();
};

void TestMainWindow::fixedSizeAndCloseRequest()
{
    test::TestEnvironment environment;
    QTemporaryDir data;
    ListDownloads downloads;
    HomeState::Endpoints endpoints;
    endpoints = ryvo::test::loopbackEndpoints(data.path());
    // The plain wire only: the secure channel is tested on its own.
    endpoints.securePort = 0;
    endpoints.peerSecurePort = 0;
    HomeState home(downloads, endpoints);
    home.initState();

    // Declared after home, so it is destroyed first, while the state it was given still exists.
    MainWindow window(home, test::PagesFixture::texts());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(759, 600));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.windowTitle(), QStringLiteral("RYVO"));
    if (const QString png = qEnvironmentVariable("RYVO_SCREENSHOT_DIR"); !png.isEmpty())
        window.grab().save(png + QStringLiteral("/mainwindow.png"));

    // The stops run while the request is answered; the page closes 200 ms later.
    QSignalSpy stopped(&home, &HomeState::stopped);
    QSignalSpy pageClosed(&window, &MainWindow::pageClosed);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(window.close());
    QCOMPARE(stopped.size(), 1);
    // The message server no longer takes connections.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, endpoints.messagePort);
    QVERIFY(!probe.waitForConnected(5000));
    // The blocking socket wait above does not run the event loop, so a delayed close cannot have
    // fired yet; QTRY_COMPARE then runs the loop until it does.
    QCOMPARE(pageClosed.size(), 0);
    QTRY_COMPARE(pageClosed.size(), 1);
    // A coarse Qt timer may fire 5% early, so 200 ms can end at 190.
    QVERIFY(clock.elapsed() >= 190);
    // Disposing after the close handler repeats the stops harmlessly.
    home.dispose();
}

void TestMainWindow::closingHidesToTheTrayUntilQuit_data()
{
    // Each value picks a branch in the test; anything but "tray" or "key" takes the setting
    // branch.
    QTest::addColumn<QString>("quitBy");
    QTest::newRow("the tray's Quit") << QStringLiteral("tray");
    QTest::newRow("Ctrl+Q") << QStringLiteral("key");
    QTest::newRow("closing with the tray setting off") << QStringLiteral("setting");
}

void TestMainWindow::closingHidesToTheTrayUntilQuit()
{
    QFETCH(QString, quitBy);
    test::TestEnvironment environment;
    // A default QSettings takes its location from these names, so they must be set before the
    // first one is built.
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
    // QSettings finds its folder once per process: each row starts from nothing stored.
    {
        // The inner scope destroys this object, which writes the removals out before the window is
        // created.
        QSettings settings;
        settings.remove(QLatin1String(Preferences::kTrayHintedKey));
        settings.remove(QLatin1String(Preferences::kKeepInTrayKey));
    }
    QTemporaryDir data;
    ListDownloads downloads;
    HomeState::Endpoints endpoints = ryvo::test::loopbackEndpoints(data.path());
    endpoints.securePort = 0;
    endpoints.peerSecurePort = 0;
    HomeState home(downloads, endpoints);
    home.initState();
    MainWindow window(home, test::PagesFixture::texts());
    // The offscreen platform has no tray: the icon is made as where there is one.
    TrayIcon *tray = window.alerts().createTrayIcon();
    QVERIFY(tray);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy stopped(&home, &HomeState::stopped);
    QSignalSpy pageClosed(&window, &MainWindow::pageClosed);
    QSignalSpy hidden(&window, &MainWindow::hiddenToTray);

    // Closed, the window goes to the tray, told once, and the services keep running.
    const auto hintedBefore = Preferences::trayHinted();
    // error() is read only when there is no value, since the message may be built even if the
    // check passes.
    QVERIFY2(hintedBefore, qPrintable(hintedBefore ? QString() : hintedBefore.error()));
    QVERIFY(!*hintedBefore);
    QVERIFY(window.keepsRunningInTray());
    // close() returns false when the close is refused, which here means the window was hidden
    // instead.
    QVERIFY(!window.close());
    QVERIFY(!window.isVisible());
    QCOMPARE(hidden.size(), 1);
    const auto hintedAfter = Preferences::trayHinted();
    QVERIFY(hintedAfter && *hintedAfter);
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, endpoints.messagePort);
    QVERIFY(probe.waitForConnected(5000));
    probe.abort();
    QCOMPARE(stopped.size(), 0);

    window.alerts().raiseWindow();
    QVERIFY(window.isVisible());
    if (quitBy == QLatin1String("tray")) {
        tray->quitAction()->trigger();
    } else if (quitBy == QLatin1String("key")) {
        window.activateWindow();
        // Shortcuts are matched against the active window, so the key press has to wait for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    } else {
        QVERIFY(Preferences::setKeepInTray(false).has_value());
        QVERIFY(!window.keepsRunningInTray());
        // With the setting off the same call is accepted and returns true.
        QVERIFY(window.close());
    }
    QCOMPARE(stopped.size(), 1);
    QVERIFY(!window.isVisible());
    QTcpSocket refused;
    refused.connectToHost(QHostAddress::LocalHost, endpoints.messagePort);
    QVERIFY(!refused.waitForConnected(5000));
    QTRY_COMPARE(pageClosed.size(), 1);
    // Still the one hide from the first close: quitting must not count as another.
    QCOMPARE(hidden.size(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
