/*
 * Feeds byte chunks to a JsonObjectFramer and checks which objects come out and what is reported
 * about the bytes in between. run() folds the events of one or more feeds into an Outcome, so the
 * same stream can be cut in different places and compared with one expected result. The framer
 * keeps its state between feeds, and the later tests build on that: after an oversized or dropped
 * object they send a good one to prove that it has found its place in the stream again.
 */
#include "transport/jsonobjectframer.h"

#include <QTest>

using ryvo::JsonObjectFramer;
using Kind = JsonObjectFramer::Event::Kind;

namespace {

// What the framer reported over a whole stream, with consecutive skip reports merged so that
// the outcome does not depend on where the reads were cut.
struct Outcome
{
    // Whole objects, byte for byte, in the order in which they were completed.
    QList<QByteArray> objects;
    // The size given with each oversize report, one entry per report, so a duplicate report shows
    // up as an extra entry.
    QList<qsizetype> oversized;
    qsizetype skippedBytes = 0;
    int skipReports = 0;
};

// The framer belongs to the caller and carries unfinished input into the next call, whereas the
// Outcome starts empty each time. Calling run() again therefore continues the same stream and
// returns only what is new.
Outcome run(JsonObjectFramer &framer, const QList<QByteArray> &chunks)
{
    Outcome outcome;
    for (const QByteArray &chunk : chunks) {
        for (const JsonObjectFramer::Event &event : framer.feed(chunk)) {
            switch (event.kind) {
            case Kind::Object:
                outcome.objects.append(event.bytes);
                break;
            case Kind::Skipped:
                outcome.skippedBytes += event.size;
                ++outcome.skipReports;
                break;
            case Kind::Oversized:
                outcome.oversized.append(event.size);
                break;
            }
        }
    }
    return outcome;
}

// The harshest way to cut a stream: every state the framer can be in has to survive the end of a
// read.
QList<QByteArray> byteByByte(const QByteArray &bytes)
{
    QList<QByteArray> chunks;
    for (char c : bytes)
        chunks.append(QByteArray(1, c));
    return chunks;
}

// Neither message ends in a newline, so joining them puts two objects back to back with nothing
// but the braces to tell them apart.
const QByteArray kHi = QByteArrayLiteral("{\"content\":\"hi\",\"name\":\"\",\"type\":\"1\"}");
const QByteArray kFile = QByteArrayLiteral("{\"content\":\"a.txt\",\"type\":\"2\"}");

} // namespace

class TestJsonObjectFramer : public QObject
{
    Q_OBJECT

private slots:
    void framing_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<QByteArray>>("objects");
        QTest::addColumn<qsizetype>("skippedBytes");

        const QByteArray accented = QStringLiteral("{\"content\":\"né 🙂\",\"type\":\"1\"}").toUtf8();
        // Index of the first of the emoji's four UTF-8 bytes. The split row cuts two bytes further
        // on, in the middle of the character.
        const qsizetype emoji = accented.indexOf("\xf0\x9f");

