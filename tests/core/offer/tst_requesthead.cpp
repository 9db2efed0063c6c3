/*
 * Feeds byte strings, as they might have piled up from a socket, to parseRequestHead() and checks
 * what it reports. parse() covers the status, the target and the size of the head; rangeHeaders()
 * covers the two optional range headers of complete requests. Incomplete means more bytes could
 * still finish the head, while Malformed means no further bytes can help.
 */
#include "offer/requesthead.h"

#include <QTest>

using namespace ryvo;
using Status = RequestHead::Status;

// Lets QtTest store these types in table columns. The macro has to stand outside any namespace and
// before the first addColumn() or QFETCH that uses the type, hence the fully qualified name.
Q_DECLARE_METATYPE(ryvo::RequestHead::Status)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestRequestHead : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void rangeHeaders_data();
    void rangeHeaders();
};

void TestRequestHead::parse_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<qsizetype>("size");

    // The size counts all bytes up to and including the blank line: 25 for the request line, 9 for
    // the Host line and 2 for the end make 36.
    QTest::newRow("plain") << QByteArray("GET /a%20b.txt HTTP/1.1\r\nHost: x\r\n\r\n") << Status::Complete
                           << QByteArray("/a%20b.txt") << qsizetype(36);
    QTest::newRow("no headers, HTTP/1.0") << QByteArray("GET / HTTP/1.0\r\n\r\n") << Status::Complete << QByteArray("/")
                                          << qsizetype(18);
    // Empty lines before the request line are skipped but still counted: 4 bytes for them plus 19
    // for the request give 23.
    QTest::newRow("empty lines first") << QByteArray("\r\n\r\nGET /x HTTP/1.1\r\n\r\n") << Status::Complete
                                       << QByteArray("/x") << qsizetype(23);
    // A line feed alone ends a line too, so each line is one byte shorter: 16 + 8 + 1 = 25.
    QTest::newRow("bare line feeds") << QByteArray("GET /x HTTP/1.1\nHost: x\n\n") << Status::Complete
                                     << QByteArray("/x") << qsizetype(25);
    // The size stops at 39, before "abc", so a caller can tell where the head ends even when body
    // and next request arrived in the same read.
    QTest::newRow("body and next request not part of it")
        << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcGET /y HTTP/1.1\r\n\r\n") << Status::Complete
        << QByteArray("/x") << qsizetype(39);
    QTest::newRow("target kept as sent") << QByteArray("GET http://h:2024/a%2Fb?q=+ HTTP/1.1\r\n\r\n") << Status::Complete
                                         << QByteArray("http://h:2024/a%2Fb?q=+") << qsizetype(40);
    QTest::newRow("empty header value") << QByteArray("GET /x HTTP/1.1\r\nX-Empty:\r\n\r\n") << Status::Complete
                                        << QByteArray("/x") << qsizetype(29);

    QTest::newRow("nothing yet") << QByteArray() << Status::Incomplete << QByteArray() << qsizetype(0);
    // The target may still grow, so it stays empty until the request line has ended. In the next
    // row that line is finished and the target is known, while size remains 0 because the head is
    // not.
    QTest::newRow("request line in part") << QByteArray("GET /a%2") << Status::Incomplete << QByteArray() << qsizetype(0);
    QTest::newRow("headers not ended") << QByteArray("GET /x HTTP/1.1\r\nHost: x\r\n") << Status::Incomplete
                                       << QByteArray("/x") << qsizetype(0);

    QTest::newRow("no version") << QByteArray("GET /x\r\n\r\n") << Status::Malformed << QByteArray() << qsizetype(0);
    QTest::newRow("one word") << QByteArray("BLAH\r\n\r\n") << Status::Malformed << QByteArray() << qsizetype(0);
    // Three words in the right places are not enough; the version is checked as well.
    QTest::newRow("HTTP/2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\n") << Status::Malformed << QByteArray()
                                    << qsizetype(0);
    // Exactly one blank separates the words; a second one is not skipped.
    QTest::newRow("two blanks") << QByteArray("GET  /x HTTP/1.1\r\n\r\n") << Status::Malformed << QByteArray()
                                << qsizetype(0);
    // The explicit length is needed because the data ends in a zero byte, which would otherwise be
    // taken for the terminator. No line end has arrived, yet the parser gives up at once instead
    // of waiting for one.
    QTest::newRow("binary noise, unfinished") << QByteArray("\x16\x03\x01\x02\x00", 5) << Status::Malformed
                                              << QByteArray() << qsizetype(0);
    QTest::newRow("header without colon") << QByteArray("GET /x HTTP/1.1\r\nHost x\r\n\r\n") << Status::Malformed
                                          << QByteArray() << qsizetype(0);
    // A line starting with a blank would continue the previous header in older HTTP; here it is
    // refused.
    QTest::newRow("folded header") << QByteArray("GET /x HTTP/1.1\r\nA: b\r\n c\r\n\r\n") << Status::Malformed
                                   << QByteArray() << qsizetype(0);
}

