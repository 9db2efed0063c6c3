#pragma once

#include <QDateTime>
#include <QList>

#include <chrono>

namespace ryvo {

// When an outbox tries again to reach a peer that cannot be reached, and when it gives a waiting
// message up. The delays grow after each failed attempt in a row and the last one repeats: 5 s,
// 30 s, 2 min, then every 10 min. A message waits at most the give-up limit (7 days) from the
// moment it was queued; hearing from the peer (its announcement, an answer to a search, a
// connection from it) makes the outbox try at once, outside this schedule. A plain value; the
// outbox reads the time from its own clock.
class RetrySchedule
{
public:
    static constexpr std::chrono::hours kGiveUpAfter{7 * 24};

    RetrySchedule();
    RetrySchedule(QList<std::chrono::milliseconds> delays, std::chrono::milliseconds giveUpAfter);

    // How long to wait after the `failures`-th failed attempt in a row (1 for the first).
    std::chrono::milliseconds delayAfter(int failures) const;
    // A message queued at `since` is given up at `now`.
    bool expired(const QDateTime &since, const QDateTime &now) const;
    std::chrono::milliseconds giveUpAfter() const { return m_giveUpAfter; }

private:
    QList<std::chrono::milliseconds> m_delays;
    std::chrono::milliseconds m_giveUpAfter;
};

} // namespace ryvo
