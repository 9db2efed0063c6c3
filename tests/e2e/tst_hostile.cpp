// One copy of the program under hostile traffic from a third host, interleaved with a good peer's
// messages and downloads: it stays up, answers the good traffic, stores every good message and no
// bad one, and gives back the memory the attack made it take.

#include "headlesspeer.h"

#include "support/descriptorpressure.h"

#include <QFile>
#include <QJsonArray>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sched.h>
#include <unistd.h>

using namespace ryvo::test;

namespace {

constexpr int kRounds = 10;
constexpr int kDatagramsPerRound = 1000;
constexpr int kConnectionsPerRound = 10;
constexpr int kMessagesPerConnection = 100;
constexpr int kHttpRequestsPerRound = 100;
constexpr int kHttpBatch = 25;
constexpr quint16 kMessagePort = 2023;
constexpr quint16 kOfferPort = 2024;
constexpr quint16 kSecureOfferPort = 2026;

// Resident memory of a process in KiB; -1 when it cannot be read.
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QByteArray randomBytes(QRandomGenerator &random, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

QByteArray nested(int depth)
{
    return R"({"type":"1","content":)" + QByteArray(depth, '[') + QByteArray(depth, ']') + '}';
}

// Datagrams that discovery must survive: noise, broken and wrong JSON, oversized names, and the
// kinds it acts on (search, leave) in forms it must refuse or bound.
QByteArray badDatagram(QRandomGenerator &random, int i)
{
    switch (i % 10) {
    case 0: return randomBytes(random, random.bounded(1, 1400));
    case 1: return R"({"deviceName":"x","type":)";
    case 2: return R"({"deviceName":"\ud800x","type":"01"})";
    case 3: return R"({"deviceName":")" + QByteArray(60000, 'n') + R"(","type":"01","version":"1.0"})";
    case 4: return R"({"deviceName":7,"type":"01"})";
    case 5: return R"({"action":"search","type":"0"})";
    case 6: return R"({"type":"100"})";
    case 7: return "\xff\xfe{\"type\":\"01\"}";
    case 8: return nested(3000);
    default: return R"([{"type":"01"}])";
    }
}

// Chat messages that must be neither stored nor acknowledged.
QByteArray badMessage(QRandomGenerator &random, int i)
{
    switch (i % 10) {
    case 0: return R"({"type":1,"content":"number type"})";
    case 1: return R"({"type":"1"})";
    case 2: return R"({"type":"1","content":"\ud800x"})";
    case 3: return R"({"type":"1","content":"\udc00"})";
    case 4: return "{\"type\":\"1\",\"content\":\"\xff\xfe\"}";
    case 5: return R"({"type":"1","content":null})";
    case 6: return nested(2000);
    case 7: return R"({"type":"1","content":"x",})";
    case 8: return "{" + randomBytes(random, 200).replace('{', 'x').replace('}', 'x') + "}";
    default: return R"({"content":"no type"})";
    }
}

QByteArray badHttpRequest(QRandomGenerator &random, int i)
{
    switch (i % 10) {
    case 0: return "GARBAGE\r\n\r\n";
    case 1: return "GET /" + QByteArray(100000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n";
    case 2: return "GET /../../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n";
    case 3: {
        QByteArray request = "GET /x HTTP/1.1\r\n";
        for (int h = 0; h < 2000; ++h)
            request += "X-H" + QByteArray::number(h) + ": " + QByteArray(40, 'v') + "\r\n";
        return request + "\r\n";
    }
    case 4: return randomBytes(random, random.bounded(1, 4000));
    case 5: return "GET /%00%ff HTTP/1.1\r\nHost: x\r\n\r\n";
    case 6: return "POST / HTTP/1.1\r\nContent-Length: 999999999\r\n\r\nabc";
    case 7: return "GET / HTTP/9.9\r\n\r\n";
    case 8: return "GET /x HTTP/1.1\r\nRange: bytes=99999999-1,-0,abc\r\nHost: x\r\n\r\n";
    default: return "GET /never-ending HTTP/1.1\r\nHost: x\r\n"; // left open until the round ends
    }
}

// Writes every payload on a connection of its own, all at once, then waits a bounded time for
// the program to take the bytes and closes whatever is left. Returns how many were written.
int sendOverConnections(const QString &address, quint16 port, const QList<QByteArray> &streams)
{
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    int written = 0;
    int ended = 0;
    for (const QByteArray &stream : streams) {
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket *raw = socket.get();
        QObject::connect(raw, &QTcpSocket::connected, raw, [raw, stream, &written] {
            raw->write(stream);
            ++written;
        });
        QObject::connect(raw, &QTcpSocket::errorOccurred, raw, [&ended] { ++ended; });
        QObject::connect(raw, &QTcpSocket::readyRead, raw, [raw] { raw->readAll(); });
        raw->connectToHost(QHostAddress(address), port);
        sockets.push_back(std::move(socket));
    }
    (void)QTest::qWaitFor([&] {
        if (written + ended < int(sockets.size()))
            return false;
        return std::all_of(sockets.begin(), sockets.end(), [](const auto &socket) { return socket->bytesToWrite() == 0; });
    }, 15000);
    for (auto &socket : sockets) {
        QObject::disconnect(socket.get(), nullptr, nullptr, nullptr);
        socket->abort();
    }
    return written;
}

} // namespace

class TestHostile : public QObject
{
    Q_OBJECT

private slots:
    void staysUpUnderHostilePeers();
    void connectionFloodSparesOtherAddresses();
};

void TestHostile::staysUpUnderHostilePeers()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    TestNetwork network(3);
    QVERIFY2(network.isReady(), qPrintable(network.error()));

    HeadlessPeer victim(network, 0);
    HeadlessPeer good(network, 1);
    QVERIFY2(victim.start(), qPrintable(victim.failure()));
    QVERIFY2(good.start(), qPrintable(good.failure()));
    QCOMPARE(victim.io().answerTo("name Victim").value(QStringLiteral("ok")), QJsonValue(true));
    QCOMPARE(good.io().answerTo("name Good").value(QStringLiteral("ok")), QJsonValue(true));
    const qint64 pid = victim.io().processId();
    {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        QVERIFY(comm.open(QIODevice::ReadOnly));
        QCOMPARE(comm.readAll().trimmed(), QByteArray("ryvo"));
    }

    // A file the victim offers to the good peer: the good HTTP traffic of every round.
    QTemporaryDir files;
    const QString offered = files.filePath(QStringLiteral("offered.bin"));
    QByteArray offeredBytes = QByteArray(256 * 1024, Qt::Uninitialized);
    QRandomGenerator random(20261216);
    offeredBytes = randomBytes(random, int(offeredBytes.size()));
    {
        QFile file(offered);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(offeredBytes), offeredBytes.size());
    }
    QVERIFY2(victim.offer(good, offered), qPrintable(victim.failure()));
    const QString copy = files.filePath(QStringLiteral("copy.bin"));
    const auto fetchGood = [&] {
        QFile::remove(copy);
        // The victim pinned the good peer with the offer: its files go to it over the secure channel.
        const auto [code, status] = good.run(QStringLiteral("curl"),
                                             good.curlIdentity()
                                                 + QStringList{QStringLiteral("-sS"), QStringLiteral("--max-time"), QStringLiteral("20"),
                                                               QStringLiteral("-o"), copy, QStringLiteral("-w"), QStringLiteral("%{http_code}"),
                                                               QStringLiteral("https://%1:%2/offered.bin").arg(victim.address()).arg(kSecureOfferPort)});
        QFile file(copy);
        return code == 0 && status == "200" && file.open(QIODevice::ReadOnly) && file.readAll() == offeredBytes;
    };
    int goodSent = 0;
    QStringList goodTexts;
    const auto sendGood = [&](int round) {
        const QString text = QStringLiteral("good message %1 ✓").arg(round);
        const QJsonObject answer = good.io().answerTo("send " + victim.address().toUtf8() + ' ' + text.toUtf8(), 20000);
        if (answer.value(QStringLiteral("sent")) != QJsonValue(true))
            return false;
        ++goodSent;
        goodTexts.append(text);
        // Reported by the victim once stored, so the history read at the end is complete.
        return victim.io()
            .waitFor([&](const QJsonObject &line) {
                return line.value(QStringLiteral("event")) == QJsonValue(QStringLiteral("message"))
                    && line.value(QStringLiteral("content")) == QJsonValue(text);
            }, 20000)
            .has_value();
    };

