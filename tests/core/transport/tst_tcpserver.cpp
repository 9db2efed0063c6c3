#include "transport/tcpserver.h"
#include "transport/wireformat.h"

#include "support/descriptorcount.h"
#include "support/descriptorpressure.h"
#include "support/freeport.h"
#include "support/manualpauses.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <QTest>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

using ryvo::TCPServer;
using namespace std::chrono_literals;
namespace wire = ryvo::wire;

namespace {

struct Call
{
    int status;
    QString address;
    QString text;
};

// Takes a message when it is a JSON object with text "type" and "content", as the routing does;
// gives the reason otherwise.
ryvo::Result<void> routingCheck(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return ryvo::failure(QStringLiteral("not a JSON object"));
    if (!doc.object().value(QStringLiteral("type")).isString())
        return ryvo::failure(QStringLiteral("no text type"));
    if (!doc.object().value(QStringLiteral("content")).isString())
        return ryvo::failure(QStringLiteral("no text content"));
    return {};
}

// A server on a free loopback port whose callback records every call.
struct Fixture
{
    explicit Fixture(ryvo::MessageServerLimits limits = {})
        : server(ryvo::test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost), limits)
    {
    }

    bool start()
    {
        return server.start([this](int status, const QString &address, const QString &text, const QString &) -> ryvo::Result<void> {
            calls.append({status, address, text});
            return status == TCPServer::kMessageReceived ? routingCheck(text) : ryvo::Result<void>();
        });
    }

    std::unique_ptr<QTcpSocket> connectPeer()
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress(QHostAddress::LocalHost), server.serverPort());
        if (!socket->waitForConnected(5000))
            return nullptr;
        return socket;
    }

    QList<QString> messages() const
    {
        QList<QString> texts;
        for (const Call &call : calls) {
            if (call.status == TCPServer::kMessageReceived)
                texts.append(call.text);
        }
        return texts;
    }

    TCPServer server;
    QList<Call> calls;
};

// Reads until `size` bytes have arrived (or five seconds have passed) while the event loop runs,
// so that the server in this thread can answer.
QByteArray readAtLeast(QTcpSocket &socket, qsizetype size)
{
    QByteArray received;
    (void)QTest::qWaitFor([&] {
        received += socket.readAll();
        return received.size() >= size;
    }, 5000);
    return received;
}

// Expects the console line `line` exactly.
void expectLine(const QString &line)
{
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(line) + QLatin1Char('$')));
}

void expectLinePattern(const QString &pattern)
{
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(pattern));
}

// The process's resident memory, from /proc.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

using ryvo::test::openDescriptors;

using ryvo::test::DescriptorLimit;
using ryvo::test::RawConnections;

QByteArray unfinishedMessage(qsizetype contentSize)
{
    return QByteArray("{\"content\":\"") + QByteArray(contentSize, 'a');
}

const QByteArray kRestOfMessage("\",\"type\":\"1\"}");

} // namespace

