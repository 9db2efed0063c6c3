#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace ryvo {

// How many received messages of each peer the user has not seen, by the peer's address; a peer
// that leaves and returns keeps its count. Kept by the window's MessageAlerts, which decides what
// counts as seen and keeps the counts in the preferences across a restart; the device list shows
// the counts and the tray icon their total.
class UnreadCounts : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    int count(const QString &peerAddress) const { return m_counts.value(peerAddress); }
    int total() const { return m_total; }

    void add(const QString &peerAddress);
    void clear(const QString &peerAddress);
    // Replaces every count with `counts` (those kept from the previous run).
    void restore(const QHash<QString, int> &counts);
    const QHash<QString, int> &all() const { return m_counts; }

signals:
    void countChanged(const QString &peerAddress, int count);
    void totalChanged(int total);

private:
    QHash<QString, int> m_counts;
    int m_total = 0;
};

} // namespace ryvo
