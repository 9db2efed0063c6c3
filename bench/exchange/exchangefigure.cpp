// The exchange figure: one message at a time between two copies of a program, each copy in a
// network namespace of its own, joined by a veth pair (bench/figures/exchange makes them). Each
// message is timed from writing the "send <address> <text>" line to the sending copy's standard
// input to reading its {"event":"delivered",...} line: the sending copy stores the message, writes
// it, and on the receiving copy's acknowledgement (which comes once the receiving copy has
// committed the row) marks it delivered and says so. The receiving copy's own output is read as
// it comes, by a thread of its own, as a front reading it would.
//
//   ryvo_bench_exchange <ryvo> <plain peer> <program namespaces> <reference namespaces>
//
// A namespace argument is "SENDER-NAMESPACE,RECEIVER-NAMESPACE,RECEIVER-ADDRESS". The program is
// two copies of `ryvo --headless`; the reference is the plain pair of plainpeer.cpp doing the same
// durable work with the same lines. The program runs twice: as it is, so the copies talk over the
// secure channel (TLS 1.3 on 2025, their default), and with the secure channel off in both copies,
// so they talk on the plain wire (2023) as the reference does. The secure channel is turned off the
// way the program documents for a damaged identity: each copy's home gets an identity.pem that holds
// no key, which the program reports, leaves in place and runs on without the secure channel (nothing
// listens on 2025, so the sender finds the peer plain at its first attempt).
//
// All three pairs run for the whole figure, each in its own two namespaces, started before the
// warm-up round, so a round measures messages on connections that are up. A round measures both
// program pairs on the program side and the reference pair on the other, the sides' order swapped
// every round. Prints four lines: exchange and exchange-p99 (the secure copies: the median message
// of each round and its 99th percentile, µs) and exchange-plain and exchange-plain-p99 (the plain
// copies), each against the reference's same round; lower is better for all.
//
// Each copy may be given arguments and environment variables of its own (Copy): a figure that
// compares two ways of running the program (another channel between the copies, say) puts the
// other way on the reference side, measured in the same rounds.
//
// For profiling, RYVO_BENCH_WRAP_SENDER and RYVO_BENCH_WRAP_RECEIVER, when set, are put before the
// program's sending and receiving copy ("strace -c -o FILE", "perf record -g -o FILE"), words
// split at blanks; RYVO_BENCH_WRAP_PLAIN_SENDER and RYVO_BENCH_WRAP_PLAIN_RECEIVER before the
// reference's.
//
// The sending copies and this process's main thread run on the last processor, the receiving
// copies and the threads reading their output on the one before (the same for both pairs): left
// to the scheduler, a copy's processor changed from round to round, and so did its latencies.

#include "childprocess.h"
#include "figure.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace ryvo::bench;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kMessagesPerRound = 1000;
constexpr auto kAnswerTimeout = 30s;
constexpr std::string_view kHome = "{home}";

// One copy of a program: its command (without the namespace and processor it is put in; "{home}"
// in an argument stands for the copy's home folder), the variables added to its home's
// environment, and files written into its home before it starts (path inside the home, content).
struct Copy
{
    std::vector<std::string> command;
    std::vector<std::string> environment;
    std::vector<std::pair<std::string, std::string>> files;
};

// Where the program keeps its identity, inside a home of TemporaryHome's layout.
constexpr const char *kIdentityInHome = "data/RYVO/ryvo/identity.pem";

struct Namespaces
{
    std::string sender;
    std::string receiver;
    std::string receiverAddress;
};

Namespaces namespacesOf(const std::string &argument)
{
    std::vector<std::string> parts;
    std::stringstream stream(argument);
    for (std::string part; std::getline(stream, part, ',');)
        parts.push_back(part);
    if (parts.size() != 3)
        fail("not SENDER-NAMESPACE,RECEIVER-NAMESPACE,RECEIVER-ADDRESS: " + argument);
    return {parts[0], parts[1], parts[2]};
}

int processorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return CPU_COUNT(&set);
}

// The processors of the sending and of the receiving side.
int senderProcessor()
{
    return int(sysconf(_SC_NPROCESSORS_ONLN)) - 1;
}

int receiverProcessor()
{
    return std::max(0, senderProcessor() - 1);
}

