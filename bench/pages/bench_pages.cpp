// The device list while 1,000 peers announce themselves within one second.
//
//   cmake --build build --target bench_pages && build/bench/pages/bench_pages [runs]
//
// Each run starts a HomeState on free loopback ports with a history file in which every peer has
// a stored message (so listing a peer reads a real preview), then a sender thread sends one real
// announcement datagram per peer from its own loopback address (127.1.x.y) to the discovery
// port, spread evenly over one second. The event loop is sampled by a 1 ms timer: the longest gap
// between two ticks, less the interval, is the longest stall. "Listed" is the time from the first
// datagram until all 1,000 rows are in the list (with the page) or in the peer table (without it).
// Runs with and without the desktop window alternate in one process, so the two are measured
// side by side; the medians and their ratios are printed. Targets: longest stall < 50 ms.

#include "l10n/l10n.h"
#include "offer/listdownloads.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/window/mainwindow.h"
#include "pages/window/myhomepage.h"
#include "shell/homestate.h"
#include "shell/tools.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace ryvo;
using namespace std::chrono_literals;

namespace {

constexpr int kPeers = 1000;
constexpr auto kSpread = 1000ms;
constexpr int kTickMs = 1;

QString peerAddress(int i)
{
    return QStringLiteral("127.1.%1.%2").arg(i / 200).arg(i % 200 + 10);
}

quint16 freeUdpPort()
{
    QUdpSocket socket;
    socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return socket.localPort();
}

quint16 freeTcpPort()
{
    QTcpServer server;
    server.listen(QHostAddress(QHostAddress::LocalHost), 0);
    return server.serverPort();
}

// Every peer gets one stored message, written straight into the history file before the home
// state opens it, so that the preview the core reads for a newly listed peer is a real row.
bool seedHistory(HomeState &home)
{
    for (int i = 0; i < kPeers; ++i) {
        const QJsonObject text{{QStringLiteral("type"), QStringLiteral("1")},
                               {QStringLiteral("content"), QStringLiteral("hello from peer %1").arg(i)}};
        if (!home.tcpServerResult(2, peerAddress(i), QString::fromUtf8(QJsonDocument(text).toJson(QJsonDocument::Compact))))
            return false;
    }
    return true;
}

// Sends the announcements from a thread of its own, so that sending costs the measured event
// loop nothing.
void sendAnnouncements(quint16 port, std::atomic<bool> &failed)
{
    const auto start = std::chrono::steady_clock::now();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < kPeers; ++i) {
        std::this_thread::sleep_until(start + kSpread * i / kPeers);
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, peerAddress(i).toLatin1().constData(), &from.sin_addr);
        const QByteArray datagram = QJsonDocument(QJsonObject{{QStringLiteral("deviceName"), QStringLiteral("Peer %1").arg(i)},
                                                              {QStringLiteral("type"), QStringLiteral("0%1").arg(i % 5 + 1)},
                                                              {QStringLiteral("version"), QStringLiteral("1.0")}})
                                        .toJson(QJsonDocument::Compact);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0
            || ::sendto(fd, datagram.constData(), size_t(datagram.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to)
                   != datagram.size())
            failed = true;
        if (fd >= 0)
            ::close(fd);
    }
}

struct Figures
{
    double longestStallMs = 0;
    double listedMs = 0;
    bool complete = false;
};

Figures run(bool withPage)
{
    QTemporaryDir data;
    ListDownloads downloads;
    HomeState::Endpoints endpoints;
    endpoints.messagePort = freeTcpPort();
    endpoints.messageAddress = QHostAddress(QHostAddress::LocalHost);
    endpoints.discoveryPort = freeUdpPort();
    endpoints.multicastAddress = QHostAddress(QStringLiteral("127.0.0.2"));
    endpoints.broadcastAddress = QHostAddress(QStringLiteral("127.0.0.3"));
    endpoints.dataFolder = data.path();
    // The plain wire only: the secure channel is tested on its own.
    endpoints.securePort = 0;
    endpoints.peerSecurePort = 0;
    HomeState home(downloads, endpoints);
    if (!seedHistory(home)) {
        std::fputs("bench_pages: the history could not be seeded\n", stderr);
        return {};
    }

    std::unique_ptr<MainWindow> window;
    if (withPage) {
        window = std::make_unique<MainWindow>(home, S::load(LocaleTag::fromQLocale(QLocale(QStringLiteral("en")))));
        window->show();
    }
    home.initState();
    // Discovery binds 400 ms after the start; give the window its first frames too.
    QEventLoop settle;
    QTimer::singleShot(DeviceSearch::kDiscoveryStartDelay + 300ms, &settle, &QEventLoop::quit);
    settle.exec();

    const auto listed = [&] {
        if (!withPage)
            return home.devices().devices().size() == kPeers;
        auto *view = window->homePage().deviceKey()->findChild<QListView *>(QStringLiteral("deviceList"));
        return view && view->model()->rowCount() == kPeers;
    };

    Figures figures;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMs);
    QEventLoop loop;
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        figures.longestStallMs = std::max(figures.longestStallMs, (now - lastTick) / 1e6 - kTickMs);
        lastTick = now;
        if (!figures.complete && listed()) {
            figures.complete = true;
            figures.listedMs = now / 1e6;
            // Keep sampling a little longer: the last rows are painted after they are listed.
            QTimer::singleShot(200ms, &loop, &QEventLoop::quit);
        }
    });
    QTimer::singleShot(15s, &loop, &QEventLoop::quit);

    std::atomic<bool> failed = false;
    clock.start();
    ticker.start();
    std::thread sender(sendAnnouncements, endpoints.discoveryPort, std::ref(failed));
    loop.exec();
    sender.join();
    if (failed)
        std::fputs("bench_pages: some announcements could not be sent\n", stderr);
    window.reset();
    home.dispose();
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The runs must not touch the user's settings or data.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false");
    QApplication app(argc, argv);
    Tools::setPhoneForTesting(false);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    std::vector<double> stallWith, stallWithout, listedWith, listedWithout;
    bool complete = true;
    std::printf("%d peers announcing within %lld ms, %d runs each, alternating\n", kPeers,
                static_cast<long long>(kSpread.count()), runs);
    std::printf("%-4s %-22s %18s %18s\n", "run", "configuration", "longest stall ms", "all listed ms");
    for (int i = 0; i < runs; ++i) {
        for (const bool withPage : {false, true}) {
            const Figures f = run(withPage);
            complete = complete && f.complete;
            (withPage ? stallWith : stallWithout).push_back(f.longestStallMs);
            (withPage ? listedWith : listedWithout).push_back(f.listedMs);
            std::printf("%-4d %-22s %18.1f %18s\n", i + 1, withPage ? "device list page" : "no page (reference)",
                        f.longestStallMs, f.complete ? qPrintable(QString::number(f.listedMs, 'f', 1)) : "incomplete");
            std::fflush(stdout);
        }
    }
    const double sWith = median(stallWith), sWithout = median(stallWithout);
    const double lWith = median(listedWith), lWithout = median(listedWithout);
    std::printf("\nmedian longest stall: page %.1f ms, reference %.1f ms, ratio %.2f (target: page < 50 ms)\n",
                sWith, sWithout, sWithout > 0 ? sWith / sWithout : 0.0);
    std::printf("median all listed:    page %.1f ms, reference %.1f ms, ratio %.3f\n", lWith, lWithout,
                lWithout > 0 ? lWith / lWithout : 0.0);
    const bool ok = complete && sWith < 50;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
