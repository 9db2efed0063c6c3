/*
 * Checks the text made from a byte count, for one size and for a pair that has to be told apart.
 * Each single size is formatted in the C locale and in German, which differ in the decimal sign
 * and the grouping of thousands. The pairs show how precision grows only as far as is needed to
 * make the two texts differ.
 */
#include "common/sizetext.h"

#include <QTest>

using ryvo::distinctSizeTexts;
using ryvo::sizeText;

// Sizes as a person reads them everywhere: binary units, one decimal, the next unit rather than
// 1024 of one, exact bytes below a KiB.
class TestSizeText : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("german");

        QTest::newRow("nothing") << qint64(0) << QStringLiteral("0 bytes") << QStringLiteral("0 bytes");
        // A negative count reads as zero instead of showing a minus sign.
        QTest::newRow("negative") << qint64(-5) << QStringLiteral("0 bytes") << QStringLiteral("0 bytes");
        QTest::newRow("below a KiB") << qint64(1023) << QStringLiteral("1023 bytes") << QStringLiteral("1.023 bytes");
        QTest::newRow("one KiB") << qint64(1024) << QStringLiteral("1.0 KiB") << QStringLiteral("1,0 KiB");
        // 1588 / 1024 is 1.5508, just past the middle between 1.5 and 1.6.
        QTest::newRow("rounded up") << qint64(1536 + 52) << QStringLiteral("1.6 KiB") << QStringLiteral("1,6 KiB");
        QTest::newRow("300 MiB") << qint64(300) * 1024 * 1024 << QStringLiteral("300.0 MiB")
                                 << QStringLiteral("300,0 MiB");
        // 314.6 MB in decimal units: the same file reads in one system only.
        QTest::newRow("314.6 MB") << qint64(314'600'000) << QStringLiteral("300.0 MiB") << QStringLiteral("300,0 MiB");
        // 1048575 / 1024 is 1023.999, which one decimal would turn into 1024.0 KiB. The unit must
        // therefore be chosen by the rounded value, not by the raw one.
        QTest::newRow("just below a MiB") << qint64(1024 * 1024 - 1) << QStringLiteral("1.0 MiB")
                                          << QStringLiteral("1,0 MiB");
        // The same step one unit up: 40000 bytes short of a GiB is 1023.96 MiB, which also rounds
        // to 1024.0.
        QTest::newRow("just below a GiB") << qint64(1024) * 1024 * 1024 - 40'000 << QStringLiteral("1.0 GiB")
                                          << QStringLiteral("1,0 GiB");
        QTest::newRow("1.5 GiB") << qint64(1536) * 1024 * 1024 << QStringLiteral("1.5 GiB") << QStringLiteral("1,5 GiB");
        // The largest value is one byte short of 8 EiB, so the units have to reach that far.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << QStringLiteral("8.0 EiB")
                                 << QStringLiteral("8,0 EiB");
    }
    void reads()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, c);
        QFETCH(QString, german);
        QCOMPARE(sizeText(bytes, QLocale::c()), c);
        // The capital is levelled out because only the number and its signs matter here, not how
        // the locale data spells the word.
        QCOMPARE(sizeText(bytes, QLocale(QLocale::German, QLocale::Germany)).replace(QStringLiteral("Bytes"), QStringLiteral("bytes")),
                 german);
    }

    void distinct_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("secondText");

        QTest::newRow("apart at one decimal") << qint64(1536) * 1024 * 1024 << qint64(900) * 1024 * 1024
                                              << QStringLiteral("1.5 GiB") << QStringLiteral("900.0 MiB");
        // The sizes are 3.79688 and 3.79511 MiB. One decimal gives 3.8 for both and two give 3.80,
        // so the third is the first to separate them.
        QTest::newRow("apart at three decimals") << qint64(972 * 4096 + 1) << qint64(3979464)
                                                 << QStringLiteral("3.797 MiB") << QStringLiteral("3.795 MiB");
        // One byte in a MiB still reads 1.000 at three decimals, so both texts fall back to exact
        // counts.
        QTest::newRow("only bytes tell") << qint64(1024 * 1024 + 1) << qint64(1024 * 1024)
                                         << QStringLiteral("1048577 bytes") << QStringLiteral("1048576 bytes");
        // No precision could separate equal sizes, so they must not end up as long byte counts.
        QTest::newRow("equal stay at one decimal") << qint64(2048) << qint64(2048) << QStringLiteral("2.0 KiB")
                                                   << QStringLiteral("2.0 KiB");
    }
    void distinct()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        QFETCH(QString, firstText);
        QFETCH(QString, secondText);
        // The texts come back in the order of the arguments, whichever size is larger.
        const auto [a, b] = distinctSizeTexts(first, second, QLocale::c());
        QCOMPARE(a, firstText);
        QCOMPARE(b, secondText);
    }
};

QTEST_GUILESS_MAIN(TestSizeText)
#include "tst_sizetext.moc"
