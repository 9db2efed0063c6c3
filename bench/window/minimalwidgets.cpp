// The reference of the window figures: the least a Qt Widgets program with a window does. It shows
// one empty top-level window of the program's desktop size (759 x 600) and then only waits for
// "quit" or the end of its standard input.

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(759, 600);
    window.show();
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[4096];
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(chunk, count);
        if (pending.contains("quit\n"))
            QCoreApplication::quit();
    });
    return app.exec();
}
