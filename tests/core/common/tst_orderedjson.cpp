/*
 * Checks that OrderedJson writes members in the order they were added and that quote() produces
 * valid JSON strings. Complete byte strings are compared, so order, spacing and the form of each
 * escape count. Quoted text is also read back with QJsonDocument.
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
        // addRaw() puts its bytes in unquoted, so "[1,2]" arrives as an array; the caller has to
        // supply valid JSON.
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
        // Has no short escape in JSON, unlike the five controls above, so it takes the four-digit
        // form.
        QTest::newRow("other control") << QString(QChar(0x01)) << QByteArray("\"\\u0001\"");
        QTest::newRow("non-ascii unescaped") << QStringLiteral("héllo 你好 🙂")
                                             << QByteArray("\"") + QStringLiteral("héllo 你好 🙂").toUtf8() + "\"";
        QTest::newRow("slash kept") << QStringLiteral("a/b") << QByteArray(R"("a/b")");
    }

    void quote()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(OrderedJson::quote(text), expected);
        // Whatever we write, a standard parser reads back the same text.
        const auto doc = QJsonDocument::fromJson("{\"k\":" + expected + "}");
        // A failed parse would give an empty string, which equals none of the texts in the table.
        QCOMPARE(doc.object().value(QStringLiteral("k")).toString(), text);
    }
};

QTEST_GUILESS_MAIN(TestOrderedJson)
#include "tst_orderedjson.moc"
