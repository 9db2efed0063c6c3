// Messages that wait for a peer that is away: delivered once when it is back, across restarts of
// either side, and held once by a receiver that was frozen past the answer limit.

#include "headlesspeer.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <signal.h>

using namespace ryvo::test;

namespace {

// Two headless copies on a two-host network exchange messages while the receiver is gone or
// stopped. One test runs once for each way of treating the sender, the other freezes the receiver
// with signals. Both first let a greeting be delivered, then watch Alice's `waiting` and
// `delivered` events, and finally compare Bob's database with the exact list of texts. Repeated
// waits for the same event count on each wait taking the line it matched.
JsonLineProcess::Predicate eventAbout(const QString &event, const QString &address, const QString &content = {})
{
    // With an empty content only the event and the address count, which is how the `waiting`
    // events are matched below.
    return [=](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == event
            && line.value(QStringLiteral("ipAddress")).toString() == address
            && (content.isEmpty() || line.value(QStringLiteral("content")).toString() == content);
    };
}

// The texts `peer` stored as received from `address`, oldest first, read from its file.
QStringList storedFrom(const HeadlessPeer &peer, const QString &address)
{
    QStringList stored;
    // Qt keeps connections in a registry for the whole process, so the name is made from the
    // peer's address to keep two peers apart.
    const QString connection = QStringLiteral("waiting-") + peer.address();
    {
        // Handle and query go out of scope before removeDatabase, which must not find the
        // connection in use. The error texts returned below match no expected list, so a failed
        // read fails the comparison.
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

// The id of the `sent` answer, 0 when the send was not taken.
int sendTo(HeadlessPeer &from, const HeadlessPeer &to, const QString &text)
{
    const QJsonObject answer = from.io().answerTo("send " + to.address().toUtf8() + ' ' + text.toUtf8(), 15000);
    // `sent` is true for a message that only waits, too, so an id above 0 does not mean that the
    // peer has it.
    return answer.value(QStringLiteral("sent")).toBool() ? answer.value(QStringLiteral("id")).toInt() : 0;
}

} // namespace

class TestWaiting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest pairs this slot with the test by its `_data` suffix and runs the test once for each
    // row.
    void deliveredOnceWhenThePeerIsBack_data();
    void deliveredOnceWhenThePeerIsBack();
    void frozenReceiverHoldsEachMessageOnce();

private:
    std::unique_ptr<TestNetwork> m_network;
};

void TestWaiting::initTestCase()
{
    const QString reason = TestNetwork::skipReason();
    // A skip here skips the tests as well, so they can use m_network without a check.
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_network = std::make_unique<TestNetwork>(2);
    QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
}

void TestWaiting::deliveredOnceWhenThePeerIsBack_data()
{
    QTest::addColumn<QString>("sender");
    QTest::newRow("sender keeps running") << QStringLiteral("running");
    QTest::newRow("sender quit and started again") << QStringLiteral("quit");
    QTest::newRow("sender killed and started again") << QStringLiteral("killed");
}

void TestWaiting::deliveredOnceWhenThePeerIsBack()
{
    QFETCH(QString, sender);
    // Both copies are made anew for each row; the final comparison counts on Bob starting with no
    // stored messages.
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QString a = alice.address();
    const QString b = bob.address();
    // Met once, over the secure channel.
    QVERIFY(sendTo(alice, bob, QStringLiteral("hello")) > 0);
    // The greeting must be delivered before Bob quits, or it would be waiting too and upset the
    // counts below.
    QVERIFY2(alice.io().waitFor(eventAbout(QStringLiteral("delivered"), b, QStringLiteral("hello")), 15000),
             qPrintable(alice.io().describe()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));

    const QStringList texts{QStringLiteral("while away 1"), QStringLiteral("while away 2"), QStringLiteral("while away 3")};
    QList<int> ids;
    for (const QString &text : texts) {
        ids.append(sendTo(alice, bob, text));
        QVERIFY2(ids.last() > 0, qPrintable(alice.io().describe()));
    }
    // A fourth message, whose id is kept so that it can be withdrawn while Bob is away.
    const int cancelled = sendTo(alice, bob, QStringLiteral("cancelled"));
    QVERIFY(cancelled > 0);
    // Three texts and the one to be cancelled make four events. Waiting for them all means the
    // cancel meets a message that is already waiting.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(alice.io().waitFor(eventAbout(QStringLiteral("waiting"), b), 15000), qPrintable(alice.io().describe()));
    QCOMPARE(alice.io().answerTo("cancel message " + QByteArray::number(cancelled)).value(QStringLiteral("ok")), QJsonValue(true));
    // Four waiting less the cancelled one leaves 3.
    QCOMPARE(alice.io().answerTo("waiting").value(QStringLiteral("waiting")).toArray().size(), 3);

    if (sender == QLatin1String("quit")) {
        QVERIFY2(alice.quit(), qPrintable(alice.failure()));
        QVERIFY2(alice.start(), qPrintable(alice.failure()));
    } else if (sender == QLatin1String("killed")) {
        // SIGKILL leaves no chance to save anything on the way out, so what waits after the
        // restart must have been stored before.
        QVERIFY(::kill(pid_t(alice.io().processId()), SIGKILL) == 0);
        // The old process has to be gone before the same copy is started again.
        alice.io().waitForExit();
        QVERIFY2(alice.start(), qPrintable(alice.failure()));
    }
    if (sender != QLatin1String("running")) {
        // Queued again at start-up, and still waiting for Bob.
        QTRY_COMPARE_WITH_TIMEOUT(alice.io().answerTo("waiting").value(QStringLiteral("waiting")).toArray().size(), 3, 20000);
    }

    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    for (const QString &text : texts)
        QVERIFY2(bob.io().waitFor(eventAbout(QStringLiteral("message"), a, text), 20000), qPrintable(bob.io().describe()));
    for (const QString &text : texts)
        QVERIFY2(alice.io().waitFor(eventAbout(QStringLiteral("delivered"), b, text), 20000), qPrintable(alice.io().describe()));
    // A delivered message leaves the waiting list, so 3 falls to 0.
    QCOMPARE(alice.io().answerTo("waiting").value(QStringLiteral("waiting")).toArray().size(), 0);
    // Checked after the three others have arrived, when Bob is known to be reachable; silence
    // before that would prove nothing.
    QVERIFY(bob.io().staysSilent(eventAbout(QStringLiteral("message"), a, QStringLiteral("cancelled")), 2000));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    // Four entries in sending order: the greeting and the three texts. A duplicate, a lost message
    // or the cancelled one would change the list.
    QCOMPARE(storedFrom(bob, a), QStringList{QStringLiteral("hello")} + texts);
}

void TestWaiting::frozenReceiverHoldsEachMessageOnce()
{
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QString a = alice.address();
    const QString b = bob.address();
    QVERIFY(sendTo(alice, bob, QStringLiteral("hello")) > 0);
    QVERIFY2(alice.io().waitFor(eventAbout(QStringLiteral("delivered"), b, QStringLiteral("hello")), 15000),
             qPrintable(alice.io().describe()));

    // Frozen on an open connection: the message is written and not answered within 10 s.
    const pid_t bobProcess = pid_t(bob.io().processId());
    // A stopped process keeps its sockets: the kernel still takes in data for Bob, but no answer
    // comes from the program. That differs from a peer that has quit, whose connections are
    // closed.
    QVERIFY(::kill(bobProcess, SIGSTOP) == 0);
    const int frozen = sendTo(alice, bob, QStringLiteral("while frozen"));
    QVERIFY(frozen > 0);
    // 30 s leaves room for the 10 s answer limit to pass before the message is reported as
    // waiting.
    QVERIFY2(alice.io().waitFor(eventAbout(QStringLiteral("waiting"), b), 30000), qPrintable(alice.io().describe()));
    // Once resumed, Bob can read what arrived while he was stopped as well as a later attempt, so
    // the same message may reach him more than once.
    QVERIFY(::kill(bobProcess, SIGCONT) == 0);
    QVERIFY2(alice.io().waitFor(eventAbout(QStringLiteral("delivered"), b, QStringLiteral("while frozen")), 60000),
             qPrintable(alice.io().describe()));

    // "Send again" of a message Bob holds already: answered, not stored twice.
    QCOMPARE(alice.io().answerTo("resend " + QByteArray::number(frozen)).value(QStringLiteral("ok")), QJsonValue(true));
    // A second `delivered` for the same text: a receiver that dropped the repeat without answering
    // would leave this wait to run out.
    QVERIFY2(alice.io().waitFor(eventAbout(QStringLiteral("delivered"), b, QStringLiteral("while frozen")), 20000),
             qPrintable(alice.io().describe()));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    // "while frozen" was sent at least twice, counting the resend, yet must have one row.
    QCOMPARE(storedFrom(bob, a), (QStringList{QStringLiteral("hello"), QStringLiteral("while frozen")}));
}

QTEST_GUILESS_MAIN(TestWaiting)
#include "tst_waiting.moc"
