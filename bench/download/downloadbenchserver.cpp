// Serves one file for the download benchmark: a FileOfferServer on <address>:<port> offering
// <file> to <peer>.
//   ryvo_download_bench_server <address> <port> <peer> <file>
#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>

int main(int argc, char *argv[])
{
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool ok = false;
    const quint16 port = arguments.size() == 5 ? arguments.at(2).toUShort(&ok) : 0;
    if (!ok) {
        qCritical("usage: ryvo_download_bench_server <address> <port> <peer> <file>");
        return 2;
    }
    ryvo::ListDownloads downloads;
    downloads.append(arguments.at(4), arguments.at(3));
    ryvo::FileOfferServer server(downloads, port, QHostAddress(arguments.at(1)));
    if (!server.startHttpServer())
        return 1;
    return app.exec();
}
