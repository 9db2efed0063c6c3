#include "store/chatdb.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

// crashwriter <folder> <peer> <count>: stores <count> received messages from <peer>, reports how
// many inserts returned true, then kills itself with the file still open.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    ryvo::chatDB store;
    if (!store.initDB(args.at(1)))
        return 3;
    const int count = args.at(3).toInt();
    int stored = 0;
    for (int i = 0; i < count; ++i) {
        const ryvo::Message message =
            ryvo::Message::received(args.at(2), QString::fromLatin1(ryvo::Message::kTextType), QString::number(i));
        if (store.insertMessage(message))
            ++stored;
    }
    std::printf("%d\n", stored);
    std::fflush(stdout);
    std::raise(SIGKILL);
    return 1;
}
