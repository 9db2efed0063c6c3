// Two copies that met once on one LAN and then cannot reach each other at all, joined by a
// Mosquitto broker on a third host: a message goes through it sealed, arrives once, and is marked
// delivered by the receiver's receipt; with the broker down it waits, and arrives once it is back.

#include "headlesspeer.h"
#include "testbroker.h"

#include <QFile>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo::test;

namespace {

// Three namespaced hosts carry this test: two headless copies on hosts 0 and 1, and the broker on
// host 2. The predicate helpers pick out the JSON lines a copy prints, sendTo drives its console,
// cutOff writes firewall rules, and storedFrom reads the receiver's database at the end. The order
// matters: the copies greet each other directly, then each gets its link to the broker, and only
// then is the direct path cut, so that later traffic has no other way through. The checks for
// silence count on earlier events having been taken by the waits before them.
JsonLineProcess::Predicate eventAbout(const QString &event, const QString &address, const QString &content = {})
{
    // Captured by value, so the predicate stays valid after the arguments are gone. An empty
    // content matches whatever text the event carries, or none.
    return [=](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == event
            && line.value(QStringLiteral("ipAddress")).toString() == address
            && (content.isEmpty() || line.value(QStringLiteral("content")).toString() == content);
    };
}

JsonLineProcess::Predicate linkIs(const QString &state)
{
    // The answer to the `link` command has a `link` field too, so the event name is compared as
    // well as the state.
    return [=](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == QLatin1String("link")
            && line.value(QStringLiteral("link")).toString() == state;
    };
}

// Reads the peer's SQLite file directly and returns the texts filed under `address`, in id order.
// A failure comes back as a one-entry list such as "<no file>", which differs from the expected
// texts and so shows up in the comparison.
QStringList storedFrom(const HeadlessPeer &peer, const QString &address)
{
    QStringList stored;
    const QString connection = QStringLiteral("sitelink-") + peer.address();
    {
        // The inner scope destroys the query and the database handle before removeDatabase runs;
        // Qt warns that the connection is still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(peer.dataHome() + QStringLiteral("/RYVO/ryvo/chatdb.db"));
        if (!db.open())
            return {QStringLiteral("<no file>")};
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT content FROM message WHERE ipAddress = ? ORDER BY id"));
        query.addBindValue(address);
        if (!query.exec())
            return {QStringLiteral("<no rows>")};
        while (query.next())
            stored << query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(connection);
    return stored;
}

// Returns the message's id, or 0 when the send was not taken. An id means accepted, not delivered:
// a message sent while the broker is down gets one as well.
int sendTo(HeadlessPeer &from, const HeadlessPeer &to, const QString &text)
{
    const QJsonObject answer = from.io().answerTo("send " + to.address().toUtf8() + ' ' + text.toUtf8(), 15000);
    return answer.value(QStringLiteral("sent")).toBool() ? answer.value(QStringLiteral("id")).toInt() : 0;
}

// Nothing passes between this host and `other` any more, in either direction: no connection, no
// datagram.
bool cutOff(const HeadlessPeer &peer, const HeadlessPeer &other)
{
    // One chain for each direction, and both name only the other copy's address, so traffic to the
    // broker's host still passes.
    const QString rules = QStringLiteral("table inet cut {\n"
                                         "  chain in { type filter hook input priority 0; ip saddr %1 drop; }\n"
                                         "  chain out { type filter hook output priority 0; ip daddr %1 drop; }\n"
                                         "}\n")
                              .arg(other.address());
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("cut.nft")));
    if (!file.open(QIODevice::WriteOnly) || file.write(rules.toUtf8()) < 0)
        return false;
    // Closing flushes QFile's buffer; nft opens the file by name and could find it empty before
    // that.
    file.close();
    return peer.run(QStringLiteral("nft"), {QStringLiteral("-f"), file.fileName()}).first == 0;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSiteLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void messageThroughTheBrokerArrivesOnceAndWaitsForIt();

private:
    // Filled by initTestCase and dereferenced without a check; QtTest does not run the test when
    // initTestCase fails or skips.
    std::unique_ptr<TestNetwork> m_network;
};

void TestSiteLink::initTestCase()
{
    // Host 0 is for Alice, 1 for Bob and 2 for the broker.
    openNetwork(m_network, 3);
}

