// The desktop program as people keep it running, under Xvfb with a window manager that has a
// tray (icewm) and a notification service (dunst) on a session bus of the test's own, in one
// network namespace, with a headless copy in another: closing the window hides it to the tray,
// and a message still arrives and is notified; a second start shows the window of the first and
// ends with 0; Ctrl+Q stops every port; after a restart the unread count is back; `ryvo --hidden`
// started again shows the window too; `ryvo --offer FILE` has the running copy offer it to the
// peer chosen in its window; a file the copy downloaded (in its headless mode, over the same
// folders) shows "Open" in its entry after the next start of the window.

#include "headlesspeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo::test;

namespace {

// A program of the test's session (the X server, the window manager, the bus, the notification
// service), ended with the test.
class SessionProgram
{
public:
    SessionProgram() = default;
    SessionProgram(const SessionProgram &) = delete;
    ~SessionProgram()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QProcess &process() { return m_process; }
    bool start(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.start(program, arguments);
        return m_process.waitForStarted();
    }

private:
    QProcess m_process;
};

// An X display with icewm's tray and a session bus with dunst, all of the test's own.
class DesktopSession
{
public:
    bool start()
    {
        for (int number = 200; number < 260 && m_display.isEmpty(); ++number) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
                || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            const QString display = QStringLiteral(":%1").arg(number);
            if (!m_xvfb.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                       QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                                       QStringLiteral("tcp")},
                              QProcessEnvironment::systemEnvironment()))
                return fail(QStringLiteral("Xvfb did not start"));
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            if (QTest::qWaitFor([&] { return QFileInfo::exists(socket) || m_xvfb.process().state() != QProcess::Running; }, 10000)
                && m_xvfb.process().state() == QProcess::Running)
                m_display = display;
        }
        if (m_display.isEmpty())
            return fail(QStringLiteral("no display could be opened"));

        m_bus.process().setProcessChannelMode(QProcess::SeparateChannels);
        if (!m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                         QStringLiteral("--print-address=1")},
                         QProcessEnvironment::systemEnvironment()))
            return fail(QStringLiteral("dbus-daemon did not start"));
        if (!QTest::qWaitFor([&] { return m_bus.process().canReadLine(); }, 10000))
            return fail(QStringLiteral("dbus-daemon gave no address"));
        m_busAddress = QString::fromUtf8(m_bus.process().readLine().trimmed());

        if (!m_windowManager.start(QStringLiteral("icewm"), {}, environment()))
            return fail(QStringLiteral("icewm did not start"));
        if (!m_notifications.start(QStringLiteral("dunst"), {}, environment()))
            return fail(QStringLiteral("dunst did not start"));
        // The tray is there once its selection has an owner: icewm's tray window is mapped then.
        if (!QTest::qWaitFor([&] { return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("icewm")}).first == 0; }, 20000))
            return fail(QStringLiteral("icewm shows no window"));
        return QTest::qWaitFor([&] { return run(QStringLiteral("dunstctl"), {QStringLiteral("is-paused")}).first == 0; }, 20000)
            || fail(QStringLiteral("dunst does not answer on the bus"));
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("RYVO_FORM_FACTOR"));
        return environment;
    }

    std::pair<int, QByteArray> run(const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            return {-1, {}};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
    }

    // The ids of the visible windows titled exactly `title`.
    QByteArray visibleWindows(const QString &title) const
    {
        return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                               QLatin1Char('^') + title + QLatin1Char('$')})
            .second.trimmed();
    }

    QString failure() const { return m_failure; }

private:
    bool fail(const QString &why)
    {
        m_failure = why;
        return false;
    }

    SessionProgram m_xvfb;
    SessionProgram m_bus;
    SessionProgram m_windowManager;
    SessionProgram m_notifications;
    QString m_display;
    QString m_busAddress;
    QString m_failure;
};

