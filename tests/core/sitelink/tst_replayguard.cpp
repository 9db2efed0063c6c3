/*
 * Drives ReplayGuard::admit() with the present passed in as an argument, so the verdicts do not
 * depend on when the tests run. A verdict rests on the pair of sender and identifier, on the
 * sending time against the present, and on what the guard still remembers. Each test starts with a
 * guard of its own, because admitting a message changes the answers that follow.
 */
#include "sitelink/replayguard.h"

#include <QTest>

using namespace ryvo;

class TestReplayGuard : public QObject
{
    Q_OBJECT

    static constexpr qint64 kNow = 1'700'000'000'000;

private slots:
    void firstTimeIsFreshSecondIsReplayed()
    {
        ReplayGuard guard;
        QCOMPARE(guard.admit(QStringLiteral("a"), QStringLiteral("1"), kNow, kNow), ReplayGuard::Verdict::Fresh);
        QCOMPARE(guard.admit(QStringLiteral("a"), QStringLiteral("1"), kNow, kNow), ReplayGuard::Verdict::Replayed);
        // The same identifier from another sender is another message.
        QCOMPARE(guard.admit(QStringLiteral("b"), QStringLiteral("1"), kNow, kNow), ReplayGuard::Verdict::Fresh);
        // A replay with a changed time is still the same message.
        QCOMPARE(guard.admit(QStringLiteral("a"), QStringLiteral("1"), kNow - 5, kNow), ReplayGuard::Verdict::Replayed);
    }

    void window_data()
    {
        QTest::addColumn<qint64>("sentAt");
        QTest::addColumn<ReplayGuard::Verdict>("verdict");
        // The limits themselves are still admitted and one millisecond beyond them is refused, so
        // an off-by-one in either comparison shows up here.
        QTest::newRow("just inside the age") << kNow - ReplayGuard::kMaxAge << ReplayGuard::Verdict::Fresh;
        QTest::newRow("older than the age") << kNow - ReplayGuard::kMaxAge - 1 << ReplayGuard::Verdict::TooOld;
        QTest::newRow("slightly ahead") << kNow + ReplayGuard::kMaxAhead << ReplayGuard::Verdict::Fresh;
        QTest::newRow("far ahead") << kNow + ReplayGuard::kMaxAhead + 1 << ReplayGuard::Verdict::FromTheFuture;
    }

    void window()
    {
        QFETCH(qint64, sentAt);
        QFETCH(ReplayGuard::Verdict, verdict);
        ReplayGuard guard;
        QCOMPARE(guard.admit(QStringLiteral("a"), QStringLiteral("1"), sentAt, kNow), verdict);
    }

    void whatIsForgottenCannotComeBack()
    {
        ReplayGuard guard(3);
        // With room for three, the sending times kNow to kNow + 4 leave 2, 3 and 4 remembered; the
        // newest one forgotten is 1, sent at kNow + 1.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(guard.admit(QStringLiteral("a"), QString::number(i), kNow + i, kNow), ReplayGuard::Verdict::Fresh);
        QCOMPARE(guard.remembered(), 3);
        // Identifiers 0 and 1 were forgotten; their replays are refused by the raised floor.
        QCOMPARE(guard.admit(QStringLiteral("a"), QStringLiteral("0"), kNow, kNow), ReplayGuard::Verdict::TooOld);
        // The floor includes the time of the last identifier forgotten: a message sent at exactly
        // kNow + 1 is refused too.
        QCOMPARE(guard.admit(QStringLiteral("a"), QStringLiteral("1"), kNow + 1, kNow), ReplayGuard::Verdict::TooOld);
        QCOMPARE(guard.admit(QStringLiteral("a"), QStringLiteral("4"), kNow + 4, kNow), ReplayGuard::Verdict::Replayed);
        QCOMPARE(guard.admit(QStringLiteral("a"), QStringLiteral("5"), kNow + 5, kNow), ReplayGuard::Verdict::Fresh);
    }

    void agedIdentifiersAreForgotten()
    {
        ReplayGuard guard;
        QCOMPARE(guard.admit(QStringLiteral("a"), QStringLiteral("1"), kNow, kNow), ReplayGuard::Verdict::Fresh);
        const qint64 later = kNow + ReplayGuard::kMaxAge + 1;
        // The message is now kMaxAge + 1 old, so its time alone refuses it and its identifier need
        // not be kept.
        QCOMPARE(guard.admit(QStringLiteral("a"), QStringLiteral("1"), kNow, later), ReplayGuard::Verdict::TooOld);
        QCOMPARE(guard.remembered(), 0);
    }
};

QTEST_GUILESS_MAIN(TestReplayGuard)
#include "tst_replayguard.moc"
