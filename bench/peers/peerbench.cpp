// Peers arriving: each of 2,000 peers announces itself once, from an address of its own, over a
// veth pair, and each announcement is taken through the home state as the program runs it (the
// discovery socket, the one parse, the unicast search sent back to a new sender, the peer table
// with its preview read from the history file). The reference is a plain POSIX receiver doing the
// same work with the same parse: the same search sent back, a hash table of peers, the preview read
// with SQLite's C API and the same statement from the same file.
//
//   ryvo_bench_peers <own address> <sender namespace file>
//
// Run inside one namespace of the pair (the program binds its fixed ports there); the senders'
// sockets are made in the other namespace, whose interface holds the peers' addresses
// 10.204.(1 + i / 250).(1 + i % 250). The announcements of a batch are all queued in the receiving
// socket before its clock starts; the clock stops when the last of them is in the table. Each round
// of figure.h gives each side one batch of new peers (the same addresses, to its own port). Prints
// the figure's line: peers added per second.

#include "discovery/datagrams.h"
#include "figure.h"
#include "offer/listdownloads.h"
#include "shell/homestate.h"
#include "store/statements.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using ryvo::bench::fail;

// As many as the peer addresses the script gives the senders' side, less the first peer.
constexpr int kPeers = 2000;
// Small enough that a batch fits the receiving socket's default buffer.
constexpr int kBatch = 50;
constexpr quint16 kProgramPort = 2023;
constexpr quint16 kReferencePort = 2025;
constexpr auto kBatchTimeout = std::chrono::seconds(10);

std::string peerAddress(int index)
{
    return "10.204." + std::to_string(1 + index / 250) + "." + std::to_string(1 + index % 250);
}

sockaddr_in socketAddress(const std::string &address, quint16 port)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &result.sin_addr) != 1)
        fail("bad address " + address);
    return result;
}

// Sends each peer's announcement from its own address, from inside the senders' namespace.
class Senders
{
public:
    Senders(const char *namespaceFile, const std::string &target)
        : m_own(open("/proc/self/ns/net", O_RDONLY))
        , m_senders(open(namespaceFile, O_RDONLY))
        , m_target(target)
    {
        if (m_own < 0 || m_senders < 0)
            fail(std::string("cannot open the network namespaces: ") + std::strerror(errno));
    }

    void announce(int first, int count, quint16 port)
    {
        if (setns(m_senders, CLONE_NEWNET) != 0)
            fail(std::string("cannot enter the senders' namespace: ") + std::strerror(errno));
        const sockaddr_in to = socketAddress(m_target, port);
        for (int i = first; i < first + count; ++i) {
            const int fd = socket(AF_INET, SOCK_DGRAM, 0);
            const sockaddr_in from = socketAddress(peerAddress(i), 0);
            const QByteArray datagram = ryvo::datagrams::announcement(QStringLiteral("peer %1").arg(i), QStringLiteral("01"));
            if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr *>(&from), sizeof from) != 0
                || sendto(fd, datagram.constData(), datagram.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to)
                       != datagram.size())
                fail("cannot send from " + peerAddress(i) + ": " + std::strerror(errno));
            close(fd);
        }
        if (setns(m_own, CLONE_NEWNET) != 0)
            fail(std::string("cannot return to the own namespace: ") + std::strerror(errno));
    }

private:
    int m_own;
    int m_senders;
    std::string m_target;
};

// The reference: what a plain program does with the same datagrams.
class PlainReceiver
{
public:
    struct Peer
    {
        QString name;
        QString type;
        QString preview;
    };

