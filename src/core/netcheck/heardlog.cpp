/*
 * Keeps one entry per source address in the order recorded, drops old ones as new ones arrive, and
 * filters by age again when read.
 */
#include "netcheck/heardlog.h"

namespace ryvo {

void HeardLog::record(const QString &address, const QString &what, const QDateTime &when)
{
    const qint64 at = when.toMSecsSinceEpoch();
    // Removing the source's earlier entry and appending the new one moves it to the end, so
    // removeFirst() below drops the longest-silent source.
    m_entries.removeIf([&address](const Entry &entry) { return entry.heard.address == address; });
    m_entries.removeIf([at](const Entry &entry) { return (at - entry.at) / 1000 > kKeepSeconds; });
    if (m_entries.size() >= kMaxSources)
        m_entries.removeFirst();
    m_entries.append({{address, what, when}, at});
}

QList<NetCheckInput::Heard> HeardLog::recent(const QDateTime &now) const
{
    const qint64 at = now.toMSecsSinceEpoch();
    QList<NetCheckInput::Heard> list;
    for (const Entry &entry : m_entries) {
        if ((at - entry.at) / 1000 <= kKeepSeconds)
            list.append({entry.heard.address, entry.heard.what, entry.heard.when.toLocalTime()});
    }
    return list;
}

} // namespace ryvo
