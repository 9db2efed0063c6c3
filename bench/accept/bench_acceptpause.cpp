// Processor time that the message server and the file offer server spend while no descriptor is
// left to accept the connections waiting for them. Accepting then fails at once every time it
// is tried, and the listening socket stays readable: the servers retry after pauses that grow
// (ConnectionAcceptor), so the process should stay nearly idle instead of spinning.
//
// For each server and round: the descriptor limit is lowered to what the process holds plus a
// flood of connections and a few more, the flood fills those and the listen backlog, and once
// the first accept has failed the processor time and the failed accepts over kWindow are taken.
// Prints, per server, the share of one processor used (median, min and max of the rounds) and
// the failed accepts in the window. Target: a share under 25 % (a server that retries at once
// uses a whole processor, 100 %).

#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"
#include "support/descriptorcount.h"
#include "support/descriptorpressure.h"
#include "transport/tcpserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kFlood = 120;
constexpr int kRounds = 5;
constexpr int kWindowMs = 1500;

int g_failedAccepts = 0;

void countFailures(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("cannot accept a connection")))
        ++g_failedAccepts;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Round
{
    double share = -1; // of one processor, in percent; negative when it could not be measured
    int failures = 0;
};

// `port` is the listening server's; it keeps serving from this thread's event loop.
Round measure(quint16 port)
{
    Round round;
    ryvo::test::RawConnections flood;
    const int used = ryvo::test::openDescriptors();
    if (used < 0)
        return round;
    ryvo::test::DescriptorLimit limit(rlim_t(used + kFlood + 10));
    if (!limit.ok() || !flood.open(port, kFlood))
        return round;
    g_failedAccepts = 0;
    if (!QTest::qWaitFor([] { return g_failedAccepts > 0; }, 10'000))
        return round;
    const int failuresBefore = g_failedAccepts;
    const double before = cpuSeconds();
    QElapsedTimer window;
    window.start();
    QTest::qWait(kWindowMs);
    round.share = 100.0 * (cpuSeconds() - before) / (double(window.elapsed()) / 1000.0);
    round.failures = g_failedAccepts - failuresBefore;
    return round;
}

void report(const char *server, std::vector<Round> rounds)
{
    std::sort(rounds.begin(), rounds.end(), [](const Round &a, const Round &b) { return a.share < b.share; });
    if (rounds.empty() || rounds.front().share < 0) {
        std::printf("%s\tfailed\n", server);
        return;
    }
    const Round &median = rounds[rounds.size() / 2];
    std::printf("%s\t%.1f %% of a processor (min %.1f, max %.1f)\t%d failed accepts in %d ms\n", server, median.share,
                rounds.front().share, rounds.back().share, median.failures, kWindowMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    qInstallMessageHandler(countFailures);

    std::vector<Round> message;
    std::vector<Round> offer;
    for (int i = 0; i < kRounds; ++i) {
        {
            ryvo::TCPServer server(0, QHostAddress(QHostAddress::LocalHost));
            if (server.start({}))
                message.push_back(measure(server.serverPort()));
        }
        {
            ryvo::ListDownloads downloads;
            ryvo::FileOfferServer server(downloads, 0, QHostAddress(QHostAddress::LocalHost));
            if (server.startHttpServer())
                offer.push_back(measure(server.serverPort()));
        }
    }
    std::printf("server\tprocessor while no descriptor is left\tretries\n");
    report("message server", message);
    report("file offer server", offer);
    return 0;
}
