/*
 * Feeds byte strings to parseResponseHead() and compares every part of the result, without a
 * socket. The table in heads_data() sorts its input into four outcomes: a complete head, one that
 * needs more bytes, one with a wrong line and one beyond the size limit. heads() checks each row
 * and, for complete heads, also that the last byte was really needed. How repeated headers are
 * merged is checked separately, since the table does not hold the header list.
 */
#include "download/responsehead.h"

#include <QTest>

#include <limits>

using namespace ryvo;

// Test columns are stored as QVariant, which needs the enum known as a metatype. The macro
// specialises a Qt template and therefore stands outside every namespace, ahead of the first use.
Q_DECLARE_METATYPE(ResponseHead::Status)

namespace {

using Status = ResponseHead::Status;

// A head of exactly `size` bytes: a status line, one padding header and the empty line.
QByteArray headOfSize(qsizetype size)
{
    const QByteArray start = "HTTP/1.1 200 OK\r\nX-Padding: ";
    const QByteArray end = "\r\n\r\n";
    return start + QByteArray(size - start.size() - end.size(), 'p') + end;
}

} // namespace

// The secure download client's reading of an answer's head, on bytes alone.
class TestResponseHead : public QObject
{
    Q_OBJECT

private slots:
    void heads_data();
    void heads();
    void repeatedHeadersAreJoined();
};

