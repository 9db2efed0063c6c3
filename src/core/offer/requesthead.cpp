/*
 * Reads a request head in a single pass: leading line ends are skipped, one request line is taken,
 * then header lines until an empty one. The helpers each judge a single line, while the parser
 * holds the position and the header counts. Nothing is kept between calls, so a caller passes
 * everything received so far again, not just the new bytes. Parsing works on views into the input,
 * and what the result holds is copied out.
 */
#include "offer/requesthead.h"

#include "common/httptoken.h"

#include <QList>

namespace ryvo {

namespace {

// Printable ASCII without the blank: what a request target may hold.
bool isTarget(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c <= ' ' || c == 0x7f)
            return false;
    }
    return true;
}

bool isVersion(QByteArrayView text)
{
    // The prefix fills indexes 0 to 6, so index 7 is the minor digit; the size test comes first to
    // keep that index in range. "HTTP/1.1" passes, "HTTP/1.10" does not.
    return text.size() == 8 && text.startsWith("HTTP/1.") && text[7] >= '0' && text[7] <= '9';
}

QByteArrayView withoutCr(QByteArrayView line)
{
    // Takes off one CR at most; a second one stays in the line and makes it fail the checks.
    return line.endsWith('\r') ? line.chopped(1) : line;
}

bool isRequestLine(QByteArrayView line, QByteArray *target, bool *head)
{
    const qsizetype firstBlank = line.indexOf(' ');
    if (firstBlank < 0)
        return false;
    const qsizetype secondBlank = line.indexOf(' ', firstBlank + 1);
    if (secondBlank < 0)
        return false;
    const QByteArrayView method = line.first(firstBlank);
    const QByteArrayView path = line.sliced(firstBlank + 1, secondBlank - firstBlank - 1);
    const QByteArrayView version = line.sliced(secondBlank + 1);
    // A third blank ends up in the version and a doubled one leaves the path empty, so both fail
    // here. The outputs are written only after all three parts pass.
    if (!isToken(method) || !isTarget(path) || !isVersion(version))
        return false;
    *target = path.toByteArray();
    // Methods are case-sensitive.
    *head = method == QByteArrayView("HEAD");
    return true;
}

// An unfinished request line is already wrong when its method holds a character that no
// method may hold.
bool mayBecomeRequestLine(QByteArrayView partial)
{
    const qsizetype blank = partial.indexOf(' ');
    const QByteArrayView method = blank < 0 ? partial : partial.first(blank);
    for (const char c : method) {
        if (!isTokenChar(c))
            return false;
    }
    // A blank at index 0 means an empty method, which more bytes cannot mend; -1 means the method
    // may still be growing.
    return blank != 0;
}

// Keeps the value of a header that may occur once; a second occurrence voids it.
void takeSingleHeader(QByteArrayView value, int *seen, std::optional<QByteArray> *slot)
{
    // Counting, rather than testing whether the slot is filled, keeps a third occurrence from
    // filling it again after the second emptied it.
    ++*seen;
    if (*seen == 1)
        *slot = value.trimmed().toByteArray();
    else
        slot->reset();
}

bool isHeaderLine(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0 || !isToken(line.first(colon)))
        return false;
    for (const char c : line.sliced(colon + 1)) {
        if ((c < ' ' && c != '\t') || c == 0x7f)
            return false;
    }
    return true;
}

} // namespace

RequestHead parseRequestHead(QByteArrayView received)
{
    RequestHead head;
    qsizetype position = 0;
    while (position < received.size() && (received[position] == '\r' || received[position] == '\n'))
        ++position;

    bool requestLineSeen = false;
    int rangeSeen = 0;
    int ifRangeSeen = 0;
    while (position < received.size()) {
        const qsizetype end = received.indexOf('\n', position);
        if (end < 0) {
            // Only the request line is judged before its line end arrives. The result can be
            // Incomplete with the target already set, so status has to be checked first.
            if (!requestLineSeen && !mayBecomeRequestLine(received.sliced(position)))
                head.status = RequestHead::Status::Malformed;
            return head;
        }
        const QByteArrayView line = withoutCr(received.sliced(position, end - position));
        position = end + 1;
        if (!requestLineSeen) {
            if (!isRequestLine(line, &head.target, &head.headOnly)) {
                head.status = RequestHead::Status::Malformed;
                return head;
            }
            requestLineSeen = true;
            continue;
        }
        if (line.isEmpty()) {
            head.status = RequestHead::Status::Complete;
            // The position is already past the LF and counts skipped leading line ends: "GET /a
            // HTTP/1.1" with CRLF and an empty CRLF line gives 17 + 2 = 19.
            head.size = position;
            return head;
        }
        if (!isHeaderLine(line)) {
            head.status = RequestHead::Status::Malformed;
            head.target.clear();
            return head;
        }
        const qsizetype colon = line.indexOf(':');
        const QByteArrayView name = line.first(colon);
        if (name.compare("Range", Qt::CaseInsensitive) == 0)
            takeSingleHeader(line.sliced(colon + 1), &rangeSeen, &head.range);
        else if (name.compare("If-Range", Qt::CaseInsensitive) == 0)
            takeSingleHeader(line.sliced(colon + 1), &ifRangeSeen, &head.ifRange);
    }
    return head;
}

} // namespace ryvo
