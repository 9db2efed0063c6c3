#include "pages/alerts/unreadcounts.h"

#include <QStringList>

namespace ryvo {

void UnreadCounts::add(const QString &peerAddress)
{
    const int count = ++m_counts[peerAddress];
    ++m_total;
    emit countChanged(peerAddress, count);
    emit totalChanged(m_total);
}

void UnreadCounts::clear(const QString &peerAddress)
{
    const auto found = m_counts.constFind(peerAddress);
    if (found == m_counts.cend())
        return;
    m_total -= found.value();
    m_counts.erase(found);
    emit countChanged(peerAddress, 0);
    emit totalChanged(m_total);
}

void UnreadCounts::restore(const QHash<QString, int> &counts)
{
    const QStringList previous = m_counts.keys();
    m_counts.clear();
    m_total = 0;
    for (const QString &peer : previous) {
        if (!counts.contains(peer))
            emit countChanged(peer, 0);
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() <= 0)
            continue;
        m_counts.insert(it.key(), it.value());
        m_total += it.value();
        emit countChanged(it.key(), it.value());
    }
    emit totalChanged(m_total);
}

} // namespace ryvo
