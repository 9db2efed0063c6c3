// The downloads figure: the program's downloader (ryvo_download_bench_client) against curl, each
// fetching the same offered file from the same file offer server, in alternating rounds, and in
// the same rounds against a plain client that writes the copy in 256 KiB pieces as the downloader
// does (ryvo_bench_fetch; curl writes 16 KiB pieces). Two lines: downloads (against curl) and
// downloads-256k (against the plain client), the program's one download a round standing beside
// both.
//
//   ryvo_bench_downloads <client> <plain client> <server address> <port> <served file> <folder>
//
// Run in the client's network namespace (run.sh makes it). Before every download, of either side,
// the previous copy is deleted, every file system is synced (so that no side pays for writing back
// the other's copy) and the served file is read through, so that both find it in the page cache.
// Every copy is compared with the served file after its clock has stopped. Each side is timed by
// its own clock from the request to the last byte: the client's from its download call, curl's
// total time, the plain client's from its connection's start.

#include "childprocess.h"
#include "figure.h"
#include "servedfile.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

class Downloads
{
public:
    Downloads(std::string client, std::string fetch, std::string address, std::string port, std::string served,
              std::string folder)
        : m_client(std::move(client))
        , m_fetch(std::move(fetch))
        , m_address(std::move(address))
        , m_port(std::move(port))
        , m_served(std::move(served))
        , m_folder(std::move(folder))
        , m_name(std::filesystem::path(m_served).filename().string())
    {
    }

    // MiB/s of the program's downloader.
    double program()
    {
        prepare();
        // RYVO_BENCH_WRAP_CLIENT, when set, goes before the downloader (a profiler), words split at blanks.
        std::vector<std::string> command;
        std::stringstream wrap(std::getenv("RYVO_BENCH_WRAP_CLIENT") ? std::getenv("RYVO_BENCH_WRAP_CLIENT") : "");
        for (std::string word; wrap >> word;)
            command.push_back(word);
        command.insert(command.end(), {m_client, m_address, m_port, m_name, m_folder});
        ChildProcess client(command, currentEnvironment(), ChildProcess::Errors::Shown);
        const std::optional<std::string> line = client.readLine(kDownloadTimeout);
        if (!line || client.finish(10s) != 0)
            fail("the program's download failed");
        std::istringstream fields(*line);
        double bytes = 0;
        double seconds = 0;
        long residentKiB = 0;
        if (!(fields >> bytes >> seconds >> residentKiB) || seconds <= 0)
            fail("the client printed '" + *line + "'");
        m_peakKiB = std::max(m_peakKiB, residentKiB);
        check(m_folder + '/' + m_name, "the program's");
        return bytes / seconds / kMiB;
    }

    // MiB/s of curl.
    double curl()
    {
        prepare();
        const std::string copy = m_folder + "/curl.bin";
        ChildProcess curl({"curl", "-sS", "-o", copy, "-w", "%{speed_download}\n",
                           "http://" + m_address + ':' + m_port + '/' + m_name},
                          currentEnvironment(), ChildProcess::Errors::Shown);
        const std::optional<std::string> line = curl.readLine(kDownloadTimeout);
        if (!line || curl.finish(10s) != 0)
            fail("curl's download failed");
        check(copy, "curl's");
        return std::stod(*line) / kMiB;
    }

    // MiB/s of the plain client writing 256 KiB pieces.
    double pieces()
    {
        prepare();
        ChildProcess fetch({m_fetch, m_address, m_port, m_name, m_folder}, currentEnvironment(), ChildProcess::Errors::Shown);
        const std::optional<std::string> line = fetch.readLine(kDownloadTimeout);
        if (!line || fetch.finish(10s) != 0)
            fail("the plain client's download failed");
        std::istringstream fields(*line);
        double bytes = 0;
        double seconds = 0;
        if (!(fields >> bytes >> seconds) || seconds <= 0)
            fail("the plain client printed '" + *line + "'");
        check(m_folder + '/' + m_name, "the plain client's");
        return bytes / seconds / kMiB;
    }

    long peakResidentKiB() const { return m_peakKiB; }

private:
    void prepare()
    {
        for (const auto &entry : std::filesystem::directory_iterator(m_folder))
            std::filesystem::remove_all(entry.path());
        ::sync();
        warm(m_served);
    }

    void check(const std::string &copy, const std::string &whose) const
    {
        if (!sameContents(copy, m_served))
            fail(whose + " copy differs from the served file");
    }

    std::string m_client;
    std::string m_fetch;
    std::string m_address;
    std::string m_port;
    std::string m_served;
    std::string m_folder;
    std::string m_name;
    long m_peakKiB = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    setProgramName("downloads");
    if (argc != 7)
        fail("usage: ryvo_bench_downloads <client> <plain client> <server address> <port> <served file> <folder>");
    Downloads downloads(argv[1], argv[2], argv[3], argv[4], argv[5], argv[6]);
    const std::vector<Figure> figures = {
        {.name = "downloads", .unit = "MiB/s", .better = Better::Higher, .rounds = 31, .warmUpRounds = 2},
        {.name = "downloads-256k", .unit = "MiB/s", .better = Better::Higher, .rounds = 31, .warmUpRounds = 2},
    };
    const std::vector<Outcome> outcomes = compare(
        figures,
        [&] {
            const double rate = downloads.program();
            return std::vector<double>{rate, rate};
        },
        [&] { return std::vector<double>{downloads.curl(), downloads.pieces()}; });
    for (std::size_t f = 0; f < figures.size(); ++f)
        printLine(figures[f], outcomes[f]);
    std::fprintf(stderr, "downloads: the client's peak resident memory %ld MiB\n", downloads.peakResidentKiB() / 1024);
    return 0;
}
