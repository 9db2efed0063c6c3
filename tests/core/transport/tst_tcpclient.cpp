/*
 * Checks the states, callbacks, signals and printed lines of TCPClient against loopback peers:
 * sockets driven by hand, a real TCPServer and a LateListener that leaves attempts pending. A
 * client starts at kIdle, moves to kConnected on success and to kClosed after a failure or an end,
 * while an abandoned first attempt leaves it at kIdle. Expected lines are registered before the
 * step that prints them, because QtTest matches them as they appear and fails a test whose
 * registered line never comes. Outcomes are delivered by the event loop, so the tests wait for
 * them before comparing.
 */
#include "transport/tcpclient.h"
#include "transport/tcpserver.h"
#include "transport/wireformat.h"

#include "core/transport/latelistener.h"
#include "support/freeport.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <memory>

using ryvo::TCPClient;
using ryvo::TCPServer;
namespace wire = ryvo::wire;

namespace {

// What one connect callback was given. The name and address are those passed to connect(), so a
// test can tell which attempt reported.
struct Outcome
{
    QString name;
    QString address;
    bool connected = false;
};

// The text is escaped, so the dots of an address match only dots, and anchored at both ends, so a
// line that merely contains it does not count. Each call covers one line.
void expectLine(const QString &line)
{
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(line) + QLatin1Char('$')));
}

// A plain listening socket standing in for a peer whose behaviour the test drives by hand.
struct RawPeer
{
    // Port 0 lets the system choose a free port, so the client under test has to be built with
    // server.serverPort().
    RawPeer() { listening = server.listen(QHostAddress::LocalHost, 0); }

    // Returns null when nobody connects within five seconds, which is why the result of the wait
    // itself is not needed. The socket belongs to the server and goes away with it.
    QTcpSocket *accept()
    {
        (void)QTest::qWaitFor([this] { return server.hasPendingConnections(); }, 5000);
        return server.nextPendingConnection();
    }

    // Connects `client` to this peer; this side of the connection once the client reported
    // success, nothing otherwise.
    QTcpSocket *connectClient(TCPClient &client)
    {
        // Shared because the client keeps the callback: if this function gives up after its wait,
        // a late report must not write to a variable that is gone.
        auto connected = std::make_shared<bool>(false);
        client.connect(QString(), QStringLiteral("127.0.0.1"),
                       [connected](const QString &, const QString &, bool ok) { *connected = ok; });
        // The system completes the connection on its own, so this side can be taken before the
        // client has reported anything.
        QTcpSocket *socket = accept();
        if (!socket || !QTest::qWaitFor([&] { return *connected; }, 5000))
            return nullptr;
        return socket;
    }

    QTcpServer server;
    bool listening = false;
};

} // namespace

class TestTCPClient : public QObject
{
    Q_OBJECT

private slots:
    // Sending and disconnecting without any connection must leave no trace: the state stays kIdle,
    // and neither a state change nor an error is signalled.
    void newClientIsIdleAndHarmless()
    {
        TCPClient client(ryvo::test::freeTcpPort());
        QSignalSpy states(&client, &TCPClient::connectStateChanged);
        QSignalSpy errors(&client, &TCPClient::connectionError);
        QCOMPARE(client.connectState(), TCPClient::kIdle);
        client.sendData(wire::textMessage(QStringLiteral("nobody")));
        client.disconnect();
        QCOMPARE(client.connectState(), TCPClient::kIdle);
        QVERIFY(states.isEmpty());
        QVERIFY(errors.isEmpty());
        QVERIFY(client.peerAddress().isEmpty());
    }