void pinThisThread(int processor)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// A copy started in `netns` on `processor`, in a home of its own.
class RunningCopy
{
public:
    RunningCopy(const Copy &copy, const std::string &netns, int processor)
    {
        std::vector<std::string> command = {"nsenter", "--net=/var/run/netns/" + netns, "--", "taskset", "-c",
                                            std::to_string(processor)};
        for (std::string argument : copy.command) {
            for (std::size_t at = argument.find(kHome); at != std::string::npos; at = argument.find(kHome))
                argument.replace(at, kHome.size(), m_home.path());
            command.push_back(std::move(argument));
        }
        for (const auto &[path, content] : copy.files) {
            const std::filesystem::path file = std::filesystem::path(m_home.path()) / path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << content;
            std::error_code error;
            std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                         error);
            if (error)
                fail("cannot write " + file.string());
        }
        std::vector<std::string> environment = m_home.environment();
        environment.insert(environment.end(), copy.environment.begin(), copy.environment.end());
        m_child = std::make_unique<ChildProcess>(command, environment);
        m_name = copy.command.back() == "--headless" ? "ryvo" : copy.command.front();
        // Its first answer tells it is up (the program listens before it reads its input).
        if (!m_child->writeLine("name") || !m_child->readLine(kAnswerTimeout))
            fail(m_name + " did not start");
    }

    ChildProcess &child() { return *m_child; }
    const std::string &name() const { return m_name; }
    const std::string &homePath() const { return m_home.path(); }

private:
    TemporaryHome m_home;
    std::unique_ptr<ChildProcess> m_child;
    std::string m_name;
};

// Two copies talking, for the whole figure.
class Pair
{
public:
    Pair(const std::string &name, const Copy &sender, const Copy &receiver, const Namespaces &namespaces)
        : m_name(name)
        , m_address(namespaces.receiverAddress)
        , m_receiver(receiver, namespaces.receiver, receiverProcessor())
        , m_sender(sender, namespaces.sender, senderProcessor())
    {
        m_reader = std::thread([this] {
            pinThisThread(receiverProcessor());
            while (const std::optional<std::string> line = m_receiver.child().readLine(24h)) {
                if (line->starts_with(R"({"event":"message")"))
                    ++m_received;
            }
        });
    }

    ~Pair() { finish(); }

    // Microseconds of each of `count` messages, one at a time.
    std::vector<double> exchange(int count)
    {
        std::vector<double> latencies;
        latencies.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            const std::string text = "exchange message " + std::to_string(++m_sent) + " of " + m_name;
            const Clock::time_point started = Clock::now();
            if (!m_sender.child().writeLine("send " + m_address + ' ' + text))
                fail(m_name + ": the sender does not read its input");
            bool sent = false;
            for (;;) {
                const std::optional<std::string> line = m_sender.child().readLine(kAnswerTimeout);
                if (!line)
                    fail(m_name + ": no answer to message " + std::to_string(m_sent));
                if (*line == R"({"sent":true})" || line->starts_with(R"({"sent":true,)")) {
                    sent = true;
                } else if (line->starts_with(R"({"sent":)")) {
                    fail(m_name + ": message " + std::to_string(m_sent) + " not sent: " + *line);
                } else if (line->starts_with(R"({"event":"delivered")")) {
                    if (!sent || line->find(text) == std::string::npos)
                        fail(m_name + ": a delivered event out of turn: " + *line);
                    break;
                }
            }
            latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
        }
        return latencies;
    }

    // Ends both copies; every message must have reached the receiving one.
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        for (RunningCopy *copy : {&m_sender, &m_receiver}) {
            copy->child().writeLine("quit");
            if (copy->child().finish(kAnswerTimeout) != 0)
                fail(m_name + ": " + copy->name() + " did not end cleanly on \"quit\"");
        }
        m_reader.join();
        if (m_received != m_sent)
            fail(m_name + ": " + std::to_string(m_received.load()) + " of " + std::to_string(m_sent)
                 + " messages told by the receiving copy");
        std::fprintf(stderr, "%s: %d messages sent, each delivered and told by the receiving copy\n", m_name.c_str(),
                     m_sent);
    }

private:
    std::string m_name;
    std::string m_address;
    RunningCopy m_receiver;
    RunningCopy m_sender;
    std::thread m_reader;
    std::atomic<int> m_received{0};
    int m_sent = 0;
    bool m_finished = false;
};

// The round's median and 99th percentile.
std::vector<double> summary(const std::vector<double> &latencies)
{
    return {median(latencies), percentile(latencies, 0.99)};
}

} // namespace

