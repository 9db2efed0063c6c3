// Chat message throughput over loopback, 10,000 messages per run.
//
//   Acked:      TCPClient sends one message, waits for its acknowledgement, sends the next. The
//               receiving TCPServer runs on its own thread (as a peer would run in its own
//               process) and stores every message in a real history file, as the routing does.
//   AckedNoStore: the same without the history file, to tell the transport's share from the store's.
//   BackToBack: the same messages written without waiting; every one must come back
//               acknowledged and be stored (the counters "lost_acks" and "lost_rows" say how many
//               did not).
//   StoreOnly:  the same rows inserted through chatDB alone, without the network.
//   PosixPingPong: the reference, a blocking POSIX client and server thread exchanging the same
//               bytes (message, then 25-byte acknowledgement) with TCP_NODELAY and no storage.
//
// At the end the ratio Acked / PosixPingPong of messages per second is printed. The specified
// console lines are still built and passed to Qt's message handler, which drops them here so
// that the terminal's speed is not measured.

#include "quietconsole.h"
#include "store/chatdb.h"
#include "store/message.h"
#include "transport/tcpclient.h"
#include "transport/tcpserver.h"
#include "transport/wireformat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kMessages = 10'000;
constexpr int kTimeoutMs = 120'000;

std::vector<QByteArray> benchMessages()
{
    std::vector<QByteArray> messages;
    messages.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i)
        messages.push_back(ryvo::wire::textMessage(QStringLiteral("bench message %1").arg(i)));
    return messages;
}

// The receiving side: a TCPServer and a history file on a thread of their own. The callback does
// what the routing does with a received message: parse it, build the record, insert it.
class Receiver
{
public:
    Receiver(const QString &folder, bool store)
        : m_storeEnabled(store)
    {
        m_thread.start();
        m_anchor = new QObject;
        m_anchor->moveToThread(&m_thread);
        QMetaObject::invokeMethod(m_anchor, [this, folder] {
            m_store = std::make_unique<ryvo::chatDB>();
            m_opened = m_store->initDB(folder).has_value();
            m_server = std::make_unique<ryvo::TCPServer>(0, QHostAddress(QHostAddress::LocalHost));
            m_server->start([this](int status, const QString &address, const QString &text, const QString &) {
                return onEvent(status, address, text);
            });
            m_port = m_server->serverPort();
        }, Qt::BlockingQueuedConnection);
    }

