// The address ranges a person names for other subnets: what is taken, what is refused, and which
// addresses a range holds.

#include "common/addressrange.h"

#include <QHostAddress>
#include <QTest>

using ryvo::AddressRange;
using namespace Qt::StringLiterals;

// Runs two tables: parse() takes one text at a time through AddressRange::parse(), list() takes
// whole lists through parseAddressRanges(). Qt Test calls each of them once per row of the _data
// method of the same name.
class TestAddressRange : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalised"); // empty: refused
        QTest::addColumn<quint32>("hosts");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // 8 host bits make 256 addresses; without the network address .0 and the broadcast address
        // .255, 254 hosts remain.
        QTest::newRow("/24") << u"10.2.0.0/24"_s << u"10.2.0.0/24"_s << 254u << u"10.2.0.1"_s << u"10.2.0.254"_s;
        QTest::newRow("/22, the largest") << u"192.168.4.0/22"_s << u"192.168.4.0/22"_s << 1022u << u"192.168.4.1"_s << u"192.168.7.254"_s;
        // The /22 mask keeps the upper six bits of the third octet: 2 & 252 is 0, so the range
        // starts at 10.1.0.0. The blanks around the text are dropped.
        QTest::newRow("host bits cleared") << u" 10.1.2.3/22 "_s << u"10.1.0.0/22"_s << 1022u << u"10.1.0.1"_s << u"10.1.3.254"_s;
        // Taking two addresses off would leave none here, so both count as hosts; the /32 below
        // likewise keeps its single address.
        QTest::newRow("/31 keeps both") << u"10.9.9.8/31"_s << u"10.9.9.8/31"_s << 2u << u"10.9.9.8"_s << u"10.9.9.9"_s;
        QTest::newRow("/32 one host") << u"10.9.9.9/32"_s << u"10.9.9.9/32"_s << 1u << u"10.9.9.9"_s << u"10.9.9.9"_s;
        QTest::newRow("/21 too large") << u"10.0.0.0/21"_s << u""_s << 0u << u""_s << u""_s;
        QTest::newRow("/0") << u"0.0.0.0/0"_s << u""_s << 0u << u""_s << u""_s;
        QTest::newRow("/33") << u"10.0.0.0/33"_s << u""_s << 0u << u""_s << u""_s;
        QTest::newRow("no prefix") << u"10.0.0.0"_s << u""_s << 0u << u""_s << u""_s;
        QTest::newRow("empty prefix") << u"10.0.0.0/"_s << u""_s << 0u << u""_s << u""_s;
        // A plain number conversion would read both "024" and "+24" as 24; these two rows demand
        // that such spellings are refused.
        QTest::newRow("leading zero") << u"10.0.0.0/024"_s << u""_s << 0u << u""_s << u""_s;
        QTest::newRow("signed prefix") << u"10.0.0.0/+24"_s << u""_s << 0u << u""_s << u""_s;
        QTest::newRow("short address") << u"10.3/24"_s << u""_s << 0u << u""_s << u""_s;
        QTest::newRow("loopback") << u"127.0.0.0/24"_s << u""_s << 0u << u""_s << u""_s;
        QTest::newRow("this network") << u"0.0.1.0/24"_s << u""_s << 0u << u""_s << u""_s;
        QTest::newRow("multicast") << u"239.101.101.0/24"_s << u""_s << 0u << u""_s << u""_s;
        QTest::newRow("reserved") << u"250.0.0.0/24"_s << u""_s << 0u << u""_s << u""_s;
        QTest::newRow("words") << u"office/24"_s << u""_s << 0u << u""_s << u""_s;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, normalised);
        QFETCH(quint32, hosts);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const ryvo::Result<AddressRange> range = AddressRange::parse(text);
        if (normalised.isEmpty()) {
            QVERIFY(!range);
            // The error has to quote the text, so that a person who named several ranges can tell
            // which one was refused.
            QVERIFY2(range.error().contains(text.trimmed()), qPrintable(range.error()));
            return;
        }
        QVERIFY2(range, qPrintable(range ? QString() : range.error()));
        QCOMPARE(range->toString(), normalised);
        QCOMPARE(range->hostCount(), hosts);
        QCOMPARE(QHostAddress(range->host(0)).toString(), first);
        QCOMPARE(QHostAddress(range->host(hosts - 1)).toString(), last);
        QVERIFY(range->contains(range->host(hosts - 1)));
        QVERIFY(!range->contains(range->host(hosts - 1) + 2));
    }

    void list_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("taken");
        QTest::newRow("none") << QStringList() << true;
        QTest::newRow("four apart") << QStringList{u"10.1.0.0/24"_s, u"10.2.0.0/24"_s, u"10.3.0.0/22"_s, u"192.168.1.0/24"_s} << true;
        // One range more than the row above, though each is valid and none overlap: the number of
        // ranges is limited to four.
        QTest::newRow("five") << QStringList{u"10.1.0.0/24"_s, u"10.2.0.0/24"_s, u"10.3.0.0/24"_s, u"10.4.0.0/24"_s, u"10.5.0.0/24"_s}
                              << false;
        QTest::newRow("twice") << QStringList{u"10.1.0.0/24"_s, u"10.1.0.0/24"_s} << false;
        QTest::newRow("inside another") << QStringList{u"10.1.0.0/22"_s, u"10.1.2.0/24"_s} << false;
        // The /8 is too large, and one refused entry refuses the whole list.
        QTest::newRow("one bad") << QStringList{u"10.1.0.0/24"_s, u"10.1.0.0/8"_s} << false;
    }

    void list()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, taken);
        const auto ranges = ryvo::parseAddressRanges(texts);
        QCOMPARE(bool(ranges), taken);
        // The taken rows are written in normalised form, so the texts must come back unchanged and
        // in the same order.
        if (taken)
            QCOMPARE(ryvo::addressRangeTexts(*ranges), texts);
    }
};

QTEST_APPLESS_MAIN(TestAddressRange)
#include "tst_addressrange.moc"
