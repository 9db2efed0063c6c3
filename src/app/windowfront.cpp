#include "app/windowfront.h"

#include "app/desktopidentity.h"
#include "app/stdio.h"
#include "common/console.h"
#include "common/singlecopy.h"
#include "l10n/l10n.h"
#include "pages/alerts/dbusnotificationsink.h"
#include "pages/alerts/messagealerts.h"
#include "pages/translations/uitranslations.h"
#include "pages/window/mainwindow.h"
#include "shell/homestate.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace {

// What Qt says while the application object is made. When the display cannot be used (none
// there, no platform plugin that works), Qt warns in several lines and then aborts; the
// program says it in one line instead and ends with status 1. Otherwise the held messages are
// passed on as they would have been.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> *g_held = nullptr;
QtMessageHandler g_previous = nullptr;

void holdWhileStarting(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        g_held->append({type, QByteArray(context.category ? context.category : ""), text});
        return;
    }
    // The first thing the platform plugins said is the reason (no display at that address,
    // no connection allowed); Qt's own last words only add that nothing could start.
    QString reason = text.section(QLatin1Char('\n'), 0, 0);
    for (const HeldMessage &held : std::as_const(*g_held)) {
        if (held.category.startsWith("qt.qpa")) {
            reason = held.text;
            break;
        }
    }
    std::fprintf(stderr, "ryvo: cannot open the window: %s\n", qPrintable(reason.simplified()));
    std::fflush(stderr);
    std::_Exit(1);
}

// Whether the session bus has a notification service now, or starts one when asked.
bool notificationServiceRuns()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QLatin1String(ryvo::DBusNotificationSink::kService);
    if (bus.interface()->isServiceRegistered(service))
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(service);
}

} // namespace

extern "C" Q_DECL_EXPORT QCoreApplication *ryvoCreateApplication(int &argc, char **argv)
{
    QList<HeldMessage> held;
    g_held = &held;
    g_previous = qInstallMessageHandler(&holdWhileStarting);
    auto *app = new QApplication(argc, argv);
    qInstallMessageHandler(g_previous);
    g_held = nullptr;
    for (const HeldMessage &message : std::as_const(held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    return app;
}

extern "C" Q_DECL_EXPORT int ryvoRunWindow(QCoreApplication &app, ryvo::DesktopServices &services)
{
    auto &guiApp = static_cast<QApplication &>(app);
    guiApp.setQuitOnLastWindowClosed(false);
    ryvo::applyDesktopIdentity(guiApp);
    const ryvo::UiTranslations translations(QLocale::system());
    ryvo::MainWindow window(services.home, services.texts, &services.downloader);
    ryvo::console(window.alerts().chooseNotificationSink(
        std::make_unique<ryvo::DBusNotificationSink>(services.texts.appName()), notificationServiceRuns()));
    ryvo::TerminationWatcher termination;
    QObject::connect(&termination, &ryvo::TerminationWatcher::terminationRequested, &window, &ryvo::MainWindow::quit);
    QObject::connect(&window, &ryvo::MainWindow::pageClosed, &app, &QCoreApplication::quit);
    if (services.singleCopy) {
        QObject::connect(services.singleCopy, &ryvo::SingleCopy::showRequested, &window,
                         [&window] { window.alerts().raiseWindow(); });
        QObject::connect(services.singleCopy, &ryvo::SingleCopy::filesOffered, &window, &ryvo::MainWindow::offerFiles);
    }
    // Hidden only where the tray can bring the window back.
    if (services.hidden && window.alerts().trayIcon())
        ryvo::console(QStringLiteral("started hidden in the tray"));
    else
        window.show();
    services.home.initState();
    if (!services.offered.isEmpty())
        QTimer::singleShot(0, &window, [&window, files = services.offered] { window.offerFiles(files); });
    return app.exec();
}