void TestResponseHead::heads_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<Status>("status");
    // When Complete: the code, the length (-1: none sent) and where the body starts.
    QTest::addColumn<int>("code");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qsizetype>("size");
    // When Malformed.
    QTest::addColumn<QByteArray>("badLine");

    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    // Rows for a wrong line expect the neutral values in the other columns: code 0, no length and
    // size 0. `line` is the offending line as received, without its line end.
    const auto bad = [&](const char *name, const QByteArray &received, const QByteArray &line) {
        QTest::newRow(name) << received << Status::Malformed << 0 << qint64(-1) << qsizetype(0) << line;
    };
    // Undecided means that more bytes could still complete the head, so no line is blamed.
    const auto undecided = [&](const char *name, const QByteArray &received) {
        QTest::newRow(name) << received << Status::Incomplete << 0 << qint64(-1) << qsizetype(0) << QByteArray();
    };

    // The size counts the head alone: 17 bytes of status line, 17 of header and 4 for the line
    // ends give 38, and "hello" starts at that index.
    QTest::newRow("whole, with its body") << QByteArray(ok + "Content-Length: 5\r\n\r\nhello") << Status::Complete << 200
                                          << qint64(5) << qsizetype(38) << QByteArray();
    QTest::newRow("no reason") << QByteArray("HTTP/1.0 404\r\n\r\n") << Status::Complete << 404 << qint64(-1)
                               << qsizetype(16) << QByteArray();
    // Lines ended by LF alone are accepted, and the size counts one byte for each end: 28 + 1 + 17
    // + 1 + 1 = 48.
    QTest::newRow("bare LF") << QByteArray("HTTP/1.1 206 Partial Content\nContent-Length: 0\n\n") << Status::Complete
                             << 206 << qint64(0) << qsizetype(48) << QByteArray();
    QTest::newRow("largest length") << QByteArray(ok + "Content-Length: 9223372036854775807\r\n\r\n") << Status::Complete
                                    << 200 << std::numeric_limits<qint64>::max() << qsizetype(56) << QByteArray();
    QTest::newRow("blanks around a value") << QByteArray(ok + "Content-Length: \t 7 \r\n\r\n") << Status::Complete
                                           << 200 << qint64(7) << qsizetype(41) << QByteArray();

    undecided("nothing yet", QByteArray());
    // The same 8 bytes are malformed further down once a line end follows. Before that, the rest
    // of the line may still arrive.
    undecided("status line of 8 bytes, unfinished", "HTTP/1.1");
    undecided("no CRLF", "HTTP/1.1 200 OK");
    undecided("head not ended", ok + "Content-Length: 5\r\n");
    undecided("CR without LF", ok + "Content-Length: 5\r\n\r");

    bad("status line of 8 bytes", "HTTP/1.1\r\n\r\n", "HTTP/1.1");
    bad("status line of 9 bytes", "HTTP/1.1 \r\n\r\n", "HTTP/1.1 ");
    bad("missing code", "HTTP/1.1 OK\r\n\r\n", "HTTP/1.1 OK");
    bad("code of two digits", "HTTP/1.1 20 OK\r\n\r\n", "HTTP/1.1 20 OK");
    bad("code of four digits", "HTTP/1.1 2000 OK\r\n\r\n", "HTTP/1.1 2000 OK");
    // This row and the next stand just outside the accepted range of 100 to 599.
    bad("code below 100", "HTTP/1.1 099 Low\r\n\r\n", "HTTP/1.1 099 Low");
    bad("code above 599", "HTTP/1.1 600 High\r\n\r\n", "HTTP/1.1 600 High");
    // A general number parser would read "+20" as 20, so the three characters must each be checked
    // to be digits.
    bad("code with a sign", "HTTP/1.1 +20 OK\r\n\r\n", "HTTP/1.1 +20 OK");
    bad("two blanks before the code", "HTTP/1.1  200 OK\r\n\r\n", "HTTP/1.1  200 OK");
    bad("not HTTP/1.x", "HTTP/2 200 OK\r\n\r\n", "HTTP/2 200 OK");
    bad("no version digit", "HTTP/1.x 200 OK\r\n\r\n", "HTTP/1.x 200 OK");
    bad("no status line", "HELLO THERE\r\n\r\n", "HELLO THERE");
    bad("empty line first", "\r\n" + ok + "\r\n", "");
    bad("control byte in the reason", "HTTP/1.1 200 O\x01K\r\n\r\n", "HTTP/1.1 200 O\x01K");
    bad("header without a colon", ok + "Content-Length 5\r\n\r\n", "Content-Length 5");
    bad("header without a name", ok + ": 5\r\n\r\n", ": 5");
    bad("blank before the colon", ok + "Content-Length : 5\r\n\r\n", "Content-Length : 5");
    bad("folded header", ok + "X-Note: a\r\n b\r\n\r\n", " b");
    bad("bare CR in a value", ok + "X-Note: a\rb\r\n\r\n", "X-Note: a\rb");
    // The lengths are given because a QByteArray made from a plain literal ends at the first NUL.
    // "X-Note: a", the NUL and "b" are 11 bytes, and the line ends make 15.
    bad("NUL in a value", ok + QByteArray("X-Note: a\0b\r\n\r\n", 15), QByteArray("X-Note: a\0b", 11));
    bad("bad Content-Length", ok + "Content-Length: five\r\n\r\n", "Content-Length: five");
    bad("negative Content-Length", ok + "Content-Length: -1\r\n\r\n", "Content-Length: -1");
    bad("signed Content-Length", ok + "Content-Length: +5\r\n\r\n", "Content-Length: +5");
    bad("empty Content-Length", ok + "Content-Length:\r\n\r\n", "Content-Length:");
    bad("list of lengths", ok + "Content-Length: 5, 5\r\n\r\n", "Content-Length: 5, 5");
    // One more than the largest qint64, so it must be refused rather than wrap round; the largest
    // itself is accepted above.
    bad("huge Content-Length", ok + "Content-Length: 9223372036854775808\r\n\r\n", "Content-Length: 9223372036854775808");
    // Refused even though both values agree, and found although the case of the names differs. The
    // second line is the one reported, spelled as it was sent.
    bad("duplicate Content-Length", ok + "Content-Length: 5\r\ncontent-length: 5\r\n\r\nhello", "content-length: 5");
    bad("duplicate Content-Range", ok + "Content-Range: bytes 0-4/5\r\nContent-Range: bytes 1-4/5\r\n\r\n",
        "Content-Range: bytes 1-4/5");
    bad("duplicate Last-Modified", ok + "Last-Modified: a\r\nLast-Modified: b\r\n\r\n", "Last-Modified: b");
    // A wrong line is wrong before the head ends.
    bad("wrong before the end", ok + "Content-Length 5\r\nX-More", "Content-Length 5");

    // The limit is inclusive: a head of exactly kMaxBytes is complete, and the first row below is
    // one byte longer.
    QTest::newRow("head at the limit") << headOfSize(ResponseHead::kMaxBytes) << Status::Complete << 200 << qint64(-1)
                                       << ResponseHead::kMaxBytes << QByteArray();
    // The unfinished inputs are 70 * 1024 = 71680 bytes or more and must not count as undecided,
    // or a peer that never ends its head would be read from without bound. The last has no line
    // end at all, so the limit cannot depend on finding one.
    for (const auto &[name, received] :
         {std::pair{"over-long head", headOfSize(ResponseHead::kMaxBytes + 1)},
          std::pair{"over-long head, unfinished", QByteArray(ok + "X-Padding: " + QByteArray(70 * 1024, 'p'))},
          std::pair{"over-long line, unfinished", QByteArray(70 * 1024, 'H')}}) {
        QTest::newRow(name) << received << Status::TooLong << 0 << qint64(-1) << qsizetype(0) << QByteArray();
    }
}

