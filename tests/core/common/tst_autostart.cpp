/*
 * Switches autostart on and off and judges the desktop file found on disk. Each row pairs a
 * program path with the Exec line it must produce; the test writes the entry, looks for that line,
 * has the file validated, and removes the entry twice.
 */
#include "common/autostart.h"

#include "support/testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace ryvo;

// The autostart entry in a temporary XDG_CONFIG_HOME, checked by desktop-file-validate.
class TestAutostart : public QObject
{
    Q_OBJECT

private slots:
    void writesAValidEntryAndRemovesIt_data();
    void writesAValidEntryAndRemovesIt();
};

void TestAutostart::writesAValidEntryAndRemovesIt_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("installed") << QStringLiteral("/usr/bin/ryvo") << QStringLiteral("Exec=/usr/bin/ryvo --hidden");
    // Unquoted, the blank would split the path into a program and an argument.
    QTest::newRow("a folder with a blank") << QStringLiteral("/home/me/my builds/ryvo")
                                           << QStringLiteral("Exec=\"/home/me/my builds/ryvo\" --hidden");
    // In an Exec line a percent sign starts a field code such as %f, so a literal one is doubled.
    QTest::newRow("a percent sign") << QStringLiteral("/opt/100%/ryvo") << QStringLiteral("Exec=/opt/100%%/ryvo --hidden");
}

void TestAutostart::writesAValidEntryAndRemovesIt()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    // Created before the entry path is asked for, and kept until the row ends, since the path
    // depends on XDG_CONFIG_HOME.
    test::TestEnvironment environment;
    const QString entry = Autostart::entryPath();
    QCOMPARE(entry, qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/ryvo.desktop"));
    QVERIFY(!Autostart::isEnabled());

    QVERIFY(Autostart::setEnabled(true, program));
    QVERIFY(Autostart::isEnabled());
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(exec), qPrintable(lines.join(QLatin1Char('|'))));

    // A missing validator fails the test instead of skipping it, so the check cannot drop out
    // unnoticed.
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        QFAIL("desktop-file-validate is missing: run scripts/install-deps.sh");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY(validate.waitForFinished(20000));
    const QByteArray said = validate.readAll();
    QCOMPARE(validate.exitCode(), 0);
    // The validator can print warnings and still exit with 0, so its output, both channels merged,
    // must be empty too.
    QVERIFY2(said.trimmed().isEmpty(), said.constData());

    QVERIFY(Autostart::setEnabled(false, program));
    QVERIFY(!Autostart::isEnabled());
    QVERIFY(!QFileInfo::exists(entry));
    // Removing what is not there is no failure.
    QVERIFY(Autostart::setEnabled(false, program));
}

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
