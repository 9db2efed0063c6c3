// The stored preferences beside the device name: the peers added by address, and the check of
// an address typed by a user.

#include "common/ipv4.h"
#include "common/preferences.h"
#include "support/testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using ryvo::Preferences;

// Each test works on the real settings file that QSettings names, either through Preferences or by
// writing its text directly, as a user with an editor would.
class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A QSettings built without arguments derives its file from these two names, so they are
        // set before the first one is made.
        QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
        QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
        // Held as a member because it has to last for all the tests, not just for this function.
        m_environment = std::make_unique<ryvo::test::TestEnvironment>();
    }

    void init()
    {
        // Runs before each test and each data row. The sync writes the cleared state to disk, so
        // keys from one row cannot show up in the next.
        QSettings settings;
        settings.clear();
        settings.sync();
    }

    void addedAddressesRoundTrip_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("none") << QStringList();
        QTest::newRow("one") << QStringList{QStringLiteral("10.20.0.7")};
        QTest::newRow("several, in order") << QStringList{QStringLiteral("192.168.8.3"), QStringLiteral("10.0.0.1"),
                                                          QStringLiteral("172.16.1.2")};
    }

    void addedAddressesRoundTrip()
    {
        QFETCH(QStringList, addresses);
        QVERIFY(Preferences::setAddedAddresses(addresses));
        const ryvo::Result<QStringList> read = Preferences::addedAddresses();
        // The message is evaluated even on success, hence the inner check: error() is asked for
        // only when the read has failed.
        QVERIFY2(read, qPrintable(read ? QString() : read.error()));
        QCOMPARE(*read, addresses);
        // Beside the device name, which stays as it was.
        QVERIFY(Preferences::setDeviceName(QStringLiteral("Desk")));
        // The list is read a second time to show that storing the device name left the other key
        // alone.
        QCOMPARE(*Preferences::addedAddresses(), addresses);
        // The name comes as an optional inside a result, so a name never stored and a failed read
        // are two different outcomes.
        QCOMPARE(Preferences::deviceName()->value_or(QString()), QStringLiteral("Desk"));
    }

    void settingsAreTheOwnersAloneWhateverTheUmask()
    {
        // Gives the permission bits alone, without the file type. If stat fails the answer is 0,
        // which matches neither mode expected below, so a missing file fails the test.
        const auto modeOf = [](const QString &path) {
            struct stat info {};
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : mode_t(0);
        };
        const QString file = QSettings().fileName();
        QFile::remove(file);
        // The folder is taken from the file name and removed as well, so that its mode below is
        // the one given on creation, not one left from earlier.
        const QString folder = QFileInfo(file).absolutePath();
        QDir(folder).removeRecursively();
        // With 022 a file asked for as 0666 comes out as 0644 and a folder as 0755, readable by
        // others. The expected 0600 and 0700 therefore have to be set by the storing code itself.
        const mode_t previous = ::umask(022);
        const bool stored = bool(Preferences::setDeviceName(QStringLiteral("Desk")));
        // A second write replaces the file: the new one keeps the mode.
        const bool storedAgain = bool(Preferences::setDeviceName(QStringLiteral("Desk 2")));
        ::umask(previous);
        // Checked only after the umask is back: it belongs to the whole process, and a failing
        // check returns at once, which would leave the changed value to the tests that follow.
        QVERIFY(stored && storedAgain);
        QCOMPARE(Preferences::deviceName()->value_or(QString()), QStringLiteral("Desk 2"));
        QCOMPARE(modeOf(file), mode_t(0600));
        QCOMPARE(modeOf(folder), mode_t(0700));
    }

    void emptyListRemovesTheKey()
    {
        QVERIFY(Preferences::setAddedAddresses({QStringLiteral("10.0.0.9")}));
        // The key itself is looked up, since reading the list back could not tell a missing key
        // from one stored with an empty list.
        QVERIFY(QSettings().contains(QLatin1String(Preferences::kAddedAddressesKey)));
        QVERIFY(Preferences::setAddedAddresses({}));
        QVERIFY(!QSettings().contains(QLatin1String(Preferences::kAddedAddressesKey)));
    }

    void handEditedFileKeepsOnlyAddresses()
    {
        // Written past QSettings, as a text editor would do it. In this format a comma-separated
        // value is read as a list of strings.
        QFile file(QSettings().fileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\ndevicename=Desk\naddedaddresses=10.0.0.3, 10.3, printer.local, 10.0.0.3, 192.168.1.4\n");
        file.close();
        // Announced before the read because the messages are matched as they arrive. An announced
        // message that never comes fails the test, so each dropped entry must also be logged with
        // its reason.
        QTest::ignoreMessage(QtInfoMsg, "added address ignored, not a dotted IPv4 address: 10.3");
        QTest::ignoreMessage(QtInfoMsg, "added address ignored, not a dotted IPv4 address: printer.local");
        QTest::ignoreMessage(QtInfoMsg, "added address ignored, listed twice: 10.0.0.3");
        const ryvo::Result<QStringList> read = Preferences::addedAddresses();
        QVERIFY(read);
        QCOMPARE(*read, (QStringList{QStringLiteral("10.0.0.3"), QStringLiteral("192.168.1.4")}));
    }

    void addressRangesRoundTripAndHandEdits()
    {
        const auto ranges = ryvo::parseAddressRanges({QStringLiteral("10.2.0.0/24"), QStringLiteral("192.168.4.0/22")});
        QVERIFY(ranges);
        QVERIFY(Preferences::setAddressRanges(*ranges));
        QCOMPARE(*Preferences::addressRanges(), *ranges);
        QVERIFY(Preferences::setAddressRanges({}));
        QVERIFY(!QSettings().contains(QLatin1String(Preferences::kAddressRangesKey)));

        QFile file(QSettings().fileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\naddressranges=10.2.0.0/24, 10.0.0.0/8, 10.2.0.128/25, 10.3.0.0/24\n");
        file.close();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^address range ignored: .*10\\.0\\.0\\.0/8")));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^address range ignored: .*overlaps 10\\.2\\.0\\.0/24")));
        const auto read = Preferences::addressRanges();
        QVERIFY(read);
        QCOMPARE(ryvo::addressRangeTexts(*read), (QStringList{QStringLiteral("10.2.0.0/24"), QStringLiteral("10.3.0.0/24")}));
    }

    void passingOnIsOnUntilTurnedOff()
    {
        // init() has cleared the settings, so the first read finds nothing stored and shows the
        // default.
        QCOMPARE(*Preferences::passOnAddresses(), true);
        QVERIFY(Preferences::setPassOnAddresses(false));
        QCOMPARE(*Preferences::passOnAddresses(), false);
    }

    void hostAddressCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason"); // a pattern of the reason; empty: accepted
        QTest::newRow("private") << QStringLiteral("192.168.1.20") << QString();
        QTest::newRow("other subnet") << QStringLiteral("10.201.1.2") << QString();
        QTest::newRow("loopback") << QStringLiteral("127.0.0.1") << QString();
        QTest::newRow("empty") << QString() << QStringLiteral("^not an IPv4 address in the dotted form");
        QTest::newRow("short form") << QStringLiteral("10.3") << QStringLiteral("^not an IPv4 address in the dotted form .*: 10\\.3$");
        QTest::newRow("number") << QStringLiteral("167772163") << QStringLiteral("^not an IPv4 address");
        // Refused rather than read, since some parsers take a leading zero as octal and would make
        // 010 an 8.
        QTest::newRow("leading zero") << QStringLiteral("010.0.0.3") << QStringLiteral("^not an IPv4 address");
        QTest::newRow("out of range") << QStringLiteral("10.0.0.256") << QStringLiteral("^not an IPv4 address");
        // The text is not trimmed for the user: one blank after the last digit is enough to refuse
        // it.
        QTest::newRow("blank inside") << QStringLiteral("10.0.0.3 ") << QStringLiteral("^not an IPv4 address");
        QTest::newRow("host name") << QStringLiteral("printer.local") << QStringLiteral("^not an IPv4 address");
        QTest::newRow("IPv6") << QStringLiteral("fe80::1") << QStringLiteral("^not an IPv4 address");
        // From here on the form is right and the address is refused for its meaning, so the reason
        // differs from the rows above.
        QTest::newRow("unspecified") << QStringLiteral("0.0.0.0") << QStringLiteral("^not the address of a device: 0\\.0\\.0\\.0$");
        QTest::newRow("broadcast") << QStringLiteral("255.255.255.255") << QStringLiteral("^a broadcast address");
        QTest::newRow("the discovery group") << QStringLiteral("239.101.101.101") << QStringLiteral("^a multicast group");
    }

    void hostAddressCheck()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        const ryvo::Result<void> checked = ryvo::checkHostIPv4(text);
        if (reason.isEmpty()) {
            QVERIFY2(checked, qPrintable(checked ? QString() : checked.error()));
            return;
        }
        QVERIFY(!checked);
        // A pattern is searched for instead of comparing whole texts, so a row fixes only the part
        // of the reason it is about.
        QVERIFY2(QRegularExpression(reason).match(checked.error()).hasMatch(), qPrintable(checked.error()));
    }

private:
    std::unique_ptr<ryvo::test::TestEnvironment> m_environment;
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