    QVERIFY2(sendGood(-1), qPrintable(good.io().describe()));
    QVERIFY(fetchGood());
    const qint64 before = residentKiB(pid);
    QVERIFY(before > 0);
    qint64 peak = before;

    NamespaceVisit attacker(network.hostNamespace(2));
    QVERIFY2(attacker.entered(), "cannot enter the attacker's namespace");
    QUdpSocket udp;
    QVERIFY(udp.bind(QHostAddress::AnyIPv4, 0));

    int datagramsSent = 0;
    int chatMessagesSent = 0;
    int httpRequestsSent = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kDatagramsPerRound; ++i) {
            if (udp.writeDatagram(badDatagram(random, i), QHostAddress(victim.address()), kMessagePort) >= 0)
                ++datagramsSent;
            if (i % 100 == 99)
                QCoreApplication::processEvents(); // the victim's answers to searches are read and dropped
            while (udp.hasPendingDatagrams())
                udp.receiveDatagram(0);
        }

        QList<QByteArray> chatStreams;
        for (int c = 0; c < kConnectionsPerRound; ++c) {
            QByteArray stream;
            for (int m = 0; m < kMessagesPerConnection; ++m)
                stream += badMessage(random, m + c);
            chatStreams.append(stream);
        }
        const int chatConnections = sendOverConnections(victim.address(), kMessagePort, chatStreams);
        chatMessagesSent += chatConnections * kMessagesPerConnection;

        // In batches the listen backlog takes whole.
        for (int batch = 0; batch < kHttpRequestsPerRound; batch += kHttpBatch) {
            QList<QByteArray> requests;
            for (int i = batch; i < batch + kHttpBatch; ++i)
                requests.append(badHttpRequest(random, i));
            httpRequestsSent += sendOverConnections(victim.address(), kOfferPort, requests);
        }

        peak = qMax(peak, residentKiB(pid));
        QVERIFY2(victim.io().isRunning(), qPrintable(victim.io().describe()));
        QVERIFY2(sendGood(round), qPrintable(good.io().describe()));
        QVERIFY2(fetchGood(), "the good download failed during the attack");
    }
    peak = qMax(peak, residentKiB(pid));

    // Everything good arrived, in order, and nothing the attacker sent was stored.
    const QJsonObject history = victim.io().answerTo("history " + good.address().toUtf8(), 20000);
    QStringList stored;
    for (const QJsonValue &row : history.value(QStringLiteral("messages")).toArray()) {
        if (row.toObject().value(QStringLiteral("type")).toString() == QLatin1String("1"))
            stored.append(row.toObject().value(QStringLiteral("content")).toString());
    }
    QCOMPARE(stored, goodTexts);
    QCOMPARE(victim.io().answerTo("history " + network.hostAddress(2).toUtf8(), 20000).value(QStringLiteral("messages")),
             QJsonValue(QJsonArray()));
    // The peer table answers, small: the attacker is one bounded row at most.
    const auto peers = victim.io().command("peers", 20000);
    QVERIFY2(peers, qPrintable(victim.io().describe()));
    QVERIFY(victim.io().lastLine().size() < 4096);
    for (const QJsonValue &row : peers->value(QStringLiteral("peers")).toArray())
        QVERIFY(row.toObject().value(QStringLiteral("deviceName")).toString().size() <= 256);

    // The connections are gone; what they held is given back.
    const qint64 after = residentKiB(pid);
    qInfo("hostile traffic: %d datagrams, %d chat messages over %d connections, %d HTTP requests; "
          "%d good messages sent, %lld stored; RSS before %lld KiB, peak %lld KiB, after %lld KiB",
          datagramsSent, chatMessagesSent, kRounds * kConnectionsPerRound, httpRequestsSent, goodSent,
          qlonglong(stored.size()), before, peak, after);
    // A sanitized program keeps freed memory in AddressSanitizer's quarantine: its resident size
    // does not come back, whatever the program gives back.
