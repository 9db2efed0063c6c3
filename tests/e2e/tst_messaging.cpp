// Chat messages between two real copies of the program, and their history across restarts.

#include "headlesspeer.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo::test;

namespace {

JsonLineProcess::Predicate messageFrom(const QString &address, const QString &content)
{
    return [=](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == QLatin1String("message")
            && line.value(QStringLiteral("ipAddress")).toString() == address
            && line.value(QStringLiteral("content")).toString() == content;
    };
}

// The sender's event for a text the peer acknowledged.
JsonLineProcess::Predicate deliveredTo(const QString &address, const QString &content)
{
    return [=](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == QLatin1String("delivered")
            && line.value(QStringLiteral("ipAddress")).toString() == address
            && line.value(QStringLiteral("content")).toString() == content;
    };
}

JsonLineProcess::Predicate peerAdded(const QString &address)
{
    return [=](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == QLatin1String("peer-added")
            && line.value(QStringLiteral("ipAddress")).toString() == address;
    };
}

// The preview `peer` lists for `address`, or why it could not be read.
QString previewOf(HeadlessPeer &peer, const QString &address)
{
    const auto answer = peer.io().command("peers");
    if (!answer)
        return QStringLiteral("<no answer>");
    const QJsonArray peers = answer->value(QStringLiteral("peers")).toArray();
    for (const QJsonValue &listed : peers) {
        if (listed.toObject().value(QStringLiteral("ipAddress")).toString() == address)
            return listed.toObject().value(QStringLiteral("lastMessage")).toString();
    }
    return QStringLiteral("<not listed>");
}

} // namespace

class TestMessaging : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsBothWaysAndHistory();
    void unreachablePeer();
    void peersShowPreviews();

private:
    std::unique_ptr<TestNetwork> m_network;
};

void TestMessaging::initTestCase()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_network = std::make_unique<TestNetwork>(3);
    QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
}

void TestMessaging::textsBothWaysAndHistory()
{
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QString a = alice.address();
    const QString b = bob.address();
    const QString hello = QStringLiteral("hello Bob, {braces} and \"quotes\"");
    const QString reply = QStringLiteral("grüße zurück ✓");

    QCOMPARE(alice.io().answerTo("send " + b.toUtf8() + ' ' + hello.toUtf8()).value(QStringLiteral("sent")),
             QJsonValue(true));
    const auto received = bob.io().waitFor(messageFrom(a, hello), 5000);
    QVERIFY2(received, qPrintable(bob.io().describe()));
    QCOMPARE(received->value(QStringLiteral("type")).toString(), QStringLiteral("1"));
    QCOMPARE(received->value(QStringLiteral("sourceName")).toString(), QString());
    // Bob's server acknowledged it: Alice is told, with the text as sent.
    QVERIFY2(alice.io().waitFor(deliveredTo(b, hello), 5000), qPrintable(alice.io().describe()));
    QCOMPARE(alice.io().lastLine(), R"({"event":"delivered","ipAddress":")" + b.toUtf8()
                                       + R"(","content":"hello Bob, {braces} and \"quotes\""})");

    QCOMPARE(bob.io().answerTo("send " + a.toUtf8() + ' ' + reply.toUtf8()).value(QStringLiteral("sent")),
             QJsonValue(true));
    QVERIFY2(alice.io().waitFor(messageFrom(b, reply), 5000), qPrintable(alice.io().describe()));
    QVERIFY2(bob.io().waitFor(deliveredTo(a, reply), 5000), qPrintable(bob.io().describe()));
    // A second text on the open connection.
    QCOMPARE(alice.io().answerTo("send " + b.toUtf8() + " again").value(QStringLiteral("sent")), QJsonValue(true));
    QVERIFY2(bob.io().waitFor(messageFrom(a, QStringLiteral("again")), 5000), qPrintable(bob.io().describe()));
    QVERIFY2(alice.io().waitFor(deliveredTo(b, QStringLiteral("again")), 5000), qPrintable(alice.io().describe()));

    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));

    // Both history files keep the conversation, in stored order, across a restart; what each sent
    // is marked delivered ("1"), what each received keeps "0".
    struct Expected { QString ipAddress, destIP, content; };
    const QList<std::pair<HeadlessPeer *, QList<Expected>>> cases = {
        {&alice, {{{}, b, hello}, {b, {}, reply}, {{}, b, QStringLiteral("again")}}},
        {&bob, {{a, {}, hello}, {{}, a, reply}, {a, {}, QStringLiteral("again")}}},
    };
    for (const auto &[peer, expected] : cases) {
        QVERIFY2(peer->start(), qPrintable(peer->failure()));
        const QString other = peer == &alice ? b : a;
        const auto history = peer->io().command("history " + other.toUtf8());
        QVERIFY2(history, qPrintable(peer->io().describe()));
        const QJsonArray rows = history->value(QStringLiteral("messages")).toArray();
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            QCOMPARE(row.value(QStringLiteral("ipAddress")).toString(), expected.at(i).ipAddress);
            QCOMPARE(row.value(QStringLiteral("destIP")).toString(), expected.at(i).destIP);
            QCOMPARE(row.value(QStringLiteral("content")).toString(), expected.at(i).content);
            QCOMPARE(row.value(QStringLiteral("type")).toString(), QStringLiteral("1"));
            QCOMPARE(row.value(QStringLiteral("status")).toString(),
                     expected.at(i).destIP.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
            QVERIFY(!row.value(QStringLiteral("datetime")).toString().isEmpty());
        }
        QVERIFY2(peer->quit(), qPrintable(peer->failure()));
    }
}

