#include "discovery/searchanswerbudget.h"

#include <algorithm>

namespace ryvo {

bool SearchAnswerBudget::take(const QString &source, Clock::time_point now)
{
    if (now > m_refilled) {
        // Counted exactly: an answer costs one second of credit, which grows kPerSecond times as
        // fast as the clock, up to a second's worth of answers.
        const auto elapsed = std::min<Clock::duration>(now - m_refilled, std::chrono::seconds(1));
        m_credit = std::min(m_credit + elapsed * kPerSecond, kFullCredit);
        m_refilled = now;
    }
    const auto last = m_lastAnswered.constFind(source);
    if (last != m_lastAnswered.cend() && now - *last < kPerSourceInterval)
        return false;
    if (m_credit < kAnswerCost)
        return false;
    m_credit -= kAnswerCost;
    // Only answered sources are kept, at most kPerSecond a second: a few seconds' worth.
    if (m_lastAnswered.size() >= 4 * kPerSecond * kPerSourceInterval.count())
        forgetOlderThan(now - kPerSourceInterval);
    m_lastAnswered.insert(source, now);
    return true;
}

void SearchAnswerBudget::forgetOlderThan(Clock::time_point cutoff)
{
    for (auto it = m_lastAnswered.begin(); it != m_lastAnswered.end();) {
        if (*it < cutoff)
            it = m_lastAnswered.erase(it);
        else
            ++it;
    }
}

} // namespace ryvo
