#pragma once

#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace ryvo {

struct ConsoleLimits
{
    int linesPerWindow = 5;
    std::chrono::milliseconds window = std::chrono::minutes(1);
    std::size_t maxSources = 256;
};

// Bounds the console lines a peer can cause at will, one per connection or datagram (failed
// handshakes, refused requests, dropped messages): per kind of line and per source address, at
// most `linesPerWindow` lines are printed within `window` of the first; the rest are counted,
// and when the window ends one line tells how many were left out:
// "... and N more lines about KIND from SOURCE within S s". The lines that are printed keep their
// text exactly. At most `maxSources` kinds and sources are followed at once; lines of others while
// the table is full are counted together, as from "other addresses".
//
// The clock is injected so that tests can move time; rollOver() prints the count lines of the
// windows that have ended by it, and is called from a timer of its own (real time) and before
// each line. Lives on one thread, that of its owner.
class ConsoleLimiter
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Sink = std::function<void(const QString &line)>;

    using Limits = ConsoleLimits;

    // `sink` prints a line; console() unless given.
    explicit ConsoleLimiter(Limits limits = {}, Clock clock = {}, Sink sink = {});
    ConsoleLimiter(const ConsoleLimiter &) = delete;
    ConsoleLimiter &operator=(const ConsoleLimiter &) = delete;

    // Prints `line`, about `kind` of event from `source`, unless that pair's budget is spent.
    void print(const QString &kind, const QString &source, const QString &line);
    // Prints the count line of every window that has ended with lines left out, and forgets
    // the windows that have ended.
    void rollOver();

private:
    struct Window
    {
        std::chrono::steady_clock::time_point start;
        int printed = 0;
        qint64 leftOut = 0;
    };
    using Key = std::pair<QString, QString>; // kind, source

    void countLine(const Key &key, const Window &window);
    void schedule();

    Limits m_limits;
    Clock m_clock;
    Sink m_sink;
    std::map<Key, Window> m_windows;
    std::map<QString, Window> m_overflow; // by kind: sources beyond maxSources
    QTimer m_timer;
};

} // namespace ryvo
