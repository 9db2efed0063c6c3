// The figures of the message path, each measured side by side with a plain reference in the same
// run, in the rounds of figure.h. Called as `ryvo_figures NAME`; prints its table lines on stdout
// and everything else on stderr. Exits non-zero when the figure could not be measured.
//
//   messages        Acknowledged messages per second with one message in flight: the real
//                   TCPClient sending to a real home state (message server, routing, history
//                   file) on a thread of its own, as a peer's process would run. Reference: a
//                   plain POSIX client and server exchanging the same bytes, the server inserting
//                   the row through SQLite's C API (same table, indexes and pragmas, statement
//                   prepared once) before it acknowledges. Higher is better.
//   messages-secure The same as `messages` over the secure channel (TLS 1.3 on the home state's
//                   secure port, both certificates), the connection made once before the clock
//                   starts. Reference: the same program on the plain wire, in the same rounds.
//                   Higher is better.
//   messages-burst  10,000 messages over 10 connections, one in flight on each as the program's
//                   senders write them, until every one is acknowledged; the server commits what
//                   arrives together. Every row is then counted in the file. Reference: plain
//                   clients writing the same messages the same way to a plain group-commit server
//                   (one transaction per pass of its loop over the readable connections, then the
//                   acknowledgements), the same file and durability. Higher is better.
//
// Both sides keep the history file as the program does (WAL, synchronous=FULL): a message is
// acknowledged once its commit is on disk.
//   history         Two lines, history-quiet and history-busy: microseconds per history read
//                   (the newest 100 rows of a conversation) of a quiet peer (10 rows) and of a
//                   busy one (100,000 rows) in a file of 1,000,000 rows, through chatDB.
//                   Reference: the same statement prepared once and stepped through SQLite's C
//                   API. Lower is better.
//   search          Milliseconds for the first 100 results (newest first, excerpts marked) of a
//                   search of two words, one of them a prefix, in the same 1,000,000 rows, through
//                   the store's search index. Reference: the same FTS5 statement and expression
//                   prepared once and stepped through SQLite's C API. Lower is better.
//   scrollback      Microseconds for a page of the 100 messages before a row deep in the busy
//                   conversation (half way back through its 100,000 rows), through chatDB.
//                   Reference: the same statement through SQLite's C API. Lower is better.

#include "figure.h"
#include "offer/listdownloads.h"
#include "quietconsole.h"
#include "security/identity.h"
#include "security/tlssettings.h"
#include "shell/homestate.h"
#include "store/chatdb.h"
#include "store/searchindex.h"
#include "store/statements.h"
#include "transport/tcpclient.h"
#include "transport/tcpserver.h"
#include "transport/wireformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ryvo::bench;

constexpr int kOneAtATimeMessages = 1500;
constexpr int kBurstConnections = 10;
constexpr int kBurstPerConnection = 1000;
constexpr int kTimeoutMs = 120'000;

quint16 freeTcpPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        fail("no free TCP port");
    return server.serverPort();
}

quint16 freeUdpPort()
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::LocalHost, 0))
        fail("no free UDP port");
    return socket.localPort();
}

QByteArray benchMessage(int connection, int i)
{
    return ryvo::wire::textMessage(QStringLiteral("bench message %1 on %2").arg(i).arg(connection));
}