        QTest::newRow("one object") << QList<QByteArray>{kHi} << QList<QByteArray>{kHi} << qsizetype(0);
        QTest::newRow("two objects in one write")
            << QList<QByteArray>{kHi + kFile} << QList<QByteArray>{kHi, kFile} << qsizetype(0);
        QTest::newRow("one object split in two") << QList<QByteArray>{kHi.left(10), kHi.mid(10)}
                                                 << QList<QByteArray>{kHi} << qsizetype(0);
        QTest::newRow("byte by byte") << byteByByte(kHi + kFile) << QList<QByteArray>{kHi, kFile} << qsizetype(0);
        // Three reads for two objects: the second read holds the end of the first object and the
        // first seven bytes of the next.
        QTest::newRow("object ends mid-chunk") << QList<QByteArray>{kHi.left(5), kHi.mid(5) + kFile.left(7), kFile.mid(7)}
                                               << QList<QByteArray>{kHi, kFile} << qsizetype(0);
        QTest::newRow("multi-byte character split between reads")
            << QList<QByteArray>{accented.left(emoji + 2), accented.mid(emoji + 2)} << QList<QByteArray>{accented}
            << qsizetype(0);
        // Two bytes before, three between and one after the objects make the six skipped bytes.
        QTest::newRow("garbage before and between")
            << QList<QByteArray>{"xx" + kHi + "]]]" + kFile + "z"} << QList<QByteArray>{kHi, kFile} << qsizetype(6);
        QTest::newRow("whitespace between is not reported")
            << QList<QByteArray>{kHi + "\r\n", " \t" + kFile} << QList<QByteArray>{kHi, kFile} << qsizetype(0);
        // If braces inside strings were counted, the first one in the text would close the object
        // early.
        QTest::newRow("braces inside strings")
            << QList<QByteArray>{"{\"content\":\"}{ }}\",\"type\":\"1\"}" + kHi}
            << QList<QByteArray>{"{\"content\":\"}{ }}\",\"type\":\"1\"}", kHi} << qsizetype(0);
        // The text is a, backslash, quote, closing brace. The escaped quote does not end the
        // string, so the brace after it is still text.
        QTest::newRow("escaped quote inside a string")
            << QList<QByteArray>{"{\"content\":\"a\\\"}\",\"type\":\"1\"}", kHi}
            << QList<QByteArray>{"{\"content\":\"a\\\"}\",\"type\":\"1\"}", kHi} << qsizetype(0);
        // Here two backslashes stand before the quote. The first escapes the second, so the quote
        // does end the string; looking back at just one character would get this wrong.
        QTest::newRow("escaped backslash before closing quote")
            << QList<QByteArray>{"{\"content\":\"a\\\\\",", "\"type\":\"1\"}"}
            << QList<QByteArray>{"{\"content\":\"a\\\\\",\"type\":\"1\"}"} << qsizetype(0);
        // The first read ends with the backslash, so the framer has to remember across feeds that
        // the next byte is escaped.
        QTest::newRow("escape split between reads")
            << QList<QByteArray>{"{\"content\":\"a\\", "\"}\"}"} << QList<QByteArray>{"{\"content\":\"a\\\"}\"}"}
            << qsizetype(0);
        // Only the brace that brings the depth back to zero completes an object; the inner objects
        // are not reported on their own.
        QTest::newRow("nested objects") << QList<QByteArray>{"{\"a\":{\"b\":{}},\"c\":[{}]}"}
                                        << QList<QByteArray>{"{\"a\":{\"b\":{}},\"c\":[{}]}"} << qsizetype(0);
        // The last object lacks its closing brace. It is neither reported nor counted as skipped,
        // since the missing byte may still come.
        QTest::newRow("incomplete object waits") << QList<QByteArray>{kHi + kFile.left(kFile.size() - 1)}
                                                 << QList<QByteArray>{kHi} << qsizetype(0);
        // A closing brace with no object open is garbage like any other byte, hence 3 + 2 = 5.
        QTest::newRow("only garbage") << QList<QByteArray>{"abc", "}}"} << QList<QByteArray>{} << qsizetype(5);
    }

    void framing()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<QByteArray>, objects);
        QFETCH(qsizetype, skippedBytes);

        JsonObjectFramer framer;
        const Outcome outcome = run(framer, chunks);
        QCOMPARE(outcome.objects, objects);
        QCOMPARE(outcome.skippedBytes, skippedBytes);
        QVERIFY(outcome.oversized.isEmpty());
    }

    void oversizedObjectIsDroppedAndReadingGoesOn_data()
    {
        // Zero sends the stream in one piece, a positive number is the size of each read, and -1
        // sends one large piece followed by single bytes.
        QTest::addColumn<int>("chunkSize");
        QTest::newRow("one write") << 0;
        QTest::newRow("64 KiB reads") << 64 * 1024;
        QTest::newRow("odd reads") << 4093;
        QTest::newRow("byte after byte at the end") << -1;
    }

    void oversizedObjectIsDroppedAndReadingGoesOn()
    {
        QFETCH(int, chunkSize);
        const qsizetype limit = JsonObjectFramer::kMaxObjectSize;
        // A well-formed message longer than the limit whose text, past the point where it is
        // dropped, holds braces and a quoted object: none of it may start an object, and the good
        // object right after it comes out whole.
        const QByteArray tail = "{{{{ \\\"{\\\"content\\\":\\\"fake\\\",\\\"type\\\":\\\"1\\\"} }";
        // The run of letters alone is longer than the limit, so the limit is crossed inside it and
        // the tail with its braces arrives when the object has already been given up.
        const QByteArray oversized = "{\"content\":\"" + QByteArray(limit + 1000, 'a') + tail + "\",\"type\":\"1\"}";
        const QByteArray stream = oversized + kHi;

        QList<QByteArray> chunks;
        if (chunkSize == 0)
            chunks.append(stream);
        // The sign test sits in the loop condition, so the values 0 and -1 make no pass here. The
        // last piece may be shorter than chunkSize.
        for (qsizetype at = 0; chunkSize > 0 && at < stream.size(); at += chunkSize)
            chunks.append(stream.mid(at, chunkSize));
        if (chunkSize < 0) {
            // Ends 500 bytes past the limit, still among the letters, so the tail and the good
            // object after it come one byte at a time.
            chunks.append(stream.left(limit + 500));
            chunks += byteByByte(stream.mid(limit + 500));
        }

        JsonObjectFramer framer;
        qsizetype largestHeld = 0;
        Outcome outcome;
        // Fed one chunk at a time so that pendingSize() can be sampled between reads; the growth
        // would not be visible after a single run over all chunks.
        for (const QByteArray &chunk : chunks) {
            const Outcome part = run(framer, {chunk});
            outcome.objects += part.objects;
            outcome.oversized += part.oversized;
            outcome.skippedBytes += part.skippedBytes;
            largestHeld = std::max(largestHeld, framer.pendingSize());
        }
        // Exactly one report, and its size is the limit rather than the length of the message,
        // however the stream was cut.
        QCOMPARE(outcome.oversized, QList<qsizetype>{limit});
        QCOMPARE(outcome.objects, QList<QByteArray>{kHi});
        // The rest of the dropped message is part of it, not bytes between messages.
        QCOMPARE(outcome.skippedBytes, 0);
        QVERIFY(largestHeld < limit);
        QCOMPARE(framer.pendingSize(), 0);
        QCOMPARE(framer.heldBytes(), 0);
    }

    void droppedPendingObjectIsSkippedToItsEnd()
    {
        // The message server drops an unfinished object when too much is held; the rest of that
        // object, braces in its text included, must not be taken for messages.
        const QByteArray message = "{\"content\":\"x { y {\\\"type\\\":\\\"1\\\"} z\",\"type\":\"1\"}";
        // The search starts behind the opening brace and finds the one in the text, at index 14.
        // The first part therefore ends inside a string.
        const qsizetype cut = message.indexOf('{', 1);
        JsonObjectFramer framer;
        QVERIFY(run(framer, {message.left(cut)}).objects.isEmpty());
        QCOMPARE(framer.dropPending(), cut);
        QCOMPARE(framer.heldBytes(), 0);
        // These five bytes contain both unbalanced braces of the text. If they were counted while
        // skipping, the end of the dropped object would be missed and kFile swallowed with it.
        const Outcome outcome = run(framer, {message.mid(cut, 5), message.mid(cut + 5) + kFile, kHi});
        QCOMPARE(outcome.objects, (QList<QByteArray>{kFile, kHi}));
        // The remainder belongs to the dropped object, so it is not reported as bytes between
        // messages.
        QCOMPARE(outcome.skippedBytes, 0);

        // Dropping while nothing is pending changes nothing.
        QCOMPARE(framer.dropPending(), 0);
        QCOMPARE(run(framer, {kHi}).objects, QList<QByteArray>{kHi});
    }

    void sizeLimitBoundary()
    {
        const qsizetype limit = JsonObjectFramer::kMaxObjectSize;
        const QByteArray head = "{\"content\":\"";
        const QByteArray tail = "\"}";
        // The frame takes 12 + 2 bytes, so limit - 14 letters give an object of exactly the limit;
        // the next line makes it one byte longer.
        const QByteArray atLimit = head + QByteArray(limit - head.size() - tail.size(), 'b') + tail;
        const QByteArray overLimit = head + QByteArray(limit + 1 - head.size() - tail.size(), 'b') + tail;
        QCOMPARE(atLimit.size(), limit);

        JsonObjectFramer framer;
        Outcome outcome = run(framer, {atLimit});
        QCOMPARE(outcome.objects, QList<QByteArray>{atLimit});

        // The limit is inclusive: one byte more is refused. The same framer goes on, so this also
        // shows that the large object before it left nothing behind.
        outcome = run(framer, {overLimit, kHi});
        QCOMPARE(outcome.oversized, QList<qsizetype>{limit});
        QCOMPARE(outcome.objects, QList<QByteArray>{kHi});
    }
};

// A core application is enough, since no test here needs a window or a display.
QTEST_GUILESS_MAIN(TestJsonObjectFramer)
#include "tst_jsonobjectframer.moc"
