/*
 * Follows a notification all the way round: a message arrives from a loopback peer, the window
 * passes it to its D-Bus sink, a recording service object receives the call, and an action signal
 * sent back brings the window to the front on that peer's conversation. One dbus-daemon process
 * serves both data rows, which share only its printed address. Each row opens two named
 * connections to that address, one for the service and one for the sink, and registers the service
 * before the sink is created. The rows differ in the capabilities the service reports and in the
 * body expected for the same message.
 */
#include "l10n/l10n.h"
#include "pages/alerts/dbusnotificationsink.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/window/mainwindow.h"
#include "pages/alerts/messagealerts.h"
#include "pages/window/myhomepage.h"
#include "pagesfixture.h"
#include "shell/tools.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace ryvo;

namespace {

// A notification service of the test's own, on the test's own bus: it records every call and
// emits the service's signals when the test says so.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Notify fills this by position, so the members must stay in the order of its parameters, with
    // the answered id last. Several neighbours are strings, and a swap among them would still
    // compile.
    struct Call
    {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
        uint id = 0;
    };

    // Filled from the data row before the object is registered, so a caller on the bus can't see
    // an empty list first.
    QStringList capabilities;
    QList<Call> calls;
    QList<uint> closed;

public slots:
    QStringList GetCapabilities() { return capabilities; }

    // The slot's name and parameter types are its D-Bus interface, here the signature
    // susssasa{sv}i. A renamed slot or a changed type would no longer match what a client calls.
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        // A replacement keeps its id: a first call with replacesId 0 gets 1, and a later call with
        // replacesId 1 gets 1 again, leaving m_nextId at 2.
        const uint id = replacesId != 0 ? replacesId : m_nextId++;
        calls.append({appName, replacesId, appIcon, summary, body, actions, hints, timeout, id});
        return id;
    }

    void CloseNotification(uint id) { closed.append(id); }

    // Qt D-Bus sends the return value first and then the non-const reference parameters, so the
    // reply carries name, vendor, version and specVersion in that order.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("RYVO tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("test notification server");
    }

signals:
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    // Starts at 1 because 0 in replacesId means that nothing is replaced, so 0 can't be an id.
    uint m_nextId = 1;
};

} // namespace

// The window's notifications through a real D-Bus session bus: the test starts a bus daemon of
// its own and serves org.freedesktop.Notifications on it.
class TestDBusNotifications : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void notificationReachesTheServiceAndActivationRaises_data();
    void notificationReachesTheServiceAndActivationRaises();

private:
    std::unique_ptr<test::PagesEnvironment> m_environment;
    QProcess m_daemon;
    QString m_address;
};

void TestDBusNotifications::initTestCase()
{
    m_environment = std::make_unique<test::PagesEnvironment>();
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QFAIL("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
    m_daemon.setProgram(daemon);
    // Without forking, the daemon stays the direct child of m_daemon, so terminate() reaches it.
    // The address goes to descriptor 1, the standard output that QProcess captures.
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--print-address=1")});
    // Errors go to the test's own output, so the first line read from the daemon can't be an error
    // message.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start();
    QVERIFY2(m_daemon.waitForStarted(), qPrintable(m_daemon.errorString()));
    // Waiting for the process to end as well keeps a daemon that quits early from using up the ten
    // seconds; the empty address then fails the check below.
    QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine() || m_daemon.state() != QProcess::Running, 10000);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY2(!m_address.isEmpty(), "dbus-daemon printed no address");
}

// Asks the daemon to end, kills it if five seconds were not enough, and waits again so that the
// process is gone before its QProcess is destroyed.
void TestDBusNotifications::cleanupTestCase()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    m_environment.reset();
}

void TestDBusNotifications::notificationReachesTheServiceAndActivationRaises_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");
    // Both rows receive the same message. Only a service that reports body-markup gets it escaped,
    // with "<b>" sent as "&lt;b&gt;" and "&" as "&amp;".
    const QStringList plain{QStringLiteral("actions"), QStringLiteral("body")};
    QTest::newRow("plain text service") << plain << QStringLiteral("<b>Lunch</b> & a walk?");
    QTest::newRow("markup service") << plain + QStringList{QStringLiteral("body-markup")}
                                    << QStringLiteral("&lt;b&gt;Lunch&lt;/b&gt; &amp; a walk?");
}

