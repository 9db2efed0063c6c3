// The downloads-secure-floor figure: the program's secure downloader and its secure file server,
// each against nginx and a minimal OpenSSL client over TLS 1.3 (ryvo_bench_fetch with "tls", which
// writes the copy in 256 KiB pieces as the downloader does), on the same file, in alternating
// rounds. Two lines, both against the same reference download of a round, the minimal client from
// nginx:
//   downloads-secure-floor          the program's downloader (ryvo_secure_download_bench_client)
//                                   fetching from nginx;
//   downloads-secure-floor-server   the minimal client fetching from the program's secure file
//                                   server (ryvo_secure_download_bench_server).
//
//   ryvo_bench_downloads_floor <client> <minimal client> <server address> <nginx plain port>
//                              <nginx TLS port> <program's secure port> <served file> <folder>
//
// Run in the client's network namespace (run.sh makes it). Before every download the previous
// copy is deleted, every file system is synced and the served file is read through; every copy is
// compared with the served file after its clock has stopped. Each client times itself from its
// connection's start (handshakes included) to its last byte; neither pays for making its key.
// For profiling, RYVO_BENCH_WRAP_CLIENT, when set, is put before the program's downloader
// ("valgrind --tool=callgrind"), words split at blanks.

#include "childprocess.h"
#include "figure.h"
#include "servedfile.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace ryvo::bench;
using namespace std::chrono_literals;

constexpr auto kDownloadTimeout = 10min;
constexpr double kMiB = 1024 * 1024;

struct Setup
{
    std::string client;
    std::string fetch;
    std::string address;
    std::string nginxPlainPort;
    std::string nginxTlsPort;
    std::string programPort;
    std::string served;
    std::string folder;
};

// MiB/s of one download by `command`, which prints "<bytes> <seconds>" first.
double download(const Setup &setup, const std::vector<std::string> &command, const std::string &whose)
{
    for (const auto &entry : std::filesystem::directory_iterator(setup.folder))
        std::filesystem::remove_all(entry.path());
    ::sync();
    warm(setup.served);
    ChildProcess child(command, currentEnvironment(), ChildProcess::Errors::Shown);
    const std::optional<std::string> line = child.readLine(kDownloadTimeout);
    if (!line || child.finish(10s) != 0)
        fail(whose + " download failed");
    std::istringstream fields(*line);
    double bytes = 0;
    double seconds = 0;
    if (!(fields >> bytes >> seconds) || seconds <= 0)
        fail(whose + " download printed '" + *line + "'");
    const std::string name = std::filesystem::path(setup.served).filename().string();
    if (!sameContents(setup.folder + '/' + name, setup.served))
        fail(whose + " copy differs from the served file");
    return bytes / seconds / kMiB;
}

} // namespace

int main(int argc, char *argv[])
{
    setProgramName("downloads-secure-floor");
    if (argc != 9)
        fail("usage: ryvo_bench_downloads_floor <client> <minimal client> <server address> <nginx plain port> "
             "<nginx TLS port> <program's secure port> <served file> <folder>");
    const Setup setup{argv[1], argv[2], argv[3], argv[4], argv[5], argv[6], argv[7], argv[8]};
    const std::string name = std::filesystem::path(setup.served).filename().string();
    const std::vector<Figure> figures = {
        {.name = "downloads-secure-floor", .unit = "MiB/s", .better = Better::Higher, .rounds = 21, .warmUpRounds = 2},
        {.name = "downloads-secure-floor-server", .unit = "MiB/s", .better = Better::Higher, .rounds = 21, .warmUpRounds = 2},
    };
    const std::vector<Outcome> outcomes = compare(
        figures,
        [&] {
            std::vector<std::string> command;
            std::stringstream wrap(std::getenv("RYVO_BENCH_WRAP_CLIENT") ? std::getenv("RYVO_BENCH_WRAP_CLIENT") : "");
            for (std::string word; wrap >> word;)
                command.push_back(word);
            command.insert(command.end(),
                           {setup.client, setup.address, setup.nginxPlainPort, setup.nginxTlsPort, name, setup.folder});
            const double client = download(setup, command, "the program's downloader's");
            const double server = download(setup, {setup.fetch, setup.address, setup.programPort, name, setup.folder, "tls"},
                                           "the minimal client's (from the program's server)");
            return std::vector<double>{client, server};
        },
        [&] {
            const double nginx = download(setup, {setup.fetch, setup.address, setup.nginxTlsPort, name, setup.folder, "tls"},
                                          "the minimal client's (from nginx)");
            return std::vector<double>{nginx, nginx};
        });
    for (std::size_t f = 0; f < figures.size(); ++f)
        printLine(figures[f], outcomes[f]);
    return 0;
}