    ~Receiver()
    {
        QMetaObject::invokeMethod(m_anchor, [this] {
            m_server.reset();
            m_store->closeDB();
            m_store.reset();
            delete m_anchor;
        }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    bool ready() const { return m_opened && m_port != 0; }
    quint16 port() const { return m_port; }
    int stored() const { return m_stored.load(); }

private:
    ryvo::Result<void> onEvent(int status, const QString &address, const QString &text)
    {
        if (status != ryvo::TCPServer::kMessageReceived)
            return {};
        const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
        const QJsonValue type = object.value(QStringLiteral("type"));
        const QJsonValue content = object.value(QStringLiteral("content"));
        if (!type.isString() || !content.isString())
            return ryvo::failure(QStringLiteral("not a chat message"));
        const ryvo::Message message = ryvo::Message::received(address, type.toString(), content.toString());
        if (!m_storeEnabled || m_store->insertMessage(message))
            ++m_stored;
        return {};
    }

    QThread m_thread;
    QObject *m_anchor = nullptr;
    std::unique_ptr<ryvo::chatDB> m_store;
    std::unique_ptr<ryvo::TCPServer> m_server;
    bool m_storeEnabled;
    bool m_opened = false;
    quint16 m_port = 0;
    std::atomic<int> m_stored{0};
};

// Rows in the history file, read through a connection of its own.
int storedRows(const QString &folder)
{
    int rows = -1;
    const QString name = QStringLiteral("bench.count");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(folder + QStringLiteral("/chatdb.db"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM message")) && query.next())
                rows = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

bool connectClient(ryvo::TCPClient &client)
{
    QEventLoop loop;
    bool connected = false;
    client.connect(QStringLiteral("bench"), QStringLiteral("127.0.0.1"), [&](const QString &, const QString &, bool ok) {
        connected = ok;
        loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return connected;
}

void runQt(benchmark::State &state, bool waitForEachAck, bool store = true)
{
    const std::vector<QByteArray> messages = benchMessages();
    qint64 lostAcks = 0;
    qint64 lostRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto receiver = std::make_unique<Receiver>(folder.path(), store);
        ryvo::TCPClient client(receiver->port());
        if (!receiver->ready() || !connectClient(client)) {
            state.SkipWithError("receiver not ready or connection failed");
            break;
        }
        QEventLoop loop;
        int acked = 0;
        QObject::connect(&client, &ryvo::TCPClient::acknowledged, &loop, [&] {
            ++acked;
            if (acked == kMessages)
                loop.quit();
            else if (waitForEachAck)
                client.sendData(messages[std::size_t(acked)]);
        });
        QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
        state.ResumeTiming();

        if (waitForEachAck) {
            client.sendData(messages.front());
        } else {
            for (const QByteArray &message : messages)
                client.sendData(message);
        }
        loop.exec();

        state.PauseTiming();
        client.disconnect();
        const int handled = receiver->stored();
        receiver.reset();
        lostAcks += kMessages - acked;
        lostRows += kMessages - (store ? storedRows(folder.path()) : handled);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.counters["lost_acks"] = double(lostAcks);
    state.counters["lost_rows"] = double(lostRows);
}

void Acked(benchmark::State &state)
{
    runQt(state, true);
}

void AckedNoStore(benchmark::State &state)
{
    runQt(state, true, false);
}

void BackToBack(benchmark::State &state)
{
    runQt(state, false);
}

// The store's share on its own: the same rows inserted one by one, no network.
void StoreOnly(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        ryvo::chatDB store;
        if (!store.initDB(folder.path())) {
            state.SkipWithError("cannot open the history file");
            break;
        }
        state.ResumeTiming();

        for (int i = 0; i < kMessages; ++i) {
            store.insertMessage(ryvo::Message::received(QStringLiteral("127.0.0.1"),
                                                        QString::fromLatin1(ryvo::Message::kTextType),
                                                        QStringLiteral("bench message %1").arg(i)));
        }

        state.PauseTiming();
        store.closeDB();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

bool readExactly(int fd, char *buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool writeAll(int fd, const char *buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buffer + done, size - done);
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

void setNoDelay(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void PosixPingPong(benchmark::State &state)
{
    const std::vector<QByteArray> messages = benchMessages();
    const QByteArray ack = ryvo::wire::acknowledgement();
    for (auto _ : state) {
        state.PauseTiming();
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(listener, 1) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            state.SkipWithError("cannot listen");
            break;
        }
        std::thread server([&] {
            const int fd = ::accept(listener, nullptr, nullptr);
            setNoDelay(fd);
            std::vector<char> buffer;
            for (const QByteArray &message : messages) {
                buffer.resize(std::size_t(message.size()));
                if (!readExactly(fd, buffer.data(), buffer.size()) || !writeAll(fd, ack.constData(), std::size_t(ack.size())))
                    break;
            }
            ::close(fd);
        });
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            state.SkipWithError("cannot connect");
            server.join();
            break;
        }
        setNoDelay(client);
        char reply[64];
        state.ResumeTiming();

        for (const QByteArray &message : messages) {
            if (!writeAll(client, message.constData(), std::size_t(message.size()))
                || !readExactly(client, reply, std::size_t(ack.size()))) {
                state.SkipWithError("exchange failed");
                break;
            }
        }

        state.PauseTiming();
        ::close(client);
        server.join();
        ::close(listener);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

BENCHMARK(Acked)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(AckedNoStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BackToBack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(StoreOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(PosixPingPong)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Keeps each benchmark's messages per second so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end())
                m_rates[run.run_name.function_name] = items->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio() const
    {
        const auto acked = m_rates.find("Acked");
        const auto reference = m_rates.find("PosixPingPong");
        if (acked == m_rates.end() || reference == m_rates.end() || reference->second <= 0)
            return;
        std::printf("Acked: %.0f msgs/s, PosixPingPong: %.0f msgs/s, ratio %.2f (target >= 0.5)\n",
                    acked->second, reference->second, acked->second / reference->second);
    }

private:
    std::map<std::string, double> m_rates;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ryvo::bench::quietConsole();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio();
    return 0;
}
