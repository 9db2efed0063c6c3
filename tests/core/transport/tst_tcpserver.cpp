#include "transport/tcpserver.h"
#include "transport/wireformat.h"

#include "support/freeport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using ryvo::TCPServer;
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
    Fixture()
        : server(ryvo::test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost))
    {
    }

    bool start()
    {
        return server.start([this](int status, const QString &address, const QString &text) -> ryvo::Result<void> {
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
        QVERIFY(!server.start([&](int status, const QString &address, const QString &text) -> ryvo::Result<void> {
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

    void framing_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<QList<QByteArray>>("messages");

        const QByteArray hi = wire::textMessage(QStringLiteral("hi"));
        const QByteArray offer = wire::fileOffer(QStringLiteral("a.txt"));
        const QByteArray accented = wire::textMessage(QStringLiteral("né 🙂"));
        const qsizetype emoji = accented.indexOf("\xf0\x9f");
        const QByteArray huge = "{\"content\":\"" + QByteArray(1024 * 1024 + 10, 'x');

        QTest::newRow("two messages in one write") << QList<QByteArray>{hi + offer} << QList<QByteArray>{hi, offer};
        QTest::newRow("one message over three writes")
            << QList<QByteArray>{hi.left(3), hi.mid(3, 20), hi.mid(23)} << QList<QByteArray>{hi};
        QTest::newRow("character split between writes")
            << QList<QByteArray>{accented.left(emoji + 1), accented.mid(emoji + 1)} << QList<QByteArray>{accented};
        QTest::newRow("garbage around messages")
            << QList<QByteArray>{"junk" + hi + "]x", offer + "\n"} << QList<QByteArray>{hi, offer};
        QTest::newRow("braces in strings") << QList<QByteArray>{wire::textMessage(QStringLiteral("}{\"}")) + hi}
                                           << QList<QByteArray>{wire::textMessage(QStringLiteral("}{\"}")), hi};
        QTest::newRow("oversized incomplete message, then a good one")
            << QList<QByteArray>{huge, hi} << QList<QByteArray>{hi};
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
        QTRY_COMPARE(f.server.findChildren<QTcpSocket *>().size(), 1);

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
        QTRY_COMPARE(f.server.findChildren<QTcpSocket *>().size(), 1);

        expectLine(QStringLiteral("connection done"));
        peer->disconnectFromHost();
        QTRY_COMPARE(f.server.findChildren<QTcpSocket *>().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTCPServer)
#include "tst_tcpserver.moc"
