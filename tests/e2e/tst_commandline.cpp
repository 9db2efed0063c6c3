// The program's command line as a person meets it: --help and --version answer without a display
// and print nothing else, and a display that is set but cannot be used is said in one line,
// with exit status 1, before anything starts.

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    // Stays outside the 0 to 255 range of real exit codes, so a crash cannot pass for a normal
    // end.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// A display number with no X server behind it.
QString absentDisplay()
{
    // Looks for the socket file an X server creates: if X9876 exists and X9877 does not, the
    // result is ":9877". When the hundred numbers tried are all taken, the result is empty and
    // callers must check for it.
    for (int number = 9876; number < 9976; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
    return {};
}

// An empty display means DISPLAY is unset. No value comes back when the program did not start or
// did not end in time; a crash gives a Run with exit code -1.
std::optional<Run> runRyvo(const QStringList &arguments, const QString &display)
{
    // A fresh home for this run keeps the user's own settings and data out of it; the folder is
    // deleted on return.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited platform choice such as offscreen would let the program open its window without
    // touching the display under test.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // A reachable Wayland session would likewise offer a way around the X display.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (display.isEmpty())
        environment.remove(QStringLiteral("DISPLAY"));
    else
        environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(RYVO_BINARY), arguments);
    if (!process.waitForFinished(30'000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return Run{-1, process.readAllStandardOutput(), process.readAllStandardError()};
    return Run{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void unusableDisplayIsOneLine();
};

void TestCommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");
    // The trailing newline matters beyond the text: it tells the test to compare the whole output
    // instead of searching in it.
    const QByteArray version = QByteArrayLiteral("ryvo " RYVO_VERSION "\n");
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << version;
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << version;
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << QByteArray("--headless");
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << QByteArray("--headless");
    // Help must win even when another mode is requested before it.
    QTest::newRow("--help with --headless") << QStringList{QStringLiteral("--headless"), QStringLiteral("--help")}
                                            << QByteArray("--headless");
}

void TestCommandLine::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    const QString display = absentDisplay();
    QVERIFY(!display.isEmpty());
    // Runs once with a dead display and once with none, so an attempt to open a window would show
    // up as an error in either case.
    for (const QString &set : {display, QString()}) {
        const std::optional<Run> run = runRyvo(arguments, set);
        QVERIFY2(run, "the program did not end");
        QCOMPARE(run->exitCode, 0);
        // Even a stray warning from a library on standard error fails the test.
        QVERIFY2(run->err.isEmpty(), run->err.constData());
        if (expected.endsWith('\n'))
            QCOMPARE(run->out, expected);
        else
            QVERIFY2(run->out.contains(expected) && run->out.startsWith("Usage: "), run->out.constData());
    }
}

void TestCommandLine::unusableDisplayIsOneLine()
{
    const QString display = absentDisplay();
    // An empty string would make runRyvo() unset DISPLAY, which is a different case from a display
    // that is set but dead.
    QVERIFY(!display.isEmpty());
    const std::optional<Run> run = runRyvo({}, display);
    QVERIFY2(run, "the program did not end");
    QCOMPARE(run->exitCode, 1);
    QCOMPARE(run->out, QByteArray());
    // Ending in a newline and containing exactly one together mean a single complete line.
    QVERIFY2(run->err.startsWith("ryvo: cannot open the window: ") && run->err.endsWith('\n')
                 && run->err.count('\n') == 1,
             run->err.constData());
    QVERIFY2(run->err.contains(display.toUtf8()), run->err.constData());
}

// The test itself runs without a GUI application, so it needs no display of its own.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
