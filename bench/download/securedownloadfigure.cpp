// The downloads-secure figure: the program's downloader (ryvo_secure_download_bench_client)
// fetching the same offered file from the same file offer server over the secure channel and, as
// the reference, on plain HTTP, in alternating rounds.
//
//   ryvo_bench_downloads_secure <client> <server address> <plain port> <secure port> <served file> <folder>
//
// Run in the client's network namespace (run.sh makes it). Before every download the previous
// copy is deleted, every file system is synced and the served file is read through, so that both
// sides find it in the page cache; every copy is compared with the served file after its clock
// has stopped. Each side is timed by the client's own clock, from its download call to the last
// byte, so both sides pay for the same process start and neither for its identity.

#include "childprocess.h"
#include "figure.h"
#include "servedfile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
    std::string address;
    std::string plainPort;
    std::string securePort;
    std::string served;
    std::string folder;
};

// MiB/s of one download by the client, over the secure channel when `secure`.
double download(const Setup &setup, bool secure)
{
    for (const auto &entry : std::filesystem::directory_iterator(setup.folder))
        std::filesystem::remove_all(entry.path());
    ::sync();
    warm(setup.served);
    const std::string name = std::filesystem::path(setup.served).filename().string();
    ChildProcess client({setup.client, setup.address, setup.plainPort, secure ? setup.securePort : "0", name, setup.folder},
                        currentEnvironment(), ChildProcess::Errors::Shown);
    const std::optional<std::string> line = client.readLine(kDownloadTimeout);
    if (!line || client.finish(10s) != 0)
        fail(secure ? "the secure download failed" : "the plain download failed");
    std::istringstream fields(*line);
    double bytes = 0;
    double seconds = 0;
    if (!(fields >> bytes >> seconds) || seconds <= 0)
        fail("the client printed '" + *line + "'");
    if (!sameContents(setup.folder + '/' + name, setup.served))
        fail(std::string(secure ? "the secure" : "the plain") + " copy differs from the served file");
    return bytes / seconds / kMiB;
}

} // namespace

int main(int argc, char *argv[])
{
    setProgramName("downloads-secure");
    if (argc != 7)
        fail("usage: ryvo_bench_downloads_secure <client> <server address> <plain port> <secure port> <served file> <folder>");
    const Setup setup{argv[1], argv[2], argv[3], argv[4], argv[5], argv[6]};
    const Figure figure{.name = "downloads-secure", .unit = "MiB/s", .better = Better::Higher, .rounds = 21, .warmUpRounds = 2};
    printLine(figure, compare(figure, [&] { return download(setup, true); }, [&] { return download(setup, false); }));
    return 0;
}
