// Serves one file for the secure download benchmark: a FileOfferServer on <address>, plain HTTP on
// <plain port> and the secure channel on <secure port>, offering <file> to <peer>. Its identity
// is made at the start; any client certificate is taken (the figure measures the transfer, not
// the trust).
//   ryvo_secure_download_bench_server <address> <plain port> <secure port> <peer> <file>
#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"
#include "security/identity.h"
#include "security/tlssettings.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>

int main(int argc, char *argv[])
{
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool plainOk = false;
    bool secureOk = false;
    const quint16 plainPort = arguments.size() == 6 ? arguments.at(2).toUShort(&plainOk) : 0;
    const quint16 securePort = arguments.size() == 6 ? arguments.at(3).toUShort(&secureOk) : 0;
    if (!plainOk || !secureOk) {
        qCritical("usage: ryvo_secure_download_bench_server <address> <plain port> <secure port> <peer> <file>");
        return 2;
    }
    const ryvo::Result<ryvo::Identity> identity = ryvo::Identity::generate();
    if (!identity) {
        qCritical("no identity: %s", qPrintable(identity.error()));
        return 1;
    }
    const QSslConfiguration tls = ryvo::tls::configuration(*identity);
    ryvo::ListDownloads downloads;
    downloads.append(arguments.at(5), arguments.at(4));
    ryvo::FileOfferServer server(downloads, plainPort, QHostAddress(arguments.at(1)));
    if (!server.startHttpServer()
        || !server.startSecureServer(securePort, [&tls] { return &tls; }, [](const QString &, const QString &) { return true; }))
        return 1;
    return app.exec();
}