struct Sqlite
{
    sqlite3 *db = nullptr;
    explicit Sqlite(const std::string &path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
    {
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
            fail("cannot open " + path + ": " + sqlite3_errmsg(db));
    }
    ~Sqlite() { sqlite3_close_v2(db); }
    void exec(const char *statement) const
    {
        char *error = nullptr;
        if (sqlite3_exec(db, statement, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string reason = error ? error : "?";
            sqlite3_free(error);
            fail(std::string(statement) + ": " + reason);
        }
    }
    sqlite3_stmt *prepare(const char *statement) const
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v3(db, statement, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            fail(std::string(statement) + ": " + sqlite3_errmsg(db));
        return stmt;
    }
};

int countRows(const QString &folder)
{
    const Sqlite file(QDir(folder).filePath(QString::fromLatin1(ryvo::chatDB::kFileName)).toStdString(),
                      SQLITE_OPEN_READONLY);
    sqlite3_stmt *stmt = file.prepare("SELECT count(*) FROM message");
    const int rows = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return rows;
}

// The receiving program: a home state (message server, routing, history file) on a thread of its
// own, on loopback with free ports.
class Receiver
{
public:
    // `secure`: the home state also listens for the secure channel, with an identity of its own.
    // `peerPort`: where the home state's outboxes reach their peers' message servers.
    explicit Receiver(const QString &folder, bool secure = false, quint16 peerPort = 2023)
    {
        m_thread.start();
        m_anchor = new QObject;
        m_anchor->moveToThread(&m_thread);
        m_port = freeTcpPort();
        m_securePort = secure ? freeTcpPort() : 0;
        QMetaObject::invokeMethod(m_anchor, [this, folder, peerPort] {
            ryvo::HomeState::Endpoints endpoints;
            endpoints.messagePort = m_port;
            endpoints.messageAddress = QHostAddress(QHostAddress::LocalHost);
            endpoints.discoveryPort = freeUdpPort();
            endpoints.broadcastAddress = QHostAddress(QHostAddress::LocalHost);
            endpoints.dataFolder = folder;
            // The plain wire only, unless the secure channel is what is measured.
            endpoints.securePort = m_securePort;
            endpoints.peerSecurePort = 0;
            endpoints.fileSecurePort = 0;
            endpoints.peerMessagePort = peerPort;
            m_home = std::make_unique<ryvo::HomeState>(m_downloads, endpoints);
            m_home->initState();
        }, Qt::BlockingQueuedConnection);
    }

    ~Receiver()
    {
        QMetaObject::invokeMethod(m_anchor, [this] {
            m_home.reset();
            delete m_anchor;
        }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    quint16 port() const { return m_port; }
    quint16 securePort() const { return m_securePort; }
    // Runs `job` with the home state on its thread, later.
    void onHome(std::function<void(ryvo::HomeState &home, QObject *context)> job)
    {
        QMetaObject::invokeMethod(m_anchor, [this, job = std::move(job)] { job(*m_home, m_anchor); });
    }

    // Starts timing the turns of the home state's event loop: a timer asks for a turn every
    // millisecond, and the longest wait between two of its turns is kept.
    void startHeartbeat()
    {
        m_longestGapNs = 0;
        QMetaObject::invokeMethod(m_anchor, [this] {
            m_heartbeat = new QTimer(m_anchor);
            m_heartbeat->setTimerType(Qt::PreciseTimer);
            m_heartbeat->setInterval(1);
            m_beatClock.start();
            m_lastBeatNs = 0;
            QObject::connect(m_heartbeat, &QTimer::timeout, m_anchor, [this] {
                const qint64 now = m_beatClock.nsecsElapsed();
                m_longestGapNs = std::max(m_longestGapNs.load(), now - m_lastBeatNs);
                m_lastBeatNs = now;
            });
            m_heartbeat->start();
        }, Qt::BlockingQueuedConnection);
    }
    // Stops timing; the longest time, in milliseconds, the loop did not run since startHeartbeat().
    double stopHeartbeat()
    {
        QMetaObject::invokeMethod(m_anchor, [this] {
            const qint64 now = m_beatClock.nsecsElapsed();
            m_longestGapNs = std::max(m_longestGapNs.load(), now - m_lastBeatNs);
            delete std::exchange(m_heartbeat, nullptr);
        }, Qt::BlockingQueuedConnection);
        return double(m_longestGapNs.load()) / 1e6;
    }

private:
    QThread m_thread;
    QObject *m_anchor = nullptr;
    ryvo::ListDownloads m_downloads;
    std::unique_ptr<ryvo::HomeState> m_home;
    quint16 m_port = 0;
    quint16 m_securePort = 0;
    QTimer *m_heartbeat = nullptr;
    QElapsedTimer m_beatClock;
    qint64 m_lastBeatNs = 0;
    std::atomic<qint64> m_longestGapNs{0};
};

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

bool connectSecureClient(ryvo::TCPClient &client, quint16 port, const ryvo::Identity &identity)
{
    QEventLoop loop;
    bool connected = false;
    ryvo::TCPClient::SecureAttempt secure;
    secure.port = port;
    secure.configuration = ryvo::tls::configuration(identity);
    secure.acceptPeer = [](const QString &) { return true; };
    client.connectSecure(QStringLiteral("bench"), QStringLiteral("127.0.0.1"), secure,
                         [&](const QString &, const QString &, bool ok) {
                             connected = ok;
                             loop.quit();
                         });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return connected;
}

// Messages per second, one in flight, through the real client and home state; over the secure
// channel with `identity` as the sender's.
double programOneAtATime(int count, const ryvo::Identity *identity = nullptr)
{
    std::vector<QByteArray> messages;
    for (int i = 0; i < count; ++i)
        messages.push_back(benchMessage(0, i));
    QTemporaryDir folder;
    double rate = 0;
    {
        Receiver receiver(folder.path(), identity != nullptr);
        ryvo::TCPClient client(receiver.port());
        if (!(identity ? connectSecureClient(client, receiver.securePort(), *identity) : connectClient(client)))
            fail("the client cannot connect to the home state");
        QEventLoop loop;
        int acked = 0;
        QObject::connect(&client, &ryvo::TCPClient::acknowledged, &loop, [&] {
            if (++acked == count)
                loop.quit();
            else
                client.sendData(messages[std::size_t(acked)]);
        });
        QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        client.sendData(messages.front());
        loop.exec();
        const qint64 ns = clock.nsecsElapsed();
        client.disconnect();
        if (acked != count)
            fail("one at a time: " + std::to_string(acked) + " of " + std::to_string(count) + " acknowledged");
        rate = count / (double(ns) / 1e9);
    }
    if (const int rows = countRows(folder.path()); rows != count)
        fail("one at a time: " + std::to_string(rows) + " rows stored of " + std::to_string(count));
    return rate;
}

// The longest time, in milliseconds, the home state's event loop did not run while `count`
// messages arrived one at a time and were stored (every flush of the process slowed down by the
// figure's script); with `count` 0, over an idle second instead.
double programStall(int count)
{
    QTemporaryDir folder;
    double stall = 0;
    {
        Receiver receiver(folder.path());
        ryvo::TCPClient client(receiver.port());
        if (!connectClient(client))
            fail("the client cannot connect to the home state");
        QEventLoop loop;
        int acked = 0;
        QObject::connect(&client, &ryvo::TCPClient::acknowledged, &loop, [&] {
            if (++acked == count)
                loop.quit();
            else
                client.sendData(benchMessage(0, acked));
        });
        receiver.startHeartbeat();
        if (count > 0) {
            QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
            client.sendData(benchMessage(0, 0));
        } else {
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        }
        loop.exec();
        stall = receiver.stopHeartbeat();
        client.disconnect();
        if (acked != count)
            fail("stall: " + std::to_string(acked) + " of " + std::to_string(count) + " acknowledged");
    }
    if (const int rows = countRows(folder.path()); rows != count)
        fail("stall: " + std::to_string(rows) + " rows stored of " + std::to_string(count));
    return stall;
}

// The same while the home state sends `count` texts one after the other, each once the one
// before was delivered (stored, written, acknowledged, its delivery mark stored), to a message
// server on this thread that acknowledges without storing; with `count` 0, over an idle second.
double programSendStall(int count)
{
    QTemporaryDir folder;
    const quint16 peerPort = freeTcpPort();
    ryvo::TCPServer peer(peerPort, QHostAddress(QHostAddress::LocalHost));
    if (!peer.start([](int, const QString &, const QString &, const QString &) -> ryvo::Result<void> { return {}; }))
        fail("send stall: the peer's server cannot listen");
    double stall = 0;
    std::atomic<int> delivered{0};
    {
        Receiver sender(folder.path(), false, peerPort);
        QEventLoop loop;
        const auto sendNext = [&sender](int i) {
            sender.onHome([i](ryvo::HomeState &home, QObject *context) {
                const QString text = QString::fromLatin1(benchMessage(0, i));
                home.outboxes().storeAndQueue(
                    ryvo::Message::sent(QStringLiteral("127.0.0.1"), QStringLiteral("1"), text),
                    ryvo::wire::textMessage(text), {}, context, [](const ryvo::Result<qint64> &row) {
                        if (!row)
                            fail("send stall: not stored: " + row.error().toStdString());
                    });
            });
        };
        sender.onHome([&](ryvo::HomeState &home, QObject *context) {
            QObject::connect(&home.outboxes(), &ryvo::Outboxes::messageDelivered, context, [&](const ryvo::Message &) {
                const int done = ++delivered;
                if (done == count)
                    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
                else
                    sendNext(done);
            });
        });
        sender.startHeartbeat();
        if (count > 0) {
            QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
            sendNext(0);
        } else {
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        }
        loop.exec();
        stall = sender.stopHeartbeat();
    }
    if (delivered.load() != count)
        fail("send stall: " + std::to_string(delivered.load()) + " of " + std::to_string(count) + " delivered");
    return stall;
}

// Messages per second over several connections, each writing its next message once the one
// before it was acknowledged.
double programBurst()
{
    const int total = kBurstConnections * kBurstPerConnection;
    QTemporaryDir folder;
    double rate = 0;
    {
        Receiver receiver(folder.path());
        std::vector<std::vector<QByteArray>> messages(kBurstConnections);
        for (int c = 0; c < kBurstConnections; ++c) {
            for (int i = 0; i < kBurstPerConnection; ++i)
                messages[std::size_t(c)].push_back(benchMessage(c, i));
        }
        std::vector<std::unique_ptr<ryvo::TCPClient>> clients;
        std::vector<std::size_t> written(kBurstConnections, 0);
        QEventLoop loop;
        int acked = 0;
        for (std::size_t c = 0; c < std::size_t(kBurstConnections); ++c) {
            clients.push_back(std::make_unique<ryvo::TCPClient>(receiver.port()));
            ryvo::TCPClient *client = clients.back().get();
            if (!connectClient(*client))
                fail("a burst client cannot connect to the home state");
            QObject::connect(client, &ryvo::TCPClient::acknowledged, &loop, [&, c, client] {
                if (++acked == total)
                    loop.quit();
                else if (written[c] < messages[c].size())
                    client->sendData(messages[c][written[c]++]);
            });
        }
        QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        for (std::size_t c = 0; c < std::size_t(kBurstConnections); ++c)
            clients[c]->sendData(messages[c][written[c]++]);
        loop.exec();
        const qint64 ns = clock.nsecsElapsed();
        for (auto &client : clients)
            client->disconnect();
        if (acked != total)
            fail("burst: " + std::to_string(acked) + " of " + std::to_string(total) + " acknowledged");
        rate = total / (double(ns) / 1e9);
    }
    if (const int rows = countRows(folder.path()); rows != total)
        fail("burst: " + std::to_string(rows) + " rows stored of " + std::to_string(total));
    return rate;
}

// --- the plain reference -------------------------------------------------------------------

bool readMessage(int fd, std::string &buffer)
{
    buffer.clear();
    char chunk[4096];
    // One message in flight, so a message ends where the bytes read so far end in its '}'.
    while (buffer.empty() || buffer.back() != '}') {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        buffer.append(chunk, std::size_t(n));
    }
    return true;
}

bool writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// The text after `"key":"` up to the next quote; the bench messages hold no escapes.
std::string_view textValue(std::string_view object, std::string_view key)
{
    std::string pattern(1, '"');
    pattern.append(key).append("\":\"");
    const std::size_t start = object.find(pattern);
    if (start == std::string_view::npos)
        return {};
    const std::size_t from = start + pattern.size();
    return object.substr(from, object.find('"', from) - from);
}

// The history file of the plain servers: the program's table, indexes and pragmas, the insert
// prepared once.
class PlainStore
{
public:
    explicit PlainStore(const std::string &path)
        : m_file(path)
    {
        m_file.exec("PRAGMA journal_mode=WAL");
        m_file.exec("PRAGMA synchronous=FULL");
        m_file.exec(ryvo::sql::kCreateTable);
        m_file.exec("PRAGMA user_version = 1");
        for (const char *index : ryvo::sql::kCreateIndexes)
            m_file.exec(index);
        m_insert = m_file.prepare(
            "INSERT INTO message (sourceName,ipAddress,datetime,content,type,status,destIP) VALUES (?,?,?,?,?,?,?)");
        m_begin = m_file.prepare("BEGIN");
        m_commit = m_file.prepare("COMMIT");
    }
    ~PlainStore()
    {
        for (sqlite3_stmt *statement : {m_insert, m_begin, m_commit})
            sqlite3_finalize(statement);
    }

    // Inserts the row of a message received from `address`; false when the statement failed.
    bool insert(const char *address, std::string_view message)
    {
        const std::string_view content = textValue(message, "content");
        const std::string_view type = textValue(message, "type");
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        char datetime[48];
        const int datetimeSize = std::snprintf(datetime, sizeof datetime, "%d-%d-%d %02d:%02d:%02d",
                                               local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                               local.tm_hour, local.tm_min, local.tm_sec);
        sqlite3_bind_text(m_insert, 1, "", 0, SQLITE_STATIC);
        sqlite3_bind_text(m_insert, 2, address, -1, SQLITE_STATIC);
        sqlite3_bind_text(m_insert, 3, datetime, datetimeSize, SQLITE_STATIC);
        sqlite3_bind_text(m_insert, 4, content.data(), int(content.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_insert, 5, type.data(), int(type.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_insert, 6, "0", 1, SQLITE_STATIC);
        sqlite3_bind_text(m_insert, 7, "", 0, SQLITE_STATIC);
        const bool done = sqlite3_step(m_insert) == SQLITE_DONE;
        sqlite3_reset(m_insert);
        return done;
    }
    bool begin() { return step(m_begin); }
    bool commit() { return step(m_commit); }

private:
    static bool step(sqlite3_stmt *statement)
    {
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        return done;
    }

    Sqlite m_file;
    sqlite3_stmt *m_insert = nullptr;
    sqlite3_stmt *m_begin = nullptr;
    sqlite3_stmt *m_commit = nullptr;
};

std::string peerAddressOf(int fd)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    ::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length);
    char address[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
    return address;
}

void referenceServer(int listener, const std::string &path, int count, std::atomic<int> &stored)
{
    PlainStore store(path);
    const int fd = ::accept(listener, nullptr, nullptr);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const std::string address = peerAddressOf(fd);
    const QByteArray ack = ryvo::wire::acknowledgement();

    std::string buffer;
    for (int i = 0; i < count && readMessage(fd, buffer); ++i) {
        if (!store.insert(address.c_str(), buffer))
            break;
        ++stored;
        if (!writeAll(fd, ack.constData(), std::size_t(ack.size())))
            break;
    }
    ::close(fd);
}

// A listening socket on a free port of loopback; `address` gets where it listens.
int loopbackListener(int backlog, sockaddr_in &address)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(listener, backlog) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        fail("the reference server cannot listen");
    return listener;
}

double referenceOneAtATime(int count)
{
    std::vector<QByteArray> messages;
    for (int i = 0; i < count; ++i)
        messages.push_back(benchMessage(0, i));
    QTemporaryDir folder;
    sockaddr_in address{};
    const int listener = loopbackListener(1, address);
    std::atomic<int> stored{0};
    std::thread server(referenceServer, listener,
                       QDir(folder.path()).filePath(QString::fromLatin1(ryvo::chatDB::kFileName)).toStdString(), count,
                       std::ref(stored));
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        fail("the reference client cannot connect");
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const std::size_t ackSize = std::size_t(ryvo::wire::acknowledgement().size());
    char reply[64];

    // The server prepares its file after accepting; the first exchange waits for that.
    QElapsedTimer clock;
    int acked = 0;
    for (const QByteArray &message : messages) {
        if (acked == 1)
            clock.start();
        std::size_t got = 0;
        if (!writeAll(client, message.constData(), std::size_t(message.size())))
            break;
        while (got < ackSize) {
            const ssize_t n = ::read(client, reply + got, ackSize - got);
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        if (got != ackSize)
            break;
        ++acked;
    }
    const qint64 ns = clock.nsecsElapsed();
    ::close(client);
    server.join();
    ::close(listener);
    if (acked != count || stored.load() != count)
        fail("reference: " + std::to_string(acked) + " of " + std::to_string(count) + " acknowledged");
    return (count - 1) / (double(ns) / 1e9);
}

// The reference of the burst: a plain group-commit server. Each pass of its loop waits for the
// connections that are readable, reads one chunk from each (one message, as one is in flight on
// each), inserts what it read in one transaction, commits, and only then acknowledges each of them.
void groupCommitServer(int listener, const std::string &path, int connections, int total, std::atomic<int> &stored)
{
    PlainStore store(path);
    std::vector<pollfd> watched;
    std::vector<std::string> addresses;
    for (int c = 0; c < connections; ++c) {
        const int fd = ::accept(listener, nullptr, nullptr);
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        watched.push_back({fd, POLLIN, 0});
        addresses.push_back(peerAddressOf(fd));
    }
    const QByteArray ack = ryvo::wire::acknowledgement();
    std::vector<int> taken;
    char chunk[65536];
    while (stored.load() < total) {
        if (::poll(watched.data(), watched.size(), kTimeoutMs) <= 0)
            break;
        taken.clear();
        bool failed = !store.begin();
        for (std::size_t c = 0; c < watched.size() && !failed; ++c) {
            if (!(watched[c].revents & POLLIN))
                continue;
            const ssize_t n = ::read(watched[c].fd, chunk, sizeof chunk);
            if (n <= 0) {
                failed = true;
                break;
            }
            failed = !store.insert(addresses[c].c_str(), std::string_view(chunk, std::size_t(n)));
            taken.push_back(int(c));
        }
        if (failed || !store.commit())
            break;
        stored += int(taken.size());
        for (const int c : taken) {
            if (!writeAll(watched[std::size_t(c)].fd, ack.constData(), std::size_t(ack.size())))
                return;
        }
    }
    for (const pollfd &connection : watched)
        ::close(connection.fd);
}

// Messages per second over the burst's connections, written by plain clients (each writes its next
// message once the one before it was acknowledged) to the group-commit server.
double referenceBurst()
{
    const int total = kBurstConnections * kBurstPerConnection;
    std::vector<std::vector<QByteArray>> messages(kBurstConnections);
    for (int c = 0; c < kBurstConnections; ++c) {
        for (int i = 0; i < kBurstPerConnection; ++i)
            messages[std::size_t(c)].push_back(benchMessage(c, i));
    }
    QTemporaryDir folder;
    sockaddr_in address{};
    const int listener = loopbackListener(kBurstConnections, address);
    std::atomic<int> stored{0};
    std::thread server(groupCommitServer, listener,
                       QDir(folder.path()).filePath(QString::fromLatin1(ryvo::chatDB::kFileName)).toStdString(),
                       kBurstConnections, total, std::ref(stored));
    std::vector<pollfd> clients;
    for (int c = 0; c < kBurstConnections; ++c) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            fail("a reference burst client cannot connect");
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        clients.push_back({fd, POLLIN, 0});
    }
    const std::size_t ackSize = std::size_t(ryvo::wire::acknowledgement().size());
    std::vector<std::size_t> written(kBurstConnections, 0);
    std::vector<std::size_t> pendingAckBytes(kBurstConnections, 0);
    int acked = 0;
    char reply[4096];
    QElapsedTimer clock;
    clock.start();
    for (std::size_t c = 0; c < clients.size(); ++c) {
        const QByteArray &first = messages[c][written[c]++];
        writeAll(clients[c].fd, first.constData(), std::size_t(first.size()));
    }
    while (acked < total) {
        if (::poll(clients.data(), clients.size(), kTimeoutMs) <= 0)
            break;
        for (std::size_t c = 0; c < clients.size(); ++c) {
            if (!(clients[c].revents & POLLIN))
                continue;
            const ssize_t n = ::read(clients[c].fd, reply, sizeof reply);
            if (n <= 0)
                fail("the reference burst server ended a connection");
            pendingAckBytes[c] += std::size_t(n);
            while (pendingAckBytes[c] >= ackSize) {
                pendingAckBytes[c] -= ackSize;
                ++acked;
                if (written[c] < messages[c].size()) {
                    const QByteArray &next = messages[c][written[c]++];
                    writeAll(clients[c].fd, next.constData(), std::size_t(next.size()));
                }
            }
        }
    }
    const qint64 ns = clock.nsecsElapsed();
    for (const pollfd &client : clients)
        ::close(client.fd);
    server.join();
    ::close(listener);
    if (acked != total || stored.load() != total)
        fail("reference burst: " + std::to_string(acked) + " of " + std::to_string(total) + " acknowledged, "
             + std::to_string(stored.load()) + " stored");
    if (const int rows = countRows(folder.path()); rows != total)
        fail("reference burst: " + std::to_string(rows) + " rows stored of " + std::to_string(total));
    return total / (double(ns) / 1e9);
}

// `name`: "messages" or "messages-disk" (the same figure, its script keeping the files on the disk).
int messagesFigure(const std::string &name)
{
    const Figure figure{.name = name, .unit = "msg/s", .better = Better::Higher, .rounds = 41};
    printLine(figure, compare(figure, [] { return programOneAtATime(kOneAtATimeMessages); },
                              [] { return referenceOneAtATime(kOneAtATimeMessages); }));
    return 0;
}

// `name`: "messages-secure" or "messages-secure-disk", as for messagesFigure().
int secureMessagesFigure(const std::string &name)
{
    const ryvo::Result<ryvo::Identity> identity = ryvo::Identity::generate();
    if (!identity)
        fail("no identity for the sender: " + identity.error().toStdString());
    const Figure figure{.name = name, .unit = "msg/s", .better = Better::Higher, .rounds = 41};
    printLine(figure, compare(figure, [&] { return programOneAtATime(kOneAtATimeMessages, &*identity); },
                              [] { return programOneAtATime(kOneAtATimeMessages); }));
    return 0;
}

// Run by its script under strace, which holds every fsync and fdatasync of the process 20 ms.
// The reference is the same home state with no message arriving, over a second: what the timer
// and the tracing cost the loop by themselves. The target is a frame (16 ms), whatever the disk.
int stallFigure()
{
    constexpr int kStallMessages = 200;
    const Figure figure{.name = "window-stall-slow-disk", .unit = "ms", .better = Better::Lower, .decimals = 1,
                        .rounds = 5};
    printLine(figure, compare(figure, [] { return programStall(kStallMessages); }, [] { return programStall(0); }));
    const Figure sending{.name = "window-stall-slow-disk-send", .unit = "ms", .better = Better::Lower, .decimals = 1,
                         .rounds = 5};
    printLine(sending, compare(sending, [] { return programSendStall(kStallMessages); },
                               [] { return programSendStall(0); }));
    return 0;
}

int burstFigure()
{
    const Figure figure{.name = "messages-burst", .unit = "msg/s", .better = Better::Higher, .rounds = 31};
    printLine(figure, compare(figure, programBurst, referenceBurst));
    return 0;
}

// --- history reads -------------------------------------------------------------------------

constexpr int kHistoryDataVersion = 1;
constexpr int kRows = 1'000'000;
constexpr int kBusyRows = kRows / 10;
constexpr int kQuietRows = 10;
constexpr int kPeers = 1000;
const QString kBusyPeer = QStringLiteral("10.0.0.1");
const QString kQuietPeer = QStringLiteral("10.0.0.2");
// What the README promises of a history read, the program's median.
constexpr double kQuietPromiseUs = 100;
constexpr double kBusyPromiseUs = 250;

// One busy peer with a tenth of the rows, one quiet peer with 10, 998 sharing the rest; written in
// one transaction without indexes, kept under /tmp between runs.
QString plainHistoryFile()
{
    const QString folder = QDir::temp().filePath(QStringLiteral("ryvo-figures-history-v%1").arg(kHistoryDataVersion));
    const QString path = QDir(folder).filePath(QStringLiteral("plain.db"));
    if (QFile::exists(path))
        return path;
    std::fprintf(stderr, "history: building %s (once)\n", qPrintable(path));
    QDir().mkpath(folder);
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        const Sqlite file(partial.toStdString());
        file.exec("PRAGMA journal_mode=OFF");
        file.exec("PRAGMA synchronous=OFF");
        file.exec(ryvo::sql::kCreateTable);
        file.exec("PRAGMA user_version = 1");
        file.exec("BEGIN");
        sqlite3_stmt *insert = file.prepare(
            "INSERT INTO message (sourceName,ipAddress,datetime,content,type,status,destIP) VALUES ('',?,?,?,'1','0',?)");
        QRandomGenerator random(42);
        const std::string words = "the quick brown fox jumps over the lazy dog and sends a file to its peer ";
        const std::string text = words + words + words;
        const int quietEvery = kRows / kQuietRows;
        for (int i = 0; i < kRows; ++i) {
            std::string peer;
            if (i % quietEvery == quietEvery / 2)
                peer = kQuietPeer.toStdString();
            else if (random.bounded(kRows - kQuietRows) < kBusyRows)
                peer = kBusyPeer.toStdString();
            else {
                const int index = 2 + int(random.bounded(kPeers - 2));
                peer = "10.0." + std::to_string(index / 250) + "." + std::to_string(index % 250 + 1);
            }
            const bool incoming = random.bounded(2) == 0;
            const std::string content = text.substr(random.bounded(int(words.size())), 10 + random.bounded(150));
            sqlite3_bind_text(insert, 1, incoming ? peer.c_str() : "", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, "2024-3-7 13:05:02", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, content.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, incoming ? "" : peer.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(insert) != SQLITE_DONE)
                fail(std::string("building the history file: ") + sqlite3_errmsg(file.db));
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        file.exec("COMMIT");
    }
    if (!QFile::rename(partial, path))
        fail("cannot rename " + partial.toStdString());
    return path;
}

// A reader of the history file through SQLite's C API: the statement prepared once, every column
// of every row copied out as the store copies it into its rows.
class PlainHistory
{
public:
    explicit PlainHistory(const QString &file)
        : m_file(file.toStdString(), SQLITE_OPEN_READONLY)
        , m_statement(m_file.prepare(ryvo::sql::kHistory))
    {
    }
    ~PlainHistory() { sqlite3_finalize(m_statement); }

    // The number of rows read.
    int read(const std::string &peer)
    {
        for (int i = 1; i <= sqlite3_bind_parameter_count(m_statement); ++i)
            sqlite3_bind_text(m_statement, i, peer.data(), int(peer.size()), SQLITE_STATIC);
        m_columns.clear();
        int rows = 0;
        while (sqlite3_step(m_statement) == SQLITE_ROW) {
            ++rows;
            for (int c = 1; c < sqlite3_column_count(m_statement); ++c)
                m_columns.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, c)),
                                       std::size_t(sqlite3_column_bytes(m_statement, c)));
        }
        sqlite3_reset(m_statement);
        return rows;
    }

private:
    Sqlite m_file;
    sqlite3_stmt *m_statement;
    std::vector<std::string> m_columns;
};

int historyFigure()
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QString::fromLatin1(ryvo::chatDB::kFileName));
    if (!QFile::copy(plainHistoryFile(), file))
        fail("cannot copy the history file");
    ryvo::chatDB store;
    QElapsedTimer opening;
    opening.start();
    if (!store.initDB(folder.path()))
        fail("chatDB cannot open the history file");
    std::fprintf(stderr, "history: first open of 1,000,000 rows (indexes built) %.0f ms\n",
                 double(opening.nsecsElapsed()) / 1e6);
    PlainHistory plain(file);

    // Each round's figure is the median of single reads, each timed on its own: a read takes
    // microseconds, far less than another process's turn on the processor.
    constexpr int kReadsPerRound = 200;
    struct Peer
    {
        const char *figure;
        QString address;
        qsizetype rows;
        double promiseUs; // what the README promises of the program's median read
    };
    const Peer peers[] = {
        {"history-quiet", kQuietPeer, kQuietRows, kQuietPromiseUs},
        {"history-busy", kBusyPeer, ryvo::sql::kHistoryLimit, kBusyPromiseUs},
    };
    for (const Peer &peer : peers) {
        const std::string address = peer.address.toStdString();
        if (store.history(peer.address)->size() != peer.rows || plain.read(address) != peer.rows)
            fail(std::string(peer.figure) + ": the peer's history does not hold its " + std::to_string(peer.rows) + " rows");
        const Figure figure{.name = peer.figure, .unit = "us", .better = Better::Lower, .decimals = 1, .rounds = 31};
        const Outcome outcome = compare(
            figure, [&] { return medianMicroseconds(kReadsPerRound, [&] { (void)store.history(peer.address); }); },
            [&] { return medianMicroseconds(kReadsPerRound, [&] { (void)plain.read(address); }); });
        printLine(figure, outcome);
        const bool within = outcome.value.median < peer.promiseUs;
        std::fprintf(stderr, "%s: median read %.1f us, %s the promised %.0f us\n", peer.figure, outcome.value.median,
                     within ? "within" : "OVER", peer.promiseUs);
    }
    store.closeDB();
    return 0;
}

