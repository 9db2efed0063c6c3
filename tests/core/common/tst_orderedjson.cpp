/*
 * Checks the JSON text that OrderedJson writes, byte by byte where key order and escaping matter.
 * One test builds an object by chained calls; the others feed single strings to quote(), from
 * tables that the test framework pairs with a test by the _data suffix. One table holds its
 * expected bytes written out, while the other has them computed from QString::toUtf8().
 */
#include "common/orderedjson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using ryvo::OrderedJson;

class TestOrderedJson : public QObject
{
    Q_OBJECT

private slots:
    void keepsKeyOrderAndTypes()
    {
        // The keys are deliberately not in alphabetical order: a QJsonObject sorts its keys and
        // would put content first. Comparing bytes rather than parsed objects is what makes the
        // order count, and it also shows that the addRaw text goes in unquoted, as an array.
        const QByteArray json = OrderedJson()
                                    .add("type", 0)
                                    .add("content", "OK")
                                    .add("ok", true)
                                    .addNull("name")
                                    .addRaw("list", "[1,2]")
                                    .toJson();
        QCOMPARE(json, QByteArray(R"({"type":0,"content":"OK","ok":true,"name":null,"list":[1,2]})"));
    }

    void quote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << QStringLiteral("hi") << QByteArray(R"("hi")");
        QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
        QTest::newRow("controls") << QStringLiteral("\n\t\r\b\f") << QByteArray("\"\\n\\t\\r\\b\\f\"");
        QTest::newRow("other control") << QString(QChar(0x01)) << QByteArray("\"\\u0001\"");
        QTest::newRow("non-ascii unescaped") << QStringLiteral("héllo 你好 🙂")
                                             << QByteArray("\"") + QStringLiteral("héllo 你好 🙂").toUtf8() + "\"";
        QTest::newRow("slash kept") << QStringLiteral("a/b") << QByteArray(R"("a/b")");
    }

    // The encoding is written straight from UTF-16; it must be the one QString::toUtf8() makes,
    // a lone surrogate included (which no parser reads back as the same text).
    void quoteEncodesAsQString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("two-byte") << QStringLiteral("\u00e9\u07ff\u0080");
        // U+0800 and U+FFFF are the two ends of the three-byte range, as U+0080 and U+07FF are of
        // the two-byte one.
        QTest::newRow("three-byte") << QStringLiteral("\u0800\uffff\u4f60");
        QTest::newRow("pair") << QString::fromUcs4(U"\U0001F642\U0010FFFF");
        QTest::newRow("lone high") << (QStringLiteral("a") + QChar(0xd83d) + QStringLiteral("b"));
        QTest::newRow("lone low at the end") << (QStringLiteral("a") + QChar(0xde42));
        // Only the second high surrogate pairs with the low one, giving U+1F642; the first must be
        // treated as a lone one without swallowing its neighbour.
        QTest::newRow("two highs, then a low") << (QString(QChar(0xd83d)) + QChar(0xd83d) + QChar(0xde42));
        QTest::newRow("escapes among them") << QStringLiteral("\u00e9\n\"\u4f60\\");
    }

    void quoteEncodesAsQString()
    {
        QFETCH(QString, text);
        QByteArray expected = text.toUtf8();
        // Backslashes are doubled first. In a later step the ones just added before quotes and
        // line feeds would be doubled too.
        expected.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n");
        QCOMPARE(OrderedJson::quote(text), '"' + expected + '"');
    }

    void quote()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(OrderedJson::quote(text), expected);
        // Whatever we write, a standard parser reads back the same text.
        const auto doc = QJsonDocument::fromJson("{\"k\":" + expected + "}");
        QCOMPARE(doc.object().value(QStringLiteral("k")).toString(), text);
    }
};

QTEST_GUILESS_MAIN(TestOrderedJson)
#include "tst_orderedjson.moc"
