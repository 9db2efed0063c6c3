/*
 * Judges each payload by its time first and its pair second, keeping a set for lookup and a
 * time-ordered map for forgetting; both must change together.
 */
#include "sitelink/replayguard.h"

namespace ryvo {

ReplayGuard::Verdict ReplayGuard::admit(const QString &sender, const QString &id, qint64 sentAt, qint64 now)
{
    if (sentAt > now + kMaxAhead)
        return Verdict::FromTheFuture;
    forgetBefore(now - kMaxAge);
    if (sentAt < now - kMaxAge || sentAt <= m_floor)
        return Verdict::TooOld;
    QString key = sender + QLatin1Char('/') + id;
    if (m_seen.contains(key))
        return Verdict::Replayed;
    m_seen.insert(key);
    m_byTime.emplace(sentAt, std::move(key));
    // With room for two and times 10, 20 and 30, the entry at 10 goes and the floor becomes 10, so
    // anything sent at 10 or before is now TooOld.
    while (m_seen.size() > m_maxRemembered && !m_byTime.empty()) {
        const auto oldest = m_byTime.begin();
        m_floor = std::max(m_floor, oldest->first);
        m_seen.remove(oldest->second);
        m_byTime.erase(oldest);
    }
    return Verdict::Fresh;
}

void ReplayGuard::forgetBefore(qint64 time)
{
    while (!m_byTime.empty() && m_byTime.begin()->first < time) {
        m_seen.remove(m_byTime.begin()->second);
        m_byTime.erase(m_byTime.begin());
    }
}

} // namespace ryvo
