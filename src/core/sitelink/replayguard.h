#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <map>

namespace ryvo {

// Remembers the (sender, identifier) pairs of the payloads this copy has accepted, so that one
// replayed by whoever carries them is refused. Memory is bounded: identifiers older than kMaxAge
// are forgotten, as payloads that old are refused anyway, and past kMaxRemembered the oldest are
// forgotten and the floor raised to their time, so that what is forgotten cannot come back. Times
// are milliseconds since the epoch; `now` is passed in. The memory lasts as long as the object:
// across restarts, the store's message identifiers are the check.
class ReplayGuard
{
public:
    static constexpr qint64 kMaxAge = 30LL * 24 * 3600 * 1000;
    static constexpr qint64 kMaxAhead = 10LL * 60 * 1000;
    static constexpr qsizetype kDefaultMaxRemembered = 100'000;

    enum class Verdict { Fresh, Replayed, TooOld, FromTheFuture };

    explicit ReplayGuard(qsizetype maxRemembered = kDefaultMaxRemembered) : m_maxRemembered(maxRemembered) {}

    // Fresh (and remembered from now on) the first time a pair is offered within the window.
    Verdict admit(const QString &sender, const QString &id, qint64 sentAt, qint64 now);

    qsizetype remembered() const { return m_seen.size(); }

private:
    void forgetBefore(qint64 time);

    qsizetype m_maxRemembered;
    qint64 m_floor = 0;
    QSet<QString> m_seen;
    std::multimap<qint64, QString> m_byTime;
};

} // namespace ryvo
