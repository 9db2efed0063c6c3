/*
 * Replays scripted steps into a ConsoleLimiter and compares the lines that come out, in order. The
 * limiter reads its time from a variable the test moves on and prints into a list, so windows of
 * 60 seconds pass without waiting. The rows are put together from line(), after() and repeated(),
 * with repeatedLines() for the expected output.
 */
#include "common/consolelimiter.h"

#include <QTest>

using namespace std::chrono_literals;
using ryvo::ConsoleLimiter;

namespace {

// One step of a table row: print `line` about `kind` from `source`, or, with `advance`, move the
// clock on by that much and let the limiter roll its windows over.
struct Step
{
    QString kind;
    QString source;
    QString line;
    // Zero marks a step that prints; only a positive value makes it a clock step, so after(0ms)
    // would print an empty line.
    std::chrono::milliseconds advance{0};
};

Step line(const char *kind, const char *source, const char *text)
{
    return {QString::fromLatin1(kind), QString::fromLatin1(source), QString::fromLatin1(text)};
}

Step after(std::chrono::milliseconds advance)
{
    return {{}, {}, {}, advance};
}

QList<Step> repeated(int times, const char *kind, const char *source, const char *text)
{
    return QList<Step>(times, line(kind, source, text));
}

QStringList repeatedLines(int times, const char *text)
{
    return QStringList(times, QString::fromLatin1(text));
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestConsoleLimiter : public QObject
{
    Q_OBJECT

private slots:
    void linesAreBoundedPerKindAndSource_data();
    void linesAreBoundedPerKindAndSource();
};

void TestConsoleLimiter::linesAreBoundedPerKindAndSource_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("printed");

    // The limits of every row: 3 lines per kind and source per minute, 4 pairs followed at once.
    QTest::newRow("within the budget") << repeated(3, "handshakes", "10.0.0.1", "failed 1")
                                       << repeatedLines(3, "failed 1");
    // The window ends with nothing left out, so no count line may follow.
    QTest::newRow("within the budget, nothing left out when the window ends")
        << (repeated(3, "handshakes", "10.0.0.1", "failed 1") + QList<Step>{after(60s)})
        << repeatedLines(3, "failed 1");
    // 500 lines less the 3 printed leave 497. The roll-over at 59 s must stay silent; the count
    // comes at 60 s.
    QTest::newRow("same source many times: counted, told when the window ends")
        << (repeated(500, "handshakes", "10.0.0.1", "failed 1") + QList<Step>{after(59s), after(1s)})
        << (repeatedLines(3, "failed 1")
            << QStringLiteral("... and 497 more lines about handshakes from 10.0.0.1 within 60 s"));
    // 5 - 3 leaves 2 for the first source and 4 - 3 leaves 1 for the second; the third stays
    // within its budget and gets no count line. The counts come in the order in which the sources
    // first appeared.
    QTest::newRow("several sources each have their budget")
        << (repeated(5, "handshakes", "10.0.0.1", "failed 1") + repeated(4, "handshakes", "10.0.0.2", "failed 2")
            + QList<Step>{line("handshakes", "10.0.0.3", "failed 3"), after(60s)})
        << (repeatedLines(3, "failed 1") + repeatedLines(3, "failed 2")
            << QStringLiteral("failed 3")
            << QStringLiteral("... and 2 more lines about handshakes from 10.0.0.1 within 60 s")
            << QStringLiteral("... and 1 more lines about handshakes from 10.0.0.2 within 60 s"));
    // The budget belongs to the pair of kind and source: 4 lines of each kind from one address
    // leave out 1 each, counted separately.
    QTest::newRow("kinds of one source each have their budget")
        << (repeated(4, "handshakes", "10.0.0.1", "failed") + repeated(4, "refused requests", "10.0.0.1", "refused")
            + QList<Step>{after(60s)})
        << (repeatedLines(3, "failed") + repeatedLines(3, "refused")
            << QStringLiteral("... and 1 more lines about handshakes from 10.0.0.1 within 60 s")
            << QStringLiteral("... and 1 more lines about refused requests from 10.0.0.1 within 60 s"));
    // The first window takes 4 + 2 lines, prints 3 and leaves out 3; the roll-over at 30 s does
    // not renew the budget. At 60 s the count is printed, and the next 4 lines start a new window
    // that leaves out 1.
    QTest::newRow("window roll-over: the count comes before the next window's lines")
        << (repeated(4, "handshakes", "10.0.0.1", "first") + QList<Step>{after(30s)}
            + repeated(2, "handshakes", "10.0.0.1", "first") + QList<Step>{after(30s)}
            + repeated(4, "handshakes", "10.0.0.1", "second") + QList<Step>{after(60s)})
        << (repeatedLines(3, "first") << QStringLiteral("... and 3 more lines about handshakes from 10.0.0.1 within 60 s")
            << repeatedLines(3, "second")
            << QStringLiteral("... and 1 more lines about handshakes from 10.0.0.1 within 60 s"));
    // The window opens at 45 s and ends at 105 s. The fifth line, at 75 s, still falls into it,
    // which makes 2 left out; a window bound to whole minutes would have ended at 60 s and let
    // that line through.
    QTest::newRow("the window starts with its first line, not with the clock")
        << (QList<Step>{after(45s)} + repeated(4, "handshakes", "10.0.0.1", "failed") + QList<Step>{after(30s)}
            + repeated(1, "handshakes", "10.0.0.1", "failed") + QList<Step>{after(30s)})
        << (repeatedLines(3, "failed") << QStringLiteral("... and 2 more lines about handshakes from 10.0.0.1 within 60 s"));
    QTest::newRow("sources beyond the table are counted together")
        << QList<Step>{line("handshakes", "10.0.0.1", "1"), line("handshakes", "10.0.0.2", "2"),
                       line("handshakes", "10.0.0.3", "3"), line("handshakes", "10.0.0.4", "4"),
                       line("handshakes", "10.0.0.5", "5"), line("handshakes", "10.0.0.6", "6"),
                       line("handshakes", "10.0.0.5", "5"), after(60s), line("handshakes", "10.0.0.6", "6")}
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("... and 3 more lines about handshakes from other addresses within 60 s"),
                       QStringLiteral("6")};
}

void TestConsoleLimiter::linesAreBoundedPerKindAndSource()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, printed);

    // A whole hour, so the start falls on a full minute; the row about a window's first line
    // relies on this to tell the two readings apart.
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    // Clock and output are captured by reference: the limiter sees each change of `now`, and both
    // variables have to outlive it.
    QStringList lines;
    ConsoleLimiter limiter({.linesPerWindow = 3, .window = 60s, .maxSources = 4}, [&] { return now; },
                           [&](const QString &line) { lines.append(line); });
    for (const Step &step : std::as_const(steps)) {
        if (step.advance.count() > 0) {
            now += step.advance;
            // Rolling over happens only after the clock has moved, and not once more at the end,
            // so a row that expects a final count must finish its steps with after().
            limiter.rollOver();
        } else {
            limiter.print(step.kind, step.source, step.line);
        }
    }
    QCOMPARE(lines, printed);
}

QTEST_GUILESS_MAIN(TestConsoleLimiter)
#include "tst_consolelimiter.moc"
