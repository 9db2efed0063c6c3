/*
 * Starts a program on two pipes, exchanges lines of text with it, reads its memory use and
 * collects its exit status. TemporaryHome builds an environment that can be handed to
 * ChildProcess, which keeps the write end of the child's input and the read end of its output.
 * Output bytes gather in m_pending until readLine() finds a newline there. finish() sets m_input
 * and m_pid to -1, which tells the destructor what has already been released. Failures during
 * setup end the whole process through fail(), while later ones come back as return values.
 */
#include "childprocess.h"

#include "figure.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace ryvo::bench {

namespace {

// The constructor creates these folders and environment() points the variables at them, so a new
// row takes effect in both places.
constexpr const char *kHomeFolders[][2] = {
    {"XDG_DATA_HOME", "data"},         {"XDG_CONFIG_HOME", "config"},     {"XDG_CACHE_HOME", "cache"},
    {"XDG_DOWNLOAD_DIR", "downloads"}, {"XDG_RUNTIME_DIR", "runtime"},
};

// Left out of a child's environment: with a display the program would open its window.
constexpr std::string_view kDropped[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};

// The result points into `strings`, which must stay alive and unchanged while it is used. The
// closing null marks the end of the array for the spawn functions.
std::vector<char *> pointers(const std::vector<std::string> &strings)
{
    std::vector<char *> result;
    for (const std::string &string : strings)
        result.push_back(const_cast<char *>(string.c_str()));
    result.push_back(nullptr);
    return result;
}

} // namespace

std::vector<std::string> currentEnvironment()
{
    std::vector<std::string> result;
    for (char **entry = environ; *entry; ++entry)
        result.emplace_back(*entry);
    return result;
}

TemporaryHome::TemporaryHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ryvo-bench-home.XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so `pattern` holds the real path afterwards.
    if (!::mkdtemp(pattern.data()))
        fail("cannot make a temporary home: " + std::string(std::strerror(errno)));
    m_path = pattern;
    for (const auto &[variable, folder] : kHomeFolders) {
        const std::filesystem::path path = std::filesystem::path(m_path) / folder;
        std::filesystem::create_directory(path);
        // The XDG rules require the runtime folder to be accessible to its owner alone; the other
        // folders get the same mode.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
}

TemporaryHome::~TemporaryHome()
{
    // With an error code remove_all() reports a failed removal without throwing, which a
    // destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> TemporaryHome::environment() const
{
    std::vector<std::string> result;
    for (const std::string &text : currentEnvironment()) {
        bool replaced = text.starts_with("HOME=");
        for (const std::string_view dropped : kDropped)
            replaced = replaced || text.starts_with(dropped);
        // The '=' has to follow the name directly: XDG_DATA_HOME=/x is replaced, but
        // XDG_DATA_HOME_OLD=/x is kept.
        for (const auto &[variable, folder] : kHomeFolders)
            replaced = replaced || (text.starts_with(variable) && text.substr(std::strlen(variable)).starts_with('='));
        if (!replaced)
            result.push_back(text);
    }
    result.push_back("HOME=" + m_path);
    for (const auto &[variable, folder] : kHomeFolders)
        result.push_back(std::string(variable) + '=' + m_path + '/' + folder);
    return result;
}

ChildProcess::ChildProcess(const std::vector<std::string> &command, const std::vector<std::string> &environment,
                           Errors errors)
{
    int input[2];
    int output[2];
    // Close-on-exec keeps these descriptors out of the child; the copies dup2 makes on 0, 1 and 2
    // do not carry the flag. If the child inherited the write end of its own input, it would never
    // see end of input when finish() closes ours.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
        fail("cannot make pipes: " + std::string(std::strerror(errno)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // Errors::Shown adds no action, so the child inherits this process's standard error.
    if (errors == Errors::Discarded)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    else if (errors == Errors::Merged)
        posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    std::signal(SIGPIPE, SIG_IGN);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // An ignored signal stays ignored across exec, so SIGPIPE has to be reset explicitly for the
    // child.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const std::vector<char *> arguments = pointers(command);
    const std::vector<char *> variables = pointers(environment);
    m_started = Clock::now();
    const auto spawn = command.front().find('/') == std::string::npos ? ::posix_spawnp : ::posix_spawn;
    // The spawn functions return the error number instead of setting errno, hence strerror(error)
    // below.
    const int error = spawn(&m_pid, arguments.front(), &actions, &attributes, arguments.data(), variables.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    // Only these two ends stay open here. Had this process kept its copy of the output's write
    // end, readLine() would never see end of output.
    m_input = input[1];
    m_output = output[0];
    if (error != 0) {
        // After a failed spawn the pid is unspecified, so it must not be left for a later kill.
        m_pid = -1;
        fail("cannot start " + command.front() + ": " + std::strerror(error));
    }
}

ChildProcess::~ChildProcess()
{
    if (m_input >= 0)
        ::close(m_input);
    if (m_output >= 0)
        ::close(m_output);
    // The check matters because kill() with -1 would signal every process this one is allowed to
    // signal. The wait after the kill keeps the child from staying behind as a zombie.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool ChildProcess::writeLine(std::string_view line)
{
    std::string text(line);
    text += '\n';
    std::size_t written = 0;
    while (written < text.size()) {
        // A pipe may take only part of the text, so the loop continues from the first unwritten
        // byte.
        const ssize_t n = ::write(m_input, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += std::size_t(n);
    }
    return true;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Buffered text is searched before the clock is checked, so a line already received is
        // returned even with a timeout of zero. If one read brought "a\nb\nc", this call returns
        // "a", the next returns "b", and "c" waits for its newline.
        if (const std::size_t end = m_pending.find('\n'); end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        // Recomputed on each pass, so output arriving without a newline does not extend the wait.
        // Less than a millisecond left rounds down to 0 and counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd ready{m_output, POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return std::nullopt;
        char chunk[4096];
        const ssize_t n = ::read(m_output, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // At end of output, an unfinished last line stays in m_pending and is not returned.
        if (n <= 0)
            return std::nullopt;
        m_pending.append(chunk, std::size_t(n));
    }
}

long ChildProcess::residentKiB() const
{
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // strtol() skips the blanks after the six-character label and stops at the unit, so
        // "VmRSS:  5120 kB" gives 5120.
        if (line.starts_with("VmRSS:"))
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

std::optional<int> ChildProcess::finish(std::chrono::milliseconds timeout)
{
    ::close(m_input);
    m_input = -1;
    // A descriptor of the process itself, readable once it has ended: a wait with a timeout and
    // without polling its status.
    const int process = int(::syscall(SYS_pidfd_open, m_pid, 0));
    if (process >= 0) {
        pollfd ended{process, POLLIN, 0};
        while (::poll(&ended, 1, int(timeout.count())) < 0 && errno == EINTR) {
        }
        ::close(process);
        // On a timeout poll() leaves revents at 0, and the kill lets the waitpid() below return.
        if (!(ended.revents & POLLIN))
            ::kill(m_pid, SIGKILL);
    }
    int status = 0;
    const pid_t ended = ::waitpid(m_pid, &status, 0);
    // Once reaped, the pid may be reused by the system, so the destructor must not signal it.
    m_pid = -1;
    // A child that calls exit(3) gives 3; one ended by SIGKILL has no exit status and gives
    // nothing.
    if (ended < 0 || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace ryvo::bench
