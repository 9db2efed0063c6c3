// The reference of the exchange figure: a plain program, POSIX and SQLite's C API only, doing the
// durable work of one side of a conversation the way `ryvo --headless` does it, with the same
// lines on its standard input and output.
//
//   ryvo_bench_plain_peer send <history file> <port>
//       Reads "send <IPv4 address> <text>" lines (and "name", answered {"name":null} as a sign of
//       life, and "quit"). The first send connects to the
//       address at `port` (TCP_NODELAY). Each send inserts the sent row (status "0"), writes the
//       chat message in one write, answers {"sent":true}; the acknowledgement marks the row
//       delivered (the UPDATE prepared once) and gives {"event":"delivered",...}. Every chunk read
//       from the connection prints the console line "bbbb:" and the text on standard error.
//   ryvo_bench_plain_peer receive <history file> <port>
//       Listens on `port` of every IPv4 address. Each chunk read is one message ("incomingMessage:
//       " and the text on standard error); its "type" and "content" are taken, the row inserted
//       and committed, then acknowledged, then told as {"event":"message",...}. The messages read
//       in one pass over the ready connections are committed together, in one transaction, before
//       any of them is acknowledged. Answers "name" as the sender does, once it listens; ends when
//       its standard input ends or says "quit".
//   ryvo_bench_plain_peer send-tls|receive-tls <history file> <port>
//       The same over TLS 1.3 (benchtls.h: P-256 certificates of their own on both sides, each
//       side's fingerprint pinned at its first handshake), one message a record.
//
// Both keep the history file as the program does: the same table, indexes and search table
// (statements.h), WAL with synchronous=FULL (each commit on disk before it returns), the search
// index following a second after rows were stored, all the rows stored meanwhile at once. Both
// wait in one poll() for their standard input, their sockets and the search index's turn.

#include "benchtls.h"
#include "store/statements.h"

#include <sqlite3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// As the program's search index follows the history.
constexpr auto kFollowDelay = std::chrono::seconds(1);
constexpr std::string_view kAcknowledgement = R"({"type":0,"content":"OK"})";

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "ryvo_bench_plain_peer: %s\n", what.c_str());
    std::exit(1);
}

void writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("write failed: " + std::string(std::strerror(errno)));
        bytes.remove_prefix(std::size_t(n));
    }
}

// One console line, in one write, as the program's specified lines are printed.
void console(std::string_view prefix, std::string_view text)
{
    std::string line;
    line.reserve(prefix.size() + text.size() + 1);
    line.append(prefix).append(text).append(1, '\n');
    writeAll(STDERR_FILENO, line);
}

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// The text after `"key":"` up to the next quote that no backslash escapes, unescaped; nothing
// when the key is missing or its value is not a text.
std::optional<std::string> textValue(std::string_view object, std::string_view key)
{
    std::string pattern = "\"";
    pattern.append(key).append("\":\"");
    const std::size_t start = object.find(pattern);
    if (start == std::string_view::npos)
        return std::nullopt;
    std::string value;
    for (std::size_t i = start + pattern.size(); i < object.size(); ++i) {
        if (object[i] == '"')
            return value;
        if (object[i] == '\\' && i + 1 < object.size())
            ++i;
        value += object[i];
    }
    return std::nullopt;
}

std::string localDateTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[48];
    const int size = std::snprintf(text, sizeof text, "%d-%d-%d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                                   local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return std::string(text, std::size_t(size));
}

