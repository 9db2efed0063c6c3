/*
 * Runs splitPathList over a table of command line texts and compares the paths it returns, or the
 * absence of a result. The file system is replaced by a list in each row, handed over as a
 * callback that says whether a path exists, so no row depends on the machine it runs on.
 */
#include "common/pathlist.h"

#include <QTest>

using ryvo::splitPathList;

// The paths of one command line: quoted words when a quote is there, else the whole text when it
// names something, else its blank-parted words.
class TestPathList : public QObject
{
    Q_OBJECT

private slots:
    void splits_data()
    {
        QTest::addColumn<QString>("text");
        // Only the whole-text rule needs this column; rows whose outcome must not depend on
        // existing files leave it empty.
        QTest::addColumn<QStringList>("existing"); // what the file system holds
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("paths");

        const QStringList none;
        const QString myFile = QStringLiteral("/home/a/My file.txt");
        QTest::newRow("one path") << QStringLiteral("/home/a/b.bin") << none << true
                                  << QStringList{QStringLiteral("/home/a/b.bin")};
        QTest::newRow("one path that is not there") << QStringLiteral("/home/a/b.bin") << none << true
                                                    << QStringList{QStringLiteral("/home/a/b.bin")};
        QTest::newRow("unquoted path with blanks that exists") << myFile << QStringList{myFile} << true
                                                               << QStringList{myFile};
        // The match is on the exact text: the outer blanks and the double one inside are part of
        // the name, so trimming before the existence check would lose this file.
        QTest::newRow("unquoted path keeps its blanks exactly")
            << QStringLiteral(" two  blanks ") << QStringList{QStringLiteral(" two  blanks ")} << true
            << QStringList{QStringLiteral(" two  blanks ")};
        QTest::newRow("several unquoted") << QStringLiteral("/a /b  /c") << none << true
                                          << QStringList{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")};
        // A part that exists does not count. Only the whole text is looked up, and as it is
        // missing the line falls apart into /home/a/My and file.txt.
        QTest::newRow("several unquoted, one whole path not there")
            << QStringLiteral("/home/a/My file.txt") << QStringList{QStringLiteral("/home/a/My")} << true
            << QStringList{QStringLiteral("/home/a/My"), QStringLiteral("file.txt")};
        QTest::newRow("quoted and unquoted") << QStringLiteral("\"/home/a/My file.txt\" /home/a/b.bin") << none << true
                                             << QStringList{myFile, QStringLiteral("/home/a/b.bin")};
        // A quote decides before the existence check does, so the text is split although a file of
        // exactly that name, quotes included, is listed.
        QTest::newRow("quoted even where the whole text exists")
            << QStringLiteral("\"/a b\" /c") << QStringList{QStringLiteral("\"/a b\" /c")} << true
            << QStringList{QStringLiteral("/a b"), QStringLiteral("/c")};
        QTest::newRow("one quoted") << QStringLiteral("\"/a b\"") << none << true << QStringList{QStringLiteral("/a b")};
        // Inside quotes a backslash is dropped only before a quote or another backslash. Before
        // any other character it stays, so /keep\n keeps both its backslash and its n.
        QTest::newRow("escapes") << QStringLiteral("\"/say \\\"hi\\\"\" \"/back\\\\slash\" \"/keep\\n\"") << none << true
                                 << QStringList{QStringLiteral("/say \"hi\""), QStringLiteral("/back\\slash"),
                                                QStringLiteral("/keep\\n")};
        // An empty pair of quotes yields an empty path and is not skipped, so the list has two
        // entries.
        QTest::newRow("empty quoted is a path") << QStringLiteral("\"\" /a") << none << true
                                                << QStringList{QString(), QStringLiteral("/a")};
        QTest::newRow("unclosed quote") << QStringLiteral("\"/a b") << none << false << none;
        // A closing quote must be followed by a blank or the end of the text; a quote may likewise
        // not start in the middle of a word, as the next row shows.
        QTest::newRow("quote glued to a word") << QStringLiteral("\"/a\"b") << none << false << none;
        QTest::newRow("quote inside a word") << QStringLiteral("/a\"b\"") << none << false << none;
        QTest::newRow("nothing") << QString() << none << false << none;
        QTest::newRow("blanks alone") << QStringLiteral("   ") << none << false << none;
        // The single quote switches to the quoted form and is never closed, so there is no result.
        QTest::newRow("blanks alone, quoted form") << QStringLiteral("  \" ") << none << false << none;
    }
    void splits()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, existing);
        QFETCH(bool, valid);
        QFETCH(QStringList, paths);
        const std::optional<QStringList> split
            = splitPathList(text, [&](const QString &path) { return existing.contains(path); });
        // A failed comparison returns from the test, so the list below is read only when there is
        // one. An invalid text gives no value at all, which differs from an empty list.
        QCOMPARE(split.has_value(), valid);
        if (valid)
            QCOMPARE(*split, paths);
    }
};

QTEST_GUILESS_MAIN(TestPathList)
#include "tst_pathlist.moc"
