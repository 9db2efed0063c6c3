#include "netcheck/heardlog.h"

namespace ryvo {

void HeardLog::record(const QString &address, const QString &what, const QDateTime &when)
{
    m_entries.removeIf([&address](const NetCheckInput::Heard &entry) { return entry.address == address; });
    m_entries.removeIf([&when](const NetCheckInput::Heard &entry) { return entry.when.secsTo(when) > kKeepSeconds; });
    if (m_entries.size() >= kMaxSources)
        m_entries.removeFirst();
    m_entries.append({address, what, when});
}

QList<NetCheckInput::Heard> HeardLog::recent(const QDateTime &now) const
{
    QList<NetCheckInput::Heard> list;
    for (const NetCheckInput::Heard &entry : m_entries) {
        if (entry.when.secsTo(now) <= kKeepSeconds)
            list.append(entry);
    }
    return list;
}

} // namespace ryvo