class History
{
public:
    explicit History(const std::string &path)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            fail("cannot open " + path + ": " + sqlite3_errmsg(m_db));
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        exec(ryvo::sql::kCreateTable);
        exec(("PRAGMA user_version = " + std::to_string(ryvo::sql::kSchemaVersion)).c_str());
        for (const char *index : ryvo::sql::kCreateIndexes)
            exec(index);
        exec(ryvo::sql::kCreateOfferFetchTable);
        exec(ryvo::sql::kCreateSearchTable);
        m_insert = prepare("INSERT INTO message (sourceName,ipAddress,datetime,content,type,status,destIP) "
                           "VALUES (?,?,?,?,?,?,?)");
        m_update = prepare(ryvo::sql::kUpdateStatus);
        m_stepEnd = prepare(ryvo::sql::kStepEnd);
        m_indexRows = prepare(ryvo::sql::kIndexRows);
    }

    ~History()
    {
        for (sqlite3_stmt *statement : {m_insert, m_update, m_stepEnd, m_indexRows})
            sqlite3_finalize(statement);
        sqlite3_close_v2(m_db);
    }

    sqlite3_int64 insert(std::string_view ipAddress, std::string_view destIP, std::string_view content,
                         std::string_view type, std::string_view datetime)
    {
        bind(m_insert, 1, "");
        bind(m_insert, 2, ipAddress);
        bind(m_insert, 3, datetime);
        bind(m_insert, 4, content);
        bind(m_insert, 5, type);
        bind(m_insert, 6, "0");
        bind(m_insert, 7, destIP);
        step(m_insert, "insert");
        changed();
        return sqlite3_last_insert_rowid(m_db);
    }

    // Several rows in one commit.
    void begin() const { exec("BEGIN"); }
    void commit() const { exec("COMMIT"); }

    void markDelivered(sqlite3_int64 rowId)
    {
        bind(m_update, 1, "1");
        sqlite3_bind_int64(m_update, 2, rowId);
        step(m_update, "update");
    }

    // Milliseconds until the search index's turn; -1 when nothing waits for it.
    int followTimeout() const
    {
        if (!m_followAt)
            return -1;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*m_followAt - Clock::now()).count();
        return left < 0 ? 0 : int(left) + 1;
    }

    void followIfDue()
    {
        if (!m_followAt || Clock::now() < *m_followAt)
            return;
        m_followAt.reset();
        for (;;) {
            sqlite3_bind_int64(m_stepEnd, 1, m_indexedUpTo);
            sqlite3_bind_int(m_stepEnd, 2, 50'000);
            if (sqlite3_step(m_stepEnd) != SQLITE_ROW)
                fail(std::string("step end: ") + sqlite3_errmsg(m_db));
            const bool none = sqlite3_column_type(m_stepEnd, 0) == SQLITE_NULL;
            const sqlite3_int64 end = sqlite3_column_int64(m_stepEnd, 0);
            sqlite3_reset(m_stepEnd);
            if (none)
                return;
            sqlite3_bind_int64(m_indexRows, 1, m_indexedUpTo);
            sqlite3_bind_int64(m_indexRows, 2, end);
            step(m_indexRows, "index");
            m_indexedUpTo = end;
        }
    }

private:
    void exec(const char *statement) const
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, statement, nullptr, nullptr, &error) != SQLITE_OK)
            fail(std::string(statement) + ": " + (error ? error : "?"));
    }
    sqlite3_stmt *prepare(const char *statement) const
    {
        sqlite3_stmt *prepared = nullptr;
        if (sqlite3_prepare_v3(m_db, statement, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK)
            fail(std::string(statement) + ": " + sqlite3_errmsg(m_db));
        return prepared;
    }
    static void bind(sqlite3_stmt *statement, int index, std::string_view text)
    {
        sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_STATIC);
    }
    void step(sqlite3_stmt *statement, const char *what) const
    {
        const int done = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (done != SQLITE_DONE)
            fail(std::string(what) + ": " + sqlite3_errmsg(m_db));
    }
    void changed()
    {
        if (!m_followAt)
            m_followAt = Clock::now() + kFollowDelay;
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    sqlite3_stmt *m_update = nullptr;
    sqlite3_stmt *m_stepEnd = nullptr;
    sqlite3_stmt *m_indexRows = nullptr;
    sqlite3_int64 m_indexedUpTo = 0;
    std::optional<Clock::time_point> m_followAt;
};

// Lines of standard input, read as they come.
class InputLines
{
public:
    // False at the end of the input.
    bool read()
    {
        char chunk[16384];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            return true;
        if (n <= 0)
            return false;
        m_pending.append(chunk, std::size_t(n));
        return true;
    }
    std::optional<std::string> next()
    {
        const std::size_t end = m_pending.find('\n');
        if (end == std::string::npos)
            return std::nullopt;
        std::string line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        return line;
    }

private:
    std::string m_pending;
};

// A connection's bytes, through TLS when `ssl` is set.
struct Wire
{
    int fd = -1;
    SSL *ssl = nullptr;

