#pragma once

#include <QByteArray>

namespace ryvo {

struct OfferAnswer;

// The status line and headers of a 200 or 206 answer (the body follows them). Both say that
// ranges are accepted and carry the file's Last-Modified, which a client resuming a download
// sends back in If-Range.
QByteArray contentAnswerHead(const OfferAnswer &answer);

// The complete 416 answer for a file of `size` bytes.
QByteArray rangeNotSatisfiableAnswer(qint64 size);

} // namespace ryvo
