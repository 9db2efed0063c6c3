// One copy of the program under connections that send far more than a message and never finish
// it, over TLS: what it holds for them stays within its budget for unfinished messages, measured
// as the resident memory of the process, not only as what its own buffers count.

#include "headlesspeer.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <sys/resource.h>

using namespace ryvo::test;

namespace {

constexpr quint16 kSecureMessagePort = 2025;
constexpr quint16 kSecureFilePort = 2026;
// The file offer server holds 16 connections from one address.
constexpr int kFileConnections = 16;
// What a file connection may read ahead of its request head, and after it.
constexpr qint64 kRequestBytesKiB = 64;
// What the message server allows itself for unfinished messages, across all its connections.
constexpr qint64 kPendingBudgetKiB = 64 * 1024;
// Each attacking connection sends this much and never ends its object.
constexpr qint64 kFlood = 8 * 1024 * 1024;
// The message server holds 32 connections from one address: the attack comes from several.
constexpr int kMessageConnections = 250;
constexpr int kPerAddress = 32;

struct Memory
{
    qint64 residentKiB = -1;
    qint64 peakKiB = -1;
};

Memory memoryOf(qint64 pid)
{
    Memory memory;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const auto value = [&] { return line.mid(6).trimmed().split(' ').value(0).toLongLong(); };
        if (line.startsWith("VmRSS:"))
            memory.residentKiB = value();
        else if (line.startsWith("VmHWM:"))
            memory.peakKiB = value();
    }
    return memory;
}

QSslConfiguration clientConfiguration(const QString &identityFile)
{
    QFile identity(identityFile);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (!identity.open(QIODevice::ReadOnly))
        return configuration;
    const QByteArray pem = identity.readAll();
    configuration.setProtocol(QSsl::TlsV1_3OrLater);
    configuration.setLocalCertificate(QSslCertificate(pem));
    configuration.setPrivateKey(QSslKey(pem, QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

// TLS connections that each send `head` and then `total` bytes of filler, a piece at a time as
// the receiver takes them, so that the sender itself holds little.
class Flood
{
public:
    // With `reads` false, nothing the receiver answers is read. Up to `ahead` bytes wait in
    // the sender at a time.
    Flood(QByteArray head, qint64 total, bool reads = true, qint64 ahead = 256 * 1024)
        : m_head(std::move(head))
        , m_total(total)
        , m_reads(reads)
        , m_ahead(ahead)
        , m_piece(64 * 1024, 'a')
    {
    }

    void open(const QSslConfiguration &configuration, const QString &from, const QString &to, quint16 port)
    {
        auto entry = std::make_unique<Entry>();
        QSslSocket *socket = &entry->socket;
        Entry *raw = entry.get();
        socket->setSslConfiguration(configuration);
        QObject::connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->ignoreSslErrors(); });
        QObject::connect(socket, &QSslSocket::encrypted, socket, [this, raw] {
            raw->socket.write(m_head);
            raw->started = true;
            pump(*raw);
        });
        QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, [this, raw] { pump(*raw); });
        if (m_reads)
            QObject::connect(socket, &QSslSocket::readyRead, socket, [socket] { socket->readAll(); });
        else
            socket->setReadBufferSize(1);
        QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [this, raw](QAbstractSocket::SocketError) {
            raw->ended = true;
            m_endReason = raw->socket.errorString();
        });
        if (!from.isEmpty())
            socket->bind(QHostAddress(from));
        socket->connectToHostEncrypted(to, port);
        m_entries.push_back(std::move(entry));
    }

    // Every connection has handed all its bytes to the system, or ended.
    bool done() const
    {
        return std::all_of(m_entries.begin(), m_entries.end(), [this](const auto &entry) {
            return entry->ended
                || (entry->sent == m_total && entry->socket.bytesToWrite() == 0 && entry->socket.encryptedBytesToWrite() == 0);
        });
    }
    int ended() const
    {
        return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto &entry) { return entry->ended; }));
    }
    QString endReason() const { return m_endReason; }
    qint64 sent() const
    {
        qint64 sum = 0;
        for (const auto &entry : m_entries)
            sum += entry->sent;
        return sum;
    }
    void closeAll()
    {
        for (auto &entry : m_entries) {
            QObject::disconnect(&entry->socket, nullptr, nullptr, nullptr);
            entry->socket.abort();
        }
    }