// The desktop copy's home (settings, data, runtime folder), kept across its restarts.
class DesktopHome
{
public:
    DesktopHome()
    {
        for (const char *folder : {"config", "data", "runtime", "downloads"})
            QDir(m_home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(path(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString path(const QString &name) const { return m_home.filePath(name); }
    QProcessEnvironment environment(QProcessEnvironment environment) const
    {
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("XDG_DOWNLOAD_DIR"), path(QStringLiteral("downloads")));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("ryvo.pages.devicelist.debug=true;ryvo.pages.downloads.debug=true"));
        return environment;
    }

private:
    QTemporaryDir m_home;
};

// One run of the desktop program, its console gathered line by line.
class DesktopRun
{
public:
    DesktopRun(const TestNetwork &network, int host, const QProcessEnvironment &environment, const QStringList &arguments = {})
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("ip"), network.execArguments(host, QStringLiteral(RYVO_BINARY), arguments));
    }
    ~DesktopRun()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    bool waitForLine(const QStringList &parts, int timeoutMs)
    {
        return QTest::qWaitFor([&] {
            m_output += m_process.readAll();
            const QList<QByteArray> lines = m_output.split('\n');
            for (qsizetype i = m_taken; i < lines.size(); ++i) {
                const QString line = QString::fromUtf8(lines.at(i));
                if (std::all_of(parts.cbegin(), parts.cend(), [&](const QString &part) { return line.contains(part); })) {
                    m_taken = i + 1;
                    return true;
                }
            }
            return false;
        }, timeoutMs);
    }
    // The exit code once the run ended within `timeoutMs`; -1 otherwise.
    int waitForExit(int timeoutMs)
    {
        if (!m_process.waitForFinished(timeoutMs))
            return -1;
        m_output += m_process.readAll();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString output()
    {
        m_output += m_process.readAll();
        return QString::fromUtf8(m_output);
    }

private:
    QProcess m_process;
    QByteArray m_output;
    qsizetype m_taken = 0;
};

const QString kTitle = QStringLiteral("RYVO");

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void livesInTheTrayFromStartToQuit();

private:
    std::unique_ptr<TestNetwork> m_network;
};

void TestDesktop::initTestCase()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    for (const char *tool : {"Xvfb", "xdotool", "icewm", "wmctrl", "dunst", "dunstctl", "dbus-daemon", "ss"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is missing: run scripts/install-deps.sh").arg(QString::fromLatin1(tool))));
    }
    m_network = std::make_unique<TestNetwork>(2);
    QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
}

