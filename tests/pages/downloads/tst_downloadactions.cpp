/*
 * Checks how a file is revealed over D-Bus, once with a fake file manager on the bus and once
 * without. initTestCase() starts a private dbus-daemon and keeps the address it prints, and each
 * row of showInFolder() opens its own connection to that address. The row then calls
 * revealWithFileManager() and looks at which recorder was reached: the fake's ShowItems slot or
 * the handler for file URLs.
 */
#include "download/downloader.h"
#include "pages/downloads/downloadactions.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo;

// A file manager on a private session bus: the one call the window makes of it.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // One element per call, each holding that call's whole list of URIs, so the size counts calls
    // and not files.
    QList<QStringList> shown;
    QStringList startupIds;

public slots:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        shown.append(uris);
        startupIds.append(startupId);
    }
};

// Stands in for the desktop's URL opener.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl &url) { opened.append(url); }
};

// "Show in folder" against a real message bus of its own (dbus-daemon): the file manager's
// ShowItems with the file's address when one is on the bus, else the folder opened.
class TestDownloadActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showInFolder_data();
    void showInFolder();

private:
    QProcess m_daemon;
    QString m_address;
};

void TestDownloadActions::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1")});
    QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon did not start");
    QByteArray line;
    // The output can arrive in pieces, so it is gathered until a newline shows the address is
    // complete.
    QVERIFY2(QTest::qWaitFor([&] {
        line += m_daemon.readAllStandardOutput();
        return line.contains('\n');
    }, 20'000), "dbus-daemon did not say its address");
    m_address = QString::fromUtf8(line.trimmed());
}

void TestDownloadActions::cleanupTestCase()
{
    // A daemon that never started or has already ended needs no stopping.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
}

void TestDownloadActions::showInFolder_data()
{
    QTest::addColumn<bool>("fileManager");
    QTest::newRow("a file manager on the bus") << true;
    QTest::newRow("none") << false;
}

void TestDownloadActions::showInFolder()
{
    QFETCH(bool, fileManager);
    // Qt keeps connections by name, so each row takes a name from its tag and gets a fresh
    // connection rather than the other row's.
    const QString name = QStringLiteral("bus-%1").arg(QLatin1StringView(QTest::currentDataTag()));
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, name);
    QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
    FakeFileManager manager;
    if (fileManager) {
        // The object goes on the connection before the service name is claimed, so whoever finds
        // the name also finds the object behind it.
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    }
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "openUrl");

    QTemporaryDir folder;
    // The # must be escaped as %23 in the URI, or "1.pdf" would be read as a fragment. Only the
    // path is made here; no file is written.
    const QString path = folder.filePath(QStringLiteral("report #1.pdf"));
    DownloadActions::revealWithFileManager(path, bus);
    if (fileManager) {
        QTRY_COMPARE(manager.shown.size(), 1);
        QCOMPARE(manager.shown.first(), QStringList{QUrl::fromLocalFile(path).toString()});
        QVERIFY(catcher.opened.isEmpty());
    } else {
        // Without a file manager the folder itself is opened, not the file.
        QTRY_COMPARE(catcher.opened.size(), 1);
        QCOMPARE(catcher.opened.first(), QUrl::fromLocalFile(folder.path()));
    }
    // The handler is set for the whole process and points at a local object, so it is removed
    // before that object goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (fileManager)
        bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    QDBusConnection::disconnectFromBus(name);
}

QTEST_MAIN(TestDownloadActions)
#include "tst_downloadactions.moc"
