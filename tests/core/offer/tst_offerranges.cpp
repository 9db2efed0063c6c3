/*
 * Tests byte ranges at two levels: parse() feeds header values straight to parseByteRange(), and
 * requests() sends whole GET requests through a socket and examines the answers. initTestCase()
 * runs first and creates the files, the offer list and the one server that the request rows share.
 * requests_data() depends on that order, since its expected values are built from m_large and
 * m_lastModified. Each row then opens its own connection in request(), which returns the answer
 * split up by splitAnswer().
 */
#include "offer/byterange.h"
#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"
#include "support/freeport.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>

using namespace ryvo;

namespace {

const QString kMe = QStringLiteral("127.0.0.1");
const QString kOtherPeer = QStringLiteral("127.0.0.2");
// Must stay a multiple of 4, because initTestCase() fills the buffer in 32-bit words, and above
// 6000000, because the slice row reads up to byte 5999999.
constexpr qint64 kLargeSize = 8 * 1024 * 1024;

// One answer as it came over the socket.
struct RawAnswer
{
    int status = -1;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    // Keeps repeated names, which the map above cannot show: inserting the same key again replaces
    // the earlier value.
    QByteArrayList headerNames;
    QByteArray body;
};

// Returns nothing when the blank line that ends the head is absent or the status line has fewer
// than two words. For "HTTP/1.1 206 Partial Content" the second word gives status 206.
std::optional<RawAnswer> splitAnswer(const QByteArray &received)
{
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    const QByteArrayList lines = received.first(end).split('\n');
    const QByteArrayList statusLine = lines.constFirst().trimmed().split(' ');
    if (statusLine.size() < 2)
        return std::nullopt;
    RawAnswer answer;
    answer.status = statusLine.at(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        // The first colon separates name and value, so later colons, such as those in the time of
        // a Last-Modified date, stay in the value.
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.first(colon).toLower();
        answer.headerNames << name;
        answer.headers.insert(name, line.sliced(colon + 1).trimmed());
    }
    // The 4 skips the blank line's "\r\n\r\n". All that follows counts as body, regardless of
    // Content-Length, so requests() can check that header against what really arrived.
    answer.body = received.sliced(end + 4);
    return answer;
}

} // namespace

// Partial requests (Range, If-Range) against the file offer server, over real sockets on
// loopback: the statuses, headers and bytes of each answer.
class TestOfferRanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void requests_data();
    void requests();

private:
    // Sends head from the given source address and collects bytes until the connection ends. An
    // empty result means a failed bind, a timeout or an answer without a complete head; the reason
    // is printed as a warning.
    std::optional<RawAnswer> request(const QByteArray &head, const QString &from);

    QTemporaryDir m_dir;
    ListDownloads m_downloads;
    // Declared after the directory and the list, so it is destroyed before them: the server goes
    // first, then the list it was built with, then the files it serves.
    std::unique_ptr<FileOfferServer> m_server;
    QByteArray m_large;
    QByteArray m_lastModified;
};

