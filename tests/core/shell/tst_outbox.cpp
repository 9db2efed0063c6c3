/*
 * Drives the Outbox of a single peer, first with nobody on its port and then with a local server
 * answering as the peer. The outbox reports through signals and through a status callback that the
 * fixture records in order. Its clock reads a member the tests move by hand, so a week passes at
 * once, while the delays between tries run in real time. The schedule is also checked by itself,
 * without an outbox.
 */
#include "shell/outbox.h"
#include "shell/retryschedule.h"
#include "support/freeport.h"
#include "transport/wireformat.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <chrono>

using namespace ryvo;
using namespace std::chrono_literals;

namespace {

// Both the address the outbox connects to and the one the test server listens on, so they have to
// stay the same.
const QString kPeer = QStringLiteral("127.0.0.1");

} // namespace

// The queue of one peer while the peer is away: its schedule, the give-up limit on an injected
// clock, the person's cancel, and the messages going out in order once the peer listens.
class TestOutbox : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, unlike initTestCase, so nothing carries
    // over between them.
    void init();
    void scheduleBacksOff_data();
    void scheduleBacksOff();
    void limitCountsFromTheQueueTime_data();
    void limitCountsFromTheQueueTime();
    void waitingMessagesGoOutInOrderOnceThePeerListens();
    void givenUpAfterTheLimitOnTheClock();
    void cancelledMessageIsNeverWritten();

private:
    std::unique_ptr<Outbox> makeOutbox(RetrySchedule schedule);
    Message message(const QString &text) const { return Message::sent(kPeer, QStringLiteral("1"), text); }

    quint16 m_port = 0;
    // The outbox asks for this anew through its clock, so assigning it moves time for an outbox
    // that already exists.
    QDateTime m_now;
    // Row id and status of every write the outbox asked for, oldest first.
    QList<std::pair<qint64, QString>> m_statuses;
};

// The port is free, so tries fail until a test listens on it. The fixed date keeps the limits
// independent of the day the test runs.
void TestOutbox::init()
{
    m_port = test::freeTcpPort();
    m_now = QDateTime(QDate(2026, 3, 7), QTime(13, 5, 2));
    m_statuses.clear();
}

// Each status write is recorded and confirmed at once, as if storing had succeeded. The callbacks
// hold the test object, so the outbox must not outlive it; the tests keep it in a local.
std::unique_ptr<Outbox> TestOutbox::makeOutbox(RetrySchedule schedule)
{
    auto outbox = std::make_unique<Outbox>(kPeer, m_port, 10s, [this](qint64 rowId, const QString &status, std::function<void(bool)> done) {
        m_statuses.append({rowId, status});
        done(true);
    });
    outbox->setClock([this] { return m_now; });
    outbox->setSchedule(std::move(schedule));
    return outbox;
}

void TestOutbox::scheduleBacksOff_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("first failure") << 1 << qint64(5);
    QTest::newRow("second") << 2 << qint64(30);
    QTest::newRow("third") << 3 << qint64(120);
    QTest::newRow("fourth") << 4 << qint64(600);
    // Past the fourth failure the delay stays at 600 seconds instead of growing or running off the
    // list.
    QTest::newRow("fiftieth") << 50 << qint64(600);
}

void TestOutbox::scheduleBacksOff()
{
    QFETCH(int, failures);
    QFETCH(qint64, seconds);
    QCOMPARE(std::chrono::duration_cast<std::chrono::seconds>(RetrySchedule().delayAfter(failures)).count(), seconds);
}

void TestOutbox::limitCountsFromTheQueueTime_data()
{
    QTest::addColumn<qint64>("waitedSeconds");
    QTest::addColumn<bool>("expired");
    // 604800 seconds. The rows beside the limit show it is inclusive: 604799 is not expired,
    // 604800 is.
    const qint64 week = 7 * 24 * 3600;
    QTest::newRow("just queued") << qint64(0) << false;
    QTest::newRow("a second short of a week") << week - 1 << false;
    QTest::newRow("a week") << week << true;
    QTest::newRow("a month") << 4 * week << true;
}

void TestOutbox::limitCountsFromTheQueueTime()
{
    QFETCH(qint64, waitedSeconds);
    QFETCH(bool, expired);
    QCOMPARE(RetrySchedule().expired(m_now, m_now.addSecs(waitedSeconds)), expired);
    // A queue time that cannot be read is never taken for an old one.
    QVERIFY(!RetrySchedule().expired(QDateTime(), m_now.addSecs(waitedSeconds)));
}

