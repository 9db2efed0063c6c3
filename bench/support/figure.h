#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ryvo::bench {

// What every figure of bench/run shares: the rounds that measure the program and its reference
// side by side, the spread of each side over its rounds, and the table line. A figure program
// describes each line it prints with a Figure, hands compare() one callable per side, each
// returning one round's measurement in the figure's unit, and prints the outcome with printLine().
// Progress goes to standard error, the line to standard output. Single-threaded; not reentrant.

enum class Better { Higher, Lower };

struct Figure
{
    std::string name;   // the table's first column, e.g. "startup-first"
    std::string unit;   // "msg/s", "ms", "MiB"
    Better better = Better::Higher;
    int decimals = 0;   // of the values in the table
    int rounds = 21;    // measured rounds; RYVO_BENCH_ROUNDS overrides it for every figure
    int warmUpRounds = 1; // run the same way first and not counted
};

// A side's rounds: the best, the median and the worst, "best" in the figure's direction (the
// highest rate, the shortest time, the least memory).
struct Spread
{
    double best = 0;
    double median = 0;
    double worst = 0;
};

struct Outcome
{
    Spread value;     // the program
    Spread reference;
    // The median of the rounds' own ratios (program / reference, measured moments apart): it
    // follows both sides when the machine's speed drifts between rounds, where the ratio of the
    // two medians would pair one moment's program with another moment's reference. Higher is
    // better for rates, lower for times and memory.
    double ratio = 0;
    int rounds = 0;
};

double median(std::vector<double> samples);
Spread spreadOf(const std::vector<double> &samples, Better better);

// The number of measured rounds: RYVO_BENCH_ROUNDS when set to a positive number, otherwise the
// figure's own.
int roundsOf(const Figure &figure);

// Runs the warm-up rounds and then the measured ones. Each round measures both sides, one right
// after the other, and swaps which side goes first every round, so that neither always inherits
// the other's caches or the machine's quieter moments. A side reports a failure with fail().
Outcome compare(const Figure &figure, const std::function<double()> &program,
                const std::function<double()> &reference);

// The same for several figures measured by the same rounds (the median and the slowest 1 % of the
// same messages): each side returns one value per figure, in the order of `figures`, and the
// outcomes come back in that order. The rounds and warm-up rounds are those of the first figure.
std::vector<Outcome> compare(const std::vector<Figure> &figures, const std::function<std::vector<double>()> &program,
                             const std::function<std::vector<double>()> &reference);

// The value below which `share` (0 to 1) of the samples lie, by the nearest rank: 0.99 gives the
// slowest 1 %'s fastest.
double percentile(std::vector<double> samples, double share);

// The figure's line of the table bench/run prints (tab-separated):
//   name unit rounds value value-best value-worst reference reference-best reference-worst ratio
void printLine(const Figure &figure, const Outcome &outcome);

// Each call of `call` timed on its own, in microseconds, and the median returned: on a shared
// machine the mean of many calls mostly measures the other processes' turns.
double medianMicroseconds(int calls, const std::function<void()> &call);

// Ends the figure program with a reason on standard error (status 1): bench/run then shows the
// figure as failed.
[[noreturn]] void fail(const std::string &what);

// The name fail() and the progress lines give, usually the program's figure (argv[1]).
void setProgramName(const std::string &name);

} // namespace ryvo::bench
