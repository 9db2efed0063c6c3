/*
 * Checks how the list of offered files is filled and searched. QtTest runs match() once per row of
 * match_data(), each time on a newly built list, so rows cannot influence one another. A lookup
 * succeeds when both the base name and the requesting peer fit, while keepsEveryAppend() inspects
 * the stored entries directly.
 */
#include "offer/listdownloads.h"

#include <QTest>

using namespace ryvo;

class TestListDownloads : public QObject
{
    Q_OBJECT

private slots:
    void match_data();
    void match();
    void keepsEveryAppend();
};

void TestListDownloads::match_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("requester");
    QTest::addColumn<QString>("expectedPath"); // empty: no match

    QTest::newRow("base name, offered peer") << "report.pdf" << "192.168.1.20" << "/home/u/docs/report.pdf";
    // /a/same.txt is appended before /b/same.txt for the same peer, so append order decides which
    // of the two is found.
    QTest::newRow("first of two with the same base name") << "same.txt" << "192.168.1.20" << "/a/same.txt";
    QTest::newRow("case counts") << "Report.pdf" << "192.168.1.20" << "";
    QTest::newRow("full path is not a base name") << "/home/u/docs/report.pdf" << "192.168.1.20" << "";
    QTest::newRow("other peer") << "report.pdf" << "192.168.1.21" << "";
    // The list holds dotted IPv4 text while the requester arrives in IPv6 form, so comparing the
    // two as strings would miss this match.
    QTest::newRow("IPv4-mapped IPv6 requester") << "report.pdf" << "::ffff:192.168.1.20" << "/home/u/docs/report.pdf";
    QTest::newRow("offered to the second peer only") << "photo.jpg" << "192.168.1.21" << "/pics/photo.jpg";
    QTest::newRow("same file to two peers, first") << "both.bin" << "192.168.1.20" << "/x/both.bin";
    QTest::newRow("same file to two peers, second") << "both.bin" << "192.168.1.21" << "/x/both.bin";
    QTest::newRow("empty name") << "" << "192.168.1.20" << "";
}

void TestListDownloads::match()
{
    QFETCH(QString, name);
    QFETCH(QString, requester);
    QFETCH(QString, expectedPath);

    ListDownloads downloads;
    downloads.append(QStringLiteral("/home/u/docs/report.pdf"), QStringLiteral("192.168.1.20"));
    downloads.append(QStringLiteral("/a/same.txt"), QStringLiteral("192.168.1.20"));
    downloads.append(QStringLiteral("/b/same.txt"), QStringLiteral("192.168.1.20"));
    downloads.append(QStringLiteral("/pics/photo.jpg"), QStringLiteral("192.168.1.21"));
    downloads.append(QStringLiteral("/x/both.bin"), QStringLiteral("192.168.1.20"));
    downloads.append(QStringLiteral("/x/both.bin"), QStringLiteral("192.168.1.21"));

    const std::optional<OfferedFile> found = downloads.match(name, QHostAddress(requester));
    // An unexpected hit or miss ends the row here, so the path is compared only when a match was
    // both wanted and found.
    QCOMPARE(found.has_value(), !expectedPath.isEmpty());
    if (found)
        QCOMPARE(found->path, expectedPath);
}

void TestListDownloads::keepsEveryAppend()
{
    // The same path and peer appended twice must stay two entries in call order: indexes 0 and 1
    // are the twins, index 2 is the third call.
    ListDownloads downloads;
    downloads.append(QStringLiteral("/a/x.txt"), QStringLiteral("10.0.0.2"));
    downloads.append(QStringLiteral("/a/x.txt"), QStringLiteral("10.0.0.2"));
    downloads.append(QStringLiteral("/gone/y.txt"), QStringLiteral("10.0.0.3"));
    QCOMPARE(downloads.entries().size(), 3);
    QCOMPARE(downloads.entries().at(1).path, QStringLiteral("/a/x.txt"));
    QCOMPARE(downloads.entries().at(2).peerAddress, QStringLiteral("10.0.0.3"));
}

QTEST_GUILESS_MAIN(TestListDownloads)
#include "tst_listdownloads.moc"
