#pragma once

#include <QHash>
#include <QString>

#include <chrono>

namespace ryvo {

// Decides which searches discovery answers. A search costs its sender 30 bytes and makes this
// device send its announcement (up to a whole datagram with a long name) to whatever address
// the search claims to come from, so answers are rationed: at most one per source address per
// kPerSourceInterval, and at most kPerSecond in any second overall (a bucket that holds one
// second's worth and refills at that rate). A copy searches when it starts and when its user
// refreshes, so real peers stay far inside both. The caller passes the time; used on the event
// loop thread only.
class SearchAnswerBudget
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::seconds kPerSourceInterval{5};
    static constexpr int kPerSecond = 20;

    // True when a search from `source` heard at `now` is to be answered; it then counts against
    // the budget.
    bool take(const QString &source, Clock::time_point now);
    // True when a search from `source` was answered less than `window` before `now`.
    bool answeredWithin(const QString &source, Clock::time_point now, Clock::duration window) const
    {
        const auto last = m_lastAnswered.constFind(source);
        return last != m_lastAnswered.cend() && now - *last < window;
    }

private:
    void forgetOlderThan(Clock::time_point cutoff);

    static constexpr Clock::duration kAnswerCost = std::chrono::seconds(1);
    static constexpr Clock::duration kFullCredit = kAnswerCost * kPerSecond;

    QHash<QString, Clock::time_point> m_lastAnswered;
    Clock::duration m_credit = kFullCredit;
    Clock::time_point m_refilled;
};

} // namespace ryvo
