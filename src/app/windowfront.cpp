#include "app/windowfront.h"

#include "app/desktopidentity.h"
#include "app/stdio.h"
#include "pages/translations/uitranslations.h"
#include "pages/window/mainwindow.h"
#include "shell/homestate.h"

#include <QApplication>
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
    ryvo::TerminationWatcher termination;
    QObject::connect(&termination, &ryvo::TerminationWatcher::terminationRequested, &window, &QWidget::close);
    QObject::connect(&window, &ryvo::MainWindow::pageClosed, &app, &QCoreApplication::quit);
    window.show();
    services.home.initState();
    return app.exec();
}
