#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace ryvo::bench {

// This process's environment, for a child that runs in it unchanged.
std::vector<std::string> currentEnvironment();

// A home folder of its own for a program under measurement: HOME and the XDG data, config,
// cache, download and runtime folders inside one new temporary folder, removed with it. Keeps the
// figures away from the user's files and lets a figure choose between a fresh home and one used
// before.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    const std::string &path() const { return m_path; }
    // This process's environment with the home's folders in place of the user's, and without a
    // display, so that a program started with it runs headless and touches only this home.
    std::vector<std::string> environment() const;

private:
    std::string m_path;
};

// A program started with pipes on its standard input and output (its standard error goes to
// /dev/null, to this process's, or into the same pipe as its output), for figures that talk to a whole process: the time to its
// first answer, its resident memory. The clock of startedAt() is read right before the process is
// created. This process ignores SIGPIPE from then on (a child that ends early makes writeLine()
// fail instead); the child starts with the default action. The destructor kills a child that is
// still running.
class ChildProcess
{
public:
    using Clock = std::chrono::steady_clock;
    enum class Errors { Discarded, Shown, Merged };

    // A command without a slash is looked up in PATH.
    ChildProcess(const std::vector<std::string> &command, const std::vector<std::string> &environment,
                 Errors errors = Errors::Discarded);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return m_pid; }
    Clock::time_point startedAt() const { return m_started; }

    // Writes `line` and a newline; false when the child no longer reads.
    bool writeLine(std::string_view line);
    // The next line of its output without the newline; nothing on end of output or when none
    // came within `timeout`.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // VmRSS in KiB; 0 when it cannot be read.
    long residentKiB() const;
    // Closes its input and waits for it to end; its exit status, or nothing when it did not end
    // within `timeout` (it is killed then) or was ended by a signal.
    std::optional<int> finish(std::chrono::milliseconds timeout);

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_pending;
    Clock::time_point m_started;
};

} // namespace ryvo::bench
