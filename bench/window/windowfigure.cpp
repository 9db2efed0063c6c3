// The window figures: the program's window beside a minimal Qt Widgets program showing one empty
// window of the same size (minimalwidgets.cpp), and one drawing a list, a label and a field, all
// under the same X server (Xvfb).
//
//   ryvo_bench_window start <ryvo> <reference>
//   ryvo_bench_window memory <ryvo> <reference> <peers' namespace file>
//
//   window-start   milliseconds from just before the process is created to its first frame: the
//                  first time anything it draws reaches one of its top-level windows in the X
//                  server. This process watches the server for that (the DAMAGE extension: a
//                  damage object on every top-level window as the server creates it, reporting
//                  the first drawing on it), the same way for both programs, so neither is asked
//                  to say it painted. A window's creation and mapping draw nothing (Qt's windows
//                  have no background of their own), so the first report is the first frame the
//                  program painted and handed to the server. A warm home: the program's history
//                  file and settings exist (made by the warm-up round).
//   window-start-text  the same start of the program, in the same rounds, beside the reference
//                  drawing a list of a few rows, a label and a field ("text"): what any window
//                  with text pays for fonts, layout and text painting is on both sides.
//   window-memory  resident memory (VmRSS) in MiB, a second after the program lists 1,000 peers
//                  (announced from addresses of their own in the peers' namespace, over a veth
//                  pair) and shows the conversation of the first of them, 100 entries from its
//                  history (the row clicked with xdotool, the peer's message server a listening
//                  socket there); the reference a second after its first frame.
//
// Run in a network namespace of its own with DISPLAY set (bench/window/run.sh): the program binds
// the fixed ports. Lower is better; the ratio reads ryvo / reference.

#include "childprocess.h"
#include "discovery/datagrams.h"
#include "figure.h"
#include "store/statements.h"

#include <sqlite3.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ryvo::bench;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kFrameTimeout = 30s;
constexpr auto kSettle = 1s;
constexpr int kPeers = 1000;
constexpr int kBatch = 50;
constexpr int kEntries = 100;
// Where the device list's first row is in the program's window (as the window test clicks it).
constexpr int kFirstRowX = 120;
constexpr int kFirstRowY = 31;

std::string peerAddress(int index)
{
    return "10.206." + std::to_string(1 + index / 250) + "." + std::to_string(1 + index % 250);
}

// Watches the X server for the first drawing on a top-level window made after reset().
class FirstFrameWatch
{
public:
    FirstFrameWatch()
    {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to the X server of DISPLAY");
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        m_root = screens.data->root;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        reset();
    }
    ~FirstFrameWatch() { xcb_disconnect(m_connection); }

    // Forgets everything the server reported so far.
    void reset()
    {
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            free(event);
    }

    // When the first drawing on a new top-level window was reported; nothing within `timeout`.
    std::optional<Clock::time_point> wait(std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const uint8_t type = event->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event);
                    if (created->parent == m_root) {
                        xcb_damage_create(m_connection, xcb_generate_id(m_connection), created->window,
                                          XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                        xcb_flush(m_connection);
                    }
                } else if (type == m_damageEvent) {
                    const auto now = Clock::now();
                    const auto *damaged = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
                    if (std::getenv("RYVO_BENCH_VERBOSE"))
                        std::fprintf(stderr, "first drawing on window 0x%x: %dx%d at %d,%d\n", damaged->drawable,
                                     damaged->area.width, damaged->area.height, damaged->area.x, damaged->area.y);
                    free(event);
                    return now;
                }
                free(event);
            }
            if (xcb_connection_has_error(m_connection))
                fail("the connection to the X server broke");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd ready{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&ready, 1, int(left.count()));
        }
    }

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    uint8_t m_damageEvent = 0;
};

std::vector<std::string> windowEnvironment(const TemporaryHome &home, bool logRows)
{
    std::vector<std::string> environment = home.environment();
    environment.push_back(std::string("DISPLAY=") + std::getenv("DISPLAY"));
    environment.push_back("QT_QPA_PLATFORM=xcb");
    // The device list says how many rows it has, which tells when the peers are all listed.
    if (logRows)
        environment.push_back("QT_LOGGING_RULES=ryvo.pages.devicelist.debug=true");
    return environment;
}