    // Nothing listens on the port, so the connection is refused. The callback still runs once,
    // with false.
    void failedAttemptReportsFalse()
    {
        const quint16 port = ryvo::test::freeTcpPort();
        TCPClient client(port);
        QList<Outcome> outcomes;
        // Only the start of the line is fixed; the reason after it is the system's text and
        // differs between platforms.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^connect to 127\\.0\\.0\\.1:%1 failed: .+").arg(port)));
        client.connect(QStringLiteral("Desk"), QStringLiteral("127.0.0.1"), [&](const QString &name, const QString &address, bool connected) {
            outcomes.append({name, address, connected});
        });
        // connect() only starts the attempt. Its failure is noticed in the event loop, so the
        // state has not moved yet.
        QCOMPARE(client.connectState(), TCPClient::kIdle);
        QTRY_COMPARE(outcomes.size(), 1);
        QCOMPARE(outcomes.first().name, QStringLiteral("Desk"));
        QCOMPARE(outcomes.first().address, QStringLiteral("127.0.0.1"));
        QVERIFY(!outcomes.first().connected);
        // A failed attempt counts as closed although there never was a connection, and for the
        // same reason the end is not put down to the peer.
        QCOMPARE(client.connectState(), TCPClient::kClosed);
        QVERIFY(!client.endedByPeer());

        // Still nothing held: a send after a failed first attempt writes nothing and reports nothing.
        QSignalSpy errors(&client, &TCPClient::connectionError);
        client.sendData(wire::textMessage(QStringLiteral("lost")));
        QVERIFY(errors.isEmpty());
    }

    void onlyTheDottedFormIsConnected_data()
    {
        QTest::addColumn<QString>("address");
        // Each of these reaches 127.0.0.1 through the socket layer, under another text.
        QTest::newRow("short form") << QStringLiteral("127.1");
        QTest::newRow("leading zero") << QStringLiteral("127.0.0.01");
        // The whole address as one 32-bit number: 127 * 16,777,216 + 1 = 2,130,706,433.
        QTest::newRow("one number") << QStringLiteral("2130706433");
        QTest::newRow("host name") << QStringLiteral("localhost");
        QTest::newRow("empty") << QString();
    }

    // The peer really listens on the client's port, so an address that slipped through would
    // connect and show up as a pending connection.
    void onlyTheDottedFormIsConnected()
    {
        QFETCH(QString, address);
        RawPeer peer;
        QVERIFY(peer.listening);
        const quint16 port = peer.server.serverPort();
        TCPClient client(port);
        QList<Outcome> outcomes;
        expectLine(QStringLiteral("connect to %1:%2 failed: not a dotted IPv4 address").arg(address).arg(port));
        client.connect(QStringLiteral("Desk"), address, [&](const QString &name, const QString &to, bool connected) {
            outcomes.append({name, to, connected});
        });
        // Like every attempt, it ends later, never inside connect().
        QVERIFY(outcomes.isEmpty());
        QTRY_COMPARE(outcomes.size(), 1);
        QCOMPARE(outcomes.first().address, address);
        QVERIFY(!outcomes.first().connected);
        QCOMPARE(client.connectState(), TCPClient::kClosed);
        QVERIFY(!peer.server.hasPendingConnections());
    }

    // A round trip with a real server: one state change for the connection, then one
    // acknowledgement for each message sent.
    void sendsAndCountsAcknowledgements()
    {
        TCPServer server(ryvo::test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost));
        QList<QString> received;
        QVERIFY(server.start([&](int status, const QString &, const QString &text, const QString &) -> ryvo::Result<void> {
            if (status == TCPServer::kMessageReceived)
                received.append(text);
            return {};
        }));