void TestMessaging::unreachablePeer()
{
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QByteArray b = bob.address().toUtf8();

    QCOMPARE(alice.io().answerTo("send " + b + " first").value(QStringLiteral("sent")), QJsonValue(true));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    // Nobody listens on host 2: the attempt fails and nothing is stored.
    const auto failed = alice.io().command("send " + m_network->hostAddress(2).toUtf8() + " lost", 15000);
    QVERIFY2(failed, qPrintable(alice.io().describe()));
    QCOMPARE(alice.io().lastLine(),
             QByteArray(R"({"sent":false,"error":"Connection established failed!"})"));
    QCOMPARE(alice.io().answerTo("history " + m_network->hostAddress(2).toUtf8())
                 .value(QStringLiteral("messages")).toArray().size(), 0);
    // Bob is gone: a new attempt to reach him fails too, and the program goes on.
    QCOMPARE(alice.io().answerTo("send " + b + " second", 15000).value(QStringLiteral("sent")), QJsonValue(false));
    QCOMPARE(alice.io().answerTo("history " + b).value(QStringLiteral("messages")).toArray().size(), 1);
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
}

void TestMessaging::peersShowPreviews()
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QString a = alice.address();
    const QString b = bob.address();
    QVERIFY2(alice.io().waitFor(peerAdded(b)), qPrintable(alice.io().describe()));
    QVERIFY2(bob.io().waitFor(peerAdded(a)), qPrintable(bob.io().describe()));
    QCOMPARE(previewOf(alice, b), QString());

    // Sent on one side, received on the other: both list it.
    QCOMPARE(alice.io().command("send " + b.toUtf8() + " hello")->value(QStringLiteral("sent")), QJsonValue(true));
    QVERIFY2(bob.io().waitFor(messageFrom(a, QStringLiteral("hello")), 5000), qPrintable(bob.io().describe()));
    QCOMPARE(previewOf(alice, b), QStringLiteral("hello"));
    QCOMPARE(previewOf(bob, a), QStringLiteral("hello"));

    QVERIFY2(alice.offer(b, path), qPrintable(alice.failure()));
    QVERIFY2(bob.io().waitFor(messageFrom(a, QStringLiteral("notes.txt")), 5000), qPrintable(bob.io().describe()));
    QCOMPARE(previewOf(alice, b), QStringLiteral("File notes.txt"));
    QCOMPARE(previewOf(bob, a), QStringLiteral("File notes.txt"));

    // After a restart the preview comes from the history when the peer is listed again.
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(alice.io().waitFor(peerAdded(b)), qPrintable(alice.io().describe()));
    QCOMPARE(previewOf(alice, b), QStringLiteral("File notes.txt"));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
}

QTEST_GUILESS_MAIN(TestMessaging)
#include "tst_messaging.moc"
