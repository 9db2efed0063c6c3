#pragma once

#include <QStringList>

class QCoreApplication;

namespace ryvo {

class Downloader;
class HomeState;
class S;
class SingleCopy;

// The services the window is shown over; main owns all of them and outlives the window.
struct DesktopServices
{
    HomeState &home;
    const S &texts;
    Downloader &downloader;
    // The socket a later start reaches this copy through; null when it could not be claimed.
    SingleCopy *singleCopy = nullptr;
    // Started with --hidden: the window stays in the tray (where there is one) until asked for.
    bool hidden = false;
    // Started with --offer and no copy running: the files to offer once the window is up.
    QStringList offered;
};

} // namespace ryvo

// The window front is a module of its own (ryvo-window.so, beside the program in the build
// folder, in the program's private library folder once installed), loaded by WindowModule only
// when the window opens: the headless mode then never maps Qt Widgets and Qt Gui. The module
// takes the core's symbols from the program, which exports them. These are the two entry points
// it exports, looked up by name.
extern "C" {
// The application object of the desktop mode (a QApplication), made before anything else Qt.
using RyvoCreateApplication = QCoreApplication *(int &argc, char **argv);
// Shows the window and runs the event loop until the window's page closes; returns the exit code.
using RyvoRunWindow = int(QCoreApplication &app, ryvo::DesktopServices &services);
}