int main(int argc, char *argv[])
{
    setProgramName("exchange");
    if (argc != 7)
        fail("usage: ryvo_bench_exchange <ryvo> <plain peer> <program namespaces> <plain program namespaces> "
             "<reference namespaces> <TLS reference namespaces>");
    const std::string ryvo = argv[1];
    const std::string plain = argv[2];
    if (processorCount() < 2)
        std::fprintf(stderr, "exchange: one processor only; both sides of each pair share it\n");
    pinThisThread(senderProcessor());

    const Copy program{{ryvo, "--headless"}, {}};
    const auto wrapped = [](const char *variable, Copy copy) {
        std::vector<std::string> words;
        std::stringstream stream(std::getenv(variable) ? std::getenv(variable) : "");
        for (std::string word; stream >> word;)
            words.push_back(word);
        copy.command.insert(copy.command.begin(), words.begin(), words.end());
        return copy;
    };
    const Copy plainSender{{plain, "send", "{home}/data/chatdb.db", "2023"}, {}};
    const Copy plainReceiver{{plain, "receive", "{home}/data/chatdb.db", "2023"}, {}};
    const Copy tlsSender{{plain, "send-tls", "{home}/data/chatdb.db", "2025"}, {}, {}};
    const Copy tlsReceiver{{plain, "receive-tls", "{home}/data/chatdb.db", "2025"}, {}, {}};

    Copy programOnPlainWire = program;
    programOnPlainWire.files.emplace_back(kIdentityInHome, "no identity: the secure channel is off for this copy\n");

    Pair programPair("program", wrapped("RYVO_BENCH_WRAP_SENDER", program), wrapped("RYVO_BENCH_WRAP_RECEIVER", program),
                     namespacesOf(argv[3]));
    Pair plainProgramPair("program on the plain wire", wrapped("RYVO_BENCH_WRAP_SENDER", programOnPlainWire),
                          wrapped("RYVO_BENCH_WRAP_RECEIVER", programOnPlainWire), namespacesOf(argv[4]));
    Pair referencePair("reference", wrapped("RYVO_BENCH_WRAP_PLAIN_SENDER", plainSender),
                       wrapped("RYVO_BENCH_WRAP_PLAIN_RECEIVER", plainReceiver), namespacesOf(argv[5]));
    Pair tlsPair("TLS reference", wrapped("RYVO_BENCH_WRAP_TLS_SENDER", tlsSender),
                 wrapped("RYVO_BENCH_WRAP_TLS_RECEIVER", tlsReceiver), namespacesOf(argv[6]));

    const std::vector<Figure> figures = {
        {.name = "exchange", .unit = "us", .better = Better::Lower, .decimals = 1, .rounds = 21},
        {.name = "exchange-p99", .unit = "us", .better = Better::Lower, .decimals = 1, .rounds = 21},
        {.name = "exchange-plain", .unit = "us", .better = Better::Lower, .decimals = 1, .rounds = 21},
        {.name = "exchange-plain-p99", .unit = "us", .better = Better::Lower, .decimals = 1, .rounds = 21},
        {.name = "exchange-secure-floor", .unit = "us", .better = Better::Lower, .decimals = 1, .rounds = 21},
        {.name = "exchange-secure-floor-p99", .unit = "us", .better = Better::Lower, .decimals = 1, .rounds = 21},
    };
    const std::vector<Outcome> outcomes = compare(
        figures,
        [&] {
            const std::vector<double> secure = summary(programPair.exchange(kMessagesPerRound));
            const std::vector<double> plainWire = summary(plainProgramPair.exchange(kMessagesPerRound));
            return std::vector<double>{secure[0], secure[1], plainWire[0], plainWire[1], secure[0], secure[1]};
        },
        [&] {
            // The one plain reference round stands beside both of the program's, the TLS pair's
            // beside the secure copies.
            const std::vector<double> plainPair = summary(referencePair.exchange(kMessagesPerRound));
            const std::vector<double> tls = summary(tlsPair.exchange(kMessagesPerRound));
            return std::vector<double>{plainPair[0], plainPair[1], plainPair[0], plainPair[1], tls[0], tls[1]};
        });
    programPair.finish();
    plainProgramPair.finish();
    referencePair.finish();
    tlsPair.finish();
    for (std::size_t f = 0; f < figures.size(); ++f)
        printLine(figures[f], outcomes[f]);
    std::fprintf(stderr, "exchange: the TLS reference's median %.1f us against the plain reference's %.1f us (%.2f)\n",
                 outcomes[4].reference.median, outcomes[0].reference.median,
                 outcomes[4].reference.median / outcomes[0].reference.median);
    return 0;
}