void TestDesktop::livesInTheTrayFromStartToQuit()
{
    DesktopSession session;
    QVERIFY2(session.start(), qPrintable(session.failure()));
    HeadlessPeer headless(*m_network, 1, QStringLiteral("Headless box"));
    QVERIFY2(headless.start(), qPrintable(headless.failure()));
    DesktopHome home;
    const QProcessEnvironment environment = home.environment(session.environment());
    const QString desktopAddress = m_network->hostAddress(0);

    auto desktop = std::make_unique<DesktopRun>(*m_network, 0, environment);
    QVERIFY2(desktop->waitForLine({QStringLiteral("notifications: the desktop's notification service")}, 20000),
             qPrintable(desktop->output()));
    QVERIFY2(desktop->waitForLine({QStringLiteral("rows: 1"), headless.address()}, 20000), qPrintable(desktop->output()));
    QTRY_VERIFY_WITH_TIMEOUT(!session.visibleWindows(kTitle).isEmpty(), 30000);

    // Closed, the window goes to the tray and the copy goes on listening.
    QCOMPARE(session.run(QStringLiteral("wmctrl"), {QStringLiteral("-c"), kTitle}).first, 0);
    QTRY_VERIFY_WITH_TIMEOUT(session.visibleWindows(kTitle).isEmpty(), 30000);
    QVERIFY2(desktop->isRunning(), qPrintable(desktop->output()));
    const QByteArray text = "still heard in the tray";
    QCOMPARE(headless.io().command("send " + desktopAddress.toUtf8() + ' ' + text)->value(QStringLiteral("sent")),
             QJsonValue(true));
    // The message arrived and was notified: the notification service holds it.
    const auto notified = [&] {
        const QByteArray shown = session.run(QStringLiteral("dunstctl"), {QStringLiteral("history")}).second;
        return shown.contains(text) && shown.contains("Headless box");
    };
    QTRY_VERIFY_WITH_TIMEOUT(notified(), 10000);

    // A second start shows the first copy's window and ends with 0.
    {
        DesktopRun second(*m_network, 0, environment);
        QCOMPARE(second.waitForExit(20000), 0);
        QVERIFY2(second.output().contains(QStringLiteral("already running")), qPrintable(second.output()));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!session.visibleWindows(kTitle).isEmpty(), 30000);

    // Ctrl+Q in the window quits: every port is given back.
    const auto quitByKey = [&](DesktopRun &run) {
        const QByteArray window = session.visibleWindows(kTitle).split('\n').value(0);
        QVERIFY(!window.isEmpty());
        QCOMPARE(session.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                         QString::fromLatin1(window)}).first, 0);
        // Real key events (XTEST) to the focused window: keys sent to a window id (XSendEvent) leave
        // the modifier held for whatever window comes next.
        QCOMPARE(session.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+q")}).first, 0);
        QCOMPARE(run.waitForExit(20000), 0);
    };
    quitByKey(*desktop);
    if (QTest::currentTestFailed())
        return;
    const auto [ssCode, listening] = HeadlessPeer::runIn(*m_network, 0, QStringLiteral("ss"), {QStringLiteral("-Htlnu")});
    QCOMPARE(ssCode, 0);
    QVERIFY2(listening.trimmed().isEmpty(), listening.constData());

    // After a restart the message not seen is still counted.
    desktop = std::make_unique<DesktopRun>(*m_network, 0, environment);
    QVERIFY2(desktop->waitForLine({QStringLiteral("rows: 1"), headless.address(), QStringLiteral("unread 1")}, 20000),
             qPrintable(desktop->output()));

    // A second start with --hidden never makes a copy of its own either: it shows the window.
    QTRY_VERIFY_WITH_TIMEOUT(!session.visibleWindows(kTitle).isEmpty(), 30000);
    QCOMPARE(session.run(QStringLiteral("wmctrl"), {QStringLiteral("-c"), kTitle}).first, 0);
    QTRY_VERIFY2_WITH_TIMEOUT(session.visibleWindows(kTitle).isEmpty(),
                              session.run(QStringLiteral("wmctrl"), {QStringLiteral("-l")}).second + desktop->output().toUtf8(), 10000);
    {
        DesktopRun hidden(*m_network, 0, environment, {QStringLiteral("--hidden")});
        QCOMPARE(hidden.waitForExit(20000), 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!session.visibleWindows(kTitle).isEmpty(), 30000);

    // Files handed over with --offer are offered to the peer chosen in the running copy.
    const QString offered = home.path(QStringLiteral("handed over.txt"));
    {
        QFile file(offered);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("handed over to the running copy\n");
    }
    {
        DesktopRun offering(*m_network, 0, environment, {QStringLiteral("--offer"), offered});
        QCOMPARE(offering.waitForExit(20000), 0);
    }
    QByteArray chooser;
    QTRY_VERIFY_WITH_TIMEOUT(!(chooser = session.visibleWindows(QStringLiteral("Send files"))).isEmpty(), 10000);
    const QByteArray chooserId = chooser.split('\n').value(0);
    QCOMPARE(session.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                     QString::fromLatin1(chooserId)}).first, 0);
    // The one listed peer is chosen already: Return offers the file to it.
    QCOMPARE(session.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}).first, 0);
    const auto offer = headless.io().waitFor(JsonLineProcess::isEvent(QStringLiteral("message")), 15000);
    QVERIFY2(offer, qPrintable(headless.io().describe() + desktop->output()));
    QCOMPARE(offer->value(QStringLiteral("type")).toString(), QStringLiteral("2"));
    QCOMPARE(offer->value(QStringLiteral("content")).toString(), QStringLiteral("handed over.txt"));
    quitByKey(*desktop);
    if (QTest::currentTestFailed())
        return;

    // The same folders in the headless mode download a file the peer offers...
    const QString kept = HeadlessPeer::writeRandomFile(home.path(QStringLiteral("config")), QStringLiteral("kept download.bin"),
                                                       256 * 1024, 34);
    QVERIFY(!kept.isEmpty());
    {
        JsonLineProcess sameFolders;
        QVERIFY(sameFolders.start(QStringLiteral("ip"),
                                  m_network->execArguments(0, QStringLiteral(RYVO_BINARY), {QStringLiteral("--headless")}),
                                  environment));
        QVERIFY2(sameFolders.command("peers"), qPrintable(sameFolders.describe()));
        QVERIFY2(headless.offer(desktopAddress, kept), qPrintable(headless.failure()));
        QVERIFY2(sameFolders.waitFor(isEventFor(QStringLiteral("message"), headless.address(), QStringLiteral("kept download.bin")), 15000),
                 qPrintable(sameFolders.describe()));
        QVERIFY(sameFolders.command("download " + headless.address().toUtf8() + " kept download.bin"));
        const auto done = sameFolders.waitFor(JsonLineProcess::isEvent(QStringLiteral("download-done")), 30000);
        QVERIFY2(done, qPrintable(sameFolders.describe()));
        QCOMPARE(QFileInfo(done->value(QStringLiteral("path")).toString()).fileName(), QStringLiteral("kept download.bin"));
        sameFolders.send("quit");
        QCOMPARE(sameFolders.waitForExit(), 0);
    }
    // ... and the window started again shows that download done: its entry offers "Open".
    desktop = std::make_unique<DesktopRun>(*m_network, 0, environment);
    QVERIFY2(desktop->waitForLine({QStringLiteral("rows: 1"), headless.address()}, 20000), qPrintable(desktop->output()));
    QByteArray window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = session.visibleWindows(kTitle).split('\n').value(0)).isEmpty(), 10000);
    QCOMPARE(session.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                     QString::fromLatin1(window)}).first, 0);
    // The first row of the device list opens the conversation.
    QCOMPARE(session.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                                     QString::fromLatin1(window), QStringLiteral("120"), QStringLiteral("35"),
                                                     QStringLiteral("click"), QStringLiteral("1")}).first, 0);
    QVERIFY2(desktop->waitForLine({QStringLiteral("the entry of kept download.bin from ") + headless.address(),
                                   QStringLiteral("offers Open, Show in folder")}, 20000),
             qPrintable(desktop->output()));
    quitByKey(*desktop);
    QVERIFY2(headless.quit(), qPrintable(headless.failure()));
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
