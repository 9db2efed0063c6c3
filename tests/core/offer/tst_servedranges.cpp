#include "offer/servedranges.h"

#include <QTest>

using ryvo::ServedRanges;

namespace {

struct Part
{
    qint64 first;
    qint64 length;
    bool whole;
};

} // namespace

Q_DECLARE_METATYPE(QList<Part>)

// Which parts, sent in which order, make a file of 100 bytes fetched, and after which part.
class TestServedRanges : public QObject
{
    Q_OBJECT

private slots:
    void covers_data()
    {
        QTest::addColumn<QList<Part>>("parts");
        QTest::addColumn<int>("fetchedAfter"); // the index of the part that completes it, -1 for none

        QTest::newRow("one whole answer") << QList<Part>{{0, 100, true}} << 0;
        QTest::newRow("cut, then resumed") << QList<Part>{{0, 37, false}, {37, 63, true}} << 1;
        QTest::newRow("cut, resumed from before the cut")
            << QList<Part>{{0, 60, false}, {40, 60, true}} << 1;
        QTest::newRow("cut twice") << QList<Part>{{0, 10, false}, {10, 30, false}, {40, 60, true}} << 2;
        QTest::newRow("cut, resumed past a gap") << QList<Part>{{0, 37, false}, {40, 60, true}} << -1;
        QTest::newRow("parts out of order")
            << QList<Part>{{0, 4, true}, {60, 40, true}, {4, 56, true}} << 2;
        QTest::newRow("end first, then the start") << QList<Part>{{50, 50, true}, {0, 50, true}} << 1;
        // The last bytes were handed to the system but the answer was cut: they may not have
        // arrived, and a peer that wants them asks again.
        QTest::newRow("the end only from a cut answer") << QList<Part>{{0, 100, false}} << -1;
        QTest::newRow("the end from a cut answer, then again whole")
            << QList<Part>{{0, 100, false}, {99, 1, true}} << 1;
        QTest::newRow("a part past the end is cut at the end") << QList<Part>{{0, 50, true}, {50, 500, true}} << 1;
        QTest::newRow("nothing sent") << QList<Part>{{0, 0, true}} << -1;
        QTest::newRow("a part past the end alone") << QList<Part>{{100, 10, true}} << -1;
        QTest::newRow("negative start") << QList<Part>{{-5, 105, true}} << -1;
        QTest::newRow("counted afresh after it was fetched")
            << QList<Part>{{0, 100, true}, {50, 50, true}, {0, 50, true}} << 0;
    }
    void covers()
    {
        QFETCH(QList<Part>, parts);
        QFETCH(int, fetchedAfter);
        ServedRanges served;
        QList<int> fetched;
        for (int i = 0; i < parts.size(); ++i) {
            if (served.add(QStringLiteral("/f"), QStringLiteral("10.0.0.2"), 100, parts[i].first, parts[i].length,
                           parts[i].whole))
                fetched.append(i);
        }
        if (QTest::currentDataTag() == QByteArray("counted afresh after it was fetched"))
            QCOMPARE(fetched, (QList<int>{0, 2}));
        else
            QCOMPARE(fetched, fetchedAfter < 0 ? QList<int>{} : QList<int>{fetchedAfter});
    }

    // Each requester and each file on its own; a changed size starts again.
    void keptApart()
    {
        ServedRanges served;
        const QString a = QStringLiteral("10.0.0.2");
        const QString b = QStringLiteral("10.0.0.3");
        QVERIFY(!served.add(QStringLiteral("/f"), a, 100, 0, 50, false));
        QVERIFY(!served.add(QStringLiteral("/f"), b, 100, 50, 50, true));
        QVERIFY(!served.add(QStringLiteral("/g"), a, 100, 50, 50, true));
        QCOMPARE(served.servedBytes(QStringLiteral("/f"), a), 50);
        QVERIFY(!served.add(QStringLiteral("/f"), a, 120, 50, 70, true));
        QCOMPARE(served.servedBytes(QStringLiteral("/f"), a), 70);
        QVERIFY(served.add(QStringLiteral("/f"), a, 120, 0, 50, true));
    }

    // A requester that asks for many scattered parts, or many files, holds a bounded record.
    void bounded()
    {
        ServedRanges served;
        const QString peer = QStringLiteral("10.0.0.2");
        constexpr qint64 size = 10'000;
        for (qint64 i = 0; i < 2 * ServedRanges::kMaxParts; ++i)
            served.add(QStringLiteral("/f"), peer, size, 2 + i * 10, 1, true);
        QCOMPARE(served.servedBytes(QStringLiteral("/f"), peer), ServedRanges::kMaxParts);
        // What joins what is there is still counted, so the file can still be fetched whole.
        QVERIFY(served.add(QStringLiteral("/f"), peer, size, 0, size, true));

        for (qsizetype i = 0; i < 3 * ServedRanges::kMaxFiles; ++i)
            served.add(QStringLiteral("/file%1").arg(i), peer, size, 0, 10, false);
        QCOMPARE(served.trackedFiles(), ServedRanges::kMaxFiles);
        // The newest are the ones kept.
        QCOMPARE(served.servedBytes(QStringLiteral("/file%1").arg(3 * ServedRanges::kMaxFiles - 1), peer), 10);
        QCOMPARE(served.servedBytes(QStringLiteral("/file0"), peer), 0);
    }
};

QTEST_GUILESS_MAIN(TestServedRanges)
#include "tst_servedranges.moc"