private:
    struct Entry
    {
        QSslSocket socket;
        qint64 sent = 0;
        bool started = false; // the head is written: filler may follow
        bool ended = false;
    };

    void pump(Entry &entry)
    {
        // The handshake's own bytes are told as written too, before the head.
        while (entry.started && entry.sent < m_total && entry.socket.bytesToWrite() + entry.socket.encryptedBytesToWrite() < m_ahead) {
            const qint64 size = std::min<qint64>(m_piece.size(), m_total - entry.sent);
            entry.socket.write(m_piece.constData(), size);
            entry.sent += size;
        }
    }

    QByteArray m_head;
    qint64 m_total;
    bool m_reads;
    qint64 m_ahead;
    QByteArray m_piece;
    QString m_endReason;
    std::vector<std::unique_ptr<Entry>> m_entries;
};

bool raiseDescriptorLimit(rlim_t wanted)
{
    rlimit descriptors{};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) != 0)
        return false;
    descriptors.rlim_cur = std::max(descriptors.rlim_cur, std::min(descriptors.rlim_max, wanted));
    return setrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur >= wanted;
}

// What the attack may add to the receiver's resident memory beyond what its buffers count: the
// TLS state of each connection and the allocator's slack.
constexpr qint64 kMarginKiB = 64 * 1024;

} // namespace

class TestMemory : public QObject
{
    Q_OBJECT

private slots:
    void unfinishedSecureMessagesStayWithinTheBudget();
    void fileConnectionsReadNoMoreThanTheirRequest();
};

void TestMemory::unfinishedSecureMessagesStayWithinTheBudget()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    // The victim inherits the limit: with its default share of it, it holds every connection.
    QVERIFY2(raiseDescriptorLimit(4096), "too few descriptors for the attack");
    TestNetwork network(2);
    QVERIFY2(network.isReady(), qPrintable(network.error()));
    HeadlessPeer victim(network, 0);
    QVERIFY2(victim.start(), qPrintable(victim.failure()));
    const qint64 pid = victim.io().processId();

    // The attacker's addresses, each holding its share of the message server's connections.
    QStringList sources;
    for (int i = 0; i * kPerAddress < kMessageConnections; ++i) {
        sources.append(QStringLiteral("10.201.0.%1").arg(100 + i));
        QProcess ip;
        ip.start(QStringLiteral("ip"), network.execArguments(1, QStringLiteral("ip"),
                                                             {QStringLiteral("addr"), QStringLiteral("add"),
                                                              sources.back() + QStringLiteral("/24"), QStringLiteral("dev"),
                                                              QStringLiteral("eth0")}));
        QVERIFY(ip.waitForFinished(10000));
        QCOMPARE(ip.exitCode(), 0);
    }

    const Memory before = memoryOf(pid);
    QVERIFY(before.residentKiB > 0);
    // Any certificate will do: the victim takes no message from these connections anyway.
    const QSslConfiguration configuration = clientConfiguration(victim.identityFile());
    Flood flood(R"({"type":"1","content":")", kFlood);
    {
        NamespaceVisit attacker(network.hostNamespace(1));
        QVERIFY2(attacker.entered(), "cannot enter the attacker's namespace");
        for (int i = 0; i < kMessageConnections; ++i)
            flood.open(configuration, sources.at(i / kPerAddress), victim.address(), kSecureMessagePort);
    }
    QVERIFY2(QTest::qWaitFor([&] { return flood.done(); }, 240000),
             qPrintable(QStringLiteral("%1 MiB sent").arg(flood.sent() >> 20)));
    QVERIFY2(flood.ended() == 0, qPrintable(QStringLiteral("%1 connections ended: %2").arg(flood.ended()).arg(flood.endReason()) + victim.io().describe()));
    const Memory after = memoryOf(pid);
    qInfo("%d TLS connections with %lld MiB unfinished each: RSS before %lld KiB, after %lld KiB, peak %lld KiB",
          kMessageConnections, kFlood >> 20, before.residentKiB, after.residentKiB, after.peakKiB);
    QVERIFY2(victim.io().isRunning(), qPrintable(victim.io().describe()));
    // AddressSanitizer keeps freed memory in its quarantine: there the resident size says nothing
    // of what the program holds.
