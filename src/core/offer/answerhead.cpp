/*
 * Turns an already decided answer into the raw HTTP bytes that open it. The numbers are taken as
 * given, so length, first and size must agree before the call.
 */
#include "offer/answerhead.h"

#include "offer/offerrequesthandler.h"

namespace ryvo {

QByteArray contentAnswerHead(const OfferAnswer &answer)
{
    QByteArray head = answer.status == 206 ? QByteArrayLiteral("HTTP/1.1 206 Partial Content\r\n")
                                           : QByteArrayLiteral("HTTP/1.1 200 OK\r\n");
    head += "Content-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(answer.length) + "\r\n";
    if (answer.status == 206) {
        // Content-Range names its last byte inclusively, hence the minus one: first 100 and length
        // 50 of a 1000-byte file give "bytes 100-149/1000".
        head += "Content-Range: bytes " + QByteArray::number(answer.first) + '-'
            + QByteArray::number(answer.first + answer.length - 1) + '/' + QByteArray::number(answer.size) + "\r\n";
    }
    head += "Accept-Ranges: bytes\r\n";
    if (!answer.lastModified.isEmpty())
        head += "Last-Modified: " + answer.lastModified + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

QByteArray rangeNotSatisfiableAnswer(qint64 size)
{
    return "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + QByteArray::number(size)
        + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
}

} // namespace ryvo
