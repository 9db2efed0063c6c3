// Chat messages between two real copies of the program, and their history across restarts.

#include "headlesspeer.h"
#include "support/chunkpeer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo::test;

namespace {

// Runs copies of the program on the hosts of a small test network, drives them with text commands
// and checks the JSON lines they print. The helpers here build predicates that a wait uses to pick
// out one event, or turn a query's answer into plain strings to compare. Each test starts its own
// peers on the network that initTestCase builds once, sends texts, and waits for the event that
// proves a step is done before it looks at previews, history or raw output. Some tests restart or
// kill a peer, so that what they read next has to come from storage.
JsonLineProcess::Predicate messageFrom(const QString &address, const QString &content)
{
    // The capture by value copies both strings, so the predicate stays valid when the caller
    // passed a temporary such as QStringLiteral("again").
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

// The sender's event for a message it gave up, or for one answered.
JsonLineProcess::Predicate answeredOrGivenUp()
{
    // No address or content is compared, so this suits tests with a single destination, where the
    // order or content of the events is checked by the caller.
    return [](const QJsonObject &line) {
        const QString event = line.value(QStringLiteral("event")).toString();
        return event == QLatin1String("delivered") || event == QLatin1String("undelivered");
    };
}

// The statuses of what `peer` stored for `address`, oldest first.
QStringList statusesOf(HeadlessPeer &peer, const QString &address)
{
    const auto answer = peer.io().command("history " + address.toUtf8());
    // The marker cannot be mistaken for an empty history, which gives an empty list, and it shows
    // up readably in a failed comparison.
    if (!answer)
        return {QStringLiteral("<no answer>")};
    QStringList statuses;
    for (const QJsonValue &row : answer->value(QStringLiteral("messages")).toArray())
        statuses << row.toObject().value(QStringLiteral("status")).toString();
    return statuses;
}

// The preview `peer` lists for `address`, or why it could not be read.
QString previewOf(HeadlessPeer &peer, const QString &address)
{
    // Three outcomes stay distinct: "<no answer>" when the command fails, "<not listed>" when no
    // entry has the address, and an empty string when the peer is listed without a last message. A
    // missing lastMessage key also reads as empty.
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

// Qt Test runs the private slots in declaration order, with initTestCase first. The tests share
// the network but no peers, so none depends on messages another one sent through its own objects.
class TestMessaging : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsBothWaysAndHistory();
    void unreachablePeer();
    void peersShowPreviews();
    // Qt Test recognises the _data suffix and calls this to fill the table for the test of the
    // same name; it is not run as a test itself.
    void literalPeerGetsOneMessagePerRead_data();
    void literalPeerGetsOneMessagePerRead();
    void killedReceiverLosesNoAcknowledgedMessage();

private:
    // Held by pointer because it can be built only after the skip check. The peers are locals of
    // each test and are destroyed before it.
    std::unique_ptr<TestNetwork> m_network;
};

void TestMessaging::initTestCase()
{
    openNetwork(m_network, 3);
}

void TestMessaging::textsBothWaysAndHistory()
{
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QString a = alice.address();
    const QString b = bob.address();
    // Braces and quotes have a meaning in JSON, and the reply has characters outside ASCII, so a
    // mistake in escaping or in UTF-8 handling would change the text on its way.
    const QString hello = QStringLiteral("hello Bob, {braces} and \"quotes\"");
    const QString reply = QStringLiteral("grüße zurück ✓");

    QCOMPARE(alice.io().answerTo("send " + b.toUtf8() + ' ' + hello.toUtf8()).value(QStringLiteral("sent")),
             QJsonValue(true));
    const auto received = bob.io().waitFor(messageFrom(a, hello), 5000);
    QVERIFY2(received, qPrintable(bob.io().describe()));
    QCOMPARE(received->value(QStringLiteral("type")).toString(), QStringLiteral("1"));
    // An absent key and an empty string both pass, since toString() gives an empty string for
    // either.
    QCOMPARE(received->value(QStringLiteral("sourceName")).toString(), QString());
    // Bob's server acknowledged it: Alice is told, with the text as sent.
    QVERIFY2(alice.io().waitFor(deliveredTo(b, hello), 5000), qPrintable(alice.io().describe()));
    // Compared as raw bytes, which fixes the key order and the escaping as well as the values. It
    // has to follow the wait directly, because another wait could change what lastLine() returns.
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

    // Both peers stop before either is started again, and the loop below runs them one at a time,
    // so neither can get its rows from the other.
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));

