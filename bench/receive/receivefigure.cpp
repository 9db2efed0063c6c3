// The receive-concurrent figure: many senders, each from an address of its own, to one receiver
// over a veth pair, each sender with one message in flight (it writes its next once the one before
// was acknowledged, as the program's senders do). Messages per second, from the first message
// written to the last acknowledgement read, all connections made (and their handshakes done)
// before the clock starts.
//
//   ryvo_bench_receive <ryvo> <plain peer> <receivers' namespace> <receivers' address>
//
// Run in the senders' namespace (bench/figures/receive-concurrent makes both and gives that side
// the addresses 10.209.1.1-100 for the plain senders and 10.209.2.1-100 for the secure ones). The
// receivers run in the other namespace for the whole figure, each in a home of its own: one copy
// of `ryvo --headless` (the plain wire on 2023, the secure channel on 2025) and two copies of the
// plain peer of the exchange figure, `receive` on 3023 and `receive-tls` on 3025, which commit what
// one pass over their ready connections read in one transaction before they acknowledge it, with
// the same file and durability as the program (WAL, synchronous=FULL). The senders are this
// process, one thread with one poll() over all connections, the same for both sides: plain POSIX,
// or OpenSSL with TLS 1.3 and a P-256 certificate of each sender address's own (benchtls.h), the
// same for every connection from that address, as the program pins a peer's certificate.
//
// Four lines, each of a round's program and reference measured one right after the other, the
// sides' order swapped every round: receive-concurrent-10 and -100 (10 and 100 plain senders),
// receive-concurrent-secure-10 and -100 (as many over TLS), higher is better.
//
// The receivers run on the last two processors, the senders on the two before.
//
// For profiling, RYVO_BENCH_WRAP_RECEIVER and RYVO_BENCH_WRAP_REFERENCE, when set, are put before
// the program's and the reference receivers' commands ("valgrind --tool=callgrind"), words split at
// blanks.

#include "benchtls.h"
#include "childprocess.h"
#include "figure.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ryvo::bench;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kAnswerTimeout = 30s;
constexpr auto kRoundTimeout = 120s;
constexpr std::string_view kAcknowledgement = R"({"type":0,"content":"OK"})";

int lastProcessor()
{
    return int(sysconf(_SC_NPROCESSORS_ONLN)) - 1;
}

std::string processors(int first, int last)
{
    first = std::max(0, first);
    last = std::max(first, last);
    return std::to_string(first) + '-' + std::to_string(last);
}

// A receiver for the whole figure, in the receivers' namespace, its output read as it comes.
class Receiver
{
public:
    Receiver(const std::string &name, const std::vector<std::string> &command, const std::string &netns,
             const char *wrapVariable)
        : m_name(name)
    {
        std::vector<std::string> full = {"nsenter", "--net=/var/run/netns/" + netns, "--", "taskset", "-c",
                                         processors(lastProcessor() - 1, lastProcessor())};
        std::stringstream wrap(std::getenv(wrapVariable) ? std::getenv(wrapVariable) : "");
        for (std::string word; wrap >> word;)
            full.push_back(word);
        for (std::string argument : command) {
            if (const std::size_t at = argument.find("{home}"); at != std::string::npos)
                argument.replace(at, 6, m_home.path());
            full.push_back(argument);
        }
        m_child = std::make_unique<ChildProcess>(full, m_home.environment());
        if (!m_child->writeLine("name") || !m_child->readLine(kAnswerTimeout))
            fail(m_name + " did not start");
        m_reader = std::thread([this] {
            while (const std::optional<std::string> line = m_child->readLine(24h)) {
                if (line->starts_with(R"({"event":"message")"))
                    ++m_told;
            }
        });
    }

    ~Receiver() { finish(0); }

    // Ends it; every message sent must have been told.
    void finish(long sent)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_child->writeLine("quit");
        const std::optional<int> status = m_child->finish(kAnswerTimeout);
        m_reader.join();
        if (status != 0)
            fail(m_name + " did not end cleanly on \"quit\"");
        if (sent != 0 && m_told != sent)
            fail(m_name + ": " + std::to_string(m_told.load()) + " of " + std::to_string(sent) + " messages told");
        if (sent != 0)
            std::fprintf(stderr, "receive-concurrent: %s told each of the %ld messages\n", m_name.c_str(), sent);
    }