    PlainReceiver(const std::string &ownAddress, const QString &historyFile)
        : m_ownAddress(socketAddress(ownAddress, 0).sin_addr.s_addr)
        , m_search(ryvo::datagrams::search())
    {
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        const sockaddr_in any = socketAddress("0.0.0.0", kReferencePort);
        if (m_fd < 0 || bind(m_fd, reinterpret_cast<const sockaddr *>(&any), sizeof any) != 0)
            fail(std::string("reference: cannot bind: ") + std::strerror(errno));
        if (sqlite3_open_v2(historyFile.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
            || sqlite3_prepare_v3(m_db, ryvo::sql::kLastMessage, -1, SQLITE_PREPARE_PERSISTENT, &m_lastMessage, nullptr)
                   != SQLITE_OK)
            fail(std::string("reference: cannot read the history: ") + sqlite3_errmsg(m_db));
    }

    // Reads until `count` more peers are listed.
    void take(int count)
    {
        const std::size_t target = m_peers.size() + count;
        const auto deadline = Clock::now() + kBatchTimeout;
        char buffer[65536];
        while (m_peers.size() < target) {
            pollfd ready{m_fd, POLLIN, 0};
            if (poll(&ready, 1, 1000) < 0 || Clock::now() > deadline)
                fail("reference: announcements lost");
            sockaddr_in from{};
            socklen_t fromSize = sizeof from;
            ssize_t size;
            while ((size = recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &fromSize)) >= 0) {
                handle(QByteArray(buffer, size), from);
                fromSize = sizeof from;
            }
        }
    }

private:
    void handle(const QByteArray &data, const sockaddr_in &from)
    {
        if (from.sin_addr.s_addr == m_ownAddress)
            return;
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        const ryvo::datagrams::Incoming incoming = ryvo::datagrams::readIncoming(data);
        if (incoming.kind == ryvo::datagrams::Incoming::Kind::Empty
            || incoming.kind == ryvo::datagrams::Incoming::Kind::Malformed)
            return;
        if (m_senders.insert(from.sin_addr.s_addr).second) {
            sockaddr_in to = from;
            to.sin_port = htons(kReferencePort);
            sendto(m_fd, m_search.constData(), m_search.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        }
        if (incoming.kind != ryvo::datagrams::Incoming::Kind::PassOn || incoming.datagram.type == QLatin1String(ryvo::datagrams::kLeaveType))
            return;
        const QJsonValue name = incoming.datagram.object.value(QLatin1String("deviceName"));
        const std::string address(text);
        if (!name.isString() || m_peers.contains(address))
            return;
        Peer peer{name.toString().left(256), incoming.datagram.type.left(256), QString()};
        sqlite3_bind_text(m_lastMessage, 1, text, -1, SQLITE_STATIC);
        sqlite3_bind_text(m_lastMessage, 2, text, -1, SQLITE_STATIC);
        if (sqlite3_step(m_lastMessage) == SQLITE_ROW)
            peer.preview = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_lastMessage, 5)));
        sqlite3_reset(m_lastMessage);
        m_peers.emplace(address, std::move(peer));
    }

    int m_fd = -1;
    in_addr_t m_ownAddress;
    QByteArray m_search;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_lastMessage = nullptr;
    std::unordered_set<in_addr_t> m_senders;
    std::unordered_map<std::string, Peer> m_peers;
};

} // namespace

int main(int argc, char *argv[])
{
    ryvo::bench::setProgramName("peers");
    if (argc != 3)
        fail("usage: ryvo_bench_peers <own address> <sender namespace file>");
    const std::string ownAddress = argv[1];
    const ryvo::bench::Figure figure{.name = "peers", .unit = "peers/s", .rounds = kPeers / kBatch - 1};
    if (ryvo::bench::roundsOf(figure) + figure.warmUpRounds > kPeers / kBatch)
        fail("at most " + std::to_string(kPeers / kBatch - figure.warmUpRounds) + " rounds: one batch of new peers each");
    QTemporaryDir home;
    if (!home.isValid())
        fail("no temporary folder");
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DOWNLOAD_DIR"}) {
        const QString folder = home.path() + QLatin1Char('/') + QLatin1String(name);
        if (!QDir().mkpath(folder))
            fail("cannot make " + folder.toStdString());
        qputenv(name, folder.toLocal8Bit());
    }
    QCoreApplication app(argc, argv);
    // The program's names: its settings and history go where the program's would.
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
    Senders senders(argv[2], ownAddress);

    ryvo::ListDownloads downloads;
    ryvo::HomeState::Endpoints endpoints;
    endpoints.dataFolder = home.path() + QStringLiteral("/history");
    // The plain wire only: the secure channel is tested on its own.
    endpoints.securePort = 0;
    endpoints.peerSecurePort = 0;
    ryvo::HomeState program(downloads, endpoints);
    qsizetype listed = 0;
    QEventLoop loop;
    qsizetype awaited = 0;
    QObject::connect(&program.devices(), &ryvo::PeerTable::peerAdded, &loop, [&] {
        if (++listed == awaited)
            loop.quit();
    });
    program.initState();
    const auto waitUntilListed = [&](qsizetype count) {
        awaited = count;
        bool timedOut = false;
        QTimer::singleShot(kBatchTimeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        loop.exec();
        if (timedOut)
            fail("program: announcements lost");
    };
    // Discovery starts a moment after the home state: a first peer, announcing until listed,
    // tells when it listens. Its address is outside the measured ones.
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, &loop, [&] { senders.announce(kPeers, 1, kProgramPort); });
    again.start(50);
    waitUntilListed(1);
    again.stop();

    PlainReceiver reference(ownAddress, endpoints.dataFolder + QStringLiteral("/chatdb.db"));
    // Both sides take the same addresses round by round, each to its own port.
    int programNext = 0;
    int referenceNext = 0;
    const auto rate = [](Clock::duration taken) { return kBatch / std::chrono::duration<double>(taken).count(); };
    const ryvo::bench::Outcome outcome = ryvo::bench::compare(
        figure,
        [&] {
            senders.announce(std::exchange(programNext, programNext + kBatch), kBatch, kProgramPort);
            const auto started = Clock::now();
            waitUntilListed(listed + kBatch);
            return rate(Clock::now() - started);
        },
        [&] {
            senders.announce(std::exchange(referenceNext, referenceNext + kBatch), kBatch, kReferencePort);
            const auto started = Clock::now();
            reference.take(kBatch);
            return rate(Clock::now() - started);
        });
    ryvo::bench::printLine(figure, outcome);
    return 0;
}
