/*
 * Checks the Message record and the two date helpers beside it. Slots ending in _data fill a
 * table, and the slot of the same name then runs once per row. The helpers are tested first as
 * inverses of one another; after that parseDateTimeText() serves as the ruler with which the
 * insert and factory tests read the time a record was stamped with. Those two tests compare
 * against the running clock, so they allow for whole-second text and for the time the test itself
 * takes.
 */
#include "store/message.h"

#include <QLocale>
#include <QTest>

using namespace ryvo;

class TestMessage : public QObject
{
    Q_OBJECT

private slots:
    void dateTimeText_data();
    void dateTimeText();
    void dateTimeTextIgnoresLocale();
    void parseDateTimeText_data();
    void parseDateTimeText();
    void toMapForInsert();
    void factories_data();
    void factories();
    void preview_data();
    void preview();
};

void TestMessage::dateTimeText_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");

    // Builds a local wall-clock time, so the expected texts do not depend on the time zone of the
    // machine.
    const auto local = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
    };
    QTest::newRow("one-digit month and day") << local(2024, 3, 7, 13, 5, 2) << QStringLiteral("2024-3-7 13:05:02");
    QTest::newRow("two-digit month, hour before ten")
        << local(2024, 10, 17, 8, 0, 0) << QStringLiteral("2024-10-17 08:00:00");
    QTest::newRow("midnight") << local(2025, 1, 1, 0, 0, 0) << QStringLiteral("2025-1-1 00:00:00");
    QTest::newRow("last second of a year") << local(2023, 12, 31, 23, 59, 59) << QStringLiteral("2023-12-31 23:59:59");
    // The year is not padded to four digits, just as month and day are not padded to two; hour,
    // minute and second always are.
    QTest::newRow("three-digit year") << local(987, 6, 5, 4, 3, 2) << QStringLiteral("987-6-5 04:03:02");
    // toUTC() keeps the moment and changes how it is expressed, so the text comes out the same
    // only if dateTimeText() converts back to local time first.
    QTest::newRow("UTC input shown in local time")
        << local(2024, 3, 7, 13, 5, 2).toUTC() << QStringLiteral("2024-3-7 13:05:02");
}

void TestMessage::dateTimeText()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    QCOMPARE(ryvo::dateTimeText(moment), expected);
}

void TestMessage::dateTimeTextIgnoresLocale()
{
    // A default-constructed QLocale is a copy of the current default, which makes it the value to
    // restore.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QString text = ryvo::dateTimeText(QDateTime(QDate(2024, 3, 7), QTime(13, 5, 2), Qt::LocalTime));
    // Restored before the comparison, because a failing QCOMPARE returns from the function at once
    // and would leave the Arabic default to the tests that follow.
    QLocale::setDefault(previous);
    QCOMPARE(text, QStringLiteral("2024-3-7 13:05:02"));
}

void TestMessage::parseDateTimeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: the text must be refused

    // A default-constructed QDateTime is invalid, which is how a row says that no value may come
    // back.
    const QDateTime refused;
    QTest::newRow("one-digit fields")
        << QStringLiteral("2024-3-7 13:05:02") << QDateTime(QDate(2024, 3, 7), QTime(13, 5, 2), Qt::LocalTime);
    QTest::newRow("two-digit fields")
        << QStringLiteral("2024-10-17 08:00:00") << QDateTime(QDate(2024, 10, 17), QTime(8, 0), Qt::LocalTime);
    QTest::newRow("month 13") << QStringLiteral("2024-13-7 13:05:02") << refused;
    QTest::newRow("30 February") << QStringLiteral("2024-2-30 13:05:02") << refused;
    QTest::newRow("hour 24") << QStringLiteral("2024-3-7 24:00:00") << refused;
    // Month and day may have one digit, but the hour must have two, matching what dateTimeText()
    // writes.
    QTest::newRow("one-digit hour") << QStringLiteral("2024-3-7 8:00:00") << refused;
    QTest::newRow("no seconds") << QStringLiteral("2024-3-7 13:05") << refused;
    QTest::newRow("trailing text") << QStringLiteral("2024-3-7 13:05:02x") << refused;
    // U+0667 is the Arabic-Indic digit seven. Unicode counts it as a digit, so a parser that asks
    // only whether a character is a digit would let it through.
    QTest::newRow("non-ASCII digits") << QStringLiteral("2024-3-\u0667 13:05:02") << refused;
    QTest::newRow("empty") << QString() << refused;
}

