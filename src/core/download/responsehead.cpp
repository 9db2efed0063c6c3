#include "download/responsehead.h"

#include "common/httptoken.h"

#include <QHash>

#include <charconv>

namespace ryvo {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What a reason phrase or a header value may hold: blanks, tabs, visible characters and bytes
// above ASCII, no control byte.
bool isFieldText(QByteArrayView text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < ' ' && byte != '\t') || byte == 0x7f)
            return false;
    }
    return true;
}

QByteArrayView withoutCr(QByteArrayView line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

// "HTTP/1.x NNN reason"; the reason and the blank before it may be left out.
bool readStatusLine(QByteArrayView line, ResponseHead *head)
{
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || !isDigit(line[7]) || line[8] != ' ')
        return false;
    if (line[9] < '1' || line[9] > '5' || !isDigit(line[10]) || !isDigit(line[11]))
        return false;
    if (line.size() > 12 && (line[12] != ' ' || !isFieldText(line.sliced(13))))
        return false;
    head->code = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    head->reason = line.size() > 12 ? line.sliced(13).toByteArray() : QByteArray();
    return true;
}

std::optional<qint64> readLength(QByteArrayView value)
{
    if (value.isEmpty())
        return std::nullopt;
    for (const char c : value) {
        if (!isDigit(c))
            return std::nullopt;
    }
    qint64 length = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return length;
}

bool isSingleHeader(QByteArrayView name)
{
    return name.compare("Content-Length", Qt::CaseInsensitive) == 0
        || name.compare("Content-Range", Qt::CaseInsensitive) == 0
        || name.compare("Last-Modified", Qt::CaseInsensitive) == 0;
}

ResponseHead malformed(QByteArrayView line)
{
    ResponseHead head;
    head.status = ResponseHead::Status::Malformed;
    head.badLine = line.toByteArray();
    return head;
}

} // namespace

ResponseHead parseResponseHead(QByteArrayView received, qsizetype maxBytes)
{
    ResponseHead head;
    // Lower-cased name -> its place in head.headers.
    QHash<QByteArray, qsizetype> places;
    bool statusLineSeen = false;
    qsizetype position = 0;
    while (true) {
        const qsizetype end = received.indexOf('\n', position);
        // A line that ends past the limit, or none ending within it, is too long whatever follows,
        // so that every prefix of the bytes past the limit says the same.
        if ((end < 0 && received.size() > maxBytes) || end >= maxBytes) {
            ResponseHead tooLong;
            tooLong.status = ResponseHead::Status::TooLong;
            return tooLong;
        }
        if (end < 0)
            return ResponseHead{};
        const QByteArrayView line = withoutCr(received.sliced(position, end - position));
        position = end + 1;
        if (!statusLineSeen) {
            if (!readStatusLine(line, &head))
                return malformed(line);
            statusLineSeen = true;
            continue;
        }
        if (line.isEmpty()) {
            head.status = ResponseHead::Status::Complete;
            head.size = position;
            return head;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return malformed(line);
        const QByteArrayView name = line.first(colon);
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (!isToken(name) || !isFieldText(value))
            return malformed(line);
        const QByteArray key = name.toByteArray().toLower();
        if (const auto known = places.constFind(key); known != places.cend()) {
            if (isSingleHeader(name))
                return malformed(line);
            // An empty value adds no element to the list.
            QByteArray &joined = head.headers[*known].second;
            if (!value.isEmpty())
                joined += (joined.isEmpty() ? QByteArray() : QByteArrayLiteral(", ")) + value.toByteArray();
            continue;
        }
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            head.contentLength = readLength(value);
            if (!head.contentLength)
                return malformed(line);
        }
        places.insert(key, head.headers.size());
        head.headers.append({name.toByteArray(), value.toByteArray()});
    }
}

} // namespace ryvo
