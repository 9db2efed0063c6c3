// The reference of the window figures: the least a Qt Widgets program with a window does. It shows
// one empty top-level window of the program's desktop size (759 x 600) and then only waits for
// "quit" or the end of its standard input. With "text", the window draws text as a small program
// would: a list of a few rows, a label and a field, laid out one above the other.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(759, 600);
    if (argc == 2 && std::strcmp(argv[1], "text") == 0) {
        auto *layout = new QVBoxLayout(&window);
        auto *list = new QListWidget;
        for (int row = 1; row <= 12; ++row)
            list->addItem(QStringLiteral("Row %1 of the list").arg(row));
        layout->addWidget(list);
        layout->addWidget(new QLabel(QStringLiteral("A label under the list")));
        auto *field = new QLineEdit;
        field->setPlaceholderText(QStringLiteral("A field to type in"));
        layout->addWidget(field);
    }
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