// --- search and scrolling back ------------------------------------------------------------

constexpr double kSearchTargetMs = 20;
constexpr double kScrollbackTargetUs = 1000;

// The history file with its search index built, made once from the plain file by the store's own
// steps and kept beside it.
QString indexedHistoryFile()
{
    const QString plain = plainHistoryFile();
    // Named after the index's own text, so that another index is built anew.
    const QString path = QFileInfo(plain).dir().filePath(
        QStringLiteral("indexed-%1.db")
            .arg(QString::number(qHash(QByteArray(ryvo::sql::kCreateSearchTable)), 16)));
    if (QFile::exists(path))
        return path;
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QString::fromLatin1(ryvo::chatDB::kFileName));
    if (!QFile::copy(plain, file))
        fail("cannot copy the history file");
    {
        ryvo::chatDB store;
        if (!store.initDB(folder.path()) || !store.searchIndex())
            fail("chatDB cannot open the history file with a search index");
        std::fprintf(stderr, "search: indexing 1,000,000 rows (once)\n");
        QElapsedTimer clock;
        clock.start();
        while (true) {
            const ryvo::Result<int> indexed = store.searchIndex()->indexStep(50'000);
            if (!indexed)
                fail("indexing: " + indexed.error().toStdString());
            if (*indexed == 0)
                break;
        }
        std::fprintf(stderr, "search: indexed in %.1f s\n", double(clock.elapsed()) / 1000.0);
        store.closeDB();
    }
    if (!QFile::copy(file, path + QStringLiteral(".partial")) || !QFile::rename(path + QStringLiteral(".partial"), path))
        fail("cannot keep the indexed history file");
    return path;
}

