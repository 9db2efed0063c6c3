/*
 * Pins down the JSON messages of the wire format from both sides: the exact bytes the writers
 * produce, and what the readers take or refuse. No socket or event loop is involved; each check
 * passes literal text or a writer's output straight to a reader. Several checks send a writer's
 * output back through the matching reader, and the one-pass chat reader and the text writer are
 * also held against Qt's own JSON parser. The tests share no state, so they can run in any order
 * or alone.
 */
#include "transport/wireformat.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace wire = ryvo::wire;

// Qt Test runs the private slots. A slot named like another plus "_data" fills a table first, and
// its partner then runs once per row, so the column names and types here must match those in the
// QFETCH lines.
class TestWireFormat : public QObject
{
    Q_OBJECT

private slots:
    // Compares whole byte strings, so key order, spacing and the way characters are escaped are
    // all fixed. A writer that gave equivalent JSON with its keys in another order would fail.
    void exactBytes_data()
    {
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("text hi") << wire::textMessage(QStringLiteral("hi"))
                                 << QByteArray("{\"content\":\"hi\",\"name\":\"\",\"type\":\"1\"}");
        QTest::newRow("file offer") << wire::fileOffer(QStringLiteral("report 1.pdf"))
                                    << QByteArray("{\"content\":\"report 1.pdf\",\"type\":\"2\"}");
        QTest::newRow("acknowledgement") << wire::acknowledgement() << QByteArray("{\"type\":0,\"content\":\"OK\"}");
        // Quotes, the backslash and the line feed are escaped while the braces stay as they are.
        // The expected literal is escaped once more for C++: its \\\\\\n is \\\n on the wire, an
        // escaped backslash followed by an escaped line feed.
        QTest::newRow("escapes") << wire::textMessage(QStringLiteral("say \"{hi}\"\\\n"))
                                 << QByteArray("{\"content\":\"say \\\"{hi}\\\"\\\\\\n\",\"name\":\"\",\"type\":\"1\"}");
        QTest::newRow("non-ascii unescaped")
            << wire::textMessage(QStringLiteral("Grüße 你好 🙂"))
            << QByteArray("{\"content\":\"") + QStringLiteral("Grüße 你好 🙂").toUtf8()
                   + QByteArray("\",\"name\":\"\",\"type\":\"1\"}");
        QTest::newRow("peer addresses request") << wire::peerAddressesRequest()
                                                << QByteArray("{\"request\":\"peerAddresses\"}");
        QTest::newRow("peer addresses answer")
            << wire::peerAddressesAnswer({QStringLiteral("10.0.2.5"), QStringLiteral("10.0.3.7")})
            << QByteArray("{\"type\":\"peerAddresses\",\"addresses\":[\"10.0.2.5\",\"10.0.3.7\"]}");
        QTest::newRow("peer addresses answer, none") << wire::peerAddressesAnswer({})
                                                     << QByteArray("{\"type\":\"peerAddresses\",\"addresses\":[]}");
    }

