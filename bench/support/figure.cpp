/*
 * Measures a program against a reference in alternating rounds and reduces the samples to spreads
 * and a ratio for printing. The compare() for one figure wraps its callables and forwards to the
 * one for several, which runs the rounds, reports each to standard error and keeps only the
 * measured ones. median() and spreadOf() then condense the samples of each figure. Empty or
 * mismatched samples end the process through fail(), so callers get no error value to check.
 */
#include "figure.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ryvo::bench {

namespace {

// Created on first use, so fail() has a name to print even before setProgramName() is called.
std::string &programName()
{
    static std::string name = "figure";
    return name;
}

void report(const Figure &figure, int round, int rounds, bool warmUp, double value, double reference)
{
    // Progress shows one decimal more than the table: a figure with 0 decimals prints 12.3 here
    // and 12 in its line.
    std::fprintf(stderr, "%s %s %d/%d: program %.*f %s, reference %.*f %s, ratio %.3f\n", figure.name.c_str(),
                 warmUp ? "warm-up" : "round", round, rounds, figure.decimals + 1, value, figure.unit.c_str(),
                 figure.decimals + 1, reference, figure.unit.c_str(), value / reference);
}

} // namespace

double median(std::vector<double> samples)
{
    if (samples.empty())
        fail("no samples");
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    // An even count averages the two middle samples: 1, 2, 3, 10 gives (2 + 3) / 2 = 2.5.
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

Spread spreadOf(const std::vector<double> &samples, Better better)
{
    // For an empty range both iterators equal end(), so the check must come before they are
    // dereferenced.
    const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
    if (lowest == samples.end())
        fail("no samples");
    return better == Better::Higher ? Spread{*highest, median(samples), *lowest}
                                    : Spread{*lowest, median(samples), *highest};
}

int roundsOf(const Figure &figure)
{
    if (const char *text = std::getenv("RYVO_BENCH_ROUNDS")) {
        // atoi() gives 0 for text that does not start with a number, which falls back to the
        // figure's own count, as a negative value does.
        const int rounds = std::atoi(text);
        if (rounds > 0)
            return rounds;
    }
    return figure.rounds;
}

Outcome compare(const Figure &figure, const std::function<double()> &program,
                const std::function<double()> &reference)
{
    return compare(std::vector<Figure>{figure}, [&] { return std::vector<double>{program()}; },
                   [&] { return std::vector<double>{reference()}; })
        .front();
}

std::vector<Outcome> compare(const std::vector<Figure> &figures, const std::function<std::vector<double>()> &program,
                             const std::function<std::vector<double>()> &reference)
{
    if (figures.empty())
        fail("no figure to measure");
    const Figure &first = figures.front();
    const int rounds = roundsOf(first);
    const std::size_t count = figures.size();
    // The outer index is the figure and the inner one the measured round.
    std::vector<std::vector<double>> values(count);
    std::vector<std::vector<double>> references(count);
    std::vector<std::vector<double>> ratios(count);
    // Warm-up and measured rounds share one counter, so the alternation runs on across both. With
    // 1 warm-up and 21 measured rounds, round 0 is the warm-up with the program first, and round 1
    // is reported as 1/21 with the reference first.
    for (int round = 0; round < first.warmUpRounds + rounds; ++round) {
        std::vector<double> ours;
        std::vector<double> theirs;
        if (round % 2 == 0) {
            ours = program();
            theirs = reference();
        } else {
            theirs = reference();
            ours = program();
        }
        // Checked before the loop below indexes both vectors by figure.
        if (ours.size() != count || theirs.size() != count)
            fail(first.name + ": a side measured " + std::to_string(ours.size()) + " and "
                 + std::to_string(theirs.size()) + " values of " + std::to_string(count));
        const bool warmUp = round < first.warmUpRounds;
        for (std::size_t f = 0; f < count; ++f) {
            report(figures[f], warmUp ? round + 1 : round - first.warmUpRounds + 1, warmUp ? first.warmUpRounds : rounds,
                   warmUp, ours[f], theirs[f]);
            if (warmUp)
                continue;
            values[f].push_back(ours[f]);
            references[f].push_back(theirs[f]);
            // Dividing within the round keeps each pair of neighbouring measurements together.
            ratios[f].push_back(ours[f] / theirs[f]);
        }
    }
    std::vector<Outcome> outcomes;
    // If no round was measured, because the figure's own count is 0, spreadOf() ends the process
    // here.
    for (std::size_t f = 0; f < count; ++f)
        outcomes.push_back({spreadOf(values[f], figures[f].better), spreadOf(references[f], figures[f].better),
                            median(ratios[f]), rounds});
    return outcomes;
}

double percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        fail("no samples");
    std::sort(samples.begin(), samples.end());
    // The rank counts from 1: a share of 0.99 over 250 samples gives ceil(247.5) = 248, which is
    // index 247. The clamp turns rank 0, from a share of 0, into the smallest sample.
    const auto rank = std::size_t(std::ceil(share * double(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

void printLine(const Figure &figure, const Outcome &outcome)
{
    const int d = figure.decimals;
    std::printf("%s\t%s\t%d\t%.*f\t%.*f\t%.*f\t%.*f\t%.*f\t%.*f\t%.2f\n", figure.name.c_str(), figure.unit.c_str(),
                outcome.rounds, d, outcome.value.median, d, outcome.value.best, d, outcome.value.worst, d,
                outcome.reference.median, d, outcome.reference.best, d, outcome.reference.worst, outcome.ratio);
    // Standard output is usually fully buffered when it is not a terminal; flushing hands the line
    // over at once.
    std::fflush(stdout);
}

double medianMicroseconds(int calls, const std::function<void()> &call)
{
    std::vector<double> times;
    // Reserving up front keeps reallocation out of the gaps between timed calls.
    times.reserve(std::size_t(calls));
    for (int i = 0; i < calls; ++i) {
        const auto started = std::chrono::steady_clock::now();
        call();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
    }
    // With `calls` at 0 there are no times, and median() ends the process.
    return median(std::move(times));
}

void fail(const std::string &what)
{
    std::fprintf(stderr, "%s: %s\n", programName().c_str(), what.c_str());
    // std::exit() flushes the standard streams but does not unwind the stack, so destructors of
    // the callers' local objects do not run.
    std::exit(1);
}

// Only fail() reads this name; the progress lines print the name of each figure.
void setProgramName(const std::string &name)
{
    programName() = name;
}

} // namespace ryvo::bench