void TestMessage::parseDateTimeText()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const std::optional<QDateTime> parsed = ryvo::parseDateTimeText(text);
    // One column carries both answers: a valid date means the text must parse, an invalid one that
    // it must not.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed) {
        QCOMPARE(*parsed, expected);
        // The round trip holds because the accepted rows are spelled exactly as dateTimeText()
        // would write them. A new row with, say, padded months would need a different check here.
        QCOMPARE(ryvo::dateTimeText(*parsed), text);
    }
}

void TestMessage::toMapForInsert()
{
    Message message;
    message.sourceName = QStringLiteral("a.txt");
    message.ipAddress = QStringLiteral("192.168.1.20");
    message.destIP = QString();
    message.type = QStringLiteral("2");
    message.content = QStringLiteral("a.txt");
    message.status = QStringLiteral("0");
    // Far in the past on purpose: if the map carried this value instead of the time of the insert,
    // the lower bound at the end would fail.
    message.datetime = QStringLiteral("2001-1-1 00:00:00");

    // Taken on both sides of the call, so the stamp must fall between the two readings however
    // slow the machine is.
    const QDateTime before = QDateTime::currentDateTime();
    const ColumnValues map = message.toMapForInsert();
    const QDateTime after = QDateTime::currentDateTime();

    QStringList columns;
    for (const auto &column : map)
        columns << column.first;
    // The order of the columns is part of the check, and the at() indexes below rely on it:
    // datetime is entry 2 and destIP entry 6. The extra parentheses keep the macro from splitting
    // the braced list at its commas.
    QCOMPARE(columns, (QStringList{QStringLiteral("sourceName"), QStringLiteral("ipAddress"),
                                   QStringLiteral("datetime"), QStringLiteral("content"),
                                   QStringLiteral("type"), QStringLiteral("status"), QStringLiteral("destIP")}));
    QCOMPARE(map.at(0).second, message.sourceName);
    QCOMPARE(map.at(1).second, message.ipAddress);
    QCOMPARE(map.at(3).second, message.content);
    QCOMPARE(map.at(4).second, message.type);
    QCOMPARE(map.at(5).second, message.status);
    QCOMPARE(map.at(6).second, message.destIP);

    // The time of the insert, never the record's own datetime.
    const std::optional<QDateTime> stamped = ryvo::parseDateTimeText(map.at(2).second);
    QVERIFY(stamped);
    // The text holds whole seconds, so the lower bound loses its milliseconds too. With before at
    // 13:05:02.640 and a stamp taken at 13:05:02.700, the parsed value is 13:05:02.000, which is
    // earlier than before until that is cut to 13:05:02.000 as well.
    QVERIFY(*stamped >= before.addMSecs(-before.time().msec()));
    // Cutting the milliseconds can only move the stamp back, so the upper bound needs no
    // adjustment.
    QVERIFY(*stamped <= after);
}