    // Both history files keep the conversation, in stored order, across a restart; what each sent
    // is marked delivered ("1"), what each received keeps "0".
    struct Expected { QString ipAddress, destIP, content; };
    // An empty address stands for the peer's own side. The same "hello" is {empty, b} in Alice's
    // rows, as she sent it, and {a, empty} in Bob's, as he received it.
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
        // Checked before the loop: a failed QCOMPARE leaves the function, so expected.at(i) cannot
        // run past its end when there are too many rows.
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            QCOMPARE(row.value(QStringLiteral("ipAddress")).toString(), expected.at(i).ipAddress);
            QCOMPARE(row.value(QStringLiteral("destIP")).toString(), expected.at(i).destIP);
            QCOMPARE(row.value(QStringLiteral("content")).toString(), expected.at(i).content);
            QCOMPARE(row.value(QStringLiteral("type")).toString(), QStringLiteral("1"));
            // An empty destIP marks a received row. For Alice the three statuses are therefore
            // "1", "0", "1", and for Bob "0", "1", "0".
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
    // Delivered before Bob goes, or it would wait for him and be the first thing told waiting.
    QVERIFY2(alice.io().waitFor(deliveredTo(bob.address(), QStringLiteral("first")), 5000), qPrintable(alice.io().describe()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    // Nobody listens on host 2: the message is stored and waits for it.
    const QByteArray nobody = m_network->hostAddress(2).toUtf8();
    const QJsonObject queued = alice.io().answerTo("send " + nobody + " waits", 15000);
    QCOMPARE(queued.value(QStringLiteral("sent")), QJsonValue(true));
    const int id = queued.value(QStringLiteral("id")).toInt();
    const auto waiting = alice.io().waitFor(JsonLineProcess::isEvent(QStringLiteral("waiting")), 15000);
    QVERIFY2(waiting, qPrintable(alice.io().describe()));
    QCOMPARE(alice.io().lastLine(), R"({"event":"waiting","ipAddress":")" + nobody + R"(","id":)" + QByteArray::number(id) + '}');
    const QJsonArray history = alice.io().answerTo("history " + nobody).value(QStringLiteral("messages")).toArray();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.at(0).toObject().value(QStringLiteral("status")).toString(), QStringLiteral("0"));
    const QJsonArray listed = alice.io().answerTo("waiting").value(QStringLiteral("waiting")).toArray();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.at(0).toObject().value(QStringLiteral("id")).toInt(), id);
    QCOMPARE(listed.at(0).toObject().value(QStringLiteral("ipAddress")).toString(), QString::fromUtf8(nobody));
    // Cancelled: not delivered, and it waits no more.
    QCOMPARE(alice.io().answerTo("cancel message " + QByteArray::number(id)).value(QStringLiteral("ok")), QJsonValue(true));
    QCOMPARE(alice.io().answerTo("waiting").value(QStringLiteral("waiting")).toArray().size(), 0);
    QCOMPARE(statusesOf(alice, QString::fromUtf8(nobody)), QStringList{QStringLiteral("2")});
    QVERIFY(alice.io().answerTo("cancel message " + QByteArray::number(id)).contains(QStringLiteral("error")));
    // Bob is gone: what is sent to him waits too, and the program goes on.
    QCOMPARE(alice.io().answerTo("send " + b + " second", 15000).value(QStringLiteral("sent")), QJsonValue(true));
    QCOMPARE(alice.io().answerTo("history " + b).value(QStringLiteral("messages")).toArray().size(), 2);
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
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("peer-added"), b)), qPrintable(alice.io().describe()));
    QVERIFY2(bob.io().waitFor(isEventFor(QStringLiteral("peer-added"), a)), qPrintable(bob.io().describe()));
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
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("peer-added"), b)), qPrintable(alice.io().describe()));
    QCOMPARE(previewOf(alice, b), QStringLiteral("File notes.txt"));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
}

void TestMessaging::literalPeerGetsOneMessagePerRead_data()
{
    // The columns belong together by index: events holds one entry for each text, in sending
    // order, and unanswered holds the zero-based positions of texts the peer leaves without an
    // answer.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QSet<int>>("unanswered");
    QTest::addColumn<QStringList>("events");

    // The lone brace in "two {" would mislead code that finds the end of a message by counting
    // braces without regard to strings.
    QTest::newRow("four back to back") << QStringList{QStringLiteral("one"), QStringLiteral("two {"),
                                                      QStringLiteral("three"), QStringLiteral("four")}
                                       << QSet<int>{}
                                       << QStringList(4, QStringLiteral("delivered"));
    // Shows that a message given up does not block the queue: "second" must still be delivered
    // after "first" has run out of time.
    QTest::newRow("the first never answered")
        << QStringList{QStringLiteral("first"), QStringLiteral("second")} << QSet<int>{0}
        << QStringList{QStringLiteral("undelivered"), QStringLiteral("delivered")};
}

