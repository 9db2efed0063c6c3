#include "shell/retryschedule.h"

#include <algorithm>

namespace ryvo {

using namespace std::chrono_literals;

RetrySchedule::RetrySchedule()
    : RetrySchedule({5s, 30s, 2min, 10min}, kGiveUpAfter)
{
}

RetrySchedule::RetrySchedule(QList<std::chrono::milliseconds> delays, std::chrono::milliseconds giveUpAfter)
    : m_delays(delays.isEmpty() ? QList<std::chrono::milliseconds>{10min} : std::move(delays))
    , m_giveUpAfter(giveUpAfter)
{
}

std::chrono::milliseconds RetrySchedule::delayAfter(int failures) const
{
    const qsizetype at = std::clamp<qsizetype>(failures - 1, 0, m_delays.size() - 1);
    return m_delays.at(at);
}

bool RetrySchedule::expired(const QDateTime &since, const QDateTime &now) const
{
    // A queue time that cannot be read (a row written by hand) counts as now: it is not given up
    // on a guess.
    if (!since.isValid())
        return false;
    return since.msecsTo(now) >= m_giveUpAfter.count();
}

} // namespace ryvo