private:
    std::string m_name;
    TemporaryHome m_home;
    std::unique_ptr<ChildProcess> m_child;
    std::thread m_reader;
    std::atomic<long> m_told{0};
    bool m_finished = false;
};

struct Connection
{
    int fd = -1;
    SSL *ssl = nullptr;
    int sent = 0;
    int acknowledged = 0;
    std::string pending; // read and not yet an acknowledgement
};

// The senders: plain, or over TLS with a context (a key and certificate) per sender address.
class Senders
{
public:
    explicit Senders(std::string receiverAddress)
        : m_receiverAddress(std::move(receiverAddress))
    {
    }

    ~Senders()
    {
        for (auto &[address, context] : m_contexts)
            SSL_CTX_free(context);
    }

    // Messages per second of `senders` connections to `port`, each sending `perSender` messages.
    double round(std::uint16_t port, int senders, int perSender, bool tls)
    {
        std::vector<Connection> connections(static_cast<std::size_t>(senders));
        for (int s = 0; s < senders; ++s)
            open(connections[std::size_t(s)], port, senderAddress(tls, s), tls);
        const Clock::time_point started = Clock::now();
        for (int s = 0; s < senders; ++s)
            sendNext(connections[std::size_t(s)], s);
        long acknowledged = 0;
        const long total = long(senders) * perSender;
        std::vector<pollfd> ready(connections.size());
        while (acknowledged < total) {
            for (std::size_t c = 0; c < connections.size(); ++c)
                ready[c] = {connections[c].fd, POLLIN, 0};
            if (::poll(ready.data(), ready.size(), 1000) < 0 && errno != EINTR)
                fail("poll failed");
            if (Clock::now() - started > kRoundTimeout)
                fail("only " + std::to_string(acknowledged) + " of " + std::to_string(total) + " messages acknowledged in time");
            for (std::size_t c = 0; c < connections.size(); ++c) {
                if (!(ready[c].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                Connection &connection = connections[c];
                const int acks = readAcknowledgements(connection);
                for (int a = 0; a < acks; ++a) {
                    ++acknowledged;
                    if (++connection.acknowledged > connection.sent)
                        fail("an acknowledgement of a message not sent");
                    if (connection.sent < perSender)
                        sendNext(connection, int(c));
                }
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        for (Connection &connection : connections)
            close(connection);
        m_sent[port] += total;
        return double(total) / seconds;
    }

    // Messages sent to `port` so far, over all rounds.
    long sentTo(std::uint16_t port) const
    {
        const auto found = m_sent.find(port);
        return found == m_sent.end() ? 0 : found->second;
    }

private:
    static std::string senderAddress(bool tls, int sender)
    {
        return "10.209." + std::to_string(tls ? 2 : 1) + '.' + std::to_string(sender + 1);
    }

    void open(Connection &connection, std::uint16_t port, const std::string &from, bool tls)
    {
        connection.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        const int on = 1;
        if (connection.fd < 0 || ::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1
            || ::inet_pton(AF_INET, m_receiverAddress.c_str(), &to.sin_addr) != 1
            || ::bind(connection.fd, reinterpret_cast<const sockaddr *>(&source), sizeof source) != 0
            || ::connect(connection.fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0
            || ::setsockopt(connection.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
            fail("cannot connect from " + from + " to port " + std::to_string(port) + ": " + std::strerror(errno));
        if (tls) {
            SSL_CTX *&context = m_contexts[from];
            if (!context)
                context = tls::newContext(false);
            connection.ssl = SSL_new(context);
            if (!connection.ssl || SSL_set_fd(connection.ssl, connection.fd) != 1 || SSL_connect(connection.ssl) != 1)
                tls::failed("no TLS handshake from " + from + " to port " + std::to_string(port));
            if (!tls::samePeer(m_pinned[port], connection.ssl))
                fail("the receiver on port " + std::to_string(port) + " showed no certificate or another one");
        }
        ::fcntl(connection.fd, F_SETFL, ::fcntl(connection.fd, F_GETFL) | O_NONBLOCK);
    }

    static void sendNext(Connection &connection, int sender)
    {
        const std::string message = R"({"content":"receive message )" + std::to_string(++connection.sent) + " of sender "
            + std::to_string(sender) + R"(","name":"","type":"1"})";
        // One message a write (a record over TLS); the socket's buffer is empty with one in flight.
        const bool written = connection.ssl
            ? SSL_write(connection.ssl, message.data(), int(message.size())) == int(message.size())
            : ::send(connection.fd, message.data(), message.size(), MSG_NOSIGNAL) == ssize_t(message.size());
        if (!written)
            fail("a message was not written whole");
    }

    // The acknowledgements that came, whole, on `connection`.
    static int readAcknowledgements(Connection &connection)
    {
        char chunk[4096];
        for (;;) {
            ssize_t n;
            if (connection.ssl) {
                const int got = SSL_read(connection.ssl, chunk, sizeof chunk);
                if (got <= 0) {
                    const int error = SSL_get_error(connection.ssl, got);
                    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
                        break;
                    fail("the receiver ended a secure connection");
                }
                n = got;
            } else {
                n = ::recv(connection.fd, chunk, sizeof chunk, 0);
                if (n < 0 && (errno == EAGAIN || errno == EINTR))
                    break;
                if (n <= 0)
                    fail("the receiver ended a connection");
            }
            connection.pending.append(chunk, std::size_t(n));
        }
        int acks = 0;
        std::size_t at = 0;
        for (std::size_t found; (found = connection.pending.find(kAcknowledgement, at)) != std::string::npos;) {
            ++acks;
            at = found + kAcknowledgement.size();
        }
        if (at > 0)
            connection.pending.erase(0, at);
        return acks;
    }

    static void close(Connection &connection)
    {
        if (connection.ssl) {
            SSL_shutdown(connection.ssl);
            SSL_free(connection.ssl);
        }
        ::close(connection.fd);
    }

    std::string m_receiverAddress;
    std::map<std::string, SSL_CTX *> m_contexts;
    std::map<std::uint16_t, std::string> m_pinned;
    std::map<std::uint16_t, long> m_sent;
};

} // namespace

int main(int argc, char *argv[])
{
    setProgramName("receive-concurrent");
    if (argc != 5)
        fail("usage: ryvo_bench_receive <ryvo> <plain peer> <receivers' namespace> <receivers' address>");
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int p = std::max(0, lastProcessor() - 3); p <= std::max(0, lastProcessor() - 2); ++p)
            CPU_SET(p, &set);
        pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    }
    const std::string netns = argv[3];
    Receiver program("the program", {argv[1], "--headless"}, netns, "RYVO_BENCH_WRAP_RECEIVER");
    Receiver plain("the plain receiver", {argv[2], "receive", "{home}/chatdb.db", "3023"}, netns, "RYVO_BENCH_WRAP_REFERENCE");
    Receiver tls("the TLS receiver", {argv[2], "receive-tls", "{home}/chatdb.db", "3025"}, netns, "RYVO_BENCH_WRAP_REFERENCE");
    Senders senders(argv[4]);

    // Each sender's messages a round: as many messages in all for 10 senders as for 100.
    struct Line
    {
        int senders;
        int perSender;
        bool tls;
    };
    const std::vector<Line> lines = {{10, 1000, false}, {100, 100, false}, {10, 1000, true}, {100, 100, true}};
    const std::vector<Figure> figures = {
        {.name = "receive-concurrent-10", .unit = "msg/s", .better = Better::Higher, .rounds = 15},
        {.name = "receive-concurrent-100", .unit = "msg/s", .better = Better::Higher, .rounds = 15},
        {.name = "receive-concurrent-secure-10", .unit = "msg/s", .better = Better::Higher, .rounds = 15},
        {.name = "receive-concurrent-secure-100", .unit = "msg/s", .better = Better::Higher, .rounds = 15},
    };
    const std::vector<Outcome> outcomes = compare(
        figures,
        [&] {
            std::vector<double> rates;
            for (const Line &line : lines)
                rates.push_back(senders.round(line.tls ? 2025 : 2023, line.senders, line.perSender, line.tls));
            return rates;
        },
        [&] {
            std::vector<double> rates;
            for (const Line &line : lines)
                rates.push_back(senders.round(line.tls ? 3025 : 3023, line.senders, line.perSender, line.tls));
            return rates;
        });
    // Plain and secure messages reach the program's one copy.
    program.finish(senders.sentTo(2023) + senders.sentTo(2025));
    plain.finish(senders.sentTo(3023));
    tls.finish(senders.sentTo(3025));
    for (std::size_t f = 0; f < figures.size(); ++f)
        printLine(figures[f], outcomes[f]);
    return 0;
}