void TestResponseHead::heads()
{
    QFETCH(QByteArray, received);
    QFETCH(Status, status);
    QFETCH(int, code);
    QFETCH(qint64, length);
    QFETCH(qsizetype, size);
    QFETCH(QByteArray, badLine);

    const ResponseHead head = parseResponseHead(received);
    QCOMPARE(head.status, status);
    QCOMPARE(head.code, code);
    // -1 can stand for "no length sent" because a negative Content-Length is refused and so never
    // appears as a value.
    QCOMPARE(head.contentLength.value_or(-1), length);
    QCOMPARE(head.size, size);
    QCOMPARE(head.badLine, badLine);
    if (status == Status::Complete) {
        // The head's size includes the line feed of its empty line, so received.at(size) would be
        // the first byte of the body.
        QCOMPARE(received.at(head.size - 1), '\n');
        // Every shorter piece of it is still undecided.
        QCOMPARE(parseResponseHead(received.first(head.size - 1)).status, Status::Incomplete);
    } else {
        // Callers see headers only from a complete head; those read before a wrong or missing line
        // are not handed out.
        QVERIFY(head.headers.isEmpty());
    }
}

void TestResponseHead::repeatedHeadersAreJoined()
{
    // Names match regardless of case, and a merged header keeps the spelling and place of its
    // first appearance. X-Tag gathers "a", "b" without its blanks and an empty value, giving "a,
    // b". X-Empty starts empty, still holds the third place, and later becomes "c" with no comma
    // before it.
    const ResponseHead head = parseResponseHead("HTTP/1.1 200 OK\r\nX-Tag: a\r\nContent-Length: 2\r\nx-tag:  b \r\n"
                                                "X-Empty:\r\nX-Tag: \r\nX-Empty: c\r\nAccept-Ranges: bytes\r\n\r\nhi");
    QCOMPARE(head.status, Status::Complete);
    QCOMPARE(head.reason, QByteArray("OK"));
    // An empty value adds nothing to the list.
    const QList<std::pair<QByteArray, QByteArray>> expected = {
        {"X-Tag", "a, b"}, {"Content-Length", "2"}, {"X-Empty", "c"}, {"Accept-Ranges", "bytes"}};
    QCOMPARE(head.headers, expected);
}

QTEST_GUILESS_MAIN(TestResponseHead)
#include "tst_responsehead.moc"
