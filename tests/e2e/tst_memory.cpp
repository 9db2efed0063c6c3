// One copy of the program under connections that send far more than a message and never finish
// it, over TLS: what it holds for them stays within its budget for unfinished messages, measured
// as the resident memory of the process, not only as what its own buffers count.

#include "headlesspeer.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <sys/resource.h>

using namespace ryvo::test;

namespace {

constexpr quint16 kSecureMessagePort = 2025;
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
    Flood(QByteArray head, qint64 total)
        : m_head(std::move(head))
        , m_total(total)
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
        QObject::connect(socket, &QSslSocket::readyRead, socket, [socket] { socket->readAll(); });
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
        while (entry.started && entry.sent < m_total && entry.socket.bytesToWrite() + entry.socket.encryptedBytesToWrite() < 4 * m_piece.size()) {
            const qint64 size = std::min<qint64>(m_piece.size(), m_total - entry.sent);
            entry.socket.write(m_piece.constData(), size);
            entry.sent += size;
        }
    }

    QByteArray m_head;
    qint64 m_total;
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

QTEST_GUILESS_MAIN(TestMemory)
#include "tst_memory.moc"
