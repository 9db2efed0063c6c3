// The downloads figures' plain client: POSIX, and OpenSSL 3's C interface over TLS, nothing else.
// Fetches one file with one HTTP/1.1 GET and writes it as the program's downloader does, in pieces
// of 256 KiB into a partial file renamed to the file's name at the end, and prints
// "<bytes> <seconds>", timed from the connection's start (the TCP and TLS handshakes included) to
// the rename. Over TLS ("tls") it speaks TLS 1.3 with a P-256 certificate of its own, made before
// the clock starts, and takes the server's on the grounds benchtls.h gives.
//   ryvo_bench_fetch <address> <port> <name> <folder> [tls]

#include "benchtls.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kPieceBytes = 256 * 1024;

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "ryvo_bench_fetch: %s\n", what.c_str());
    std::exit(1);
}

struct Wire
{
    int fd = -1;
    SSL *ssl = nullptr;

    // Bytes read, 0 at the end of the answer.
    ssize_t read(char *into, std::size_t size) const
    {
        if (!ssl) {
            for (;;) {
                const ssize_t n = ::recv(fd, into, size, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    fail(std::string("read failed: ") + std::strerror(errno));
                return n;
            }
        }
        const int n = SSL_read(ssl, into, int(std::min<std::size_t>(size, 1 << 30)));
        if (n > 0)
            return n;
        if (SSL_get_error(ssl, n) == SSL_ERROR_ZERO_RETURN)
            return 0;
        // A server that closes without TLS's own goodbye once the answer is whole.
        return 0;
    }

    void writeAll(std::string_view bytes) const
    {
        if (ssl) {
            if (SSL_write(ssl, bytes.data(), int(bytes.size())) != int(bytes.size()))
                ryvo::bench::tls::failed("the request was not written");
            return;
        }
        if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size()))
            fail("the request was not written");
    }
};

void writeFile(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(std::string("cannot write the copy: ") + std::strerror(errno));
        data += n;
        size -= std::size_t(n);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5 && !(argc == 6 && std::string_view(argv[5]) == "tls"))
        fail("usage: ryvo_bench_fetch <address> <port> <name> <folder> [tls]");
    const std::string address = argv[1];
    const auto port = std::uint16_t(std::atoi(argv[2]));
    const std::string name = argv[3];
    const std::string target = std::string(argv[4]) + '/' + name;
    const std::string partial = target + ".part";
    SSL_CTX *tls = argc == 6 ? ryvo::bench::tls::newContext(false) : nullptr;
    std::vector<char> piece(kPieceBytes);

    const auto started = std::chrono::steady_clock::now();
    Wire wire;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    wire.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1 || wire.fd < 0
        || ::connect(wire.fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0)
        fail("cannot connect to " + address + ": " + std::strerror(errno));
    if (tls) {
        std::string pinned;
        wire.ssl = SSL_new(tls);
        if (!wire.ssl || SSL_set_fd(wire.ssl, wire.fd) != 1 || SSL_connect(wire.ssl) != 1)
            ryvo::bench::tls::failed("no TLS handshake with " + address);
        if (!ryvo::bench::tls::samePeer(pinned, wire.ssl))
            fail(address + " showed no certificate");
    }
    wire.writeAll("GET /" + name + " HTTP/1.1\r\nHost: " + address + ':' + std::to_string(port)
                  + "\r\nConnection: close\r\n\r\n");

    // The head, and what of the body came with it.
    std::string head;
    std::size_t headEnd = std::string::npos;
    while (headEnd == std::string::npos) {
        const ssize_t n = wire.read(piece.data(), piece.size());
        if (n <= 0)
            fail("the answer ended in its head");
        head.append(piece.data(), std::size_t(n));
        headEnd = head.find("\r\n\r\n");
    }
    if (!head.starts_with("HTTP/1.1 200"))
        fail("the server answered " + head.substr(0, head.find('\r')));
    long long length = -1;
    for (std::size_t at = 0; at < headEnd;) {
        const std::size_t end = head.find("\r\n", at);
        const std::string line = head.substr(at, end - at);
        if (line.size() > 15 && strncasecmp(line.c_str(), "Content-Length:", 15) == 0)
            length = std::atoll(line.c_str() + 15);
        at = end + 2;
    }
    if (length < 0)
        fail("the answer gave no length");

    const int file = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        fail("cannot open " + partial + ": " + std::strerror(errno));
    std::size_t filled = head.size() - (headEnd + 4);
    std::memcpy(piece.data(), head.data() + headEnd + 4, filled);
    long long received = (long long)filled;
    while (received < length) {
        const ssize_t n = wire.read(piece.data() + filled, piece.size() - filled);
        if (n <= 0)
            fail("the answer ended after " + std::to_string(received) + " of " + std::to_string(length) + " bytes");
        filled += std::size_t(n);
        received += n;
        if (filled == piece.size()) {
            writeFile(file, piece.data(), filled);
            filled = 0;
        }
    }
    writeFile(file, piece.data(), filled);
    if (received != length || ::close(file) != 0 || ::rename(partial.c_str(), target.c_str()) != 0)
        fail("the copy is not whole");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (wire.ssl) {
        SSL_shutdown(wire.ssl);
        SSL_free(wire.ssl);
    }
    ::close(wire.fd);
    SSL_CTX_free(tls);
    std::printf("%lld %.6f\n", received, seconds);
    return 0;
}
