#include "app/windowfront.h"

#include "app/desktopidentity.h"
#include "app/stdio.h"
#include "pages/window/mainwindow.h"
#include "shell/homestate.h"

#include <QApplication>

extern "C" Q_DECL_EXPORT QCoreApplication *ryvoCreateApplication(int &argc, char **argv)
{
    return new QApplication(argc, argv);
}

extern "C" Q_DECL_EXPORT int ryvoRunWindow(QCoreApplication &app, ryvo::DesktopServices &services)
{
    auto &guiApp = static_cast<QApplication &>(app);
    guiApp.setQuitOnLastWindowClosed(false);
    ryvo::applyDesktopIdentity(guiApp);
    ryvo::MainWindow window(services.home, services.texts, &services.downloader);
    ryvo::TerminationWatcher termination;
    QObject::connect(&termination, &ryvo::TerminationWatcher::terminationRequested, &window, &QWidget::close);
    QObject::connect(&window, &ryvo::MainWindow::pageClosed, &app, &QCoreApplication::quit);
    window.show();
    services.home.initState();
    return app.exec();
}