// The program's history file in `home` with a conversation of kEntries with the first peer.
void writeHistory(const TemporaryHome &home)
{
    const std::filesystem::path folder = std::filesystem::path(home.path()) / "data" / "RYVO" / "ryvo";
    std::filesystem::create_directories(folder);
    sqlite3 *db = nullptr;
    if (sqlite3_open((folder / "chatdb.db").c_str(), &db) != SQLITE_OK)
        fail("cannot make the history file");
    const std::string peer = peerAddress(0);
    std::string script = std::string(ryvo::sql::kCreateTable) + ";PRAGMA user_version = 1;BEGIN;";
    for (int i = 0; i < kEntries; ++i) {
        const bool received = i % 2 == 0;
        script += "INSERT INTO message (sourceName,ipAddress,datetime,content,type,status,destIP) VALUES ('','"
            + (received ? peer : std::string()) + "','2024-3-7 13:05:02','entry " + std::to_string(i)
            + " of the conversation, a line of about the length people write','1','" + (received ? "0" : "1") + "','"
            + (received ? std::string() : peer) + "');";
    }
    script += "COMMIT;";
    char *error = nullptr;
    if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        fail(std::string("cannot fill the history file: ") + (error ? error : "?"));
    sqlite3_close(db);
}

// The peers: announcements from their own addresses, and the first one's message server, made in
// their namespace.
class Peers
{
public:
    explicit Peers(const char *namespaceFile)
        : m_own(::open("/proc/self/ns/net", O_RDONLY))
        , m_peers(::open(namespaceFile, O_RDONLY))
    {
        if (m_own < 0 || m_peers < 0)
            fail(std::string("cannot open the network namespaces: ") + std::strerror(errno));
        enter(m_peers);
        // Connections to it complete in its backlog; nothing more is asked of it.
        m_server = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = socketAddress(peerAddress(0), 2023);
        if (m_server < 0 || ::bind(m_server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_server, 16) != 0)
            fail(std::string("the first peer cannot listen: ") + std::strerror(errno));
        enter(m_own);
    }
    ~Peers() { ::close(m_server); }

    void announce(const std::string &target, int first, int count)
    {
        enter(m_peers);
        const sockaddr_in to = socketAddress(target, 2023);
        for (int i = first; i < first + count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            const sockaddr_in from = socketAddress(peerAddress(i), 0);
            const QByteArray datagram =
                ryvo::datagrams::announcement(QStringLiteral("peer %1").arg(i), QStringLiteral("01"));
            if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&from), sizeof from) != 0
                || ::sendto(fd, datagram.constData(), std::size_t(datagram.size()), 0,
                            reinterpret_cast<const sockaddr *>(&to), sizeof to)
                       != datagram.size())
                fail("cannot announce from " + peerAddress(i) + ": " + std::strerror(errno));
            ::close(fd);
        }
        enter(m_own);
    }

private:
    static sockaddr_in socketAddress(const std::string &address, uint16_t port)
    {
        sockaddr_in result{};
        result.sin_family = AF_INET;
        result.sin_port = htons(port);
        ::inet_pton(AF_INET, address.c_str(), &result.sin_addr);
        return result;
    }
    static void enter(int netns)
    {
        if (::setns(netns, CLONE_NEWNET) != 0)
            fail(std::string("cannot enter a network namespace: ") + std::strerror(errno));
    }

    int m_own;
    int m_peers;
    int m_server = -1;
};

// Waits for an output line for which `wanted` is true.
template <typename Wanted>
bool waitForLineWhere(ChildProcess &child, Wanted wanted, std::chrono::milliseconds timeout = kFrameTimeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        const std::optional<std::string> line =
            child.readLine(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        if (!line)
            break;
        if (std::getenv("RYVO_BENCH_VERBOSE"))
            std::fprintf(stderr, "program: %s\n", line->c_str());
        if (wanted(*line))
            return true;
    }
    return false;
}

void waitForLine(ChildProcess &child, const std::string &text, const char *what)
{
    if (!waitForLineWhere(child, [&](const std::string &line) { return line.find(text) != std::string::npos; }))
        fail(std::string("the program did not ") + what);
}

