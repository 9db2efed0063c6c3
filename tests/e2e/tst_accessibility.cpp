// The desktop program under Xvfb as a screen reader meets it, over AT-SPI (the accessibility bus
// of at-spi2-core and python3-pyatspi, driven by tests/e2e/accessibility/atspi.py): started with
// LANG=de_DE.UTF-8 it reads German; every control and row has a name; the conversation with a
// headless copy is opened and a message written and sent through AT-SPI alone, the entries read
// "<who>, <time>: <text>, <mark>", and a message that arrives in the open conversation is
// announced.

#include "headlesspeer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo::test;

namespace {

// An absolute path, so that a python3 found earlier in PATH, such as that of a virtual environment
// without pyatspi, is not used. The check in initTestCase() asks this same interpreter.
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kWalker = QStringLiteral(RYVO_ATSPI_SCRIPT);

// One entry per control, in tree order; a control without a name gives an empty string.
QStringList names(const QJsonObject &tree)
{
    QStringList found;
    for (const QJsonValue &control : tree.value(QStringLiteral("controls")).toArray())
        found.append(control.toObject().value(QStringLiteral("name")).toString());
    return found;
}

} // namespace

// The window runs in host 0 of the network and the headless peer in host 1. Xvfb and the session
// bus run outside the namespaces, and the window reaches them through sockets in the file system.
// Each look at the window is a new run of the walker script, so the tests poll it instead of
// holding a connection. Xvfb, bus and window are shared by both tests, which run in the order they
// are declared: what the first leaves on screen is what the second finds.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void germanAndNamed();
    void sendByAccessibilityAlone();

private:
    bool startXvfb();
    bool startBus();
    bool startWindow();
    QProcessEnvironment environment() const;
    // The walker's answer for `arguments`, run in the window's namespace; an empty object (and
    // the reason in m_failure) when it failed.
    QJsonObject walker(const QStringList &arguments, int timeoutMs = 60'000);
    // The tree once a row whose name starts with `row` is shown.
    QJsonObject treeWithRow(const QString &row);
    bool focusWindow();

    // Declared before m_peer, which holds a reference to it: members are destroyed in reverse
    // order, so the network goes last.
    std::unique_ptr<TestNetwork> m_network;
    std::unique_ptr<HeadlessPeer> m_peer;
    QTemporaryDir m_home;
    QProcess m_xvfb;
    QProcess m_bus;
    QProcess m_window;
    // Empty until startXvfb() has read the number; environment() copies it into DISPLAY.
    QString m_display;
    // Set by startBus() and copied by environment() into DBUS_SESSION_BUS_ADDRESS.
    QString m_busAddress;
    // Overwritten by each finished walker run with its standard error, even a successful one, so
    // it is meaningful only right after a run that gave an empty object.
    QString m_failure;
};

// The skip checks come before anything is started. After them the order matters: the bus is given
// the display number, and the window needs both display and bus.
void TestAccessibility::initTestCase()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    for (const QString &tool : {QStringLiteral("Xvfb"), QStringLiteral("dbus-daemon"), QStringLiteral("xdotool")}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(tool + QStringLiteral(" is not installed (scripts/install-deps.sh installs it)")));
    }
    // A non-zero result also covers an interpreter that is missing or crashes.
    if (QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) != 0)
        QSKIP("python3-pyatspi is not installed (scripts/install-deps.sh installs it)");
    m_network = std::make_unique<TestNetwork>(2);
    QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
    QVERIFY2(startXvfb(), "Xvfb did not start");
    QVERIFY2(startBus(), "the session bus did not start");
    m_peer = std::make_unique<HeadlessPeer>(*m_network, 1, QStringLiteral("Peer"));
    QVERIFY2(startWindow(), "the window did not start");
    QVERIFY2(m_peer->start(), qPrintable(m_peer->failure()));
}

// Has to cope with processes that were not started and a null m_peer, as when initTestCase() ended
// early.
void TestAccessibility::cleanupTestCase()
{
    m_peer.reset();
    // The reverse of the starting order, so that the window goes before the bus and the display it
    // is connected to.
    for (QProcess *process : {&m_window, &m_bus, &m_xvfb}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        // Five seconds to end after SIGTERM, then SIGKILL. The wait after it collects a killed
        // process and returns at once for one that has already ended.
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished();
    }
}

