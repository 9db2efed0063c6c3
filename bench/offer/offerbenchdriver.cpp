// Serves files for the offer benchmark: starts a FileOfferServer on the given loopback port and
// offers every file named on the command line to 127.0.0.1.
//   ryvo_offer_bench_driver <port> <file>...
#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>

int main(int argc, char *argv[])
{
    // As in the program: a client that hangs up mid-download must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool ok = false;
    const quint16 port = arguments.size() > 1 ? arguments.at(1).toUShort(&ok) : 0;
    if (!ok || arguments.size() < 3) {
        qCritical("usage: ryvo_offer_bench_driver <port> <file>...");
        return 2;
    }
    ryvo::ListDownloads downloads;
    for (const QString &path : arguments.mid(2))
        downloads.append(path, QStringLiteral("127.0.0.1"));
    ryvo::FileOfferServer server(downloads, port, QHostAddress(QHostAddress::LocalHost));
    if (!server.startHttpServer())
        return 1;
    return app.exec();
}