    void peerAddressesRead_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<bool>("taken");
        QTest::newRow("two") << wire::peerAddressesAnswer({QStringLiteral("10.0.2.5"), QStringLiteral("10.0.3.7")})
                             << QStringList{QStringLiteral("10.0.2.5"), QStringLiteral("10.0.3.7")} << true;
        // A repeated address is no error: two equal entries are taken and give a list of one.
        QTest::newRow("repeats left out")
            << QByteArray("{\"type\":\"peerAddresses\",\"addresses\":[\"10.0.2.5\",\"10.0.2.5\"]}")
            << QStringList{QStringLiteral("10.0.2.5")} << true;
        QTest::newRow("short form") << QByteArray("{\"type\":\"peerAddresses\",\"addresses\":[\"10.3\"]}")
                                    << QStringList() << false;
        // Broadcast and multicast addresses are well formed but name no single peer, so they are
        // refused as well.
        QTest::newRow("broadcast") << QByteArray("{\"type\":\"peerAddresses\",\"addresses\":[\"255.255.255.255\"]}")
                                   << QStringList() << false;
        QTest::newRow("multicast") << QByteArray("{\"type\":\"peerAddresses\",\"addresses\":[\"239.101.101.101\"]}")
                                   << QStringList() << false;
        QTest::newRow("a number") << QByteArray("{\"type\":\"peerAddresses\",\"addresses\":[167772163]}")
                                  << QStringList() << false;
        QTest::newRow("not a list") << QByteArray("{\"type\":\"peerAddresses\",\"addresses\":\"10.0.0.1\"}")
                                    << QStringList() << false;
        QTest::newRow("other type") << QByteArray("{\"type\":\"1\",\"addresses\":[]}") << QStringList() << false;
        // The loop includes its upper bound, which gives one address more than kMaxPeerAddresses.
        // They all differ, so leaving out repeats cannot bring the list back within the limit.
        QByteArray many = "{\"type\":\"peerAddresses\",\"addresses\":[";
        for (int i = 0; i <= wire::kMaxPeerAddresses; ++i)
            many += (i ? "," : "") + QStringLiteral("\"10.0.1.%1\"").arg(i + 1).toLatin1();
        QTest::newRow("too many") << many + "]}" << QStringList() << false;
    }

    void peerAddressesRead()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, addresses);
        QFETCH(bool, taken);
        // Every row must get through this first step, the refused ones too, so a refusal is known
        // to come from readPeerAddresses() and not from broken JSON.
        const ryvo::Result<ryvo::TypedObject> object = ryvo::readTypedObject(QString::fromUtf8(answer));
        QVERIFY(object);
        const ryvo::Result<QStringList> read = wire::readPeerAddresses(*object);
        QCOMPARE(bool(read), taken);
        if (taken)
            QCOMPARE(*read, addresses);
    }

    // The writer cuts a long list to its first kMaxPeerAddresses entries, in order. Without the
    // cut the reader would refuse the whole answer as too long. The 100 addresses show this only
    // while the limit is below 100.
    void peerAddressesAnswerIsBounded()
    {
        QStringList many;
        for (int i = 0; i < 100; ++i)
            many.append(QStringLiteral("10.0.1.%1").arg(i + 1));
        const auto object = ryvo::readTypedObject(QString::fromUtf8(wire::peerAddressesAnswer(many)));
        QVERIFY(object);
        QCOMPARE(*wire::readPeerAddresses(*object), many.mid(0, wire::kMaxPeerAddresses));
    }

    void exactBytes()
    {
        QFETCH(QByteArray, actual);
        QFETCH(QByteArray, expected);
        QCOMPARE(actual, expected);
    }

    // For "hi" the 37 bytes are 35 of fixed text plus the two letters.
    void sizesOfTheFixedMessages()
    {
        QCOMPARE(wire::textMessage(QStringLiteral("hi")).size(), 37);
        QCOMPARE(wire::acknowledgement().size(), 25);
    }

    // What the one-pass reader takes, and that the full parser reads the same from it; what it
    // leaves (nothing) goes to the full parser, which decides.
    void chatMessageReadInOnePass_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("content");
        const auto taken = [](const char *name, const QString &text, const QString &type, const QString &content) {
            QTest::newRow(name) << text << true << type << content;
        };
        // Rows the reader leaves have no type or content to compare; the empty strings only fill
        // the columns.
        const auto left = [](const char *name, const QString &text) {
            QTest::newRow(name) << text << false << QString() << QString();
        };
        taken("as sent", QString::fromUtf8(wire::textMessage(QStringLiteral("hi"))), QStringLiteral("1"), QStringLiteral("hi"));
        taken("file offer", QString::fromUtf8(wire::fileOffer(QStringLiteral("a b.pdf"))), QStringLiteral("2"),
              QStringLiteral("a b.pdf"));
        taken("blanks around", QStringLiteral(" \n{ \"type\" :\t\"7\" , \"content\":\"x\"}\r\n"), QStringLiteral("7"),
              QStringLiteral("x"));
        // The text has doubled backslashes, so the reader meets the escapes themselves; the
        // expected value holds the characters they stand for. Hex digits in both cases are
        // covered.
        taken("escapes", QStringLiteral("{\"type\":\"1\",\"content\":\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\\u00e9\\u4F60\"}"),
              QStringLiteral("1"), QStringLiteral("a\"b\\c/d\b\f\n\r\t\u00e9\u4f60"));
        // The two escapes join into one character: 0x10000 + (0x3d << 10) + 0x200 = 0x1F600.
        taken("escaped pair", QStringLiteral(R"({"type":"1","content":"\ud83d\ude00"})"), QStringLiteral("1"),
              QString::fromUcs4(U"\U0001F600"));
        taken("unescaped outside ASCII", QStringLiteral("{\"type\":\"1\",\"content\":\"Gr\u00fc\u00dfe \U0001F642\"}"),
              QStringLiteral("1"), QStringLiteral("Gr\u00fc\u00dfe \U0001F642"));
        taken("escaped key", QStringLiteral(R"({"\u0074ype":"1","content":"k"})"), QStringLiteral("1"), QStringLiteral("k"));
        taken("other text keys", QStringLiteral(R"({"colour":"red","content":"c","type":"t","name":""})"), QStringLiteral("t"),
              QStringLiteral("c"));
        // Empty is not the same as absent: this row is taken, while "no content" below is left.
        taken("empty texts", QStringLiteral(R"({"type":"","content":""})"), QString(), QString());
        left("number type", QStringLiteral(R"({"type":1,"content":"x"})"));
        left("the acknowledgement", QString::fromUtf8(wire::acknowledgement()));
        left("nested value", QStringLiteral(R"({"type":"1","content":"x","extra":[1]})"));
        left("null content", QStringLiteral(R"({"type":"1","content":null})"));
        left("no content", QStringLiteral(R"({"type":"1"})"));
        // The reader does not choose between two values for one key.
        left("key twice", QStringLiteral(R"({"type":"1","content":"a","content":"b"})"));
        // Half a surrogate pair is no character, whether escaped or not, so this row and the next
        // three are left.
        left("lone high escape", QStringLiteral(R"({"type":"1","content":"\ud800x"})"));
        left("lone low escape", QStringLiteral(R"({"type":"1","content":"x\udc00"})"));
        left("high, then not low", QStringLiteral(R"({"type":"1","content":"\ud800\u0041"})"));
        left("lone surrogate unescaped", QStringLiteral("{\"type\":\"1\",\"content\":\"") + QChar(0xd800) + QStringLiteral("\"}"));
        left("raw control character", QStringLiteral("{\"type\":\"1\",\"content\":\"a\nb\"}"));
        left("bad escape", QStringLiteral(R"({"type":"1","content":"\x41"})"));
        left("short unicode escape", QStringLiteral(R"({"type":"1","content":"\u00e"})"));
        // The first object is complete by itself, so the reader has to look beyond its closing
        // brace, where only white space may follow.
        left("two objects", QStringLiteral(R"({"type":"1","content":"a"}{"type":"1","content":"b"})"));
        left("unfinished", QStringLiteral(R"({"type":"1","content":"a")"));
        left("trailing comma", QStringLiteral(R"({"type":"1","content":"a",})"));
        left("not an object", QStringLiteral(R"(["type","content"])"));
        left("empty", QString());
    }

    void chatMessageReadInOnePass()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        const std::optional<wire::ChatMessage> read = wire::readChatMessage(text);
        QCOMPARE(read.has_value(), taken);
        if (!read)
            return;
        QFETCH(QString, type);
        QFETCH(QString, content);
        QCOMPARE(read->type, type);
        QCOMPARE(read->content, content);
        // The error code is checked as well as the values: a failed parse gives an empty object
        // whose texts read as empty, which would pass unnoticed in the "empty texts" row.
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(text.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(object.value(QStringLiteral("type")).toString(), type);
        QCOMPARE(object.value(QStringLiteral("content")).toString(), content);
    }

    void identifierRidesOnlyWhenAdded_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("text") << wire::textMessage(QStringLiteral("h\u00e9 \"you\""));
        QTest::newRow("file offer") << wire::fileOffer(QStringLiteral("plan.txt"));
    }

    void identifierRidesOnlyWhenAdded()
    {
        QFETCH(QByteArray, plain);
        const QString id = wire::newMessageId();
        QVERIFY(wire::isMessageId(id));
        QVERIFY(id != wire::newMessageId());
        const QByteArray secure = wire::withMessageId(plain, id);
        // The identifier goes in as a last key in front of the closing brace, and every byte
        // before it stays unchanged.
        QCOMPARE(secure, plain.chopped(1) + R"(,"id":")" + id.toLatin1() + R"("})");
        const std::optional<wire::ChatMessage> read = wire::readChatMessage(QString::fromUtf8(secure));
        QVERIFY(read);
        QCOMPARE(read->id, id);
        const std::optional<wire::ChatMessage> readPlain = wire::readChatMessage(QString::fromUtf8(plain));
        QVERIFY(readPlain);
        // A message without an identifier is still read, with an empty id.
        QCOMPARE(readPlain->id, QString());
        QCOMPARE(readPlain->content, read->content);
        // Nothing that is not an identifier is ever added.
        QCOMPARE(wire::withMessageId(plain, QStringLiteral("\"}")), plain);
        // Case and length both count: an identifier in capitals or one character short is refused.
        QVERIFY(!wire::isMessageId(id.toUpper()));
        QVERIFY(!wire::isMessageId(id.chopped(1)));
    }

    // Checks the meaning of the escaped text rather than its spelling. The \x01 matters:
    // unescaped, it would make the document invalid and the content would come back empty.
    void textSurvivesAStandardParser()
    {
        const QString text = QStringLiteral("a\tb \"c\" \\d\x01 é 🙂 {[}]");
        const QJsonObject object = QJsonDocument::fromJson(wire::textMessage(text)).object();
        QCOMPARE(object.value(QStringLiteral("content")).toString(), text);
        QCOMPARE(object.value(QStringLiteral("type")).toString(), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestWireFormat)
#include "tst_wireformat.moc"