// A peer on host 2 that reads one chunk as one message (the test's own ChunkPeer), against the
// headless `send` written back to back.
void TestMessaging::literalPeerGetsOneMessagePerRead()
{
    QFETCH(QStringList, texts);
    QFETCH(QSet<int>, unanswered);
    QFETCH(QStringList, events);

    ChunkPeer peer;
    peer.setUnanswered(unanswered);
    const QString address = m_network->hostAddress(2);
    {
        const NamespaceVisit visit(m_network->hostNamespace(2));
        QVERIFY(visit.entered());
        QVERIFY(peer.listen(QHostAddress(address), 2023));
    }
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));

    for (const QString &text : texts)
        alice.io().send("send " + address.toUtf8() + ' ' + text.toUtf8());
    // Each is answered once stored and queued, not when the peer has answered it.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const auto answer = alice.io().waitFor([](const QJsonObject &line) { return line.contains(QStringLiteral("sent")); });
        QVERIFY2(answer, qPrintable(alice.io().describe()));
        QCOMPARE(alice.io().lastLine(), R"({"sent":true,"id":)" + QByteArray::number(i + 1) + '}');
    }
    // The answer limit is 10 s: a message never answered is given up after it.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const auto event = alice.io().waitFor(answeredOrGivenUp(), 20'000);
        QVERIFY2(event, qPrintable(alice.io().describe()));
        QCOMPARE(event->value(QStringLiteral("event")).toString(), events.at(i));
        QCOMPARE(alice.io().lastLine(), R"({"event":")" + events.at(i).toUtf8() + R"(","ipAddress":")" + address.toUtf8()
                                           + R"(","content":")" + texts.at(i).toUtf8() + R"("})");
    }

    QList<QByteArray> reads;
    for (const QString &text : texts)
        reads << R"({"content":")" + text.toUtf8() + R"(","name":"","type":"1"})";
    QCOMPARE(peer.reads(), reads);
    QStringList statuses;
    for (const QString &event : events)
        statuses << (event == QLatin1String("delivered") ? QStringLiteral("1") : QStringLiteral("2"));
    QCOMPARE(statusesOf(alice, address), statuses);
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
}

void TestMessaging::killedReceiverLosesNoAcknowledgedMessage()
{
    constexpr int kMessages = 500;
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QByteArray b = bob.address().toUtf8();
    // Half the burst before the kill, half after, so that it cannot be over before Bob is gone
    // however fast the two are.
    for (int i = 0; i < kMessages / 2; ++i)
        alice.io().send("send " + b + " burst " + QByteArray::number(i));

    // Bob is killed while the burst is under way.
    QSet<QString> delivered;
    while (delivered.size() < 50) {
        const auto event = alice.io().waitFor(answeredOrGivenUp(), 20'000);
        QVERIFY2(event, qPrintable(alice.io().describe()));
        QCOMPARE(event->value(QStringLiteral("event")).toString(), QStringLiteral("delivered"));
        delivered.insert(event->value(QStringLiteral("content")).toString());
    }
    bob.io().kill();
    for (int i = kMessages / 2; i < kMessages; ++i)
        alice.io().send("send " + b + " burst " + QByteArray::number(i));
    // The sends still to come find nobody and wait; every one accepted is answered or waits, once.
    int accepted = 0;
    for (int i = 0; i < kMessages; ++i) {
        const auto answer = alice.io().waitFor([](const QJsonObject &line) { return line.contains(QStringLiteral("sent")); },
                                               20'000);
        QVERIFY2(answer, qPrintable(alice.io().describe()));
        if (answer->value(QStringLiteral("sent")).toBool())
            ++accepted;
    }
    QVERIFY(accepted >= delivered.size());
    const auto settled = [&] {
        const QJsonObject waiting = alice.io().answerTo("waiting");
        return delivered.size() + waiting.value(QStringLiteral("waiting")).toArray().size() == accepted;
    };
    const QDeadlineTimer deadline(60'000);
    while (!settled()) {
        QVERIFY2(!deadline.hasExpired(), qPrintable(alice.io().describe()));
        if (const auto event = alice.io().waitFor(answeredOrGivenUp(), 1000)) {
            QCOMPARE(event->value(QStringLiteral("event")).toString(), QStringLiteral("delivered"));
            delivered.insert(event->value(QStringLiteral("content")).toString());
        }
    }
    QVERIFY2(delivered.size() < kMessages, "the burst was over before the receiver was killed");

    // Bob's file holds every message Alice was told was delivered, and at most the one in flight
    // besides.
    QStringList stored;
    const QString connection = QStringLiteral("killed-receiver");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(bob.dataHome() + QStringLiteral("/RYVO/ryvo/chatdb.db"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.prepare(QStringLiteral("SELECT content FROM message WHERE ipAddress = ?")));
        query.addBindValue(alice.address());
        QVERIFY(query.exec());
        while (query.next())
            stored << query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(connection);
    for (const QString &content : std::as_const(delivered))
        QVERIFY2(stored.contains(content), qPrintable(content + QStringLiteral(" was acknowledged but is not stored")));
    QVERIFY2(stored.size() <= delivered.size() + 1, qPrintable(QString::number(stored.size())));
    QCOMPARE(QSet<QString>(stored.cbegin(), stored.cend()).size(), stored.size());
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc include below
// is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMessaging)
#include "tst_messaging.moc"
