/*
 * Holds the wire functions to exact bytes, so key order, spacing and escapes count as much as the
 * parsed meaning. One table feeds a shared comparison, a second test checks two lengths as plain
 * numbers, and the last one reads a message back through Qt's JSON parser to show that the
 * escaping can be undone.
 */
#include "transport/wireformat.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace wire = ryvo::wire;

class TestWireFormat : public QObject
{
    Q_OBJECT

private slots:
    void exactBytes_data()
    {
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("text hi") << wire::textMessage(QStringLiteral("hi"))
                                 << QByteArray("{\"content\":\"hi\",\"name\":\"\",\"type\":\"1\"}");
        QTest::newRow("file offer") << wire::fileOffer(QStringLiteral("report 1.pdf"))
                                    << QByteArray("{\"content\":\"report 1.pdf\",\"type\":\"2\"}");
        // Here type is a number and comes first; in the rows above it is a string and comes last.
        QTest::newRow("acknowledgement") << wire::acknowledgement() << QByteArray("{\"type\":0,\"content\":\"OK\"}");
        QTest::newRow("escapes") << wire::textMessage(QStringLiteral("say \"{hi}\"\\\n"))
                                 << QByteArray("{\"content\":\"say \\\"{hi}\\\"\\\\\\n\",\"name\":\"\",\"type\":\"1\"}");
        QTest::newRow("non-ascii unescaped")
            << wire::textMessage(QStringLiteral("Grüße 你好 🙂"))
            << QByteArray("{\"content\":\"") + QStringLiteral("Grüße 你好 🙂").toUtf8()
                   + QByteArray("\",\"name\":\"\",\"type\":\"1\"}");
    }

    void exactBytes()
    {
        QFETCH(QByteArray, actual);
        QFETCH(QByteArray, expected);
        QCOMPARE(actual, expected);
    }

    void sizesOfTheFixedMessages()
    {
        QCOMPARE(wire::textMessage(QStringLiteral("hi")).size(), 37);
        QCOMPARE(wire::acknowledgement().size(), 25);
    }

    void textSurvivesAStandardParser()
    {
        const QString text = QStringLiteral("a\tb \"c\" \\d\x01 é 🙂 {[}]");
        // If parsing failed, the object would be empty, content would read as an empty string and
        // the comparison would fail.
        const QJsonObject object = QJsonDocument::fromJson(wire::textMessage(text)).object();
        QCOMPARE(object.value(QStringLiteral("content")).toString(), text);
        // toString() gives an empty string for a JSON number, so this also requires type to be a
        // string.
        QCOMPARE(object.value(QStringLiteral("type")).toString(), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestWireFormat)
#include "tst_wireformat.moc"
