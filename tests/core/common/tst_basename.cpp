#include "common/basename.h"

#include <QTest>

using ryvo::TrailingSeparators;

// The one cut of a path's last component, in its three readings: this system's rules with the
// trailing separators counting (a received offer's name, an offered file's name), the same rules
// with them ignored (a preview), and the separators of any system (a name a peer chose).
class TestBaseName : public QObject
{
    Q_OBJECT

private slots:
    void cuts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("counted");   // baseName(path)
        QTest::addColumn<QString>("ignored");   // baseName(path, TrailingSeparators::Ignored)
        QTest::addColumn<QString>("anySystem"); // baseNameOnAnySystem(path)

        QTest::newRow("absolute") << QStringLiteral("/home/ann/report.pdf") << QStringLiteral("report.pdf")
                                  << QStringLiteral("report.pdf") << QStringLiteral("report.pdf");
        QTest::newRow("bare name") << QStringLiteral("report.pdf") << QStringLiteral("report.pdf")
                                   << QStringLiteral("report.pdf") << QStringLiteral("report.pdf");
        QTest::newRow("relative, blanks kept") << QStringLiteral("a/b/ my file .txt") << QStringLiteral(" my file .txt")
                                               << QStringLiteral(" my file .txt") << QStringLiteral(" my file .txt");
        QTest::newRow("empty") << QString() << QString() << QString() << QString();
        QTest::newRow("trailing separators") << QStringLiteral("/home/ann/photos//") << QString()
                                             << QStringLiteral("photos") << QString();
        QTest::newRow("root alone") << QStringLiteral("/") << QString() << QString() << QString();
        QTest::newRow("separators alone") << QStringLiteral("///") << QString() << QString() << QString();
        QTest::newRow("doubled separator") << QStringLiteral("a//b") << QStringLiteral("b") << QStringLiteral("b")
                                           << QStringLiteral("b");
        QTest::newRow("dots are names") << QStringLiteral("a/..") << QStringLiteral("..") << QStringLiteral("..")
                                        << QStringLiteral("..");
        // A backslash is part of a name here; a peer on Windows means it as a separator.
        QTest::newRow("Windows path") << QStringLiteral("C:\\data\\report.pdf") << QStringLiteral("C:\\data\\report.pdf")
                                      << QStringLiteral("C:\\data\\report.pdf") << QStringLiteral("report.pdf");
        QTest::newRow("both separators") << QStringLiteral("a\\b/c\\d.txt") << QStringLiteral("c\\d.txt")
                                         << QStringLiteral("c\\d.txt") << QStringLiteral("d.txt");
    }

    void cuts()
    {
        QFETCH(QString, path);
        QFETCH(QString, counted);
        QFETCH(QString, ignored);
        QFETCH(QString, anySystem);
        QCOMPARE(ryvo::baseName(path), counted);
        QCOMPARE(ryvo::baseName(path, TrailingSeparators::Ignored), ignored);
        QCOMPARE(ryvo::baseNameOnAnySystem(path), anySystem);
    }
};

QTEST_GUILESS_MAIN(TestBaseName)
#include "tst_basename.moc"
