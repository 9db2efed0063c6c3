#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace ryvo {

// Which bytes of each offered file have gone to each requester, so that a download that was cut
// and resumed, or fetched in parts in any order, counts as fetched once every byte went out.
// A file counts when its parts cover it from its first byte to its last and an answer that
// reached its last byte was sent whole: the bytes a cut answer handed to the system may not have
// arrived, but a peer that resumes asks again from what it has, and one that gives up never gets
// a whole answer to the end.
//
// Bounded, since requesters choose the ranges: at most kMaxFiles (file, requester) pairs, the
// one touched longest ago forgotten first, and at most kMaxParts separate parts each, further
// separate parts not counted. A file whose size changed starts again. Not thread-safe; the file
// offer server's thread.
class ServedRanges
{
public:
    static constexpr qsizetype kMaxFiles = 256;
    static constexpr qsizetype kMaxParts = 64;

    // Counts bytes [first, first + length) of `file` (its resolved path) of `size` bytes as sent
    // to `requester`; `whole` when the answer that held them was sent to its end. Returns true
    // when that makes every byte of the file sent, and forgets the pair (a later download is
    // counted afresh).
    bool add(const QString &file, const QString &requester, qint64 size, qint64 first, qint64 length, bool whole);
    // How much of `file` has gone to `requester`, in bytes (for progress).
    qint64 servedBytes(const QString &file, const QString &requester) const;
    qsizetype trackedFiles() const { return m_files.size(); }

private:
    struct Served
    {
        qint64 size = 0;
        QList<QPair<qint64, qint64>> parts; // [begin, end), sorted, apart from each other
        bool lastByteSentWhole = false;
        quint64 touched = 0;
    };
    using Key = QPair<QString, QString>;

    Served &entry(const Key &key, qint64 size);

    QHash<Key, Served> m_files;
    quint64 m_clock = 0;
};

} // namespace ryvo
