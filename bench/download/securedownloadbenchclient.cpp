// Fetches one offered file with the program's Downloader, over the secure channel when a secure
// port is given (0: plain HTTP), and prints "<bytes> <seconds>". Its identity is made before the
// clock starts; any server certificate is taken.
//   ryvo_secure_download_bench_client <peer> <plain port> <secure port> <name> <folder>
#include "download/downloader.h"
#include "security/identity.h"
#include "security/tlssettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool plainOk = false;
    bool secureOk = false;
    const quint16 plainPort = arguments.size() == 6 ? arguments.at(2).toUShort(&plainOk) : 0;
    const quint16 securePort = arguments.size() == 6 ? arguments.at(3).toUShort(&secureOk) : 0;
    if (!plainOk || !secureOk) {
        qCritical("usage: ryvo_secure_download_bench_client <peer> <plain port> <secure port> <name> <folder>");
        return 2;
    }
    ryvo::Downloader downloader(arguments.at(5), plainPort);
    std::optional<QSslConfiguration> tls;
    if (securePort != 0) {
        const ryvo::Result<ryvo::Identity> identity = ryvo::Identity::generate();
        if (!identity) {
            std::fprintf(stderr, "no identity: %s\n", qPrintable(identity.error()));
            return 1;
        }
        tls = ryvo::tls::configuration(*identity);
        ryvo::SecureFetch secure;
        secure.port = securePort;
        secure.required = [](const QString &) { return true; };
        secure.configuration = [&tls] { return &*tls; };
        secure.acceptPeer = [](const QString &, const QString &) { return true; };
        downloader.setSecureFetch(std::move(secure));
    }
    QElapsedTimer clock;
    clock.start();
    int code = 1;
    QObject::connect(&downloader, &ryvo::Downloader::finished, &app, [&](int id, const QString &) {
        std::printf("%lld %.3f\n", static_cast<long long>(downloader.task(id)->total()), clock.nsecsElapsed() / 1e9);
        code = 0;
        app.quit();
    });
    QObject::connect(&downloader, &ryvo::Downloader::failed, &app, [&](int, const QString &error) {
        std::fprintf(stderr, "download failed: %s\n", qPrintable(error));
        app.quit();
    });
    downloader.download(arguments.at(1), arguments.at(4));
    app.exec();
    return code;
}