// Steps a prepared statement to its end, copying every column of every row out as text (as the
// store copies them into its records); the number of rows.
int stepAll(sqlite3_stmt *statement, std::vector<std::string> &columns)
{
    columns.clear();
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            columns.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                 std::size_t(sqlite3_column_bytes(statement, c)));
    }
    sqlite3_reset(statement);
    return rows;
}

// Opens a copy of the indexed file in the store, and the same copy read-only on SQLite's C API.
struct IndexedCopy
{
    QTemporaryDir folder;
    QString file;
    ryvo::chatDB store;

    IndexedCopy()
        : file(QDir(folder.path()).filePath(QString::fromLatin1(ryvo::chatDB::kFileName)))
    {
        if (!QFile::copy(indexedHistoryFile(), file))
            fail("cannot copy the indexed history file");
        if (!store.initDB(folder.path()) || !store.searchIndex() || store.searchIndex()->wasCreated())
            fail("chatDB does not find the search index in the indexed file");
    }
    ~IndexedCopy() { store.closeDB(); }
};

int searchFigure()
{
    IndexedCopy copy;
    const QString typed = QStringLiteral("lazy fo");
    const std::string expression = ryvo::SearchIndex::matchExpression(typed).toStdString();
    const Sqlite plain(copy.file.toStdString(), SQLITE_OPEN_READONLY);
    sqlite3_stmt *statement = plain.prepare(ryvo::sql::kSearch);
    sqlite3_bind_text(statement, 1, expression.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, ryvo::sql::kSearchLimit);
    std::vector<std::string> columns;

    const auto program = [&] { return copy.store.searchIndex()->search(typed, ryvo::sql::kSearchLimit); };
    const ryvo::Result<QList<ryvo::SearchHit>> first = program();
    if (!first || first->size() != ryvo::sql::kSearchLimit || stepAll(statement, columns) != ryvo::sql::kSearchLimit)
        fail("search: the query does not find 100 messages");

    constexpr int kSearchesPerRound = 15;
    const Figure figure{.name = "search", .unit = "ms", .better = Better::Lower, .decimals = 2, .rounds = 21};
    const Outcome outcome = compare(
        figure, [&] { return medianMicroseconds(kSearchesPerRound, [&] { (void)program(); }) / 1000.0; },
        [&] { return medianMicroseconds(kSearchesPerRound, [&] { (void)stepAll(statement, columns); }) / 1000.0; });
    printLine(figure, outcome);
    std::fprintf(stderr, "search: median %.2f ms for the first 100 results, %s the target of %.0f ms\n",
                 outcome.value.median, outcome.value.median < kSearchTargetMs ? "within" : "OVER", kSearchTargetMs);
    sqlite3_finalize(statement);
    return 0;
}

