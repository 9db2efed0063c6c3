#include "discovery/searchanswerbudget.h"

#include <QTest>

using ryvo::SearchAnswerBudget;
using namespace std::chrono_literals;

namespace {

// One search: its source and when it is heard, in milliseconds from the first.
struct Search
{
    QString source;
    int atMs;
};

QList<Search> distinctSources(int count, int atMs, int first = 0)
{
    QList<Search> searches;
    for (int i = first; i < first + count; ++i)
        searches.append({QStringLiteral("10.1.%1.%2").arg(i / 250).arg(1 + i % 250), atMs});
    return searches;
}

} // namespace

Q_DECLARE_METATYPE(QList<Search>)

class TestSearchAnswerBudget : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
};

void TestSearchAnswerBudget::answers_data()
{
    QTest::addColumn<QList<Search>>("searches");
    QTest::addColumn<QList<bool>>("answered");

    const QString a = QStringLiteral("10.0.0.1");
    const QString b = QStringLiteral("10.0.0.2");
    QTest::newRow("one source: one answer per interval")
        << QList<Search>{{a, 0}, {a, 100}, {a, 4999}, {a, 5000}, {a, 5100}, {a, 10000}}
        << QList<bool>{true, false, false, true, false, true};
    QTest::newRow("each source has its own interval")
        << QList<Search>{{a, 0}, {b, 0}, {a, 1000}, {b, 4000}, {b, 5000}}
        << QList<bool>{true, true, false, false, true};

    // A second's worth at once, then one more for every 1/kPerSecond s that passes.
    const int perSecond = SearchAnswerBudget::kPerSecond;
    const int step = 1000 / perSecond;
    QList<Search> burst = distinctSources(perSecond + 2, 0);
    burst += distinctSources(2, step, perSecond + 2);
    burst += distinctSources(1, step + 1, perSecond + 4);
    QList<bool> burstAnswered(perSecond, true);
    burstAnswered += QList<bool>{false, false, true, false, false};
    QTest::newRow("all sources together: the rate per second") << burst << burstAnswered;
    // After a quiet second the bucket is full again, but never holds more than a second's worth.
    QList<Search> later = distinctSources(perSecond, 0) + distinctSources(perSecond + 1, 5000, perSecond);
    QList<bool> laterAnswered(2 * perSecond, true);
    laterAnswered.append(false);
    QTest::newRow("the bucket holds one second's worth") << later << laterAnswered;
    // A search turned away by the rate does not start its source's interval.
    QList<Search> turnedAway = distinctSources(perSecond, 0) + QList<Search>{{a, 0}, {a, 1000}};
    QList<bool> turnedAwayAnswered(perSecond, true);
    turnedAwayAnswered += QList<bool>{false, true};
    QTest::newRow("turned away by the rate, answered later") << turnedAway << turnedAwayAnswered;
}

void TestSearchAnswerBudget::answers()
{
    QFETCH(QList<Search>, searches);
    QFETCH(QList<bool>, answered);
    QCOMPARE(searches.size(), answered.size());

    SearchAnswerBudget budget;
    const SearchAnswerBudget::Clock::time_point start = SearchAnswerBudget::Clock::time_point() + 1h;
    QList<bool> got;
    for (const Search &search : searches)
        got.append(budget.take(search.source, start + std::chrono::milliseconds(search.atMs)));
    QCOMPARE(got, answered);
}

QTEST_GUILESS_MAIN(TestSearchAnswerBudget)
#include "tst_searchanswerbudget.moc"
