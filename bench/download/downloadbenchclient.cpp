// Fetches one offered file with the program's Downloader and prints "<bytes> <seconds> <peak
// resident memory in KiB>".
//   ryvo_download_bench_client <peer> <port> <name> <folder>
#include "download/downloader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

// VmHWM of this process, in KiB; 0 when it cannot be read.
long long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool ok = false;
    const quint16 port = arguments.size() == 5 ? arguments.at(2).toUShort(&ok) : 0;
    if (!ok) {
        qCritical("usage: ryvo_download_bench_client <peer> <port> <name> <folder>");
        return 2;
    }
    ryvo::Downloader downloader(arguments.at(4), port);
    QElapsedTimer clock;
    clock.start();
    int code = 1;
    QObject::connect(&downloader, &ryvo::Downloader::finished, &app, [&](int id, const QString &) {
        std::printf("%lld %.3f %lld\n", static_cast<long long>(downloader.task(id)->total()), clock.nsecsElapsed() / 1e9,
                    peakResidentKiB());
        code = 0;
        app.quit();
    });
    QObject::connect(&downloader, &ryvo::Downloader::failed, &app, [&](int, const QString &error) {
        std::fprintf(stderr, "download failed: %s\n", qPrintable(error));
        app.quit();
    });
    downloader.download(arguments.at(1), arguments.at(3));
    app.exec();
    return code;
}
