/*
 * Runs raw HTTP request targets through the static requestedName() and compares the decoded names,
 * with no server or list involved. The outcome has three forms: a name, an empty name when the
 * target holds none, and no value when it cannot be decoded. Names come out as text without being
 * judged, so ".." and "a/b" are valid results here.
 */
#include "offer/offerrequesthandler.h"

#include <QTest>

using namespace ryvo;

class TestOfferRequestHandler : public QObject
{
    Q_OBJECT

private slots:
    void requestedName_data();
    void requestedName();
};

void TestOfferRequestHandler::requestedName_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("decodable");
    QTest::addColumn<QString>("name");

    QTest::newRow("root") << QByteArray("/") << true << QString();
    QTest::newRow("plain") << QByteArray("/report.pdf") << true << QStringLiteral("report.pdf");
    QTest::newRow("blank as %20") << QByteArray("/my%20file.txt") << true << QStringLiteral("my file.txt");
    // Percent-decoding only: the form-encoding rule that turns a plus into a blank would make such
    // a file unreachable.
    QTest::newRow("plus stays plus") << QByteArray("/a+b.txt") << true << QStringLiteral("a+b.txt");
    // A question mark may be part of a file name, so the target is not cut there.
    QTest::newRow("query kept") << QByteArray("/a.txt?x=1") << true << QStringLiteral("a.txt?x=1");
    QTest::newRow("UTF-8 escapes") << QByteArray("/caf%C3%A9.txt") << true << QStringLiteral("caf\u00e9.txt");
    QTest::newRow("raw UTF-8 bytes") << QByteArray("/caf\xc3\xa9.txt") << true << QStringLiteral("caf\u00e9.txt");
    // Many UTF-8 decoders drop a leading byte order mark, and the result would then no longer
    // equal the real file name.
    QTest::newRow("leading byte order mark kept") << QByteArray("/%EF%BB%BFa.txt") << true << QStringLiteral("\ufeffa.txt");
    QTest::newRow("lower-case hex") << QByteArray("/%2e%2E") << true << QStringLiteral("..");
    QTest::newRow("escaped slash") << QByteArray("/a%2Fb") << true << QStringLiteral("a/b");
    // Decoding happens once: the percent sign that results from %25 is not read as the start of
    // another escape.
    QTest::newRow("percent escape of percent") << QByteArray("/100%25.txt") << true << QStringLiteral("100%.txt");
    // Scheme, host and port are dropped, then the rest is decoded like a plain path.
    QTest::newRow("absolute form") << QByteArray("http://10.0.0.5:2024/a%20b.txt?q") << true << QStringLiteral("a b.txt?q");
    QTest::newRow("absolute form without path") << QByteArray("http://10.0.0.5:2024") << true << QString();
    QTest::newRow("asterisk form") << QByteArray("*") << true << QString();
    // One broken escape voids the whole target; it is not passed through as literal text.
    QTest::newRow("bad hex digit") << QByteArray("/a%zz") << false << QString();
    QTest::newRow("escape cut short") << QByteArray("/a%2") << false << QString();
    QTest::newRow("lone percent at end") << QByteArray("/a%") << false << QString();
    QTest::newRow("not UTF-8") << QByteArray("/%FF.txt") << false << QString();
    // C0 AF is a two-byte spelling of the slash that UTF-8 forbids, so it must fail instead of
    // becoming "/".
    QTest::newRow("overlong UTF-8") << QByteArray("/%C0%AF") << false << QString();
}

void TestOfferRequestHandler::requestedName()
{
    QFETCH(QByteArray, target);
    QFETCH(bool, decodable);
    QFETCH(QString, name);

    const std::optional<QString> decoded = OfferRequestHandler::requestedName(target);
    QCOMPARE(decoded.has_value(), decodable);
    if (decoded)
        QCOMPARE(*decoded, name);
}

QTEST_GUILESS_MAIN(TestOfferRequestHandler)
#include "tst_offerrequesthandler.moc"
