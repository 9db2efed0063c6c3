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
    QTest::newRow("non-ASCII and tab") << QStringLiteral("incomingMessage: grüße\tda") << QStringLiteral("incomingMessage: grüße\tda");
    QTest::newRow("forged line") << QStringLiteral("get file a\nconnection done")
                                 << QStringLiteral("get file a\\nconnection done");
    QTest::newRow("carriage return and escape")
        << QStringLiteral("get file a\r\x1b[2Kb") << QStringLiteral("get file a\\r\\x1b[2Kb");
}

void TestConsole::linesAreKeptWhole()
{
    QFETCH(QString, line);
    QFETCH(QString, printed);
    QTest::ignoreMessage(QtInfoMsg, printed.toUtf8().constData());
    ryvo::console(line);
}

QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
