#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace ryvo {

// The head of one HTTP/1.x request (request line and header lines) as far as it has arrived.
// The file offer server answers every request the same way whatever its method or body, except
// that a HEAD request gets the answer's head without its body; so only whether the method is
// HEAD, the request target and the two headers of a partial request (Range, If-Range) are taken
// out; the rest is checked for shape and skipped.
struct RequestHead
{
    enum class Status {
        Incomplete, // more bytes are needed
        Complete,   // the head ends after `size` bytes
        Malformed,  // not an HTTP/1.x request: the connection is closed without an answer
    };

    Status status = Status::Incomplete;
    // The request target exactly as sent (still percent-encoded).
    QByteArray target;
    // The method is HEAD: the answer's head alone is wanted.
    bool headOnly = false;
    // Bytes of the head, from the first received byte up to and including its empty line.
    qsizetype size = 0;
    // The values of the Range and If-Range header lines, blanks around them removed; each only
    // when its header occurs exactly once (a repeated one is not honoured).
    std::optional<QByteArray> range;
    std::optional<QByteArray> ifRange;
};

// Parses the bytes received so far on a connection. Empty lines before the request line are
// tolerated and lines may end in CRLF or a bare LF, as in common HTTP parsers. A request line
// or header line that can already be seen to be wrong makes the result Malformed at once.
RequestHead parseRequestHead(QByteArrayView received);

} // namespace ryvo
