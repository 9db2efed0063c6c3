#pragma once

#include <QByteArrayView>
#include <QDateTime>

namespace ryvo {

// What a Range header asks of a file of a given size. Only a single range of bytes is served
// ("bytes=N-", "bytes=N-M" and the suffix form "bytes=-N"); anything else (several ranges,
// another unit, a header that does not parse, a last position before the first) is Ignored and
// the whole file is answered, as a server that does not know ranges would.
struct ByteRange
{
    enum class Kind {
        Ignored,
        Satisfiable,   // answer 206 with the bytes first..last (inclusive)
        Unsatisfiable, // answer 416: the range starts at or past the end of the file
    };

    Kind kind = Kind::Ignored;
    qint64 first = 0;
    qint64 last = 0;

    qint64 length() const { return last - first + 1; }
};

ByteRange parseByteRange(QByteArrayView value, qint64 size);

// A file's modification time as an HTTP date (IMF-fixdate, "Sun, 06 Nov 1994 08:49:37 GMT").
QByteArray httpDate(const QDateTime &time);

// Whether a request's If-Range value lets its Range be honoured for a file last modified at
// `lastModified` (as sent in Last-Modified). Only the exact date is taken: an entity tag never
// matches, since the server sends none.
bool ifRangeMatches(QByteArrayView ifRange, QByteArrayView lastModified);

} // namespace ryvo