int scrollbackFigure()
{
    IndexedCopy copy;
    // Half way back through the busy conversation.
    const ryvo::Result<ryvo::HistoryPage> all = copy.store.historyAfter(kBusyPeer, 0, -1);
    if (!all || all->rows.size() < 1000)
        fail("scrollback: the busy conversation cannot be read");
    const qint64 deep = all->rows.at(all->rows.size() / 2).id;
    const std::string address = kBusyPeer.toStdString();
    const Sqlite plain(copy.file.toStdString(), SQLITE_OPEN_READONLY);
    sqlite3_stmt *statement = plain.prepare(ryvo::sql::kHistoryBefore);
    sqlite3_bind_text(statement, 1, address.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(statement, 2, deep);
    sqlite3_bind_int(statement, 3, ryvo::ChatHistory::kHistoryPageSize + 1); // as the store asks: one more tells "more"
    std::vector<std::string> columns;

    const auto program = [&] { return copy.store.historyBefore(kBusyPeer, deep, ryvo::ChatHistory::kHistoryPageSize); };
    const ryvo::Result<ryvo::HistoryPage> page = program();
    if (!page || page->rows.size() != ryvo::ChatHistory::kHistoryPageSize || !page->more
        || page->rows.last().id >= deep || stepAll(statement, columns) != ryvo::ChatHistory::kHistoryPageSize + 1)
        fail("scrollback: the page is not the 100 messages before the row");

    constexpr int kReadsPerRound = 200;
    const Figure figure{.name = "scrollback", .unit = "us", .better = Better::Lower, .decimals = 1, .rounds = 31};
    const Outcome outcome = compare(
        figure, [&] { return medianMicroseconds(kReadsPerRound, [&] { (void)program(); }); },
        [&] { return medianMicroseconds(kReadsPerRound, [&] { (void)stepAll(statement, columns); }); });
    printLine(figure, outcome);
    std::fprintf(stderr, "scrollback: median %.1f us a page, %s the target of %.0f us\n", outcome.value.median,
                 outcome.value.median < kScrollbackTargetUs ? "within" : "OVER", kScrollbackTargetUs);
    sqlite3_finalize(statement);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo-figures"));
    setProgramName("ryvo_figures");
    quietConsole();
    QLoggingCategory::setFilterRules(QStringLiteral("ryvo.*.debug=false"));
    const std::string name = argc > 1 ? argv[1] : "";
    if (name == "messages" || name == "messages-disk")
        return messagesFigure(name);
    if (name == "messages-secure" || name == "messages-secure-disk")
        return secureMessagesFigure(name);
    if (name == "window-stall-slow-disk")
        return stallFigure();
    if (name == "messages-burst")
        return burstFigure();
    if (name == "history")
        return historyFigure();
    if (name == "search")
        return searchFigure();
    if (name == "scrollback")
        return scrollbackFigure();
    // One side alone, for profiling (perf, strace -c): ryvo_figures one-program|one-reference|burst-program|burst-reference
    if (name == "one-program" || name == "one-reference" || name == "burst-program" || name == "burst-reference") {
        const double rate = name == "one-program" ? programOneAtATime(kOneAtATimeMessages * 5)
            : name == "one-reference"             ? referenceOneAtATime(kOneAtATimeMessages * 5)
            : name == "burst-program"             ? programBurst()
                                                  : referenceBurst();
        std::fprintf(stderr, "%s: %.0f msg/s\n", name.c_str(), rate);
        return 0;
    }
    std::fprintf(stderr, "usage: ryvo_figures messages|messages-disk|messages-secure|messages-secure-disk|messages-burst|"
                         "window-stall-slow-disk|history|search|scrollback\n");
    return 2;
}