void TestMessage::factories_data()
{
    QTest::addColumn<Message>("built");
    // Every field as the record holds it; datetime is checked apart.
    QTest::addColumn<QStringList>("fields"); // sourceName, ipAddress, destIP, type, content, status

    const QString peer = QStringLiteral("192.168.1.20");
    // For a received message the peer goes into ipAddress and destIP stays empty. The slashes in
    // the text do not make it a file, so sourceName stays empty too.
    QTest::newRow("received text")
        << Message::received(peer, QStringLiteral("1"), QStringLiteral("hi /x/y"))
        << QStringList{{}, peer, {}, QStringLiteral("1"), QStringLiteral("hi /x/y"), QStringLiteral("0")};
    QTest::newRow("received offer by name")
        << Message::received(peer, QStringLiteral("2"), QStringLiteral("report.pdf"))
        << QStringList{QStringLiteral("report.pdf"), peer, {}, QStringLiteral("2"), QStringLiteral("report.pdf"),
                       QStringLiteral("0")};
    // sourceName takes the last part of the path, while content keeps the path as it was received.
    QTest::newRow("received offer with a path")
        << Message::received(peer, QStringLiteral("2"), QStringLiteral("/home/ann/report.pdf"))
        << QStringList{QStringLiteral("report.pdf"), peer, {}, QStringLiteral("2"),
                       QStringLiteral("/home/ann/report.pdf"), QStringLiteral("0")};
    // A path under a type other than "2" gives no sourceName: the type decides, not the look of
    // the content.
    QTest::newRow("received, other type")
        << Message::received(peer, QStringLiteral("7"), QStringLiteral("/a/b"))
        << QStringList{{}, peer, {}, QStringLiteral("7"), QStringLiteral("/a/b"), QStringLiteral("0")};
    QTest::newRow("sent text, not trimmed")
        << Message::sent(peer, QStringLiteral("1"), QStringLiteral("  hello "))
        << QStringList{{}, {}, peer, QStringLiteral("1"), QStringLiteral("  hello "), QStringLiteral("0")};
    // An offer that is sent leaves sourceName empty, unlike a received one, and the peer is stored
    // in destIP.
    QTest::newRow("sent offer")
        << Message::sent(peer, QStringLiteral("2"), QStringLiteral("report.pdf"))
        << QStringList{{}, {}, peer, QStringLiteral("2"), QStringLiteral("report.pdf"), QStringLiteral("0")};
}

void TestMessage::factories()
{
    QFETCH(Message, built);
    QFETCH(QStringList, fields);
    QCOMPARE((QStringList{built.sourceName, built.ipAddress, built.destIP, built.type, built.content, built.status}),
             fields);
    const std::optional<QDateTime> stamped = ryvo::parseDateTimeText(built.datetime);
    QVERIFY2(stamped, qPrintable(built.datetime));
    // The records were built when the table was filled, before the first row ran, so the two
    // seconds cover all earlier rows as well as the lost milliseconds.
    QVERIFY(qAbs(stamped->secsTo(QDateTime::currentDateTime())) <= 2);
}

void TestMessage::preview_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text as it is") << QStringLiteral("1") << QStringLiteral(" /home/user/x ") << QStringLiteral(" /home/user/x ");
    QTest::newRow("empty text") << QStringLiteral("1") << QString() << QString();
    QTest::newRow("file by path") << QStringLiteral("2") << QStringLiteral("/home/user/report.pdf")
                                  << QStringLiteral("File report.pdf");
    QTest::newRow("file by name") << QStringLiteral("2") << QStringLiteral("report.pdf") << QStringLiteral("File report.pdf");
    QTest::newRow("trailing separators ignored") << QStringLiteral("2") << QStringLiteral("/home/user/photos//")
                                                 << QStringLiteral("File photos");
    // Once the separators are ignored no name is left, and the prefix with its trailing space is
    // the whole result.
    QTest::newRow("root only") << QStringLiteral("2") << QStringLiteral("/") << QStringLiteral("File ");
    // Type "05" is not "1", so the content is treated as a path and a/b.txt is cut to b.txt.
    QTest::newRow("any other type is a file") << QStringLiteral("05") << QStringLiteral("a/b.txt")
                                              << QStringLiteral("File b.txt");
}

void TestMessage::preview()
{
    QFETCH(QString, type);
    QFETCH(QString, content);
    QFETCH(QString, expected);
    Message message;
    message.type = type;
    message.content = content;
    QCOMPARE(message.preview(), expected);
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestMessage)
#include "tst_message.moc"