// With `-displayfd 1` Xvfb picks a free display number itself and writes it to standard output, so
// parallel runs do not collide on a fixed one.
bool TestAccessibility::startXvfb()
{
    m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")});
    if (!m_xvfb.waitForStarted())
        return false;
    QByteArray number;
    QTest::qWaitFor([&] {
        // The number may arrive in pieces, and only the newline shows that it is complete: "9"
        // could be the start of "99\n", which becomes ":99".
        number += m_xvfb.readAllStandardOutput();
        return number.contains('\n');
    }, 20'000);
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return number.contains('\n');
}

// A session bus of the test's own, at a path (an abstract socket would not cross into the
// window's network namespace); the accessibility bus is started from it on demand.
bool TestAccessibility::startBus()
{
    // Set before environment() is called below, which reads it.
    m_busAddress = QStringLiteral("unix:path=") + m_home.filePath(QStringLiteral("bus"));
    // What the bus starts (the accessibility bus and its registry, which sends the keys a screen
    // reader asks for) sees the test's display.
    m_bus.setProcessEnvironment(environment());
    // With `--nofork` the daemon stays the process m_bus started, so cleanupTestCase() can
    // terminate it.
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--address=") + m_busAddress});
    // waitForStarted() shows only that the program was launched; the socket file appears once the
    // daemon has bound its address.
    return m_bus.waitForStarted() && QTest::qWaitFor([this] { return QFile::exists(m_home.filePath(QStringLiteral("bus"))); }, 10'000);
}

// Shared by the bus, the window and the walker, so that they meet on the same display and the same
// accessibility bus. It reads m_display and m_busAddress, so it has to be called after they are
// set.
QProcessEnvironment TestAccessibility::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Qt otherwise turns its accessibility bridge on only when the desktop reports that assistive
    // technology is in use.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG and would undo the German set
    // above if the tester's shell had them.
    for (const QString &name : {QStringLiteral("LC_ALL"), QStringLiteral("LC_MESSAGES"), QStringLiteral("LANGUAGE"),
                                QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("RYVO_FORM_FACTOR")})
        environment.remove(name);
    return environment;
}

// True means only that `ip` was launched. Whether the window is up shows later, when treeWithRow()
// finds its rows.
bool TestAccessibility::startWindow()
{
    QDir home(m_home.path());
    home.mkpath(QStringLiteral("config/RYVO"));
    home.mkpath(QStringLiteral("data"));
    home.mkpath(QStringLiteral("runtime"));
    // XDG_RUNTIME_DIR is expected to be accessible to its owner alone (mode 0700), and Qt
    // complains about other permissions.
    QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile settings(m_home.filePath(QStringLiteral("config/RYVO/ryvo.conf")));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write("[General]\ndevicename=Window\n");
    // Closing flushes the buffered text, so the program finds the settings complete when it
    // starts.
    settings.close();
    m_window.setProcessEnvironment(environment());
    // The window's error output goes straight into the test's own log.
    m_window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_window.start(QStringLiteral("ip"), m_network->execArguments(0, QStringLiteral(RYVO_BINARY), {}));
    return m_window.waitForStarted();
}

QJsonObject TestAccessibility::walker(const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral("ip"), m_network->execArguments(0, kPython, QStringList{kWalker} + arguments));
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        m_failure = QStringLiteral("the walker did not finish");
        return {};
    }
    const QByteArray output = process.readAllStandardOutput();
    // Kept before the exit code is looked at, so a failing script's message reaches the test.
    m_failure = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (process.exitCode() != 0)
        return {};
    // Only the last line is parsed, so lines printed before the JSON do no harm. With no output
    // the split still gives one empty element, which parses to an empty object.
    return QJsonDocument::fromJson(output.trimmed().split('\n').constLast()).object();
}

// Each poll is a complete walker run, and the 30 s are checked between runs, so a slow run can
// exceed them. On timeout the last tree read is returned, with or without the row.
QJsonObject TestAccessibility::treeWithRow(const QString &row)
{
    QJsonObject tree;
    QTest::qWaitFor([&] {
        tree = walker({QStringLiteral("tree")});
        for (const QJsonValue &control : tree.value(QStringLiteral("controls")).toArray()) {
            const QJsonObject object = control.toObject();
            const QString role = object.value(QStringLiteral("role")).toString();
            // The role is checked so that a label or button whose name happens to start with the
            // same text does not count as a row.
            if ((role == QLatin1String("list item") || role == QLatin1String("table cell"))
                && object.value(QStringLiteral("name")).toString().startsWith(row))
                return true;
        }
        return false;
    }, 30'000);
    return tree;
}

// This test starts no window manager that would hand out the focus, so xdotool sets it. The
// pattern is anchored to match the exact title, the first `--sync` waits for such a window to
// exist and the second for the focus to have changed.
bool TestAccessibility::focusWindow()
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--name"), QStringLiteral("^RYVO$"), QStringLiteral("windowfocus"),
                                              QStringLiteral("--sync")});
    return xdotool.waitForFinished(30'000) && xdotool.exitCode() == 0;
}

