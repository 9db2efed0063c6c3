// The reference for the start-up and memory figures: a Qt Core program that answers each line on
// standard input with one JSON line, the way the headless mode does, and does nothing else. It
// ends on "quit" or at the end of its input.

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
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
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line == "quit") {
                QCoreApplication::quit();
                return;
            }
            static constexpr char kAnswer[] = "{\"name\":null}\n";
            if (::write(STDOUT_FILENO, kAnswer, sizeof kAnswer - 1) < 0)
                QCoreApplication::exit(1);
        }
    });
    return app.exec();
}
