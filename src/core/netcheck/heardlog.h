#pragma once

#include "netcheck/netcheck.h"

#include <QDateTime>
#include <QList>

namespace ryvo {

// What was heard lately and from where, for the network check: the last datagram or service of
// each source, at most kMaxSources of them (the oldest makes room), kept for kKeep. Fed by the
// home state's services from discovery and DNS-SD; on their thread.
class HeardLog
{
public:
    static constexpr qsizetype kMaxSources = 64;
    static constexpr qint64 kKeepSeconds = 60;

    void record(const QString &address, const QString &what, const QDateTime &when = QDateTime::currentDateTimeUtc());
    // The entries' times in local time, as the network check shows them.
    QList<NetCheckInput::Heard> recent(const QDateTime &now = QDateTime::currentDateTime()) const;

private:
    struct Entry
    {
        NetCheckInput::Heard heard;
        // The time in milliseconds since the epoch, converted once: a local QDateTime converts
        // through the time zone (mktime, which looks at the zone file) on every comparison, and
        // every datagram heard is compared with every entry.
        qint64 at;
    };
    QList<Entry> m_entries; // oldest first
};

} // namespace ryvo
