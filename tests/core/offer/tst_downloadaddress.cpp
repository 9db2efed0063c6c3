/*
 * Checks that the link made for a file name leads back to exactly that name, whatever special
 * characters it holds. One test compares downloadAddress() with the expected encoded text and
 * feeds the encoded path to OfferRequestHandler::requestedName(), the decoder on the server side.
 * The other writes real files, offers them through ListDownloads and lets curl fetch the link from
 * a FileOfferServer on the loopback address. That server answers on the test's own thread, so the
 * event loop has to run while curl works.
 */
#include "offer/downloadaddress.h"
#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo;

class TestDownloadAddress : public QObject
{
    Q_OBJECT

private slots:
    void address_data();
    void address();
    void fetchesExactlyThatFile_data();
    void fetchesExactlyThatFile();
};

void TestDownloadAddress::address_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // address() passes no port, so the 2024 in the expected links is the default of
    // downloadAddress().
    QTest::newRow("plain") << QStringLiteral("report.pdf") << QStringLiteral("http://192.168.1.20:2024/report.pdf");
    QTest::newRow("blank") << QStringLiteral("my file.txt") << QStringLiteral("http://192.168.1.20:2024/my%20file.txt");
    QTest::newRow("question mark") << QStringLiteral("why?.txt") << QStringLiteral("http://192.168.1.20:2024/why%3F.txt");
    QTest::newRow("hash") << QStringLiteral("#1.txt") << QStringLiteral("http://192.168.1.20:2024/%231.txt");
    // The name itself contains "%25". Its percent sign has to be escaped again, giving "%2525", so
    // that decoding once returns "100%25.txt" and not "100%.txt".
    QTest::newRow("percent") << QStringLiteral("100%25.txt") << QStringLiteral("http://192.168.1.20:2024/100%2525.txt");
    QTest::newRow("slash") << QStringLiteral("../etc/passwd") << QStringLiteral("http://192.168.1.20:2024/..%2Fetc%2Fpasswd");
    QTest::newRow("non-ASCII") << QStringLiteral("café.txt") << QStringLiteral("http://192.168.1.20:2024/caf%C3%A9.txt");
    QTest::newRow("plus and ampersand") << QStringLiteral("a+b&c.txt") << QStringLiteral("http://192.168.1.20:2024/a%2Bb%26c.txt");
}

void TestDownloadAddress::address()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);

    const QUrl url = downloadAddress(QStringLiteral("192.168.1.20"), name);
    QVERIFY2(url.isValid(), qPrintable(url.errorString()));
    QCOMPARE(QString::fromLatin1(url.toEncoded()), expected);
    QVERIFY(!url.hasQuery());
    QVERIFY(!url.hasFragment());
    // The offer server decodes the path back to exactly the name.
    const std::optional<QString> decoded = OfferRequestHandler::requestedName(url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
    QVERIFY(decoded);
    QCOMPARE(*decoded, name);
}

void TestDownloadAddress::fetchesExactlyThatFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("question mark") << QStringLiteral("why?.txt");
    QTest::newRow("hash") << QStringLiteral("#1 draft.txt");
    QTest::newRow("percent") << QStringLiteral("100%25 sure.txt");
    QTest::newRow("blanks") << QStringLiteral("  two  blanks .txt");
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße 📄.txt");
}

// A decoy named like the prefix before the special character must not be what is served.
void TestDownloadAddress::fetchesExactlyThatFile()
{
    QFETCH(QString, name);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A failed check in here returns from the lambda only; the failure is recorded, but the test
    // goes on.
    const auto write = [&](const QString &fileName, const QByteArray &bytes) {
        QFile file(dir.filePath(fileName));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        QCOMPARE(file.write(bytes), bytes.size());
    };
    const QByteArray content = "the file named " + name.toUtf8();
    write(name, content);
    // The part before the first special character: "why?.txt" gives "why", "100%25 sure.txt" gives
    // "100". A name that starts with such a character, like "#1 draft.txt", gives an empty string
    // and gets no decoy.
    const QString decoy = name.section(QRegularExpression(QStringLiteral("[?#% ]")), 0, 0);
    if (!decoy.isEmpty() && decoy != name)
        write(decoy, "decoy");

    ListDownloads downloads;
    // The decoy is offered ahead of the real file, so a request cut off at the special character
    // would find it and return the wrong bytes.
    if (!decoy.isEmpty() && decoy != name)
        downloads.append(dir.filePath(decoy), QStringLiteral("127.0.0.1"));
    downloads.append(dir.filePath(name), QStringLiteral("127.0.0.1"));
    // Port 0 lets the system choose, so serverPort() is asked only after the start.
    FileOfferServer server(downloads, 0, QHostAddress(QHostAddress::LocalHost));
    QVERIFY(server.startHttpServer());

    const QUrl url = downloadAddress(QStringLiteral("127.0.0.1"), name, server.serverPort());
    const QString body = dir.filePath(QStringLiteral("downloaded"));
    QProcess curl;
    QSignalSpy finished(&curl, &QProcess::finished);
    // The body goes to a file and the status code to stdout, so the two can be checked apart.
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), body, QStringLiteral("-w"),
                                        QStringLiteral("%{http_code}"), QString::fromLatin1(url.toEncoded())});
    QVERIFY2(finished.wait(60'000), "curl did not finish");
    QCOMPARE(curl.readAllStandardOutput(), QByteArray("200"));
    QFile downloaded(body);
    QVERIFY(downloaded.open(QIODevice::ReadOnly));
    QCOMPARE(downloaded.readAll(), content);
}

QTEST_GUILESS_MAIN(TestDownloadAddress)
#include "tst_downloadaddress.moc"