void TestDBusNotifications::notificationReachesTheServiceAndActivationRaises()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);

    const QString serverName = QStringLiteral("notification-server");
    const QString clientName = QStringLiteral("notification-client");
    // The destructor also runs when a failed check returns early. Without it the next row would
    // ask for the same names and get the old connections back. Being declared first, it is
    // destroyed after the window and the server.
    struct Disconnect
    {
        QStringList names;
        ~Disconnect()
        {
            for (const QString &name : names)
                QDBusConnection::disconnectFromBus(name);
        }
    } disconnect{{serverName, clientName}};

    QDBusConnection serverBus = QDBusConnection::connectToBus(m_address, serverName);
    QVERIFY2(serverBus.isConnected(), qPrintable(serverBus.lastError().message()));
    NotificationServer server;
    server.capabilities = capabilities;
    QVERIFY(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    QVERIFY2(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")),
             qPrintable(serverBus.lastError().message()));

    test::PagesFixture fixture;
    Tools::setPhoneForTesting(false);
    MainWindow window(fixture.home(), test::PagesFixture::texts());
    QDBusConnection clientBus = QDBusConnection::connectToBus(m_address, clientName);
    QVERIFY2(clientBus.isConnected(), qPrintable(clientBus.lastError().message()));
    auto sink = std::make_unique<DBusNotificationSink>(clientBus, QStringLiteral("RYVO"));
    // Taken before the move empties the unique_ptr; needed later to ask for the id the sink has
    // stored.
    const DBusNotificationSink *notifications = sink.get();
    window.alerts().setNotificationSink(std::move(sink));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    test::LoopbackPeer anna(80, fixture.discoveryPort());
    test::LoopbackPeer studio(81, fixture.discoveryPort());
    QVERIFY(fixture.list(anna, QStringLiteral("Anna's Pixel 8"), QStringLiteral("01")));
    QVERIFY(fixture.list(studio, QStringLiteral("Studio iMac"), QStringLiteral("02")));
    // Anna's conversation is open at first, so ending on the Studio iMac's shows that the
    // activation switched it.
    QVERIFY(window.homePage().deviceKey()->chooseAddress(anna.address()));

    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    QVERIFY(fixture.receive(studio.address(), QStringLiteral("1"), QStringLiteral("<b>Lunch</b> & a walk?\nat 12")));
    QTRY_COMPARE_WITH_TIMEOUT(server.calls.size(), 1, 10000);
    // A copy, because the next Notify call appends to the list and could leave a reference
    // dangling.
    const NotificationServer::Call first = server.calls.first();
    QCOMPARE(first.summary, QStringLiteral("Studio iMac"));
    QCOMPARE(first.body, body);
    QCOMPARE(first.appName, QStringLiteral("RYVO"));
    QCOMPARE(first.replacesId, 0u);
    // Actions are a flat list of key and label pairs, so two entries make one action, with the key
    // "default".
    QVERIFY(first.actions.size() == 2 && first.actions.first() == QStringLiteral("default"));
    QCOMPARE(first.hints.value(QStringLiteral("category")).toString(), QStringLiteral("im.received"));
    // The sink learns the id from the reply, which comes after the server has recorded the call.
    // The second message must wait for it, or there would be no id to replace.
    QTRY_COMPARE(notifications->notificationId(studio.address()), first.id);

    // The peer's next message replaces the notification about it.
    QVERIFY(fixture.receive(studio.address(), QStringLiteral("2"), QStringLiteral("/srv/menu.pdf")));
    QTRY_COMPARE_WITH_TIMEOUT(server.calls.size(), 2, 10000);
    QCOMPARE(server.calls.at(1).body, QStringLiteral("File menu.pdf"));
    QCOMPARE(server.calls.at(1).replacesId, first.id);

    // Exported with the object, the signal travels over the bus to the sink, so its effects have
    // to be polled for.
    emit server.ActionInvoked(first.id, QStringLiteral("default"));
    QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), 10000);
    QTRY_COMPARE(window.homePage().openConversationAddress(), studio.address());
    QCOMPARE(window.alerts().counts().count(studio.address()), 0);
    QCOMPARE(window.alerts().counts().count(anna.address()), 0);
}

QTEST_MAIN(TestDBusNotifications)
#include "tst_dbusnotifications.moc"
