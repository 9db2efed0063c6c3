#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>
#include <utility>

namespace ryvo {

// The head of one HTTP/1.x answer (status line and header lines) as far as it has arrived, as the
// secure download client reads it from a peer's file offer server. Lines end in CRLF or a bare LF.
// Every complete line is checked as it arrives, so a wrong one makes the result Malformed without
// waiting for the end of the head.
struct ResponseHead
{
    enum class Status {
        Incomplete, // more bytes are needed
        Complete,   // the head ends after `size` bytes; the body follows
        Malformed,  // `badLine` is the first line that is not what an answer may hold
        TooLong,    // no end of the head within the limit
    };

    // The longest status line and headers an answer may have, its empty line included.
    static constexpr qsizetype kMaxBytes = 64 * 1024;

    Status status = Status::Incomplete;
    // The rest is set only when Complete, but for badLine (Malformed only).
    int code = 0;
    QByteArray reason;
    // In the order received, names as sent; a name sent more than once has its values joined by
    // ", " in its first place. The headers the download reads (Content-Length, Content-Range,
    // Last-Modified) may occur only once: a repeated one makes the answer Malformed.
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Content-Length, when sent: digits only, no larger than a qint64 holds.
    std::optional<qint64> contentLength;
    // Bytes of the head, from the status line up to and including its empty line.
    qsizetype size = 0;
    // The offending line without its line end, when Malformed.
    QByteArray badLine;
};

// Parses the bytes received so far on a connection, from the first byte of the answer on. A head
// may take `maxBytes` at most.
ResponseHead parseResponseHead(QByteArrayView received, qsizetype maxBytes = ResponseHead::kMaxBytes);

} // namespace ryvo
