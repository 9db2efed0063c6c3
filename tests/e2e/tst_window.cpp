// The desktop program under Xvfb, driven with real key and mouse events (xdotool), in one network
// namespace, and a headless copy in another: the window lists the headless copy; a name saved in
// the window's settings page and a name the headless copy takes each reach the other side within
// one announcement period, in place; a file offered from the window and fetched by the headless
// copy says "Fetched by"; and the headless copy quitting leaves the window's list.

#include "headlesspeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo::test;

namespace {

// An X server of the test's own. Its unix socket under /tmp/.X11-unix is reachable from every
// network namespace (the abstract socket is not, and X clients fall back to the file).
class XvfbDisplay
{
public:
    XvfbDisplay()
    {
        for (int number = 140; number < 200; ++number) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
                || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            m_display = QStringLiteral(":%1").arg(number);
            m_process.start(QStringLiteral("Xvfb"), {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                     QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                                     QStringLiteral("tcp")});
            if (!m_process.waitForStarted())
                return;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            if (QTest::qWaitFor([&] { return QFileInfo::exists(socket) || m_process.state() != QProcess::Running; }, 10000)
                && m_process.state() == QProcess::Running)
                return;
            m_process.kill();
            m_process.waitForFinished();
        }
        m_display.clear();
    }

    ~XvfbDisplay()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool isReady() const { return !m_display.isEmpty() && m_process.state() == QProcess::Running; }
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

// The desktop program in a host namespace, its console and diagnostics gathered line by line.
class DesktopCopy
{
public:
    DesktopCopy(const TestNetwork &network, int host, const QString &display)
    {
        QDir(m_home.path()).mkpath(QStringLiteral("config"));
        QDir(m_home.path()).mkpath(QStringLiteral("data"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("ryvo.pages.devicelist.debug=true\nryvo.pages.conversation.debug=true"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("RYVO_FORM_FACTOR"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("ip"), network.execArguments(host, QStringLiteral(RYVO_BINARY), {}));
    }

    ~DesktopCopy()
    {
        if (m_process.state() == QProcess::Running) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits for an output line that contains every one of `parts`, after the lines already taken.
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

    QString output() const { return QString::fromUtf8(m_output); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    QByteArray m_output;
    qsizetype m_taken = 0;
};

// Runs xdotool against the test's display; true when it succeeded.
bool xdotool(const QString &display, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(20000))
        return false;
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString nameListedFor(JsonLineProcess &io, const QString &address)
{
    const auto answer = io.command("peers");
    if (!answer)
        return QStringLiteral("<no answer>");
    for (const QJsonValue &peer : answer->value(QStringLiteral("peers")).toArray()) {
        if (peer[QStringLiteral("ipAddress")].toString() == address)
            return peer[QStringLiteral("deviceName")].toString();
    }
    return {};
}

// Where the window's gear button sits, in window coordinates: right of the middle below the refresh
// strip of the 240 pixels wide device list, 4 pixels above the bottom of the 600 pixels high window.
constexpr int kGearX = 120 + 16;
constexpr int kGearY = 600 - 4 - 16;
// The middle of the device list's first row.
constexpr int kFirstRowX = 120;
constexpr int kFirstRowY = 31;
// One announcement period, and the time a datagram and a redraw take after it.
constexpr int kAnnouncementPeriodMs = 60'000;
constexpr int kSlackMs = 15'000;

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowListsAndRenamesForThePeers();

private:
    std::unique_ptr<TestNetwork> m_network;
};

void TestWindow::initTestCase()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    for (const char *tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is missing: run scripts/install-deps.sh").arg(QString::fromLatin1(tool))));
    }
    m_network = std::make_unique<TestNetwork>(2);
    QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
}

void TestWindow::windowListsAndRenamesForThePeers()
{
    XvfbDisplay x;
    QVERIFY2(x.isReady(), "Xvfb did not start");
    HeadlessPeer headless(*m_network, 1, QStringLiteral("Headless box"));
    QVERIFY2(headless.start(), qPrintable(headless.failure()));

    DesktopCopy desktop(*m_network, 0, x.display());
    const QString desktopAddress = m_network->hostAddress(0);
    QVERIFY2(desktop.waitForLine({QStringLiteral("rows: 1"), QStringLiteral("Headless box"), headless.address()}, 20000),
             qPrintable(desktop.output()));
    QTRY_VERIFY_WITH_TIMEOUT(!nameListedFor(headless.io(), desktopAddress).isEmpty(), 10000);

    QByteArray window;
    QVERIFY(xdotool(x.display(), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                  QStringLiteral("^RYVO$")}, &window));
    window = window.split('\n').first();
    QVERIFY(xdotool(x.display(), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window)}));
    QVERIFY(xdotool(x.display(), {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(window),
                                  QString::number(kGearX), QString::number(kGearY), QStringLiteral("click"),
                                  QStringLiteral("1")}));
    QVERIFY2(desktop.waitForLine({QStringLiteral("settings build")}, 10000), qPrintable(desktop.output()));

