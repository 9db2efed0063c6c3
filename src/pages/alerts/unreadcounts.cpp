#include "pages/alerts/unreadcounts.h"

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

} // namespace ryvo