        TCPClient client(server.serverPort());
        QSignalSpy states(&client, &TCPClient::connectStateChanged);
        QSignalSpy acknowledged(&client, &TCPClient::acknowledged);
        QList<Outcome> outcomes;
        client.connect(QStringLiteral("Phone ü"), QStringLiteral("127.0.0.1"), [&](const QString &name, const QString &address, bool connected) {
            // The state is already set when the callback runs.
            QCOMPARE(client.connectState(), TCPClient::kConnected);
            outcomes.append({name, address, connected});
        });
        QTRY_COMPARE(outcomes.size(), 1);
        QCOMPARE(outcomes.first().name, QStringLiteral("Phone ü"));
        QVERIFY(outcomes.first().connected);
        QCOMPARE(client.peerAddress(), QStringLiteral("127.0.0.1"));
        // Exactly one change, straight from kIdle to kConnected; no state in between is signalled.
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.first().first().toInt(), TCPClient::kConnected);

        // Covers the line for the first answer only; the line for the second is not registered and
        // is just printed.
        expectLine(QStringLiteral("bbbb:") + QString::fromUtf8(wire::acknowledgement()));
        client.sendData(wire::textMessage(QStringLiteral("one")));
        // Waiting here before the next send keeps the two answers in separate reads.
        QTRY_COMPARE(acknowledged.size(), 1);
        client.sendData(QString::fromUtf8(wire::fileOffer(QStringLiteral("b.pdf"))));
        QTRY_COMPARE(acknowledged.size(), 2);
        QCOMPARE(received, (QList<QString>{QString::fromUtf8(wire::textMessage(QStringLiteral("one"))),
                                           QString::fromUtf8(wire::fileOffer(QStringLiteral("b.pdf")))}));
    }

    // The options are read inside the callback, which shows they are already set when the caller
    // first learns of the connection.
    void connectionIsTunedBeforeTheCallback()
    {
        RawPeer peer;
        QVERIFY(peer.listening);
        TCPClient client(peer.server.serverPort());
        // -1 stands for not read yet.
        int noDelay = -1;
        int keepAlive = -1;
        client.connect(QString(), QStringLiteral("127.0.0.1"), [&](const QString &, const QString &, bool ok) {
            // The client's socket is found as its child object. Unless there is exactly one,
            // nothing is read and the wait below times out.
            const QList<QTcpSocket *> sockets = client.findChildren<QTcpSocket *>();
            if (!ok || sockets.size() != 1)
                return;
            const int fd = int(sockets.first()->socketDescriptor());
            socklen_t size = sizeof noDelay;
            ::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size);
            // getsockopt() writes the length it used back into size, so it is set again before the
            // second call.
            size = sizeof keepAlive;
            ::getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &keepAlive, &size);
        });
        QVERIFY(peer.accept());
        // Waiting for this one value is enough, since keepAlive is read in the same run of the
        // callback.
        QTRY_VERIFY(noDelay != -1);
        QCOMPARE(noDelay, 1);
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
        // Desktop Linux is the case where keep-alive stays off. Android is excluded by name
        // because Qt defines Q_OS_LINUX there as well.
        QCOMPARE(keepAlive, 0);
#else
        QCOMPARE(keepAlive, 1);