void TestRequestHead::parse()
{
    QFETCH(QByteArray, received);
    QFETCH(Status, status);
    QFETCH(QByteArray, target);
    QFETCH(qsizetype, size);

    const RequestHead head = parseRequestHead(received);
    QCOMPARE(head.status, status);
    // The target of a malformed head is left unspecified, so callers should not rely on it. The
    // size is compared in any case and must be 0.
    if (status != Status::Malformed)
        QCOMPARE(head.target, target);
    QCOMPARE(head.size, size);
}

void TestRequestHead::rangeHeaders_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<std::optional<QByteArray>>("range");
    QTest::addColumn<std::optional<QByteArray>>("ifRange");

    // Stands both for a header that is absent and for one that was voided by repetition.
    const std::optional<QByteArray> none;
    QTest::newRow("none") << QByteArray("GET /x HTTP/1.1\r\nHost: x\r\n\r\n") << none << none;
    // Blanks around the value are removed, those inside it would not be tested here.
    QTest::newRow("range") << QByteArray("GET /x HTTP/1.1\r\nRange:  bytes=1-2 \r\n\r\n")
                           << std::optional<QByteArray>("bytes=1-2") << none;
    QTest::newRow("names in any case") << QByteArray("GET /x HTTP/1.1\r\nrAnGe: bytes=1-\r\nif-range: d\r\n\r\n")
                                       << std::optional<QByteArray>("bytes=1-") << std::optional<QByteArray>("d");
    // The second Range cancels the first instead of replacing it, and the If-Range between them is
    // unaffected.
    QTest::newRow("repeated range voided")
        << QByteArray("GET /x HTTP/1.1\r\nRange: bytes=1-\r\nIf-Range: d\r\nRange: bytes=2-\r\n\r\n") << none
        << std::optional<QByteArray>("d");
    // Guards against a parser that merely clears the value on a repeat: the third header would
    // then find it empty and set "c".
    QTest::newRow("range three times voided")
        << QByteArray("GET /x HTTP/1.1\r\nRange: a\r\nRange: b\r\nRange: c\r\n\r\n") << none << none;
    // Names are compared whole, so neither a longer name nor one that ends in "Range" counts.
    QTest::newRow("similar name") << QByteArray("GET /x HTTP/1.1\r\nRanges: bytes=1-\r\nX-Range: 1\r\n\r\n") << none
                                  << none;
}

void TestRequestHead::rangeHeaders()
{
    QFETCH(QByteArray, received);
    QFETCH(std::optional<QByteArray>, range);
    QFETCH(std::optional<QByteArray>, ifRange);

    const RequestHead head = parseRequestHead(received);
    // Checked first, because the range fields are of interest only for a head that was read to its
    // end.
    QCOMPARE(head.status, Status::Complete);
    QCOMPARE(head.range, range);
    QCOMPARE(head.ifRange, ifRange);
}

QTEST_GUILESS_MAIN(TestRequestHead)
#include "tst_requesthead.moc"
