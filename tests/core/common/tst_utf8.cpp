/*
 * Gives decodeUtf8Strict() valid and malformed bytes and checks that malformed input yields a
 * fixed error instead of text with replacement characters. Valid input has to come back complete,
 * including a leading byte order mark.
 */
#include "common/utf8.h"

#include <QTest>

class TestUtf8 : public QObject
{
    Q_OBJECT

private slots:
    void decodeUtf8Strict_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");

        QTest::newRow("ASCII") << QByteArray("{\"type\":\"1\"}") << true << QStringLiteral("{\"type\":\"1\"}");
        // No bytes are valid input and give an empty text, not an error.
        QTest::newRow("empty") << QByteArray() << true << QString();
        QTest::newRow("two, three and four bytes") << QByteArray("gr\xc3\xbc\xc3\x9f \xe2\x9c\x93 \xf0\x9f\x98\x80") << true
                                                   << QStringLiteral("grüß ✓ \U0001F600");
        QTest::newRow("stray continuation byte") << QByteArray("a\x80") << false << QString();
        QTest::newRow("invalid lead bytes") << QByteArray("\xff\xfe") << false << QString();
        // The bits 00000 and 101111 make 0x2f, a slash, which fits in one byte; the longer form is
        // forbidden.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false << QString();
        // Would decode to U+D800, which is half of a UTF-16 pair and not a character.
        QTest::newRow("surrogate half") << QByteArray("\xed\xa0\x80") << false << QString();
        // The lead byte e2 announces three bytes, but only two are there.
        QTest::newRow("sequence cut at the end") << QByteArray("ok \xe2\x9c") << false << QString();
        // Decoding changes no character: a byte order mark at the start stays in the text.
        QTest::newRow("leading U+FEFF") << QByteArray("\xef\xbb\xbfpeers") << true << QStringLiteral("\uFEFFpeers");
        QTest::newRow("U+FEFF alone") << QByteArray("\xef\xbb\xbf") << true << QStringLiteral("\uFEFF");
    }

    void decodeUtf8Strict()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        const ryvo::Result<QString> decoded = ryvo::decodeUtf8Strict(bytes);
        QCOMPARE(decoded.has_value(), valid);
        // Invalid rows leave the text column unused and share one error message.
        if (valid)
            QCOMPARE(*decoded, text);
        else
            QCOMPARE(decoded.error(), QStringLiteral("not valid UTF-8"));
    }
};

QTEST_GUILESS_MAIN(TestUtf8)
#include "tst_utf8.moc"