#endif
    }

    // Signals are counted per acknowledgement but lines per read: two answers arriving together
    // give two signals and one line holding both texts.
    void twoAcknowledgementsInOneReadAreOneLine()
    {
        RawPeer peer;
        QVERIFY(peer.listening);
        TCPClient client(peer.server.serverPort());
        QSignalSpy acknowledged(&client, &TCPClient::acknowledged);
        QTcpSocket *socket = peer.connectClient(client);
        QVERIFY(socket);

        const QByteArray twice = wire::acknowledgement().repeated(2);
        expectLine(QStringLiteral("bbbb:") + QString::fromUtf8(twice));
        // One write for both, so that they arrive together; two writes could be read separately
        // and print two lines.
        socket->write(twice);
        QTRY_COMPARE(acknowledged.size(), 2);
    }

    // An orderly end by the peer is not an error: the state becomes kClosed, endedByPeer() turns
    // true and connectionError stays silent.
    void peerEndingTheConnection()
    {
        RawPeer peer;
        QVERIFY(peer.listening);
        TCPClient client(peer.server.serverPort());
        QSignalSpy errors(&client, &TCPClient::connectionError);
        QTcpSocket *socket = peer.connectClient(client);
        QVERIFY(socket);

        QVERIFY(!client.endedByPeer());
        expectLine(QStringLiteral("ccccc"));
        socket->disconnectFromHost();
        QTRY_COMPARE(client.connectState(), TCPClient::kClosed);
        QVERIFY(errors.isEmpty());
        QVERIFY(client.endedByPeer());

        // The ended connection is still held: the write goes to it and fails on the error path.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^handle Client error:.+")));
        client.sendData(wire::textMessage(QStringLiteral("too late")));
        // Compared without waiting, so the error has to be signalled before sendData() returns.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(client.connectState(), TCPClient::kClosed);

        // disconnect() in state 2 leaves everything as it is, but the end is now the client's own.
        QSignalSpy states(&client, &TCPClient::connectStateChanged);
        client.disconnect();
        QVERIFY(states.isEmpty());
        QVERIFY(!client.endedByPeer());
    }

    // Everything the client learns in this test it learns inside sendData(), as the event loop
    // does not run between the peer's end and the checks.
    void writeAfterThePeersEndIsRefused()
    {
        RawPeer peer;
        QVERIFY(peer.listening);
        TCPClient client(peer.server.serverPort());
        QSignalSpy errors(&client, &TCPClient::connectionError);
        QTcpSocket *socket = peer.connectClient(client);
        QVERIFY(socket);

        // The peer is gone but the client has not yet run its event loop to see it. Written now,
        // the message would be taken by the system and lost with the reset that answers it,
        // while the client reported it sent: the end is taken in first and nothing is written.
        QSignalSpy acknowledged(&client, &TCPClient::acknowledged);
        socket->write(wire::acknowledgement());
        // abort() throws away what Qt still buffers, so the acknowledgement has to be handed to
        // the system first or the client would never receive it.
        socket->flush();
        socket->abort();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^bbbb:.+")));
        // Registered twice, once for each of the two sends below; each must also raise
        // connectionError, which makes the final count 2.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^handle Client error:.+")));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^handle Client error:.+")));
        expectLine(QStringLiteral("ccccc"));
        client.sendData(wire::textMessage(QStringLiteral("one")));
        // At once, without the event loop.
        QCOMPARE(client.connectState(), TCPClient::kClosed);
        QVERIFY(client.endedByPeer());
        // The acknowledgement that came before the end is not lost.
        QCOMPARE(acknowledged.size(), 1);
        client.sendData(wire::textMessage(QStringLiteral("two")));
        QCOMPARE(errors.size(), 2);
    }

    // Two attempts overlap. The later one must win, and the earlier one must neither report nor
    // take the connection back.
    void newAttemptAbandonsThePendingOne()
    {
        // A peer that answers late (127.0.0.4) and one that answers at once (127.0.0.1), on the
        // one port the client uses for every peer.
        const quint16 port = ryvo::test::freeTcpPort();
        ryvo::test::LateListener late(QHostAddress(QStringLiteral("127.0.0.4")), port);
        QVERIFY(late.isReady());
        TCPServer onTime(port, QHostAddress(QStringLiteral("127.0.0.1")));
        QList<QString> onTimeGot;
        QVERIFY(onTime.start([&](int status, const QString &, const QString &text, const QString &) -> ryvo::Result<void> {
            if (status == TCPServer::kMessageReceived)
                onTimeGot.append(text);
            return {};
        }));

        TCPClient client(port);
        QList<Outcome> outcomes;
        // Both attempts report to the same function, so a callback from the abandoned one would
        // show up as a second outcome.
        const auto record = [&](const QString &name, const QString &address, bool connected) {
            outcomes.append({name, address, connected});
        };
        client.connect(QStringLiteral("Late"), QStringLiteral("127.0.0.4"), record);
        // The first attempt must really be waiting at its peer before the second starts, otherwise
        // there would be nothing to abandon.
        QTRY_COMPARE(late.pendingAttempts(), 1);
        client.connect(QStringLiteral("On time"), QStringLiteral("127.0.0.1"), record);
        QTRY_COMPARE(outcomes.size(), 1);
        QCOMPARE(outcomes.first().name, QStringLiteral("On time"));
        QVERIFY(outcomes.first().connected);
        // The first attempt no longer knocks, so the late peer's answer cannot come back to
        // take over the connection.
        QCOMPARE(late.pendingAttempts(), 0);
        late.answer();

        client.sendData(wire::textMessage(QStringLiteral("to the peer chosen last")));
        QTRY_COMPARE(onTimeGot.size(), 1);
        QCOMPARE(onTimeGot.first(), QString::fromUtf8(wire::textMessage(QStringLiteral("to the peer chosen last"))));
        QCOMPARE(client.peerAddress(), QStringLiteral("127.0.0.1"));
        QCOMPARE(client.connectState(), TCPClient::kConnected);
        // Checked after a full round trip that followed late.answer(), so a delayed report of the
        // first attempt has had time to arrive.
        QCOMPARE(outcomes.size(), 1);
    }

    // Abandoning a first attempt takes the client back to where it was: still kIdle, with no
    // callback and no state change.
    void disconnectAbandonsThePendingAttempt()
    {
        const quint16 port = ryvo::test::freeTcpPort();
        ryvo::test::LateListener late(QHostAddress(QStringLiteral("127.0.0.4")), port);
        QVERIFY(late.isReady());
        TCPClient client(port);
        QSignalSpy states(&client, &TCPClient::connectStateChanged);
        // One number records both attempts: a report from the abandoned one adds 1, success of the
        // second adds 10 and its failure 100. Only exactly 10 is right; 11 would mean that the
        // abandoned attempt reported after all.
        int outcomes = 0;
        client.connect(QString(), QStringLiteral("127.0.0.4"), [&](const QString &, const QString &, bool) { ++outcomes; });
        QTRY_COMPARE(late.pendingAttempts(), 1);
        client.disconnect();
        QCOMPARE(late.pendingAttempts(), 0);
        QCOMPARE(client.connectState(), TCPClient::kIdle);
        // A new attempt to the same peer is a plain connect, answered once the peer makes room.
        client.connect(QString(), QStringLiteral("127.0.0.4"), [&](const QString &, const QString &, bool ok) {
            outcomes += ok ? 10 : 100;
        });
        QTRY_COMPARE(late.pendingAttempts(), 1);
        late.answer();
        // The longer limit leaves the pending attempt time to get through once the peer has
        // answered.
        QTRY_COMPARE_WITH_TIMEOUT(outcomes, 10, 15000);
        QCOMPARE(client.connectState(), TCPClient::kConnected);
        // The single change is the one to kConnected; the disconnect() during the first attempt
        // signalled nothing.
        QCOMPARE(states.size(), 1);
    }

    // Takes one client from peer A to peer B and checks that each message goes to the current peer
    // or nowhere.
    void disconnectThenReconnectElsewhere()
    {
        // The client uses one port for every peer, so the two peers differ by loopback address.
        const quint16 port = ryvo::test::freeTcpPort();
        QList<QString> firstGot;
        QList<QString> secondGot;
        TCPServer first(port, QHostAddress(QStringLiteral("127.0.0.1")));
        TCPServer second(port, QHostAddress(QStringLiteral("127.0.0.2")));
        // Builds a handler that writes to the given list. It keeps a reference, so the lists are
        // declared before the servers and outlive them.
        const auto recordInto = [](QList<QString> &list) {
            return [&list](int status, const QString &, const QString &text, const QString &) -> ryvo::Result<void> {
                if (status == TCPServer::kMessageReceived)
                    list.append(text);
                return {};
            };
        };
        QVERIFY(first.start(recordInto(firstGot)));
        // Not every system answers on the whole 127 range; where the second address cannot be
        // bound, the test is skipped instead of failing.
        if (!second.start(recordInto(secondGot)))
            QSKIP("127.0.0.2 is not a loopback address here");

        TCPClient client(port);
        QSignalSpy errors(&client, &TCPClient::connectionError);
        QSignalSpy acknowledged(&client, &TCPClient::acknowledged);
        int outcomes = 0;
        // A success adds 1 and a failure 100, so the 2 expected after the second attempt can only
        // mean two successes.
        const auto count = [&](const QString &, const QString &, bool ok) { outcomes += ok ? 1 : 100; };

        client.connect(QStringLiteral("A"), QStringLiteral("127.0.0.1"), count);
        QTRY_COMPARE(outcomes, 1);
        QTRY_COMPARE(first.connectionCount(), qsizetype(1));

        expectLine(QStringLiteral("connection done"));
        client.disconnect();
        // The client's own disconnect() takes effect at once, without the event loop; the server
        // notices it later and is waited for.
        QCOMPARE(client.connectState(), TCPClient::kClosed);
        QTRY_COMPARE(first.connectionCount(), qsizetype(0));

        // Between two peers: the closed connection is still held; the write is reported, not raised.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^handle Client error:.+")));
        client.sendData(wire::textMessage(QStringLiteral("between")));
        QCOMPARE(errors.size(), 1);

        client.connect(QStringLiteral("B"), QStringLiteral("127.0.0.2"), count);
        QTRY_COMPARE(outcomes, 2);
        QCOMPARE(client.connectState(), TCPClient::kConnected);
        QCOMPARE(client.peerAddress(), QStringLiteral("127.0.0.2"));
        client.sendData(wire::textMessage(QStringLiteral("to B")));
        // One acknowledgement in all: the message sent between the two peers was dropped, not kept
        // and delivered to B.
        QTRY_COMPARE(acknowledged.size(), 1);
        QCOMPARE(secondGot, QList<QString>{QString::fromUtf8(wire::textMessage(QStringLiteral("to B")))});
        QVERIFY(firstGot.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTCPClient)
#include "tst_tcpclient.moc"