void TestOfferRanges::initTestCase()
{
    // Client and server share this process, and writing to a socket whose other end has closed
    // would otherwise terminate it by signal.
    std::signal(SIGPIPE, SIG_IGN);
    QVERIFY(m_dir.isValid());
    const auto write = [this](const QString &name, const QByteArray &content) {
        // The QFile is closed when the lambda returns, which flushes the content to disk before
        // file times are read or the server opens anything.
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    };
    write(QStringLiteral("digits.txt"), "0123456789");
    write(QStringLiteral("empty.txt"), "");
    m_large.resize(kLargeSize);
    // Random content makes a slice taken from a wrong offset practically certain to differ from
    // the expected one. fillRange() counts 32-bit words, so 8388608 bytes are 2097152 words.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(m_large.data()), kLargeSize / 4);
    write(QStringLiteral("large.bin"), m_large);
    // All three files are offered to kMe alone; the 403 row for kOtherPeer relies on this.
    for (const QString &name : {QStringLiteral("digits.txt"), QStringLiteral("empty.txt"), QStringLiteral("large.bin")})
        m_downloads.append(m_dir.filePath(name), kMe);
    m_lastModified = httpDate(QFileInfo(m_dir.filePath(QStringLiteral("digits.txt"))).lastModified());

    // The list is complete before the server is built with it, so the rows do not depend on
    // whether later appends would reach the server.
    m_server = std::make_unique<FileOfferServer>(m_downloads, test::freeTcpPort(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(m_server->startHttpServer());
}

void TestOfferRanges::parse_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");

    // The kind travels as an int, which QtTest can store in a column and print on failure without
    // further registration.
    const int ignored = int(ByteRange::Kind::Ignored);
    const int ok = int(ByteRange::Kind::Satisfiable);
    const int unsatisfiable = int(ByteRange::Kind::Unsatisfiable);
    QTest::newRow("closed") << QByteArray("bytes=2-4") << qint64(10) << ok << qint64(2) << qint64(4);
    QTest::newRow("open-ended") << QByteArray("bytes=2-") << qint64(10) << ok << qint64(2) << qint64(9);
    QTest::newRow("last clamped") << QByteArray("bytes=2-1000") << qint64(10) << ok << qint64(2) << qint64(9);
    // A suffix counts from the end: with size 10 and suffix 4, first is 10 - 4 = 6 and last is 9.
    // In the next row 10 - 40 would be negative, so first stops at 0.
    QTest::newRow("suffix") << QByteArray("bytes=-4") << qint64(10) << ok << qint64(6) << qint64(9);
    QTest::newRow("suffix longer than file") << QByteArray("bytes=-40") << qint64(10) << ok << qint64(0) << qint64(9);
    QTest::newRow("blanks and unit case") << QByteArray(" Bytes = 1-1 ") << qint64(10) << ok << qint64(1) << qint64(1);
    // The number does not fit in a qint64. It must count as a position past the end, neither
    // wrapping to a small offset nor turning the header into an ignored one.
    QTest::newRow("first past 2^63") << QByteArray("bytes=99999999999999999999999-") << qint64(10) << unsatisfiable
                                     << qint64(0) << qint64(0);
    // Valid offsets for size 10 are 0 to 9, so 10 is the smallest first position that cannot be
    // served.
    QTest::newRow("at the end") << QByteArray("bytes=10-") << qint64(10) << unsatisfiable << qint64(0) << qint64(0);
    QTest::newRow("empty suffix") << QByteArray("bytes=-0") << qint64(10) << unsatisfiable << qint64(0) << qint64(0);
    // From here on the value is no usable single range, which is different from an unsatisfiable
    // one: in requests_data() such headers lead to 200 with the whole file instead of 416.
    QTest::newRow("reversed") << QByteArray("bytes=5-3") << qint64(10) << ignored << qint64(0) << qint64(0);
    QTest::newRow("two ranges") << QByteArray("bytes=0-1,3-4") << qint64(10) << ignored << qint64(0) << qint64(0);
    QTest::newRow("other unit") << QByteArray("items=0-1") << qint64(10) << ignored << qint64(0) << qint64(0);
    QTest::newRow("no dash") << QByteArray("bytes=5") << qint64(10) << ignored << qint64(0) << qint64(0);
    // Qt's number conversion accepts a leading plus, so the parser has to insist on digits itself.
    QTest::newRow("sign") << QByteArray("bytes=+1-2") << qint64(10) << ignored << qint64(0) << qint64(0);
    QTest::newRow("just a dash") << QByteArray("bytes=-") << qint64(10) << ignored << qint64(0) << qint64(0);
    QTest::newRow("no unit") << QByteArray("0-1") << qint64(10) << ignored << qint64(0) << qint64(0);
}

void TestOfferRanges::parse()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, size);
    QFETCH(int, kind);
    QFETCH(qint64, first);
    QFETCH(qint64, last);

    const ByteRange range = parseByteRange(value, size);
    QCOMPARE(int(range.kind), kind);
    // For the other kinds the table's first and last are mere fillers and are not compared.
    if (range.kind == ByteRange::Kind::Satisfiable) {
        QCOMPARE(range.first, first);
        QCOMPARE(range.last, last);
    }
}