#if !defined(__SANITIZE_ADDRESS__)
    QVERIFY2(after.peakKiB - before.residentKiB <= kPendingBudgetKiB + kMarginKiB,
             qPrintable(QStringLiteral("RSS before %1 KiB, peak %2 KiB").arg(before.residentKiB).arg(after.peakKiB)));
#endif
    flood.closeAll();
    QVERIFY2(victim.quit(), qPrintable(victim.failure()));
}

// Clients that ask for an offered file and then send megabytes without reading the answer: each
// connection holds no more than a request's worth of their input at a time, in the TLS library's
// buffers too.
void TestMemory::fileConnectionsReadNoMoreThanTheirRequest()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    TestNetwork network(2);
    QVERIFY2(network.isReady(), qPrintable(network.error()));
    HeadlessPeer victim(network, 0);
    HeadlessPeer client(network, 1);
    QVERIFY2(victim.start(), qPrintable(victim.failure()));
    QVERIFY2(client.start(), qPrintable(client.failure()));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = HeadlessPeer::writeRandomFile(folder.path(), QStringLiteral("offered.bin"), 64 * 1024, 29);
    QVERIFY(!path.isEmpty());
    // Sent over the secure channel: from now on the victim knows the client's certificate.
    QVERIFY2(victim.offer(client, path), qPrintable(victim.failure()));
    const qint64 pid = victim.io().processId();

    const Memory before = memoryOf(pid);
    QVERIFY(before.residentKiB > 0);
    Flood flood("GET /offered.bin HTTP/1.1\r\nHost: " + victim.address().toLatin1() + "\r\n\r\n", kFlood, false, 4 * 1024 * 1024);
    {
        NamespaceVisit attacker(network.hostNamespace(1));
        QVERIFY2(attacker.entered(), "cannot enter the client's namespace");
        for (int i = 0; i < kFileConnections; ++i)
            flood.open(clientConfiguration(client.identityFile()), QString(), victim.address(), kSecureFilePort);
    }
    QVERIFY2(QTest::qWaitFor([&] { return flood.done(); }, 240000),
             qPrintable(QStringLiteral("%1 MiB sent").arg(flood.sent() >> 20)));
    QVERIFY2(flood.ended() == 0, qPrintable(QStringLiteral("%1 connections ended: %2").arg(flood.ended()).arg(flood.endReason()) + victim.io().describe()));
    const Memory after = memoryOf(pid);
    qInfo("%d TLS file connections with a request and %lld MiB more each: RSS before %lld KiB, after %lld KiB, peak %lld KiB",
          kFileConnections, kFlood >> 20, before.residentKiB, after.residentKiB, after.peakKiB);
    QVERIFY2(victim.io().isRunning(), qPrintable(victim.io().describe()));
#if !defined(__SANITIZE_ADDRESS__)
    // The socket's buffer and OpenSSL's, a request's worth each, the TLS state of each connection
    // and the allocator's slack: well below the megabytes each would hold if it read whatever the
    // system has.
    constexpr qint64 kAllowedKiB = kFileConnections * (2 * kRequestBytesKiB + 896);
    QVERIFY2(after.peakKiB - before.residentKiB <= kAllowedKiB,
             qPrintable(QStringLiteral("RSS before %1 KiB, peak %2 KiB, allowed %3 KiB more")
                            .arg(before.residentKiB).arg(after.peakKiB).arg(kAllowedKiB)));
#endif
    flood.closeAll();
    QVERIFY2(victim.quit(), qPrintable(victim.failure()));
    QVERIFY2(client.quit(), qPrintable(client.failure()));
}

QTEST_GUILESS_MAIN(TestMemory)
#include "tst_memory.moc"
