#include "l10n/l10n.h"
#include "offer/listdownloads.h"
#include "pages/window/mainwindow.h"
#include "pagesfixture.h"
#include "shell/homestate.h"
#include "support/freeport.h"
#include "support/loopbackendpoints.h"
#include "support/testenvironment.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo;

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void fixedSizeAndCloseRequest();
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

    MainWindow window(home, test::PagesFixture::texts());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(759, 600));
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
    QCOMPARE(pageClosed.size(), 0);
    QTRY_COMPARE(pageClosed.size(), 1);
    QVERIFY(clock.elapsed() >= 190);
    // Disposing after the close handler repeats the stops harmlessly.
    home.dispose();
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