std::optional<RawAnswer> TestOfferRanges::request(const QByteArray &head, const QString &from)
{
    QTcpSocket client;
    // Port 0 lets the system choose a free port; only the address matters here, since the offer is
    // tied to it.
    if (!client.bind(QHostAddress(from), 0)) {
        qWarning() << "cannot bind" << from << client.errorString();
        return std::nullopt;
    }
    QByteArray received;
    connect(&client, &QTcpSocket::readyRead, this, [&] { received += client.readAll(); });
    client.connectToHost(QHostAddress::LocalHost, m_server->serverPort());
    // The connection may not be up yet; the socket buffers the bytes and sends them from the event
    // loop.
    client.write(head);
    // The request does not ask for the connection to be closed, yet the test waits for exactly
    // that, so the server must close after its answer. A refused connection also ends up
    // unconnected; received is then empty and splitAnswer() yields nothing.
    if (!QTest::qWaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 30'000)) {
        qWarning() << "the server did not end its answer to" << head;
        return std::nullopt;
    }
    // Picks up whatever was still buffered when the connection ended.
    received += client.readAll();
    const std::optional<RawAnswer> answer = splitAnswer(received);
    if (!answer)
        qWarning() << "no answer head in" << received.left(200);
    return answer;
}

void TestOfferRanges::requests_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArrayList>("headers");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentRange"); // empty: no such header
    QTest::addColumn<QByteArray>("body");

    const QByteArray digits("/digits.txt");
    const QByteArray all("0123456789");
    QTest::newRow("no range") << digits << QByteArrayList{} << kMe << 200 << QByteArray() << all;
    QTest::newRow("first byte") << digits << QByteArrayList{"Range: bytes=0-0"} << kMe << 206 << QByteArray("bytes 0-0/10")
                                << QByteArray("0");
    QTest::newRow("middle") << digits << QByteArrayList{"Range: bytes=3-5"} << kMe << 206 << QByteArray("bytes 3-5/10")
                            << QByteArray("345");
    QTest::newRow("last byte") << digits << QByteArrayList{"Range: bytes=9-9"} << kMe << 206 << QByteArray("bytes 9-9/10")
                               << QByteArray("9");
    QTest::newRow("open-ended") << digits << QByteArrayList{"Range: bytes=7-"} << kMe << 206
                                << QByteArray("bytes 7-9/10") << QByteArray("789");
    QTest::newRow("end past the end") << digits << QByteArrayList{"Range: bytes=8-100"} << kMe << 206
                                      << QByteArray("bytes 8-9/10") << QByteArray("89");
    QTest::newRow("suffix") << digits << QByteArrayList{"Range: bytes=-2"} << kMe << 206 << QByteArray("bytes 8-9/10")
                            << QByteArray("89");
    // A range that covers the whole file is still answered as a partial one, with 206 and
    // Content-Range.
    QTest::newRow("whole file as a range") << digits << QByteArrayList{"Range: bytes=0-"} << kMe << 206
                                           << QByteArray("bytes 0-9/10") << all;
    QTest::newRow("header name in lower case") << digits << QByteArrayList{"range: bytes=2-2"} << kMe << 206
                                               << QByteArray("bytes 2-2/10") << QByteArray("2");
    QTest::newRow("past the end") << digits << QByteArrayList{"Range: bytes=10-"} << kMe << 416
                                  << QByteArray("bytes */10") << QByteArray();
    QTest::newRow("far past the end") << digits << QByteArrayList{"Range: bytes=1000-2000"} << kMe << 416
                                      << QByteArray("bytes */10") << QByteArray();
    QTest::newRow("malformed") << digits << QByteArrayList{"Range: bytes=abc"} << kMe << 200 << QByteArray() << all;
    QTest::newRow("reversed") << digits << QByteArrayList{"Range: bytes=5-3"} << kMe << 200 << QByteArray() << all;
    QTest::newRow("two ranges") << digits << QByteArrayList{"Range: bytes=0-1,4-5"} << kMe << 200 << QByteArray() << all;
    // Neither header wins: a repeated Range is treated like none, so the whole file follows.
    QTest::newRow("two Range headers") << digits << QByteArrayList{"Range: bytes=0-1", "Range: bytes=4-5"} << kMe << 200
                                       << QByteArray() << all;
    // If-Range makes the range conditional. A matching date lets the download resume at byte 4; in
    // the two rows after it the validator does not match and the whole file is sent, so a client
    // never joins parts of different versions.
    QTest::newRow("If-Range with the file's date") << digits
                                                   << QByteArrayList{"Range: bytes=4-", "If-Range: " + m_lastModified}
                                                   << kMe << 206 << QByteArray("bytes 4-9/10") << QByteArray("456789");
    QTest::newRow("If-Range with another date")
        << digits << QByteArrayList{"Range: bytes=4-", "If-Range: Thu, 01 Jan 1970 00:00:00 GMT"} << kMe << 200
        << QByteArray() << all;
    QTest::newRow("If-Range with an entity tag") << digits << QByteArrayList{"Range: bytes=4-", "If-Range: \"abc\""}
                                                 << kMe << 200 << QByteArray() << all;
    // The offer is checked before the range: the refusal has no Content-Range, and so gives away
    // no file size.
    QTest::newRow("range from a peer it was not offered to") << digits << QByteArrayList{"Range: bytes=0-0"}
                                                             << kOtherPeer << 403 << QByteArray() << QByteArray();
    QTest::newRow("range of a name not offered") << QByteArray("/nothing") << QByteArrayList{"Range: bytes=0-0"} << kMe
                                                 << 403 << QByteArray() << QByteArray();
    // An empty file has no byte to serve, and here the answer is 404, not the 416 that a start
    // position at the end gets for digits.txt.
    QTest::newRow("range of an empty file") << QByteArray("/empty.txt") << QByteArrayList{"Range: bytes=0-"} << kMe
                                            << 404 << QByteArray() << QByteArray();
    // The odd offset falls on no even block boundary. The range runs to 8388607, which makes
    // 8388607 - 3000001 + 1 = 5388607 bytes.
    QTest::newRow("large file from the middle")
        << QByteArray("/large.bin") << QByteArrayList{"Range: bytes=3000001-"} << kMe << 206
        << QByteArray("bytes 3000001-") + QByteArray::number(kLargeSize - 1) + '/' + QByteArray::number(kLargeSize)
        << m_large.sliced(3000001);
    QTest::newRow("large file, a slice") << QByteArray("/large.bin") << QByteArrayList{"Range: bytes=5000000-5999999"}
                                         << kMe << 206
                                         << QByteArray("bytes 5000000-5999999/") + QByteArray::number(kLargeSize)
                                         << m_large.sliced(5000000, 1000000);
}

