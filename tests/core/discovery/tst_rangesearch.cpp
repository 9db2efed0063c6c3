// The search of other subnets by unicast: every host address of every range once per round, at
// the bounded rate, on a clock moved by hand; and rounds that the timers drive on their own.

#include "discovery/rangesearch.h"

#include <QHostAddress>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using ryvo::AddressRange;
using ryvo::RangeSearch;
using namespace std::chrono_literals;

namespace {

// Texts that do not parse give an empty list and no error, so roundsKeepTheRate checks the size
// before its numbers rest on the list.
QList<AddressRange> ranges(const QStringList &texts)
{
    const auto parsed = ryvo::parseAddressRanges(texts);
    return parsed ? *parsed : QList<AddressRange>();
}

} // namespace

class TestRangeSearch : public QObject
{
    Q_OBJECT

private slots:
    void roundsKeepTheRate()
    {
        QStringList sent;
        auto now = std::chrono::steady_clock::time_point{} + 1h;
        // The callback takes the place of the socket: true reports the datagram as sent, false
        // would count it as failed.
        RangeSearch search([&sent](const QString &address) {
            sent.append(address);
            return true;
        });
        // The lambda reads now by reference, so a move of now is seen at the next pump(); now is
        // declared before search and therefore outlives it.
        search.setClock([&now] { return now; });
        const auto list = ranges({QStringLiteral("10.1.0.0/22"), QStringLiteral("10.9.0.0/24")});
        QCOMPARE(list.size(), 2);
        search.setRanges(list);
        QSignalSpy finished(&search, &RangeSearch::roundFinished);

        search.start();
        QCOMPARE(sent.size(), RangeSearch::kBurst);
        QCOMPARE(sent.first(), QStringLiteral("10.1.0.1"));
        search.pump();
        QCOMPARE(sent.size(), RangeSearch::kBurst);
        now += 1s;
        search.pump();
        QCOMPARE(sent.size(), RangeSearch::kBurst + RangeSearch::kDatagramsPerSecond);
        // A quarter of a second earns a quarter of the rate, which makes 5/4 of it since the
        // start, on top of the burst.
        now += 250ms;
        search.pump();
        QCOMPARE(sent.size(), RangeSearch::kBurst + RangeSearch::kDatagramsPerSecond * 5 / 4);
        QVERIFY(finished.isEmpty());

        now += 10s;
        search.pump();
        // A /22 has 1024 addresses and a /24 has 256; without the network and broadcast address of
        // each, 1022 and 254 are left, 1276 in all.
        const qsizetype hosts = 1022 + 254;
        QCOMPARE(sent.size(), hosts);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toULongLong(), quint64(hosts));
        QCOMPARE(QSet<QString>(sent.cbegin(), sent.cend()).size(), hosts);
        QVERIFY(!sent.contains(QStringLiteral("10.1.0.0")));
        QVERIFY(!sent.contains(QStringLiteral("10.1.3.255")));
        QCOMPARE(sent.last(), QStringLiteral("10.9.0.254"));

        // Nothing more until the next round is due, and that one keeps the rate again.
        now += RangeSearch::kRoundInterval - 12s;
        // The clock has moved by 1 s, 250 ms and 10 s before, so this pump comes 750 ms before one
        // interval has passed since start(), and the next one 1250 ms after it. The interval
        // therefore counts from the start of a round, not from its end.
        search.pump();
        QCOMPARE(sent.size(), hosts);
        now += 2s;
        search.pump();
        QCOMPARE(sent.size(), hosts + RangeSearch::kBurst);
        QCOMPARE(sent.at(hosts), QStringLiteral("10.1.0.1"));
        QCOMPARE(search.sentCount(), quint64(hosts + RangeSearch::kBurst));
    }

    void rangesChangedDuringARound()
    {
        QStringList sent;
        auto now = std::chrono::steady_clock::time_point{} + 1h;
        RangeSearch search([&sent](const QString &address) {
            sent.append(address);
            return true;
        });
        search.setClock([&now] { return now; });
        search.setRanges(ranges({QStringLiteral("10.1.0.0/22")}));
        search.start();
        // The new ranges share the round's budget, which the first burst used up.
        search.setRanges(ranges({QStringLiteral("10.7.7.0/30")}));
        QCOMPARE(sent.size(), RangeSearch::kBurst);
        now += 100ms;
        search.pump();
        // A /30 has two hosts, which 100 ms of the rate must cover.
        QCOMPARE(sent.size(), RangeSearch::kBurst + 2);
        QCOMPARE(sent.mid(RangeSearch::kBurst), (QStringList{QStringLiteral("10.7.7.1"), QStringLiteral("10.7.7.2")}));
        QVERIFY(!search.isRoundRunning());
        // A range added after the round: searched now, not at the next round.
        search.setRanges(ranges({QStringLiteral("10.8.8.0/30")}));
        search.searchNow();
        QCOMPARE(sent.mid(RangeSearch::kBurst + 2), (QStringList{QStringLiteral("10.8.8.1"), QStringLiteral("10.8.8.2")}));
        search.setRanges({});
        now += 1h;
        search.pump();
        // With no ranges an hour passes without a datagram: the count stays at the burst plus the
        // two hosts of each /30.
        QCOMPARE(sent.size(), RangeSearch::kBurst + 4);
    }

    void failuresAreCountedAndShownOncePerRound()
    {
        auto now = std::chrono::steady_clock::time_point{} + 1h;
        RangeSearch search([](const QString &) { return false; });
        search.setClock([&now] { return now; });
        search.setRanges(ranges({QStringLiteral("10.7.7.0/29")}));
        // All six hosts of the /29 fail, but the expected line names the first one. The test also
        // fails if this line does not appear.
        QTest::ignoreMessage(QtInfoMsg, "range search failed for 10.7.7.1");
        search.start();
        QCOMPARE(search.failedCount(), 6u);
        QVERIFY(!search.isRoundRunning());
    }

    void timersDriveTheRounds()
    {
        int sent = 0;
        RangeSearch search([&sent](const QString &) {
            ++sent;
            return true;
        });
        // No clock is set in this test, so the rounds run in real time.
        search.setRanges(ranges({QStringLiteral("10.7.0.0/24")}));
        search.setRoundInterval(300ms);
        QSignalSpy finished(&search, &RangeSearch::roundFinished);
        search.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        QCOMPARE(finished.at(0).first().toULongLong(), 254u);
        QCOMPARE(finished.at(1).first().toULongLong(), 254u);
        search.stop();
        const int after = sent;
        search.pump();
        QCOMPARE(sent, after);
    }
};

QTEST_GUILESS_MAIN(TestRangeSearch)
#include "tst_rangesearch.moc"