void TestSiteLink::messageThroughTheBrokerArrivesOnceAndWaitsForIt()
{
    constexpr int kBrokerHost = 2;
    QTemporaryDir brokerFolder;
    QVERIFY(brokerFolder.isValid());
    // The folder is declared before the broker and so outlives it. The last argument is the
    // command prefix `ip netns exec <namespace>` of host 2.
    TestBroker broker(brokerFolder.path(), m_network->hostAddress(kBrokerHost),
                      {QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"),
                       m_network->hostNamespace(kBrokerHost)});
    QVERIFY2(broker.prepare(), qPrintable(broker.error()));
    QVERIFY2(broker.start(), qPrintable(broker.error()));

    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QString a = alice.address();
    const QString b = bob.address();
    // Met once on the LAN, over the secure channel: each has pinned the other.
    QVERIFY(sendTo(alice, bob, QStringLiteral("hello")) > 0);
    QVERIFY2(alice.io().waitFor(eventAbout(QStringLiteral("delivered"), b, QStringLiteral("hello")), 15000),
             qPrintable(alice.io().describe()));
    // The second greeting goes the other way, so each side has both sent and received before the
    // direct path is cut.
    QVERIFY(sendTo(bob, alice, QStringLiteral("hello back")) > 0);
    QVERIFY2(bob.io().waitFor(eventAbout(QStringLiteral("delivered"), a, QStringLiteral("hello back")), 15000),
             qPrintable(bob.io().describe()));

    // The link is still off here, so the greetings cannot have gone through the broker.
    QCOMPARE(alice.io().answerTo("link").value(QStringLiteral("link")).toString(), QStringLiteral("off"));
    // This exact string is compared again below, with the `broker` field of the state and with
    // `via` on the events.
    const QByteArray url = "mqtts://" + m_network->hostAddress(kBrokerHost).toLatin1() + ':' + QByteArray::number(broker.port());
    for (HeadlessPeer *peer : {&alice, &bob}) {
        // Each copy gets a client certificate issued from its own identity file and address.
        const QString certificate = broker.issueClient(readFile(peer->identityFile()), peer->address());
        QVERIFY2(!certificate.isEmpty(), qPrintable(broker.error()));
        const QJsonObject answer = peer->io().answerTo("link " + url + " --ca " + broker.caFile().toUtf8() + " --cert "
                                                       + certificate.toUtf8());
        QVERIFY2(answer.value(QStringLiteral("ok")).toBool(), qPrintable(peer->io().describe()));
        // An `ok` only says that the command was accepted; the connection is reported later, as an
        // event.
        QVERIFY2(peer->io().waitFor(linkIs(QStringLiteral("connected")), 30000), qPrintable(peer->io().describe()));
        const QJsonObject state = peer->io().answerTo("link");
        QCOMPARE(state.value(QStringLiteral("link")).toString(), QStringLiteral("connected"));
        QCOMPARE(state.value(QStringLiteral("broker")).toString(), QString::fromLatin1(url));
    }

    // Cut only now that both links are up, and on both hosts. With the direct path open, an
    // arrival would say little about the broker.
    QVERIFY(cutOff(alice, bob));
    QVERIFY(cutOff(bob, alice));

    QVERIFY(sendTo(alice, bob, QStringLiteral("through the broker")) > 0);
    const std::optional<QJsonObject> received =
        bob.io().waitFor(eventAbout(QStringLiteral("message"), a, QStringLiteral("through the broker")), 60000);
    QVERIFY2(received, qPrintable(bob.io().describe()));
    // `via` names the broker that carried the message; the same check on Alice's event below
    // covers the way back of the receipt.
    QCOMPARE(received->value(QStringLiteral("via")).toString(), QString::fromLatin1(url));
    // The key itself must be absent: even `unverified: false` would fail here.
    QVERIFY(!received->contains(QStringLiteral("unverified")));
    const std::optional<QJsonObject> delivered =
        alice.io().waitFor(eventAbout(QStringLiteral("delivered"), b, QStringLiteral("through the broker")), 60000);
    QVERIFY2(delivered, qPrintable(alice.io().describe()));
    QCOMPARE(delivered->value(QStringLiteral("via")).toString(), QString::fromLatin1(url));

    // The broker away: the message waits, and goes once it is back (persistence keeps nothing
    // needed here; the sender holds it until the broker took it).
    broker.stop();
    // Alice must have noticed the loss before she sends, or the message could still be handed to
    // the dying connection.
    QVERIFY2(alice.io().waitFor(linkIs(QStringLiteral("connecting")), 30000), qPrintable(alice.io().describe()));
    QVERIFY(sendTo(alice, bob, QStringLiteral("while the broker is down")) > 0);
    QVERIFY2(alice.io().waitFor(eventAbout(QStringLiteral("waiting"), b), 30000), qPrintable(alice.io().describe()));
    // No content is given, so a delivery of whatever text from Bob within 3 s fails the test.
    QVERIFY(alice.io().staysSilent(eventAbout(QStringLiteral("delivered"), b), 3000));
    // Neither copy is told that the broker is back: both have to reconnect on their own, hence the
    // long wait for Bob.
    QVERIFY2(broker.start(), qPrintable(broker.error()));
    QVERIFY2(bob.io().waitFor(eventAbout(QStringLiteral("message"), a, QStringLiteral("while the broker is down")), 120000),
             qPrintable(bob.io().describe()));
    QVERIFY2(alice.io().waitFor(eventAbout(QStringLiteral("delivered"), b, QStringLiteral("while the broker is down")), 60000),
             qPrintable(alice.io().describe()));
    // Catches a second receipt for either message, as no text is named.
    QVERIFY(alice.io().staysSilent(eventAbout(QStringLiteral("delivered"), b), 3000));
    for (const QString &again : {QStringLiteral("through the broker"), QStringLiteral("while the broker is down")})
        QVERIFY(bob.io().staysSilent(eventAbout(QStringLiteral("message"), a, again), 1000));

    // Both copies quit before the database is read, so Bob's file is no longer being written.
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    // The exact list checks order and count together: a message stored twice would make four
    // entries. "hello back" is not among them, as Bob sent it himself.
    QCOMPARE(storedFrom(bob, a), (QStringList{QStringLiteral("hello"), QStringLiteral("through the broker"),
                                               QStringLiteral("while the broker is down")}));
}

QTEST_GUILESS_MAIN(TestSiteLink)
#include "tst_sitelink.moc"
