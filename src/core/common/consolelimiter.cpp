/*
 * Rations console lines with a fixed window for each pair of kind and source, opened by the pair's
 * first line. print() first lets rollOver() report and drop the windows that have ended, then
 * prints the line or counts it. A counted line makes schedule() arm the timer, so the count is
 * told even when no further line comes.
 */
#include "common/consolelimiter.h"

#include "common/console.h"

#include <algorithm>

namespace ryvo {

ConsoleLimiter::ConsoleLimiter(Limits limits, Clock clock, Sink sink)
    : m_limits(limits)
    , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
    , m_sink(sink ? std::move(sink) : Sink([](const QString &line) { console(line); }))
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { rollOver(); });
}

void ConsoleLimiter::print(const QString &kind, const QString &source, const QString &line)
{
    rollOver();
    const auto now = m_clock();
    Key key{kind, source};
    auto found = m_windows.find(key);
    if (found == m_windows.end()) {
        if (m_windows.size() >= m_limits.maxSources) {
            // try_emplace leaves a window that is already there untouched, its start included.
            // Lines that land here are only counted, even the first one of a new source.
            Window &overflow = m_overflow.try_emplace(kind, Window{now}).first->second;
            ++overflow.leftOut;
            schedule();
            return;
        }
        found = m_windows.emplace(std::move(key), Window{now}).first;
    }
    Window &window = found->second;
    // With the default limits, five lines at 0 s are printed and a sixth at 10 s is held; the
    // timer then runs for the remaining 50 s and 1 line is told as left out.
    if (window.printed < m_limits.linesPerWindow) {
        ++window.printed;
        m_sink(line);
        return;
    }
    ++window.leftOut;
    schedule();
}

void ConsoleLimiter::rollOver()
{
    const auto now = m_clock();
    const auto ended = [&](const Window &window) { return now - window.start >= m_limits.window; };
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (!ended(it->second)) {
            ++it;
            continue;
        }
        // The sink is called while the map is being walked and this window is still in it, so it
        // must not call back into print() or rollOver().
        if (it->second.leftOut > 0)
            countLine(it->first, it->second);
        it = m_windows.erase(it);
    }
    for (auto it = m_overflow.begin(); it != m_overflow.end();) {
        if (!ended(it->second)) {
            ++it;
            continue;
        }
        countLine({it->first, QStringLiteral("other addresses")}, it->second);
        it = m_overflow.erase(it);
    }
    schedule();
}

void ConsoleLimiter::countLine(const Key &key, const Window &window)
{
    m_sink(QStringLiteral("... and %1 more lines about %2 from %3 within %4 s")
               .arg(window.leftOut)
               .arg(key.first, key.second)
               .arg(std::chrono::duration_cast<std::chrono::seconds>(m_limits.window).count()));
}

void ConsoleLimiter::schedule()
{
    // Only a window with lines left out needs its end to be noticed; the others are forgotten
    // at the next rollOver.
    std::optional<std::chrono::steady_clock::time_point> first;
    const auto consider = [&](const Window &window) {
        // All windows last equally long, so the earliest start is also the earliest end.
        if (window.leftOut > 0 && (!first || window.start < *first))
            first = window.start;
    };
    for (const auto &[key, window] : m_windows)
        consider(window);
    for (const auto &[kind, window] : m_overflow)
        consider(window);
    if (!first) {
        m_timer.stop();
        return;
    }
    // Cutting down to whole milliseconds can fire the timer just before the window's end;
    // rollOver() then keeps the window and arms the timer again.
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(*first + m_limits.window - m_clock());
    const auto wait = std::clamp(remaining, std::chrono::milliseconds(0), m_limits.window);
    // Restarting a running timer for the same end would push it back at every held line.
    if (!m_timer.isActive() || std::chrono::milliseconds(m_timer.remainingTime()) > wait)
        m_timer.start(wait);
}

} // namespace ryvo