// The clock stands still here, so the one hour limit cannot be reached; only the 50 ms retry
// matters.
void TestOutbox::waitingMessagesGoOutInOrderOnceThePeerListens()
{
    auto outbox = makeOutbox(RetrySchedule({50ms}, 1h));
    QSignalSpy waiting(outbox.get(), &Outbox::waiting);
    QSignalSpy delivered(outbox.get(), &Outbox::delivered);
    outbox->enqueue(1, message(QStringLiteral("one")), wire::textMessage(QStringLiteral("one")), wire::newMessageId());
    outbox->enqueue(2, message(QStringLiteral("two")), wire::textMessage(QStringLiteral("two")), wire::newMessageId());
    // Both messages are reported waiting, though the second stands behind the first in the queue.
    QTRY_COMPARE(waiting.size(), 2);
    QCOMPARE(waiting.at(0).at(0).toLongLong(), 1);
    QCOMPARE(waiting.at(1).at(0).toLongLong(), 2);
    QCOMPARE(outbox->waitingCount(), 2);
    // Waiting writes no status: the callback is for an outcome, delivered or not.
    QVERIFY(m_statuses.isEmpty());

    // The peer comes up: the next try finds it, and the messages go out one at a time, in order,
    // on the plain wire as they always were.
    QTcpServer peer;
    QVERIFY(peer.listen(QHostAddress(kPeer), m_port));
    QTRY_VERIFY_WITH_TIMEOUT(peer.hasPendingConnections(), 10'000);
    QTcpSocket *connection = peer.nextPendingConnection();
    QByteArray got;
    // Appends on each call, because QTRY_COMPARE evaluates it repeatedly and a message may arrive
    // in pieces.
    const auto read = [&] { return got += connection->readAll(); };
    QTRY_COMPARE(read(), wire::textMessage(QStringLiteral("one")));
    got.clear();
    // The answer to the first message is what lets the second go out.
    connection->write(wire::acknowledgement());
    QTRY_COMPARE(read(), wire::textMessage(QStringLiteral("two")));
    connection->write(wire::acknowledgement());
    QTRY_COMPARE(delivered.size(), 2);
    QCOMPARE(m_statuses, (QList<std::pair<qint64, QString>>{{1, QStringLiteral("1")}, {2, QStringLiteral("1")}}));
    QCOMPARE(outbox->waitingCount(), 0);
    // Still the two from before: going out did not report them as waiting again.
    QCOMPARE(waiting.size(), 2);
}

void TestOutbox::givenUpAfterTheLimitOnTheClock()
{
    // Tried again only when the peer is heard: the clock alone decides the give-up.
    auto outbox = makeOutbox(RetrySchedule({1h}, RetrySchedule::kGiveUpAfter));
    // With an hour between tries no timer fires during the test, so peerHeard below is what makes
    // the outbox look at the clock.
    QSignalSpy waiting(outbox.get(), &Outbox::waiting);
    QSignalSpy undelivered(outbox.get(), &Outbox::undelivered);
    outbox->enqueue(1, message(QStringLiteral("old")), wire::textMessage(QStringLiteral("old")), wire::newMessageId());
    QTRY_COMPARE(waiting.size(), 1);
    // The first message is six days old when the second is queued. One day later they are seven
    // days and one day old, so only the first reaches the limit.
    m_now = m_now.addDays(6);
    outbox->enqueue(2, message(QStringLiteral("newer")), wire::textMessage(QStringLiteral("newer")), wire::newMessageId());
    QTRY_COMPARE(waiting.size(), 2);

    m_now = m_now.addDays(1);
    outbox->peerHeard();
    QTRY_COMPARE(undelivered.size(), 1);
    QCOMPARE(undelivered.at(0).at(0).value<Message>().content, QStringLiteral("old"));
    QCOMPARE(undelivered.at(0).at(0).value<Message>().status, QStringLiteral("2"));
    QCOMPARE(m_statuses.first(), (std::pair<qint64, QString>{1, QStringLiteral("2")}));
    // Giving up takes out just the expired message; the newer one keeps its place.
    QCOMPARE(outbox->queued().size(), 1);
    QCOMPARE(outbox->queued().first().rowId, 2);
}

void TestOutbox::cancelledMessageIsNeverWritten()
{
    auto outbox = makeOutbox(RetrySchedule({50ms}, 1h));
    QSignalSpy waiting(outbox.get(), &Outbox::waiting);
    QSignalSpy undelivered(outbox.get(), &Outbox::undelivered);
    outbox->enqueue(1, message(QStringLiteral("cancelled")), wire::textMessage(QStringLiteral("cancelled")));
    outbox->enqueue(2, message(QStringLiteral("kept")), wire::textMessage(QStringLiteral("kept")));
    QTRY_COMPARE(waiting.size(), 2);
    QVERIFY(outbox->cancel(1));
    // A row already cancelled and one never queued both return false, and neither adds a status or
    // a signal, as the counts below show.
    QVERIFY(!outbox->cancel(1));
    QVERIFY(!outbox->cancel(99));
    // Checked without waiting, so cancel has to report before it returns. The status is 2, the
    // same as for giving up.
    QCOMPARE(undelivered.size(), 1);
    QCOMPARE(m_statuses, (QList<std::pair<qint64, QString>>{{1, QStringLiteral("2")}}));
    QCOMPARE(outbox->waitingCount(), 1);

    QTcpServer peer;
    QVERIFY(peer.listen(QHostAddress(kPeer), m_port));
    QTRY_VERIFY_WITH_TIMEOUT(peer.hasPendingConnections(), 10'000);
    QTcpSocket *connection = peer.nextPendingConnection();
    QByteArray got;
    // The bytes only accumulate, so had the cancelled message been written first, this comparison
    // could never become true.
    QTRY_COMPARE(got += connection->readAll(), wire::textMessage(QStringLiteral("kept")));
}

QTEST_GUILESS_MAIN(TestOutbox)
#include "tst_outbox.moc"
