// The desktop program under Xvfb, driven with real key and mouse events (xdotool), in one network
// namespace, and a headless copy in another: the window lists the headless copy, and a name saved
// in the window's settings page reaches the headless copy with the window's next periodic
// announcement.

#include "headlesspeer.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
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
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("ryvo.pages.devicelist.debug=true"));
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

// Where the window's gear button sits, in window coordinates: centred below the refresh strip of
// the 240 pixels wide device list, 4 pixels above the bottom of the 600 pixels high window.
constexpr int kGearX = 120;
constexpr int kGearY = 600 - 4 - 16;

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

    const QString name = QStringLiteral("Window renamed");
    QVERIFY(xdotool(x.display(), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), name}));
    QVERIFY(xdotool(x.display(), {QStringLiteral("key"), QStringLiteral("Return")}));
    QVERIFY2(desktop.waitForLine({name}, 10000), qPrintable(desktop.output()));

    // The headless copy keeps the first name it heard until its table is emptied; a new start
    // empties it, and its search is answered with the window's announcement, which carries the
    // stored name from the window's next periodic refresh (every 60 s) on.
    bool renamed = false;
    for (int attempt = 0; attempt < 12 && !renamed; ++attempt) {
        QVERIFY2(headless.quit(), qPrintable(headless.failure()));
        QVERIFY2(headless.start(), qPrintable(headless.failure()));
        renamed = QTest::qWaitFor([&] { return nameListedFor(headless.io(), desktopAddress) == name; }, 8000);
    }
    QVERIFY2(renamed, qPrintable(QStringLiteral("the headless copy lists the window as \"%1\"")
                                     .arg(nameListedFor(headless.io(), desktopAddress))));
    QVERIFY(desktop.isRunning());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
