/*
 * Measures a program against a reference in rounds and reduces the samples to a spread per side
 * and one ratio. compare() runs both callables in each round, logs the pair to standard error,
 * drops the warm-ups and passes the rest to spreadOf() and median(). Those two end the process
 * through fail() on empty input. The shared state is the name behind programName(), which
 * setProgramName() must set before a failure for the message to carry it.
 */
#include "figure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace ryvo::bench {

namespace {

std::string &programName()
{
    static std::string name = "figure";
    return name;
}

void report(const Figure &figure, int round, int rounds, bool warmUp, double value, double reference)
{
    std::fprintf(stderr, "%s %s %d/%d: program %.*f %s, reference %.*f %s, ratio %.3f\n", figure.name.c_str(),
                 warmUp ? "warm-up" : "round", round, rounds, figure.decimals + 1, value, figure.unit.c_str(),
                 figure.decimals + 1, reference, figure.unit.c_str(), value / reference);
}

} // namespace

// Works on its own copy, so sorting leaves the caller's samples in round order. An even count
// averages the middle pair: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
double median(std::vector<double> samples)
{
    if (samples.empty())
        fail("no samples");
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

Spread spreadOf(const std::vector<double> &samples, Better better)
{
    const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
    // For an empty range both iterators equal end(), so this test has to come before they are
    // dereferenced.
    if (lowest == samples.end())
        fail("no samples");
    return better == Better::Higher ? Spread{*highest, median(samples), *lowest}
                                    : Spread{*lowest, median(samples), *highest};
}

int roundsOf(const Figure &figure)
{
    if (const char *text = std::getenv("RYVO_BENCH_ROUNDS")) {
        // atoi gives 0 for text that is no number, so "abc", "0" and "-3" fall through to the
        // figure's own count.
        const int rounds = std::atoi(text);
        if (rounds > 0)
            return rounds;
    }
    return figure.rounds;
}

Outcome compare(const Figure &figure, const std::function<double()> &program,
                const std::function<double()> &reference)
{
    const int rounds = roundsOf(figure);
    std::vector<double> values;
    std::vector<double> references;
    std::vector<double> ratios;
    // One counter spans warm-ups and measured rounds, so the swapping carries on across them: with
    // the defaults, round 0 is the warm-up with the program first, and round 1, logged as 1/21,
    // starts with the reference.
    for (int round = 0; round < figure.warmUpRounds + rounds; ++round) {
        double value = 0;
        double theirs = 0;
        if (round % 2 == 0) {
            value = program();
            theirs = reference();
        } else {
            theirs = reference();
            value = program();
        }
        const bool warmUp = round < figure.warmUpRounds;
        report(figure, warmUp ? round + 1 : round - figure.warmUpRounds + 1, warmUp ? figure.warmUpRounds : rounds,
               warmUp, value, theirs);
        if (warmUp)
            continue;
        values.push_back(value);
        references.push_back(theirs);
        ratios.push_back(value / theirs);
    }
    return {spreadOf(values, figure.better), spreadOf(references, figure.better), median(ratios), rounds};
}

void printLine(const Figure &figure, const Outcome &outcome)
{
    const int d = figure.decimals;
    std::printf("%s\t%s\t%d\t%.*f\t%.*f\t%.*f\t%.*f\t%.*f\t%.*f\t%.2f\n", figure.name.c_str(), figure.unit.c_str(),
                outcome.rounds, d, outcome.value.median, d, outcome.value.best, d, outcome.value.worst, d,
                outcome.reference.median, d, outcome.reference.best, d, outcome.reference.worst, outcome.ratio);
    std::fflush(stdout);
}

double medianMicroseconds(int calls, const std::function<void()> &call)
{
    std::vector<double> times;
    times.reserve(std::size_t(calls));
    for (int i = 0; i < calls; ++i) {
        const auto started = std::chrono::steady_clock::now();
        call();
        // The clock is read before push_back runs, so storing the sample is not part of the time.
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
    }
    return median(std::move(times));
}

void fail(const std::string &what)
{
    std::fprintf(stderr, "%s: %s\n", programName().c_str(), what.c_str());
    std::exit(1);
}

void setProgramName(const std::string &name)
{
    programName() = name;
}

} // namespace ryvo::bench
