/*
 * Reads the Range and If-Range request values and writes the date the latter is compared with.
 * Parsing starts from a result of kind Ignored and returns it unchanged at the first thing it
 * cannot read, so a caller needs no separate error path. A satisfiable result is already clamped
 * to the file, with both ends inside it.
 */
#include "offer/byterange.h"

#include <QLocale>
#include <QTimeZone>

#include <limits>

namespace ryvo {

namespace {

// Digits only; a number too large for qint64 saturates, which still compares correctly with
// any file size.
bool parsePosition(QByteArrayView text, qint64 *value)
{
    if (text.isEmpty())
        return false;
    qint64 result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const int digit = c - '0';
        // Tests before multiplying, since signed overflow is undefined. Once saturated, the value
        // stays at the maximum through all further digits.
        if (result > (std::numeric_limits<qint64>::max() - digit) / 10)
            result = std::numeric_limits<qint64>::max();
        else
            result = result * 10 + digit;
    }
    *value = result;
    return true;
}

} // namespace

ByteRange parseByteRange(QByteArrayView value, qint64 size)
{
    ByteRange range;
    value = value.trimmed();
    const qsizetype equals = value.indexOf('=');
    if (equals < 0 || value.first(equals).trimmed().compare("bytes", Qt::CaseInsensitive) != 0)
        return range;
    const QByteArrayView spec = value.sliced(equals + 1).trimmed();
    if (spec.contains(','))
        return range;
    const qsizetype dash = spec.indexOf('-');
    if (dash < 0)
        return range;
    const QByteArrayView firstText = spec.first(dash);
    const QByteArrayView lastText = spec.sliced(dash + 1);
    qint64 first = 0;
    qint64 last = 0;
    if (firstText.isEmpty()) {
        qint64 suffix = 0;
        if (!parsePosition(lastText, &suffix))
            return range;
        if (suffix == 0 || size == 0) {
            range.kind = ByteRange::Kind::Unsatisfiable;
            return range;
        }
        // The suffix form counts from the end: with size 1000, "bytes=-200" gives 800..999, and
        // "bytes=-5000" is cut to the whole file, 0..999.
        range.kind = ByteRange::Kind::Satisfiable;
        range.first = size - std::min(suffix, size);
        range.last = size - 1;
        return range;
    }
    if (!parsePosition(firstText, &first))
        return range;
    if (lastText.isEmpty()) {
        last = std::numeric_limits<qint64>::max();
    } else if (!parsePosition(lastText, &last) || last < first) {
        return range;
    }
    // An empty file ends up here for every first position, so size - 1 below is never negative.
    if (first >= size) {
        range.kind = ByteRange::Kind::Unsatisfiable;
        return range;
    }
    range.kind = ByteRange::Kind::Satisfiable;
    range.first = first;
    range.last = std::min(last, size - 1);
    return range;
}

QByteArray httpDate(const QDateTime &time)
{
    // The C locale keeps day and month names English whatever the user's language is.
    return QLocale::c()
        .toString(time.toTimeZone(QTimeZone::utc()), u"ddd, dd MMM yyyy HH:mm:ss 'GMT'")
        .toLatin1();
}

bool ifRangeMatches(QByteArrayView ifRange, QByteArrayView lastModified)
{
    // Without the emptiness test, a blank If-Range would match a file whose date is not known.
    return !lastModified.isEmpty() && ifRange.trimmed() == lastModified;
}

} // namespace ryvo