// Waiting for the peer's row first means that the names are read from a window that has finished
// loading its list.
void TestAccessibility::germanAndNamed()
{
    const QJsonObject tree = treeWithRow(QStringLiteral("Peer"));
    QVERIFY2(!tree.isEmpty(), qPrintable(m_failure));
    const QStringList shown = names(tree);
    QVERIFY2(shown.contains(QStringLiteral("Einstellungen")), qPrintable(shown.join(QLatin1Char('|'))));
    QVERIFY2(shown.contains(QStringLiteral("Aktualisieren")), qPrintable(shown.join(QLatin1Char('|'))));
    QVERIFY2(shown.contains(QStringLiteral("Geräte")), qPrintable(shown.join(QLatin1Char('|'))));
    // Compared as JSON text, so that a failure prints the controls that lack a name.
    QCOMPARE(QJsonDocument(tree.value(QStringLiteral("unnamed")).toArray()).toJson(QJsonDocument::Compact), QByteArray("[]"));
}

void TestAccessibility::sendByAccessibilityAlone()
{
    QVERIFY2(!treeWithRow(QStringLiteral("Peer")).isEmpty(), qPrintable(m_failure));
    // The keyboard's focus goes to the window, as a desktop's window manager gives it, so that
    // the focus checks below mean what they say.
    QVERIFY(focusWindow());
    const QJsonObject sent = walker({QStringLiteral("send"), QStringLiteral("Peer"), QStringLiteral("Grüße über AT-SPI"),
                                     QStringLiteral("Senden")});
    QVERIFY2(!sent.isEmpty(), qPrintable(m_failure));
    QCOMPARE(sent.value(QStringLiteral("field")).toString(), QStringLiteral("Nachricht"));
    // The peer's own event shows that the text crossed the network, not just that the window
    // accepted it.
    const auto arrived = m_peer->io().waitFor(JsonLineProcess::isEvent(QStringLiteral("message")), 15'000);
    QVERIFY2(arrived, qPrintable(m_peer->io().describe()));
    QCOMPARE(arrived->value(QStringLiteral("content")).toString(), QStringLiteral("Grüße über AT-SPI"));

    // A message that arrives in the open conversation is announced.
    QProcess listener;
    listener.setProcessEnvironment(environment());
    // Runs beside the test instead of through walker(), which would block until the script ended
    // and leave no moment to send the message.
    listener.start(QStringLiteral("ip"), m_network->execArguments(0, kPython, {kWalker, QStringLiteral("listen"), QStringLiteral("30")}));
    QByteArray heard;
    // The message may be sent only once the script listens, as an announcement made earlier would
    // be missed.
    QVERIFY(QTest::qWaitFor([&] {
        heard += listener.readAllStandardOutput();
        return heard.contains("listening");
    }, 20'000));
    const QString window = m_network->hostAddress(0);
    QCOMPARE(m_peer->io().command("send " + window.toUtf8() + " Antwort vom Peer")->value(QStringLiteral("sent")), QJsonValue(true));
    // `heard` keeps growing across polls, because the announcement may arrive split over several
    // reads.
    QVERIFY2(QTest::qWaitFor([&] {
        heard += listener.readAllStandardOutput();
        return heard.contains("Peer: Antwort vom Peer");
    }, 20'000), heard.constData());
    listener.kill();
    listener.waitForFinished();

    // The conversation's entries read as who, when, what and the mark; nothing unnamed.
    QJsonObject tree;
    QStringList shown;
    // The announcement and the entry need not appear at the same moment, so the tree is polled.
    // The result is not used here: the check below fails with the names shown.
    QTest::qWaitFor([&] {
        tree = walker({QStringLiteral("tree")});
        shown = names(tree);
        return !shown.filter(QRegularExpression(QStringLiteral("^Peer, .+: Antwort vom Peer$"))).isEmpty();
    }, 20'000);
    // "Peer, 14:05: Antwort vom Peer" matches. The `$` rules out text after the message, so a
    // received entry carries no mark, and the size check rules out a duplicate.
    QVERIFY2(shown.filter(QRegularExpression(QStringLiteral("^Peer, .+: Antwort vom Peer$"))).size() == 1,
             qPrintable(shown.join(QLatin1Char('|'))));
    // The comma after the text demands a mark, as in "Du, 14:05: Grüße über AT-SPI, Zugestellt".
    // Either mark passes, since the tree may be read while the message still counts as sent.
    const QStringList own = shown.filter(QStringLiteral(": Grüße über AT-SPI, "));
    QVERIFY2(own.size() == 1 && own.first().startsWith(QStringLiteral("Du, "))
                 && (own.first().endsWith(QStringLiteral(", Zugestellt")) || own.first().endsWith(QStringLiteral(", Gesendet"))),
             qPrintable(shown.join(QLatin1Char('|'))));
    QCOMPARE(QJsonDocument(tree.value(QStringLiteral("unnamed")).toArray()).toJson(QJsonDocument::Compact), QByteArray("[]"));
}

// The class is defined in this source file, so its moc output has to be included at the end for
// the Q_OBJECT code to be compiled.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
