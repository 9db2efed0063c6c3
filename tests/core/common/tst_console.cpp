/*
 * Checks that console() prints one text as one visible line. Control characters, invisible
 * formatting characters and lone surrogates are expected as escapes, while readable text passes
 * unchanged. Each row pairs a line with its output, which the test expects as an info message.
 */
#include "common/console.h"

#include <QTest>

class TestConsole : public QObject
{
    Q_OBJECT

private slots:
    void linesAreKeptWhole_data();
    void linesAreKeptWhole();
};

void TestConsole::linesAreKeptWhole_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("printed");

    QTest::newRow("plain") << QStringLiteral("get file report.pdf") << QStringLiteral("get file report.pdf");
    // The tab is a control character too, but it is kept as it is.
    QTest::newRow("non-ASCII and tab") << QStringLiteral("incomingMessage: grüße\tda") << QStringLiteral("incomingMessage: grüße\tda");
    // The line feed becomes a backslash and an "n", so the rest cannot appear as a line of its
    // own.
    QTest::newRow("forged line") << QStringLiteral("get file a\nconnection done")
                                 << QStringLiteral("get file a\\nconnection done");
    QTest::newRow("carriage return and escape")
        << QStringLiteral("get file a\r\x1b[2Kb") << QStringLiteral("get file a\\r\\x1b[2Kb");
    QTest::newRow("C1 control sequence introducer")
        << (QStringLiteral("incomingMessage: a") + QChar(0x9b) + QStringLiteral("2Kb"))
        << QStringLiteral("incomingMessage: a\\x9b2Kb");
    QTest::newRow("right-to-left override")
        << (QStringLiteral("broadcast {\"deviceName\":\"") + QChar(0x202e) + QStringLiteral("fdp.exe\"}"))
        << QStringLiteral("broadcast {\"deviceName\":\"\\u202efdp.exe\"}");
    QTest::newRow("isolates and zero width")
        << (QStringLiteral("get file a") + QChar(0x2066) + QChar(0x200b) + QStringLiteral("b"))
        << QStringLiteral("get file a\\u2066\\u200bb");
    QTest::newRow("line separator") << (QStringLiteral("get file a") + QChar(0x2028) + QStringLiteral("b"))
                                    << QStringLiteral("get file a\\u2028b");
    QTest::newRow("lone surrogate") << (QStringLiteral("get file a") + QChar(0xd800) + QStringLiteral("b"))
                                    << QStringLiteral("get file a\\ud800b");
    // Two UTF-16 units here, yet one escape with eight digits: the pair is read as a single code
    // point.
    QTest::newRow("tag character outside the BMP")
        << (QStringLiteral("get file a") + QString::fromUcs4(U"\U000E0041") + QStringLiteral("b"))
        << QStringLiteral("get file a\\U000e0041b");
    QTest::newRow("printable outside the BMP") << QString::fromUtf8("incomingMessage: ok \xF0\x9F\x98\x80 \xE2\x9C\x93")
                                               << QString::fromUtf8("incomingMessage: ok \xF0\x9F\x98\x80 \xE2\x9C\x93");
}

void TestConsole::linesAreKeptWhole()
{
    QFETCH(QString, line);
    QFETCH(QString, printed);
    // Has to be registered before the call; QtTest fails the test if the expected message does not
    // arrive.
    QTest::ignoreMessage(QtInfoMsg, printed.toUtf8().constData());
    ryvo::console(line);
}

QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