#if !defined(__SANITIZE_ADDRESS__)
    QVERIFY2(after - before < 32 * 1024,
             qPrintable(QStringLiteral("RSS before %1 KiB, after %2 KiB").arg(before).arg(after)));
#endif

    QVERIFY2(good.quit(), qPrintable(good.failure()));
    QVERIFY2(victim.quit(), qPrintable(victim.failure()));
}

void TestHostile::connectionFloodSparesOtherAddresses()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    // More idle connections to each port than either server holds at once.
    constexpr int kFlood = 300;
    rlimit descriptors{};
    QVERIFY(getrlimit(RLIMIT_NOFILE, &descriptors) == 0);
    descriptors.rlim_cur = std::max<rlim_t>(descriptors.rlim_cur, std::min<rlim_t>(descriptors.rlim_max, 4096));
    QVERIFY(setrlimit(RLIMIT_NOFILE, &descriptors) == 0);
    QVERIFY2(descriptors.rlim_cur >= 2 * kFlood + 200, "too few descriptors for the flood");

    TestNetwork network(3);
    QVERIFY2(network.isReady(), qPrintable(network.error()));
    HeadlessPeer victim(network, 0);
    QVERIFY2(victim.start(), qPrintable(victim.failure()));
    // The good host runs a copy that takes the offer; the download and the chat below are the
    // test's own connections from that host's address.
    HeadlessPeer good(network, 1);
    QVERIFY2(good.start(), qPrintable(good.failure()));
    QTemporaryDir files;
    // Larger than what the buffers on the way hold, so that the download is still under way
    // while its reader pauses.
    const QString offered = HeadlessPeer::writeRandomFile(files.path(), QStringLiteral("large.bin"), 32 << 20, 21);
    QVERIFY(!offered.isEmpty());
    QFile offeredFile(offered);
    QVERIFY(offeredFile.open(QIODevice::ReadOnly));
    const QByteArray offeredBytes = offeredFile.readAll();
    QVERIFY2(victim.offer(network.hostAddress(1), offered), qPrintable(victim.failure()));

    // From the good host: a chat connection that has talked and now waits, and a download whose
    // reader is slow: it takes the first bytes and then nothing while the flood lasts.
    std::unique_ptr<QTcpSocket> chat;
    std::unique_ptr<QTcpSocket> download;
    {
        NamespaceVisit goodHost(network.hostNamespace(1));
        QVERIFY2(goodHost.entered(), "cannot enter the good host's namespace");
        // The socket is made by connectToHost, in the namespace of that moment.
        chat = std::make_unique<QTcpSocket>();
        chat->connectToHost(QHostAddress(victim.address()), kMessagePort);
        QVERIFY(chat->waitForConnected(10000));
        // The victim pinned this host with the offer: the download is over the secure channel,
        // with the good copy's identity.
        auto secure = std::make_unique<QSslSocket>();
        QFile identity(good.identityFile());
        QVERIFY(identity.open(QIODevice::ReadOnly));
        const QByteArray pem = identity.readAll();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setProtocol(QSsl::TlsV1_3OrLater);
        configuration.setLocalCertificate(QSslCertificate(pem));
        configuration.setPrivateKey(QSslKey(pem, QSsl::Ec));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        secure->setSslConfiguration(configuration);
        secure->setReadBufferSize(64 * 1024);
        secure->connectToHostEncrypted(victim.address(), kSecureOfferPort);
        QVERIFY2(secure->waitForEncrypted(10000), qPrintable(secure->errorString()));
        download = std::move(secure);
    }
    const QByteArray ack = R"({"type":0,"content":"OK"})";
    chat->write(R"({"content":"before the flood","name":"","type":"1"})");
    QTRY_COMPARE_WITH_TIMEOUT(chat->bytesAvailable(), qint64(ack.size()), 10000);
    QCOMPARE(chat->readAll(), ack);

    download->write("GET /large.bin HTTP/1.1\r\n\r\n");
    QByteArray received;
    QVERIFY(QTest::qWaitFor([&] {
        received += download->readAll();
        return received.size() >= 1024 * 1024;
    }, 20000));

    // The flood, from the attacker's one address: idle connections to both servers. In batches
    // that the listen backlog holds, each taken by the victim before the next: it then holds the
    // attacker's share on each port (16 and 32) and has closed the rest, or it has cut the good
    // connections meanwhile.
    const auto goodCut = [&] {
        return download->state() != QAbstractSocket::ConnectedState || chat->state() != QAbstractSocket::ConnectedState;
    };
    constexpr int kBatch = 25;
    RawConnections offerFlood;
    RawConnections chatFlood;
    const quint32 target = QHostAddress(victim.address()).toIPv4Address();
    for (int opened = kBatch; opened <= kFlood; opened += kBatch) {
        {
            NamespaceVisit attacker(network.hostNamespace(2));
            QVERIFY2(attacker.entered(), "cannot enter the attacker's namespace");
            QVERIFY(offerFlood.open(kSecureOfferPort, kBatch, target));
            QVERIFY(chatFlood.open(kMessagePort, kBatch, target));
        }
        QTRY_VERIFY2_WITH_TIMEOUT((offerFlood.closedByServer() >= opened - 16 && chatFlood.closedByServer() >= opened - 32)
                                      || goodCut(),
                                  qPrintable(QStringLiteral("%1 and %2 of %3 flood connections closed")
                                                 .arg(offerFlood.closedByServer())
                                                 .arg(chatFlood.closedByServer())
                                                 .arg(opened)),
                                  20000);
    }
    QCOMPARE(download->state(), QAbstractSocket::ConnectedState);
    QCOMPARE(chat->state(), QAbstractSocket::ConnectedState);

    // Both go on: the chat is answered, and the download ends complete.
    chat->write(R"({"content":"after the flood","name":"","type":"1"})");
    QTRY_COMPARE_WITH_TIMEOUT(chat->bytesAvailable(), qint64(ack.size()), 10000);
    QCOMPARE(chat->readAll(), ack);
    download->setReadBufferSize(0);
    QVERIFY(QTest::qWaitFor([&] {
        received += download->readAll();
        return download->state() == QAbstractSocket::UnconnectedState;
    }, 60000));
    received += download->readAll();
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    QVERIFY2(received.startsWith("HTTP/1.1 200 OK\r\n") && headerEnd > 0, received.left(200).constData());
    QCOMPARE(received.size() - headerEnd - 4, offeredBytes.size());
    QVERIFY(received.sliced(headerEnd + 4) == offeredBytes);

    offerFlood.closeAll();
    chatFlood.closeAll();
    chat->abort();
    QVERIFY2(victim.quit(), qPrintable(victim.failure()));
    QVERIFY2(good.quit(), qPrintable(good.failure()));
}

QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