    // Bytes read, 0 at the end, -1 when nothing more is there yet (TLS on a non-blocking socket).
    ssize_t read(char *into, std::size_t size) const
    {
        if (!ssl) {
            const ssize_t n = ::read(fd, into, size);
            return n < 0 ? 0 : n;
        }
        const int n = SSL_read(ssl, into, int(size));
        if (n > 0)
            return n;
        const int error = SSL_get_error(ssl, n);
        return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ? -1 : 0;
    }

    bool writeWhole(std::string_view bytes) const
    {
        if (ssl)
            return SSL_write(ssl, bytes.data(), int(bytes.size())) == int(bytes.size());
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    void close()
    {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
            ssl = nullptr;
        }
        ::close(fd);
        fd = -1;
    }
};

int runSender(History &history, std::uint16_t port, SSL_CTX *tls)
{
    Wire connection;
    std::string peer;
    std::string pinned;
    struct InFlight
    {
        sqlite3_int64 rowId;
        std::string content;
    };
    std::optional<InFlight> inFlight;
    InputLines input;
    for (;;) {
        pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {connection.fd, POLLIN, 0}};
        const int polled = ::poll(ready, connection.fd >= 0 ? 2 : 1, history.followTimeout());
        if (polled < 0 && errno != EINTR)
            fail("poll failed");
        history.followIfDue();
        if (connection.fd >= 0 && (ready[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            char chunk[4096];
            const ssize_t n = connection.read(chunk, sizeof chunk);
            if (n == 0)
                fail("the peer ended the connection");
            if (n > 0) {
                const std::string_view text(chunk, std::size_t(n));
                console("bbbb:", text);
                if (inFlight && text.find(kAcknowledgement) != std::string_view::npos) {
                    history.markDelivered(inFlight->rowId);
                    writeAll(STDOUT_FILENO, R"({"event":"delivered","ipAddress":)" + quoted(peer) + R"(,"content":)"
                                                + quoted(inFlight->content) + "}\n");
                    inFlight.reset();
                }
            }
        }
        if (!(ready[0].revents & (POLLIN | POLLHUP)))
            continue;
        if (!input.read())
            return 0;
        while (const std::optional<std::string> line = input.next()) {
            if (*line == "quit")
                return 0;
            if (*line == "name") {
                writeAll(STDOUT_FILENO, "{\"name\":null}\n");
                continue;
            }
            // send <address> <text>
            const std::size_t blank = line->find(' ', 5);
            if (!line->starts_with("send ") || blank == std::string::npos)
                fail("not a send command: " + *line);
            const std::string address = line->substr(5, blank - 5);
            const std::string text = line->substr(blank + 1);
            if (connection.fd < 0) {
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port = htons(port);
                connection.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const int on = 1;
                if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1 || connection.fd < 0
                    || ::connect(connection.fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0
                    || ::setsockopt(connection.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
                    fail("cannot connect to " + address + ": " + std::strerror(errno));
                if (tls) {
                    connection.ssl = SSL_new(tls);
                    if (!connection.ssl || SSL_set_fd(connection.ssl, connection.fd) != 1
                        || SSL_connect(connection.ssl) != 1)
                        ryvo::bench::tls::failed("no TLS handshake with " + address);
                    if (!ryvo::bench::tls::samePeer(pinned, connection.ssl))
                        fail(address + " showed no certificate or another one");
                }
                peer = address;
            }
            inFlight = InFlight{history.insert("", address, text, "1", localDateTime()), text};
            const std::string message = R"({"content":)" + quoted(text) + R"(,"name":"","type":"1"})";
            if (!connection.writeWhole(message))
                fail("the message was not written whole");
            writeAll(STDOUT_FILENO, "{\"sent\":true}\n");
        }
    }
}

struct Connection
{
    Wire wire;
    std::string address;
    bool handshaking = false;
};

struct Arrived
{
    std::size_t connection;
    std::string type;
    std::string content;
};

int runReceiver(History &history, std::uint16_t port, SSL_CTX *tls)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(port);
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (listener < 0 || ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::bind(listener, reinterpret_cast<const sockaddr *>(&any), sizeof any) != 0 || ::listen(listener, 128) != 0)
        fail("cannot listen on port " + std::to_string(port) + ": " + std::strerror(errno));
    std::vector<Connection> connections;
    std::map<std::string, std::string> pinned; // by address
    std::vector<Arrived> arrived;
    InputLines input;
    for (;;) {
        std::vector<pollfd> ready = {{STDIN_FILENO, POLLIN, 0}, {listener, POLLIN, 0}};
        for (const Connection &connection : connections)
            ready.push_back({connection.wire.fd, POLLIN, 0});
        if (::poll(ready.data(), ready.size(), history.followTimeout()) < 0 && errno != EINTR)
            fail("poll failed");
        history.followIfDue();
        if (ready[0].revents & (POLLIN | POLLHUP)) {
            if (!input.read())
                return 0;
            while (const std::optional<std::string> line = input.next()) {
                if (*line == "quit")
                    return 0;
                if (*line == "name")
                    writeAll(STDOUT_FILENO, "{\"name\":null}\n");
            }
        }
        if (ready[1].revents & POLLIN) {
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const int fd = ::accept4(listener, reinterpret_cast<sockaddr *>(&from), &size, SOCK_CLOEXEC);
            if (fd >= 0) {
                char address[INET_ADDRSTRLEN] = {};
                ::inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
                console("server incoming connection from ", std::string(address) + ':' + std::to_string(ntohs(from.sin_port)));
                Connection connection{{fd, nullptr}, address, false};
                if (tls) {
                    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                    connection.wire.ssl = SSL_new(tls);
                    SSL_set_fd(connection.wire.ssl, fd);
                    SSL_set_accept_state(connection.wire.ssl);
                    connection.handshaking = true;
                }
                connections.push_back(std::move(connection));
            }
        }
        arrived.clear();
        for (std::size_t i = 2; i < ready.size(); ++i) {
            if (!(ready[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Connection &connection = connections[i - 2];
            if (connection.handshaking) {
                const int done = SSL_do_handshake(connection.wire.ssl);
                const int error = done == 1 ? SSL_ERROR_NONE : SSL_get_error(connection.wire.ssl, done);
                if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
                    continue;
                if (error != SSL_ERROR_NONE || !ryvo::bench::tls::samePeer(pinned[connection.address], connection.wire.ssl)) {
                    console("secure connection refused from ", connection.address);
                    connection.wire.close();
                    continue;
                }
                connection.handshaking = false;
            }
            // Every record TLS has already taken in, not only what the socket still holds.
            for (;;) {
                char chunk[65536];
                const ssize_t n = connection.wire.read(chunk, sizeof chunk);
                if (n < 0)
                    break;
                if (n == 0) {
                    console("connection done", "");
                    connection.wire.close();
                    break;
                }
                const std::string_view text(chunk, std::size_t(n));
                console("incomingMessage: ", text);
                const std::optional<std::string> type = textValue(text, "type");
                const std::optional<std::string> content = textValue(text, "content");
                if (!type || !content)
                    console("message dropped: ", "not a chat message");
                else
                    arrived.push_back({i - 2, *type, *content});
                if (!connection.wire.ssl)
                    break;
            }
        }
        if (!arrived.empty()) {
            const std::string datetime = localDateTime();
            if (arrived.size() > 1)
                history.begin();
            for (const Arrived &message : arrived)
                history.insert(connections[message.connection].address, "", message.content, message.type, datetime);
            if (arrived.size() > 1)
                history.commit();
            for (const Arrived &message : arrived) {
                const Connection &connection = connections[message.connection];
                if (!connection.wire.writeWhole(kAcknowledgement))
                    fail("the acknowledgement was not written whole");
                writeAll(STDOUT_FILENO, R"({"event":"message","ipAddress":)" + quoted(connection.address) + R"(,"type":)"
                                            + quoted(message.type) + R"(,"content":)" + quoted(message.content)
                                            + R"(,"sourceName":"","datetime":)" + quoted(datetime) + "}\n");
            }
        }
        std::erase_if(connections, [](const Connection &connection) { return connection.wire.fd < 0; });
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "send" && mode != "receive" && mode != "send-tls" && mode != "receive-tls")
        fail("usage: ryvo_bench_plain_peer send|receive|send-tls|receive-tls <history file> <port>");
    History history(argv[2]);
    const auto port = std::uint16_t(std::atoi(argv[3]));
    const bool sending = mode.starts_with("send");
    SSL_CTX *tls = mode.ends_with("-tls") ? ryvo::bench::tls::newContext(!sending) : nullptr;
    const int status = sending ? runSender(history, port, tls) : runReceiver(history, port, tls);
    SSL_CTX_free(tls);
    return status;
}
