/*
 * Checks how detectLinks() cuts a text into spans and how linksToHtml() writes such spans out. A
 * span with an empty target is plain text, one with a target is a link, and the spans in order
 * give the whole text back. One table of texts and expected spans feeds detect(); the HTML test
 * runs both functions in a row.
 */
#include "pages/conversation/linkdetection.h"

#include <QTest>

using namespace ryvo;

using Spans = QList<TextSpan>;
// Lets the list be a column of the test table, whose cells are kept by meta type.
Q_DECLARE_METATYPE(Spans)

class TestLinkDetection : public QObject
{
    Q_OBJECT

private slots:
    void detect_data();
    void detect();
    void htmlEscapesPlainText();
};

void TestLinkDetection::detect_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Spans>("spans");

    const QString site = QStringLiteral("https://ryvo.example.org/download");
    const QString mail = QStringLiteral("support@ryvo.example.org");
    QTest::newRow("no link") << QStringLiteral("just words") << Spans{{QStringLiteral("just words"), {}}};
    QTest::newRow("web address then period")
        << QStringLiteral("from ") + site + QStringLiteral(".\nnext")
        << Spans{{QStringLiteral("from "), {}}, {site, site}, {QStringLiteral(".\nnext"), {}}};
    QTest::newRow("e-mail address then period")
        << QStringLiteral("us: ") + mail + QStringLiteral(".")
        << Spans{{QStringLiteral("us: "), {}}, {mail, QStringLiteral("mailto:") + mail}, {QStringLiteral("."), {}}};
    QTest::newRow("path with inner periods kept")
        << QStringLiteral("http://a.example.org/x.tar.gz, ok")
        << Spans{{QStringLiteral("http://a.example.org/x.tar.gz"), QStringLiteral("http://a.example.org/x.tar.gz")},
                 {QStringLiteral(", ok"), {}}};
    // Only the target gains a scheme; the text shown stays as it was written.
    QTest::newRow("www without scheme")
        << QStringLiteral("see www.example.org")
        << Spans{{QStringLiteral("see "), {}}, {QStringLiteral("www.example.org"), QStringLiteral("https://www.example.org")}};
    QTest::newRow("two links")
        << site + QStringLiteral(" or ") + mail
        << Spans{{site, site}, {QStringLiteral(" or "), {}}, {mail, QStringLiteral("mailto:") + mail}};
}

void TestLinkDetection::detect()
{
    QFETCH(QString, text);
    QFETCH(Spans, spans);
    const Spans found = detectLinks(text);
    // Compared before the loop, so that found[i] below stays within the list.
    QCOMPARE(found.size(), spans.size());
    for (qsizetype i = 0; i < spans.size(); ++i) {
        QCOMPARE(found[i].text, spans[i].text);
        QCOMPARE(found[i].target, spans[i].target);
    }
}

void TestLinkDetection::htmlEscapesPlainText()
{
    // Tags in the text have to come out as visible characters, and the ampersand is escaped inside
    // the href as well as in the text.
    const QString html = linksToHtml(detectLinks(QStringLiteral("<b>1 & 2</b>\nhttps://x.example.org/?a=1&b=2")));
    QCOMPARE(html, QStringLiteral("&lt;b&gt;1 &amp; 2&lt;/b&gt;<br/>"
                                  "<a href=\"https://x.example.org/?a=1&amp;b=2\">https://x.example.org/?a=1&amp;b=2</a>"));
}

QTEST_GUILESS_MAIN(TestLinkDetection)
#include "tst_linkdetection.moc"
