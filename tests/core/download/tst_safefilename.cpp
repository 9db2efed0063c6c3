/*
 * These table-driven tests turn a name offered for a download into one that can be stored, and
 * then into one that is free in its directory. The first two pairs of slots pass offered names to
 * safeFileName and check the exact result, or its length, encoding and use on the real disk. The
 * last test calls unusedFileName repeatedly on one temporary directory, where the steps rely on
 * files made before them, so their order matters.
 */
#include "download/safefilename.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo;

class TestSafeFileName : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data first, then runs the slot of the same stem once for
    // each row.
    void safeName_data();
    void safeName();
    void longNames_data();
    void longNames();
    void unusedName();
};

void TestSafeFileName::safeName_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("stored");

    QTest::newRow("plain") << QStringLiteral("report.pdf") << QStringLiteral("report.pdf");
    QTest::newRow("blanks and accents kept") << QStringLiteral("holiday caf\u00e9 2024.jpg")
                                             << QStringLiteral("holiday caf\u00e9 2024.jpg");
    // The last part of the path is used, and its leading dot goes, so the stored file isn't
    // hidden.
    QTest::newRow("climbing out, hidden") << QStringLiteral("../../.bashrc") << QStringLiteral("bashrc");
    QTest::newRow("absolute path") << QStringLiteral("/etc/passwd") << QStringLiteral("passwd");
    QTest::newRow("Windows path") << QStringLiteral("C:\\Windows\\system.ini") << QStringLiteral("system.ini");
    QTest::newRow("device name") << QStringLiteral("CON") << QStringLiteral("_CON");
    QTest::newRow("device name with extension") << QStringLiteral("lpt1.txt") << QStringLiteral("_lpt1.txt");
    QTest::newRow("not a device name") << QStringLiteral("CONSOLE.txt") << QStringLiteral("CONSOLE.txt");
    // The cut leaves CON and a run of blanks, and trimming leaves a bare CON, so the device check
    // has to follow both.
    QTest::newRow("device name left by the cut") << QStringLiteral("CON") + QString(300, QLatin1Char(' ')) + QStringLiteral("x")
                                                 << QStringLiteral("_CON");
    // The first 200 characters are "CON." and 196 letters. The underscore costs one letter, 1 + 4
    // + 195 = 200, so the prefix can't push the name past the limit.
    QTest::newRow("device name at the limit left by the cut")
        << QStringLiteral("CON.") + QString(196, QLatin1Char('a')) + QString(60, QLatin1Char(' ')) + QStringLiteral("z")
        << QStringLiteral("_CON.") + QString(195, QLatin1Char('a'));
    QTest::newRow("dot-dot") << QStringLiteral("..") << QStringLiteral("download");
    QTest::newRow("empty") << QString() << QStringLiteral("download");
    QTest::newRow("trailing slash") << QStringLiteral("folder/") << QStringLiteral("download");
    QTest::newRow("control characters") << QStringLiteral("a\u0001b\nc\u007f.txt") << QStringLiteral("a_b_c_.txt");
    // Left in place, the override would make the name display as invoiceexe.txt.
    QTest::newRow("right-to-left override") << QStringLiteral("invoice\u202Etxt.exe") << QStringLiteral("invoice_txt.exe");
    QTest::newRow("characters Windows forbids") << QStringLiteral("a<b>c:d\"e|f?g*h.txt")
                                                << QStringLiteral("a_b_c_d_e_f_g_h.txt");
    QTest::newRow("trailing dots and blanks") << QStringLiteral("name. . ") << QStringLiteral("name");
    QTest::newRow("only dots") << QStringLiteral("...") << QStringLiteral("download");
    QTest::newRow("emoji kept") << QStringLiteral("party \U0001F389.png") << QStringLiteral("party \U0001F389.png");
}

void TestSafeFileName::safeName()
{
    QFETCH(QString, offered);
    QFETCH(QString, stored);
    QCOMPARE(safeFileName(offered), stored);
}

void TestSafeFileName::longNames_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("extension");

    QTest::newRow("300 ASCII characters") << QString(296, QLatin1Char('a')) + QStringLiteral(".txt") << QStringLiteral(".txt");
    QTest::newRow("300 two-byte characters") << QString(300, QChar(0x00e9)) << QString();
    // The leading x puts the pairs at odd offsets, so a cut after an even number of UTF-16 units
    // would split one.
    QTest::newRow("emoji cut between pairs") << QString(1, QLatin1Char('x')) + QString(100, QChar(0xD83C)).replace(
                                                    QString(1, QChar(0xD83C)), QStringLiteral("\U0001F389"))
                                             << QString();
    QTest::newRow("long extension is not kept") << QStringLiteral("a.") + QString(298, QLatin1Char('b')) << QString();
}

void TestSafeFileName::longNames()
{
    QFETCH(QString, offered);
    QFETCH(QString, extension);

    const QString stored = safeFileName(offered);
    QVERIFY(stored.toUtf8().size() <= kMaxFileNameBytes);
    // Rules out the 8-character replacement name "download", which would pass the size check too.
    QVERIFY(stored.size() > 10);
    QVERIFY(stored.endsWith(extension));
    QVERIFY(stored.isValidUtf16());
    // The name can be created, with the suffixes a download adds.
    QTemporaryDir dir;
    // The suffix adds 10 bytes, which must still fit the 255 that common file systems allow.
    QFile file(dir.filePath(stored + QStringLiteral(" (99).part")));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
}

void TestSafeFileName::unusedName()
{
    QTemporaryDir dir;
    const auto touch = [&](const QString &name) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    };
    QCOMPARE(unusedFileName(dir.path(), QStringLiteral("a.txt"), {}), QStringLiteral("a.txt"));
    touch(QStringLiteral("a.txt"));
    QCOMPARE(unusedFileName(dir.path(), QStringLiteral("a.txt"), {}), QStringLiteral("a (1).txt"));
    // A partial download blocks its number even though "a (1).txt" itself doesn't exist.
    touch(QStringLiteral("a (1).txt.part"));
    QCOMPARE(unusedFileName(dir.path(), QStringLiteral("a.txt"), {}), QStringLiteral("a (2).txt"));
    // The last argument holds names that are taken without being on disk: 1 is blocked by the
    // .part file, 2 by this list.
    QCOMPARE(unusedFileName(dir.path(), QStringLiteral("a.txt"), {QStringLiteral("a (2).txt")}),
             QStringLiteral("a (3).txt"));
    // The link's target doesn't exist, so QFile::exists would report false for "b", yet the name
    // is in use.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(QStringLiteral("b"))));
    QCOMPARE(unusedFileName(dir.path(), QStringLiteral("b"), {}), QStringLiteral("b (1)"));
}

QTEST_GUILESS_MAIN(TestSafeFileName)
#include "tst_safefilename.moc"
