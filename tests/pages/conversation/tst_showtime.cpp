/*
 * Checks how getShowTime() shortens a stored date-time text against a given current time: the time
 * alone for today, month and day added within the same year, and the full text for another year.
 * The current time is passed in, so results do not depend on the clock.
 */
#include "pages/conversation/showtime.h"

#include <QTest>

using namespace ryvo;

class TestShowTime : public QObject
{
    Q_OBJECT

private slots:
    void label_data();
    void label();
};

void TestShowTime::label_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");

    const QDateTime morning(QDate(2024, 3, 7), QTime(9, 30, 0));
    const QDateTime justAfterMidnight(QDate(2024, 3, 7), QTime(0, 2, 0));
    QTest::newRow("today") << QStringLiteral("2024-3-7 09:05:02") << morning << QStringLiteral("09:05:02");
    // Only three minutes apart, yet the date is shown: the calendar day decides, not the time
    // elapsed.
    QTest::newRow("23:59 yesterday") << QStringLiteral("2024-3-6 23:59:00") << justAfterMidnight << QStringLiteral("3-6 23:59:00");
    QTest::newRow("00:01 today") << QStringLiteral("2024-3-7 00:01:00") << justAfterMidnight << QStringLiteral("00:01:00");
    QTest::newRow("another day this year") << QStringLiteral("2024-1-17 08:00:00") << morning << QStringLiteral("1-17 08:00:00");
    // The day number is 7 in both, so comparing days without the month would wrongly give the time
    // alone.
    QTest::newRow("same day of another month") << QStringLiteral("2024-2-7 09:05:02") << morning << QStringLiteral("2-7 09:05:02");
    QTest::newRow("two-digit month") << QStringLiteral("2024-10-17 18:00:00") << QDateTime(QDate(2024, 12, 1), QTime(1, 0)) << QStringLiteral("10-17 18:00:00");
    QTest::newRow("last year") << QStringLiteral("2023-12-31 23:59:59") << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 5)) << QStringLiteral("2023-12-31 23:59:59");
    QTest::newRow("same day last year") << QStringLiteral("2023-3-7 09:05:02") << morning << QStringLiteral("2023-3-7 09:05:02");
    // Text that cannot be read as a date-time comes back unchanged.
    QTest::newRow("not a date-time text") << QStringLiteral("yesterday") << morning << QStringLiteral("yesterday");
}

void TestShowTime::label()
{
    QFETCH(QString, stored);
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    QCOMPARE(getShowTime(stored, now), expected);
}

QTEST_GUILESS_MAIN(TestShowTime)
#include "tst_showtime.moc"