class TestTCPServer : public QObject
{
    Q_OBJECT

private slots:
    void reportsListeningOnce()
    {
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.server.isListening());
        QCOMPARE(f.calls.size(), 1);
        QCOMPARE(f.calls.first().status, TCPServer::kListening);
        QVERIFY(f.calls.first().address.isEmpty());
        QVERIFY(f.calls.first().text.isEmpty());
    }

    void bindFailureReportsStatusZero()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        TCPServer server(holder.serverPort(), QHostAddress(QHostAddress::LocalHost));
        QList<int> statuses;
        QString texts;
        QVERIFY(!server.start([&](int status, const QString &address, const QString &text, const QString &) -> ryvo::Result<void> {
            statuses.append(status);
            texts += address + text;
            return {};
        }));
        QCOMPARE(statuses, QList<int>{TCPServer::kBindFailed});
        QVERIFY(texts.isEmpty());
        QVERIFY(!server.isListening());
        QCOMPARE(server.serverPort(), quint16(0));
        server.close();
        server.close();
    }

    void messagesAreHandedOnAndAcknowledgedInOrder()
    {
        Fixture f;
        QVERIFY(f.start());
        expectLinePattern(QStringLiteral("^server incoming connection from 127\\.0\\.0\\.1:\\d+$"));
        auto peer = f.connectPeer();
        QVERIFY(peer);

        const QList<QString> texts{QStringLiteral("first"), QStringLiteral("Grüße 你好 🙂"), QStringLiteral("{third}")};
        QList<QString> expected;
        for (const QString &text : texts) {
            const QByteArray message = wire::textMessage(text);
            expected.append(QString::fromUtf8(message));
            expectLine(QStringLiteral("incomingMessage: ") + expected.last());
            peer->write(message);
            QCOMPARE(readAtLeast(*peer, wire::acknowledgement().size()), wire::acknowledgement());
        }
        QCOMPARE(f.messages(), expected);
        for (const Call &call : f.calls.mid(1))
            QCOMPARE(call.address, QStringLiteral("127.0.0.1"));
    }

    // Messages read in batches are acknowledged by the answer to the batch once the commit
    // succeeded, and only then is the rest of the program told (after answerRead()): by then the
    // acknowledgement has reached the peer's socket. A failed commit acknowledges nothing and
    // tells nothing.
    void committedIsToldAfterTheAcknowledgement_data()
    {
        QTest::addColumn<bool>("commitSucceeds");
        QTest::newRow("committed") << true;
        QTest::newRow("commit failed") << false;
    }

    void committedIsToldAfterTheAcknowledgement()
    {
        QFETCH(bool, commitSucceeds);
        Fixture f;
        int commits = 0;
        QList<qsizetype> ackBytesWhenTold;
        std::unique_ptr<QTcpSocket> peer;
        QObject::connect(&f.server, &TCPServer::messagesRead, &f.server, [&](const QList<ryvo::ReceivedText> &read) {
            ++commits;
            ryvo::ReadAnswer answer;
            answer.refusals = QStringList(read.size(), QString());
            if (!commitSucceeds)
                answer.stored = ryvo::failure(QStringLiteral("disk full"));
            f.server.answerRead(answer);
            if (!answer.stored)
                return;
            char buffer[64];
            const ssize_t waiting = ::recv(int(peer->socketDescriptor()), buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT);
            ackBytesWhenTold.append(waiting < 0 ? 0 : qsizetype(waiting));
        });
        QVERIFY(f.server.start());
        expectLinePattern(QStringLiteral("^server incoming connection from 127\\.0\\.0\\.1:\\d+$"));
        peer = f.connectPeer();
        QVERIFY(peer);
        const QByteArray message = wire::textMessage(QStringLiteral("stored first"));
        expectLine(QStringLiteral("incomingMessage: ") + QString::fromUtf8(message));
        if (!commitSucceeds)
            expectLinePattern(QStringLiteral("^message dropped from 127\\.0\\.0\\.1:\\d+: disk full$"));
        peer->write(message);
        QTRY_COMPARE(commits, 1);
        if (commitSucceeds) {
            QCOMPARE(ackBytesWhenTold, QList<qsizetype>{wire::acknowledgement().size()});
            QCOMPARE(readAtLeast(*peer, wire::acknowledgement().size()), wire::acknowledgement());
        } else {
            // The commit's outcome is final once it returned: an acknowledgement would be there now.
            char buffer[64];
            QCOMPARE(::recv(int(peer->socketDescriptor()), buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT), ssize_t(-1));
            QVERIFY(ackBytesWhenTold.isEmpty());
        }
    }

    void framing_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<QList<QByteArray>>("messages");

        const QByteArray hi = wire::textMessage(QStringLiteral("hi"));
        const QByteArray offer = wire::fileOffer(QStringLiteral("a.txt"));
        const QByteArray accented = wire::textMessage(QStringLiteral("né 🙂"));
        const qsizetype emoji = accented.indexOf("\xf0\x9f");
        // Longer than the server takes, with braces in its text past the point where it is dropped.
        const QByteArray huge = "{\"content\":\"" + QByteArray(wire::kMaxMessageSize + 10, 'x') + "{{ {\",\"type\":\"1\"}";

        QTest::newRow("two messages in one write") << QList<QByteArray>{hi + offer} << QList<QByteArray>{hi, offer};
        QTest::newRow("one message over three writes")
            << QList<QByteArray>{hi.left(3), hi.mid(3, 20), hi.mid(23)} << QList<QByteArray>{hi};
        QTest::newRow("character split between writes")
            << QList<QByteArray>{accented.left(emoji + 1), accented.mid(emoji + 1)} << QList<QByteArray>{accented};
        QTest::newRow("garbage around messages")
            << QList<QByteArray>{"junk" + hi + "]x", offer + "\n"} << QList<QByteArray>{hi, offer};
        QTest::newRow("braces in strings") << QList<QByteArray>{wire::textMessage(QStringLiteral("}{\"}")) + hi}
                                           << QList<QByteArray>{wire::textMessage(QStringLiteral("}{\"}")), hi};
        QTest::newRow("oversized message, then good ones")
            << QList<QByteArray>{huge, hi, offer} << QList<QByteArray>{hi, offer};
        QTest::newRow("oversized message and a good one in one write")
            << QList<QByteArray>{huge + hi} << QList<QByteArray>{hi};
    }

    void framing()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QList<QByteArray>, messages);

        Fixture f;
        QVERIFY(f.start());
        auto peer = f.connectPeer();
        QVERIFY(peer);
        // Each write is handed to the kernel before the next one, so the server sees them as
        // separate reads as far as the loopback delivers them separately.
        for (const QByteArray &bytes : writes) {
            peer->write(bytes);
            QVERIFY(QTest::qWaitFor([&] { return peer->bytesToWrite() == 0; }, 5000));
        }
        QList<QString> expected;
        for (const QByteArray &bytes : messages)
            expected.append(QString::fromUtf8(bytes));
        QTRY_COMPARE(f.messages(), expected);
        const QByteArray acks = wire::acknowledgement().repeated(messages.size());
        QCOMPARE(readAtLeast(*peer, acks.size()), acks);
    }

    void badInputIsDroppedAndTheConnectionStaysUsable_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("reachesCallback");

        QTest::newRow("invalid JSON") << QByteArray("{\"content\":hi}")
                                      << QStringLiteral("not a JSON object") << true;
        QTest::newRow("invalid UTF-8") << QByteArray("{\"content\":\"\xc3\x28\",\"type\":\"1\"}")
                                       << QStringLiteral("not valid UTF-8") << false;
        QTest::newRow("overlong UTF-8") << QByteArray("{\"content\":\"\xc0\xaf\",\"type\":\"1\"}")
                                        << QStringLiteral("not valid UTF-8") << false;
        QTest::newRow("type is a number") << wire::acknowledgement() << QStringLiteral("no text type") << true;
        QTest::newRow("content missing") << QByteArray("{\"type\":\"1\"}") << QStringLiteral("no text content") << true;
        QTest::newRow("content not text") << QByteArray("{\"content\":[1],\"type\":\"1\"}")
                                          << QStringLiteral("no text content") << true;
    }

    void badInputIsDroppedAndTheConnectionStaysUsable()
    {
        QFETCH(QByteArray, bad);
        QFETCH(QString, line);
        QFETCH(bool, reachesCallback);

        Fixture f;
        QVERIFY(f.start());
        auto peer = f.connectPeer();
        QVERIFY(peer);

        expectLinePattern(QStringLiteral("^message dropped from 127\\.0\\.0\\.1:\\d+: ")
                          + QRegularExpression::escape(line) + QLatin1Char('$'));
        const QByteArray good = wire::textMessage(QStringLiteral("after"));
        peer->write(bad);
        QVERIFY(QTest::qWaitFor([&] { return peer->bytesToWrite() == 0; }, 5000));
        peer->write(good);

        QTRY_VERIFY(!f.messages().isEmpty() && f.messages().last() == QString::fromUtf8(good));
        QCOMPARE(f.messages().size(), reachesCallback ? 2 : 1);
        // The server writes an acknowledgement right after its callback, so by now every one it
        // wrote is on its way: exactly one, for the good message.
        QCOMPARE(readAtLeast(*peer, wire::acknowledgement().size()), wire::acknowledgement());
    }

    void closeKeepsAcceptedConnections()
    {
        Fixture f;
        QVERIFY(f.start());
        auto peer = f.connectPeer();
        QVERIFY(peer);
        QTRY_COMPARE(f.server.connectionCount(), qsizetype(1));

        const quint16 port = f.server.serverPort();
        f.server.close();
        f.server.close();
        QVERIFY(!f.server.isListening());

        peer->write(wire::textMessage(QStringLiteral("still here")));
        QCOMPARE(readAtLeast(*peer, wire::acknowledgement().size()), wire::acknowledgement());
        QCOMPARE(f.messages().size(), 1);

        QTcpSocket late;
        late.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        QVERIFY(!late.waitForConnected(5000));
    }

    void peerEndingTheConnectionIsPrinted()
    {
        Fixture f;
        QVERIFY(f.start());
        auto peer = f.connectPeer();
        QVERIFY(peer);
        QTRY_COMPARE(f.server.connectionCount(), qsizetype(1));

        expectLine(QStringLiteral("connection done"));
        peer->disconnectFromHost();
        QTRY_COMPARE(f.server.connectionCount(), qsizetype(0));
    }

    void keepsServingAtTheDescriptorLimit()
    {
        Fixture f;
        ryvo::test::ManualPauses pauses;
        f.server.setAcceptPauseWaiter(pauses.waiter());
        QVERIFY(f.start());
        // The peer served throughout has an address of its own, as on a LAN: the flood's
        // connections, all from 127.0.0.1, make room for one another and never take its place.
        auto good = std::make_unique<QTcpSocket>();
        QVERIFY(good->bind(QHostAddress(QStringLiteral("127.0.0.3"))));
        good->connectToHost(QHostAddress(QHostAddress::LocalHost), f.server.serverPort());
        QVERIFY(good->waitForConnected(5000));
        QTRY_COMPARE(f.server.connectionCount(), qsizetype(1));

        // Room for the flood's own sockets and a few accepted ones, then none.
        constexpr int kFlood = 120;
        const int used = openDescriptors();
        QVERIFY(used > 0);
        RawConnections flood;
        {
            DescriptorLimit limit(rlim_t(used + kFlood + 10));
            QVERIFY(limit.ok());
            QVERIFY(flood.open(f.server.serverPort(), kFlood));
            // The server takes what descriptors are left, then finds none.
            QTRY_VERIFY(f.server.connectionCount() > 1);

            // Accepting is retried after pauses, not in a loop: while a pause lasts, however often
            // the event loop turns, nothing is tried, although the connections waiting keep the
            // listening socket readable.
            QTRY_COMPARE(pauses.asked().size(), 1);
            QCOMPARE(pauses.asked().first(), f.server.limits().acceptRetryFirst);
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            QCOMPARE(f.server.acceptFailures(), 1);
            QCOMPARE(pauses.asked().size(), 1);
            // Each retry that fails again doubles the pause, up to the maximum.
            const QList<std::chrono::milliseconds> expected{100ms, 200ms, 400ms, 800ms, 1600ms, 3200ms, 5000ms, 5000ms};
            while (pauses.asked().size() < expected.size()) {
                pauses.end();
                QVERIFY(pauses.isPending());
            }
            QCOMPARE(pauses.asked(), expected);
            QCOMPARE(f.server.acceptFailures(), int(expected.size()));

            // The connection accepted before goes on being served.
            good->write(wire::textMessage(QStringLiteral("still here")));
            QCOMPARE(readAtLeast(*good, wire::acknowledgement().size()), wire::acknowledgement());
        }

        // Once descriptors are free again, the next retry accepts new peers. The flood's
        // connections fill the listen backlog until then, so the connection is not waited for
        // in a blocking call, which would keep the server from running.
        flood.closeAll();
        pauses.end();
        QTcpSocket later;
        later.connectToHost(QHostAddress(QHostAddress::LocalHost), f.server.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(later.state(), QAbstractSocket::ConnectedState, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(f.server.connectionCount() >= 2, 15000);
        later.write(wire::textMessage(QStringLiteral("after the flood")));
        QTRY_COMPARE_WITH_TIMEOUT(later.bytesAvailable(), qint64(wire::acknowledgement().size()), 15000);
        QVERIFY(f.messages().contains(QString::fromUtf8(wire::textMessage(QStringLiteral("after the flood")))));
    }

    void fullServerClosesTheConnectionIdleLongest()
    {
        ryvo::MessageServerLimits limits;
        limits.maxConnections = 3;
        Fixture f(limits);
        QVERIFY(f.start());
        auto first = f.connectPeer();
        QVERIFY(first);
        QTRY_COMPARE(f.server.connectionCount(), qsizetype(1));
        auto second = f.connectPeer();
        QVERIFY(second);
        QTRY_COMPARE(f.server.connectionCount(), qsizetype(2));
        auto third = f.connectPeer();
        QVERIFY(third);
        QTRY_COMPARE(f.server.connectionCount(), qsizetype(3));
        // The first connection talks, which leaves the second idle longest.
        first->write(wire::textMessage(QStringLiteral("busy")));
        QCOMPARE(readAtLeast(*first, wire::acknowledgement().size()), wire::acknowledgement());

        expectLine(QStringLiteral("server full with 3 connections, closed the connection idle longest (1 since the last notice)"));
        expectLinePattern(QStringLiteral("^server closes connection from 127\\.0\\.0\\.1:\\d+: room needed for a new connection$"));
        auto fourth = f.connectPeer();
        QVERIFY(fourth);
        QTRY_COMPARE(second->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(f.server.connectionCount(), qsizetype(3));
        QCOMPARE(first->state(), QAbstractSocket::ConnectedState);
        QCOMPARE(third->state(), QAbstractSocket::ConnectedState);
        fourth->write(wire::textMessage(QStringLiteral("newcomer")));
        QCOMPARE(readAtLeast(*fourth, wire::acknowledgement().size()), wire::acknowledgement());
    }

    void idleConnectionsAreClosed()
    {
        ryvo::MessageServerLimits limits;
        limits.idleTimeout = std::chrono::milliseconds(1500);
        Fixture f(limits);
        QVERIFY(f.start());
        auto silent = f.connectPeer();
        QVERIFY(silent);
        auto talking = f.connectPeer();
        QVERIFY(talking);
        // One byte of white space every 250 ms keeps a connection alive without a message.
        QTimer keepTalking;
        QObject::connect(&keepTalking, &QTimer::timeout, talking.get(), [&] { talking->write(" "); });
        keepTalking.start(250);

        QTRY_COMPARE_WITH_TIMEOUT(silent->state(), QAbstractSocket::UnconnectedState, 10000);
        QCOMPARE(talking->state(), QAbstractSocket::ConnectedState);
        keepTalking.stop();
        talking->write(wire::textMessage(QStringLiteral("still talking")));
        QCOMPARE(readAtLeast(*talking, wire::acknowledgement().size()), wire::acknowledgement());
        QTRY_COMPARE_WITH_TIMEOUT(talking->state(), QAbstractSocket::UnconnectedState, 10000);
        QTRY_COMPARE(f.server.connectionCount(), qsizetype(0));
    }

    void unfinishedMessagesStayWithinTheBudget()
    {
        // Sizes apart enough that rounding of allocations cannot change which is largest.
        constexpr qsizetype kLarge = 1000000;
        constexpr qsizetype kSmall = 100000;
        constexpr qsizetype kMiddle = 300000;
        ryvo::MessageServerLimits limits;
        limits.pendingBudget = 1300000;
        Fixture f(limits);
        QVERIFY(f.start());
        auto large = f.connectPeer();
        auto small = f.connectPeer();
        auto middle = f.connectPeer();
        auto good = f.connectPeer();
        QVERIFY(large && small && middle && good);

        large->write(unfinishedMessage(kLarge));
        small->write(unfinishedMessage(kSmall));
        QTRY_VERIFY(f.server.pendingBytes() >= kLarge + kSmall);
        QVERIFY(f.server.pendingBytes() <= limits.pendingBudget);

        // Past the budget: the largest unfinished message goes first, and only it.
        middle->write(unfinishedMessage(kMiddle));
        QTRY_VERIFY(f.server.pendingBytes() >= kSmall + kMiddle && f.server.pendingBytes() < kLarge);
        QVERIFY(f.server.pendingBytes() <= limits.pendingBudget);

        good->write(wire::textMessage(QStringLiteral("short")));
        QCOMPARE(readAtLeast(*good, wire::acknowledgement().size()), wire::acknowledgement());

        // The rest of the dropped message, braces in its text, is skipped to its end; the message
        // after it on the same connection is taken.
        large->write("{ {" + kRestOfMessage);
        for (QTcpSocket *socket : {small.get(), middle.get()})
            socket->write(kRestOfMessage);
        QCOMPARE(readAtLeast(*small, wire::acknowledgement().size()), wire::acknowledgement());
        QCOMPARE(readAtLeast(*middle, wire::acknowledgement().size()), wire::acknowledgement());
        QTRY_COMPARE(f.server.pendingBytes(), qsizetype(0));
        QCOMPARE(large->bytesAvailable(), qint64(0));
        large->write(wire::textMessage(QStringLiteral("after the drop")));
        QCOMPARE(readAtLeast(*large, wire::acknowledgement().size()), wire::acknowledgement());
        const QList<QString> texts = f.messages();
        QCOMPARE(texts.size(), 2 + 2);
        QCOMPARE(texts.last(), QString::fromUtf8(wire::textMessage(QStringLiteral("after the drop"))));
        QVERIFY(texts.contains(QString::fromUtf8(unfinishedMessage(kSmall) + kRestOfMessage)));
        QVERIFY(texts.contains(QString::fromUtf8(unfinishedMessage(kMiddle) + kRestOfMessage)));
    }

    void closedConnectionsGiveTheirMemoryBack()
    {
        constexpr int kPeers = 40;
        constexpr qsizetype kUnfinished = 1000000;
        // All from one address here, which the server otherwise holds to fewer connections.
        ryvo::MessageServerLimits limits;
        limits.maxPerAddress = kPeers + 1;
        Fixture f(limits);
        QVERIFY(f.start());
        // A program that has run for a while has held a large buffer before; after it was freed,
        // glibc serves blocks of this size from its heap rather than mapping each on its own.
        {
            QByteArray earlier(8 * kUnfinished, 'x');
            QVERIFY(earlier.at(kUnfinished) == 'x');
        }
        const qint64 before = residentBytes();
        QVERIFY(before > 0);
        std::vector<std::unique_ptr<QTcpSocket>> peers;
        for (int i = 0; i < kPeers; ++i) {
            peers.push_back(f.connectPeer());
            QVERIFY(peers.back());
            peers.back()->write(unfinishedMessage(kUnfinished));
        }
        QTRY_VERIFY_WITH_TIMEOUT(f.server.pendingBytes() >= kPeers * kUnfinished, 20000);
        QVERIFY(residentBytes() - before >= kPeers * kUnfinished / 2);
        // A connection that stays, holding memory allocated after the others'.
        auto stays = f.connectPeer();
        QVERIFY(stays);
        stays->write(unfinishedMessage(kUnfinished / 4));
        QTRY_VERIFY(f.server.pendingBytes() >= kPeers * kUnfinished + kUnfinished / 4);

        for (const auto &peer : peers)
            peer->disconnectFromHost();
        QTRY_COMPARE(f.server.connectionCount(), qsizetype(1));
        QVERIFY(f.server.pendingBytes() < kUnfinished);
        peers.clear();
        // What the closed connections held is back with the system, not only free in the heap.
        // AddressSanitizer keeps freed memory in quarantine, so there resident size says nothing.
#if !defined(__SANITIZE_ADDRESS__)
        QTRY_VERIFY2(residentBytes() - before < kPeers * kUnfinished / 4,
                     qPrintable(QStringLiteral("%1 bytes more resident than before").arg(residentBytes() - before)));
#endif
    }
};

QTEST_GUILESS_MAIN(TestTCPServer)
#include "tst_tcpserver.moc"
