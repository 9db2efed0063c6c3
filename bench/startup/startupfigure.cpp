// The start-up and memory figures: `ryvo --headless` beside a minimal Qt Core program
// (minimalqt.cpp) that opens the same history file the same way and answers the same line.
//
//   ryvo_bench_startup startup|memory <ryvo> <reference>
//
// Each run is timed from just before the process is created to the arrival of its answer to
// "name", written to its input at once. Every program runs with a home, data, settings and
// runtime folder of its own, never the user's:
//   startup-first  a new home for every run: the history file and settings are created;
//   startup-warm   the same home run after run (made by the warm-up round): the file is opened;
//   memory         resident memory (VmRSS) a second after the first answer, in a warm home.
// Run it in a network namespace of its own (namespaced.sh): the program binds the fixed ports.

#include "childprocess.h"
#include "figure.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace ryvo::bench;
using namespace std::chrono_literals;

constexpr auto kAnswerTimeout = 30s;
// How long a program sits idle after its first answer before its memory is read.
constexpr auto kSettle = 1s;

bool holdsHistory(const TemporaryHome &home)
{
    for (const auto &entry : std::filesystem::recursive_directory_iterator(home.path() + "/data")) {
        if (entry.path().filename() == "chatdb.db")
            return true;
    }
    return false;
}

struct Run
{
    double milliseconds = 0;
    double residentMiB = 0;
};

Run runOnce(const std::vector<std::string> &command, const TemporaryHome &home, bool readMemory)
{
    ChildProcess child(command, home.environment());
    if (!child.writeLine("name"))
        fail(command.front() + " does not read its input");
    if (!child.readLine(kAnswerTimeout))
        fail(command.front() + " did not answer \"name\"");
    Run run;
    run.milliseconds = std::chrono::duration<double, std::milli>(ChildProcess::Clock::now() - child.startedAt()).count();
    if (readMemory) {
        // The measure is the program's idle state, so the wait is the point here.
        std::this_thread::sleep_for(kSettle);
        run.residentMiB = double(child.residentKiB()) / 1024;
    }
    child.writeLine("quit");
    if (child.finish(kAnswerTimeout) != 0)
        fail(command.front() + " did not end cleanly on \"quit\"");
    if (!holdsHistory(home))
        fail(command.front() + " left no history file in " + home.path());
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    setProgramName("ryvo_bench_startup");
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "startup" && mode != "memory")
        fail("usage: ryvo_bench_startup startup|memory <ryvo> <reference>");
    const std::vector<std::string> program = {argv[2], "--headless"};
    const std::vector<std::string> reference = {argv[3]};

    // Made by the warm-up round, reused by every later one.
    TemporaryHome programHome;
    TemporaryHome referenceHome;
    const auto warm = [](const std::vector<std::string> &command, const TemporaryHome &home, bool memory) {
        const Run run = runOnce(command, home, memory);
        return memory ? run.residentMiB : run.milliseconds;
    };

    if (mode == "memory") {
        const Figure memory{.name = "memory", .unit = "MiB", .better = Better::Lower, .decimals = 1, .rounds = 7};
        printLine(memory, compare(memory, [&] { return warm(program, programHome, true); },
                                  [&] { return warm(reference, referenceHome, true); }));
        return 0;
    }

    const auto first = [](const std::vector<std::string> &command) {
        const TemporaryHome fresh;
        return runOnce(command, fresh, false).milliseconds;
    };
    const Figure startupFirst{.name = "startup-first", .unit = "ms", .better = Better::Lower, .decimals = 1, .rounds = 41};
    printLine(startupFirst, compare(startupFirst, [&] { return first(program); }, [&] { return first(reference); }));
    const Figure startupWarm{.name = "startup-warm", .unit = "ms", .better = Better::Lower, .decimals = 1, .rounds = 41};
    printLine(startupWarm, compare(startupWarm, [&] { return warm(program, programHome, false); },
                                   [&] { return warm(reference, referenceHome, false); }));
    return 0;
}