// The device list's line "rows: N: ..." that tells `rows` peers listed; false when none came
// within `timeout`. The line of a new peer is written as the peer arrives, just before the list
// takes it in, so it counts the rows before it.
bool waitForRows(ChildProcess &child, int rows, std::chrono::milliseconds timeout)
{
    return waitForLineWhere(child, [&](const std::string &line) {
        const std::size_t at = line.find("rows: ");
        return at != std::string::npos && std::atoi(line.c_str() + at + 6) >= rows - 1;
    }, timeout);
}

bool run(const std::vector<std::string> &command)
{
    ChildProcess child(command, currentEnvironment());
    return child.finish(std::chrono::milliseconds(kFrameTimeout)) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    setProgramName("ryvo_bench_window");
    const std::string mode = argc >= 4 ? argv[1] : "";
    if (!std::getenv("DISPLAY") || (mode != "start" && mode != "memory") || (mode == "memory") != (argc == 5))
        fail("usage: DISPLAY=... ryvo_bench_window start|memory <ryvo> <reference> [<peers' namespace file>]");
    const std::string program = argv[2];
    const std::string reference = argv[3];
    FirstFrameWatch watch;
    TemporaryHome programHome;
    TemporaryHome referenceHome;
    TemporaryHome textReferenceHome;

    if (mode == "start") {
        const auto firstFrame = [&](const std::vector<std::string> &command, const TemporaryHome &home) {
            watch.reset();
            ChildProcess child(command, windowEnvironment(home, false));
            const std::optional<Clock::time_point> painted = watch.wait(kFrameTimeout);
            if (!painted)
                fail(command.front() + " painted no window");
            return std::chrono::duration<double, std::milli>(*painted - child.startedAt()).count();
        };
        // The program's one start a round stands beside both references: the empty window and the
        // window that draws a list, a label and a field.
        const std::vector<Figure> figures = {
            {.name = "window-start", .unit = "ms", .better = Better::Lower, .decimals = 1, .rounds = 31},
            {.name = "window-start-text", .unit = "ms", .better = Better::Lower, .decimals = 1, .rounds = 31},
        };
        const std::vector<Outcome> outcomes = compare(
            figures,
            [&] {
                const double started = firstFrame({program}, programHome);
                return std::vector<double>{started, started};
            },
            [&] {
                return std::vector<double>{firstFrame({reference}, referenceHome),
                                           firstFrame({reference, "text"}, textReferenceHome)};
            });
        for (std::size_t f = 0; f < figures.size(); ++f)
            printLine(figures[f], outcomes[f]);
        return 0;
    }

    writeHistory(programHome);
    Peers peers(argv[4]);
    const auto programMemory = [&] {
        watch.reset();
        ChildProcess child({program}, windowEnvironment(programHome, true), ChildProcess::Errors::Merged);
        if (!watch.wait(kFrameTimeout))
            fail("the program painted no window");
        // Discovery starts a moment after the window; its first search says it listens.
        waitForLine(child, "send to broadcast", "start discovery");
        // In batches the receiving socket's buffer holds, each listed before the next is sent. A
        // datagram can still be lost (the first ones wait for the neighbour's address): a batch
        // not listed in a moment is announced again, which changes nothing for those listed.
        for (int first = 0; first < kPeers; first += kBatch) {
            int tries = 0;
            do {
                if (++tries > 5)
                    fail("the program did not list every peer");
                peers.announce("10.206.0.1", first, kBatch);
            } while (!waitForRows(child, first + kBatch, 2s));
        }
        if (!run({"xdotool", "search", "--sync", "--name", "^RYVO$", "windowfocus", "--sync", "mousemove", "--window",
                  "%1", std::to_string(kFirstRowX), std::to_string(kFirstRowY), "click", "1"}))
            fail("xdotool could not click the first row");
        waitForLine(child, "connect true", "open the first peer's conversation");
        // The measure is the program's state once it has settled, so the wait is the point here.
        std::this_thread::sleep_for(kSettle);
        return double(child.residentKiB()) / 1024;
    };
    const auto referenceMemory = [&] {
        watch.reset();
        ChildProcess child({reference}, windowEnvironment(referenceHome, false));
        if (!watch.wait(kFrameTimeout))
            fail("the reference painted no window");
        std::this_thread::sleep_for(kSettle);
        return double(child.residentKiB()) / 1024;
    };
    const Figure figure{.name = "window-memory", .unit = "MiB", .better = Better::Lower, .decimals = 1, .rounds = 7};
    printLine(figure, compare(figure, programMemory, referenceMemory));
    return 0;
}