    // Both sides take a new name at once; each reaches the other with the next periodic
    // announcement, in place: no refresh, no restart.
    const QString name = QStringLiteral("Window renamed");
    QVERIFY(xdotool(x.display(), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), name}));
    QVERIFY(xdotool(x.display(), {QStringLiteral("key"), QStringLiteral("Return")}));
    QVERIFY2(desktop.waitForLine({name}, 10000), qPrintable(desktop.output()));
    QElapsedTimer sinceRenamed;
    sinceRenamed.start();
    const QString headlessName = QStringLiteral("Headless renamed");
    QCOMPARE(headless.io().answerTo("name " + headlessName.toUtf8()), (QJsonObject{{QStringLiteral("ok"), true}}));

    const auto changed = headless.io().waitFor([&](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == QStringLiteral("peer-changed")
            && line.value(QStringLiteral("ipAddress")).toString() == desktopAddress;
    }, kAnnouncementPeriodMs + kSlackMs);
    QVERIFY2(changed, qPrintable(headless.io().describe()));
    QCOMPARE(changed->value(QStringLiteral("deviceName")).toString(), name);
    QCOMPARE(nameListedFor(headless.io(), desktopAddress), name);
    QVERIFY2(desktop.waitForLine({QStringLiteral("rows: 1"), QStringLiteral("\"") + headlessName + QStringLiteral("\""), headless.address()},
                                 std::max(1, kAnnouncementPeriodMs + kSlackMs - int(sinceRenamed.elapsed()))),
             qPrintable(desktop.output()));
    QVERIFY(sinceRenamed.elapsed() < kAnnouncementPeriodMs + kSlackMs);

    // Back to the list, the headless copy chosen; Tab to its conversation's file button, which
    // asks for a file to offer to it by its name.
    QVERIFY(xdotool(x.display(), {QStringLiteral("key"), QStringLiteral("Escape")}));
    // The list comes back once the Escape is handled; a click that landed before that is made again.
    bool connected = false;
    for (int attempt = 0; attempt < 5 && !connected; ++attempt) {
        QVERIFY(xdotool(x.display(), {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(window),
                                      QString::number(kFirstRowX), QString::number(kFirstRowY), QStringLiteral("click"),
                                      QStringLiteral("1")}));
        connected = desktop.waitForLine({QStringLiteral("connect true")}, 5000);
    }
    QVERIFY2(connected, qPrintable(desktop.output()));
    QTemporaryDir files;
    const QString offered = QStringLiteral("minutes for the box.txt");
    const QString path = files.filePath(offered);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(300'000, 'm'));
    }
    QVERIFY(xdotool(x.display(), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Tab"),
                                  QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")}));
    QByteArray chooser;
    QVERIFY2(xdotool(x.display(), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                   QStringLiteral("^Offer a file to ") + headlessName + QLatin1Char('$')}, &chooser),
             "no file chooser titled for the peer");
    chooser = chooser.split('\n').first();
    QVERIFY(xdotool(x.display(), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(chooser)}));
    QVERIFY(xdotool(x.display(), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), path}));
    QVERIFY(xdotool(x.display(), {QStringLiteral("key"), QStringLiteral("Return")}));
    const auto offer = headless.io().waitFor([&](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == QStringLiteral("message")
            && line.value(QStringLiteral("content")).toString() == offered;
    }, 20'000);
    QVERIFY2(offer, qPrintable(headless.io().describe() + desktop.output()));

    // The headless copy fetches it: the window's entry says who, and when.
    const int id = headless.download(desktopAddress, offered);
    QVERIFY2(id > 0, qPrintable(headless.failure()));
    const auto done = headless.io().waitFor([&](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString().startsWith(QStringLiteral("download-"))
            && line.value(QStringLiteral("id")).toInt() == id && line.value(QStringLiteral("event")) != QStringLiteral("download-progress");
    }, 30'000);
    QVERIFY2(done && done->value(QStringLiteral("event")).toString() == QStringLiteral("download-done"),
             qPrintable(headless.io().describe()));
    QVERIFY2(desktop.waitForLine({offered, QStringLiteral("shows: Fetched by ") + headlessName + QStringLiteral(" at ")}, 10000),
             qPrintable(desktop.output()));

    // The headless copy quits: its leave notice takes it off the window's list at once.
    QVERIFY2(headless.quit(), qPrintable(headless.failure()));
    QVERIFY2(desktop.waitForLine({QStringLiteral("rows: 0:")}, 10000), qPrintable(desktop.output()));
    QVERIFY(desktop.isRunning());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