void TestOfferRanges::requests()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArrayList, headers);
    QFETCH(QString, from);
    QFETCH(int, status);
    QFETCH(QByteArray, contentRange);
    QFETCH(QByteArray, body);

    QByteArray head = "GET " + target + " HTTP/1.1\r\nHost: x\r\n";
    for (const QByteArray &line : headers)
        head += line + "\r\n";
    head += "\r\n";

    const std::optional<RawAnswer> answer = request(head, from);
    // Stops the row if there was no usable answer, before the optional is dereferenced.
    QVERIFY(answer);
    QCOMPARE(answer->status, status);
    // value() gives an empty array for an absent header, which equals the empty contentRange of
    // rows that expect none.
    QCOMPARE(answer->headers.value("content-range"), contentRange);
    // Also holds for refusals, which must state a length of 0 instead of leaving the header out.
    QCOMPARE(answer->headers.value("content-length"), QByteArray::number(body.size()));
    QVERIFY(answer->body == body);
    const bool content = status == 200 || status == 206;
    QCOMPARE(answer->headers.value("accept-ranges"), content ? QByteArray("bytes") : QByteArray());
    // m_lastModified was read from digits.txt; the other files were written separately and may
    // carry another second.
    if (content && target == "/digits.txt")
        QCOMPARE(answer->headers.value("last-modified"), m_lastModified);
    // Tells an absent header from an empty one, and catches a header sent twice.
    QCOMPARE(answer->headerNames.count("content-range"), contentRange.isEmpty() ? 0 : 1);
    // The server may notice the end of the connection later than the client, so this retries for a
    // while. It also keeps a leftover connection from reaching the next row.
    QTRY_COMPARE(m_server->openConnections(), 0);
}

QTEST_GUILESS_MAIN(TestOfferRanges)
#include "tst_offerranges.moc"
