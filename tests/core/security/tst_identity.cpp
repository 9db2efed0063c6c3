/*
 * Exercises the identity file of a device, one PEM text holding a private key and then its
 * certificate, and the helpers that turn it into TLS settings, fingerprints and verification
 * codes. The file tests each work in a temporary folder of their own: they let Identity::open() or
 * Identity::renew() act on the path from Identity::filePath() and then compare the result, the
 * permission bits and the bytes on disk. Where a log line is part of the expected behaviour it is
 * registered before the call, since a registered line that does not come fails the test. The
 * remaining tests call the helpers on generated or literal values and need no folder.
 */
#include "security/fingerprint.h"
#include "security/identity.h"
#include "security/tlssettings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSslError>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ryvo;

namespace {

// Gives the permission bits alone, without the file type. A path that cannot be examined gives 0,
// which equals none of the modes compared here, so a missing file fails the comparison.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// A file that cannot be opened gives an empty array, the same as an empty file does.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestIdentity : public QObject
{
    Q_OBJECT

private slots:
    void madeOnceThenReused();
    void widerPermissionsAreNarrowed();
    // QTest pairs a slot with the one of the same name ending in _data and runs it once for each
    // row made there. Both names have to change together.
    void damagedFilesAreReportedAndLeftInPlace_data();
    void damagedFilesAreReportedAndLeftInPlace();
    void renewKeepsTheOldOneAside();
    void fifoIsRefusedAtOnce();
    void folderIsTheOwnersAloneWhateverTheUmask();
    void theTlsBackendTakesTheIdentity();
    void verificationCodeIsTheSameOnBothSides();
    void onlyErrorsOfAnUnvouchedCertificateAreIgnored_data();
    void onlyErrorsOfAnUnvouchedCertificateAreIgnored();
};

// The first open() creates and the second must find what the first wrote. That the identity is the
// same is shown twice: by its fingerprint and by the untouched bytes of the file.
void TestIdentity::madeOnceThenReused()
{
    QTemporaryDir folder;
    // This subfolder does not exist yet, so open() has to create it before it can write the file.
    const QString data = folder.filePath(QStringLiteral("data"));
    // A SHA-256 has 32 bytes, hence 64 hex digits in the line. The pattern stops before the
    // folder, whose name is different in each run.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^new identity [0-9a-f]{64} in ")));
    const Result<Identity::Opened> first = Identity::open(data);
    QVERIFY2(first, qPrintable(first.error()));
    QVERIFY(first->created);
    QVERIFY(isFingerprint(first->identity.fingerprint()));
    const QString path = Identity::filePath(data);
    QCOMPARE(modeOf(path), mode_t(0600));
    const QByteArray written = contentsOf(path);

    const Result<Identity::Opened> again = Identity::open(data);
    QVERIFY2(again, qPrintable(again.error()));
    QVERIFY(!again->created);
    QCOMPARE(again->identity.fingerprint(), first->identity.fingerprint());
    // Equal bytes mean that the second open() did not write a new key or certificate over the
    // first.
    QCOMPARE(contentsOf(path), written);
    // The fingerprint is the SHA-256 of the certificate, as any TLS peer computes it.
    QCOMPARE(first->identity.fingerprint(),
             QString::fromLatin1(first->identity.certificate().digest(QCryptographicHash::Sha256).toHex()));
}

void TestIdentity::widerPermissionsAreNarrowed()
{
    QTemporaryDir folder;
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^new identity ")));
    QVERIFY(Identity::open(folder.path()));
    const QString path = Identity::filePath(folder.path());
    // 0644 is 0600 with reading added for group and others, the state the next open() has to
    // correct.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    // Anchored at its end alone, because what stands before these words is left open.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("readable by others; now by its owner alone$")));
    QVERIFY(Identity::open(folder.path()));
    QCOMPARE(modeOf(path), mode_t(0600));
}

// open() must look at the kind of file before it reads from it. The call runs on another thread,
// so that a regression shows as a failed test and not as a run that hangs.
void TestIdentity::fifoIsRefusedAtOnce()
{
    QTemporaryDir folder;
    const QString path = Identity::filePath(folder.path());
    const QByteArray native = QFile::encodeName(path);
    QVERIFY(::mkfifo(native.constData(), 0600) == 0);
    // Opening the FIFO for reading would wait for a writer for ever: the open runs aside, and a
    // writer that ends the wait is opened only when it did not come back.
    auto opened = std::async(std::launch::async, [&] { return Identity::open(folder.path()); });
    // The 20 seconds are spent only when the call is stuck; a finished call goes on at once.
    if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Opening the other end lets the blocked reader go on, and closing it gives that reader
        // the end of the file. Without this the test could not even fail: QFAIL returns, and the
        // destructor of a future made by std::async waits for its thread.
        const int writer = ::open(native.constData(), O_WRONLY);
        ::close(writer);
        QFAIL("the identity file, a FIFO, was waited on");
    }
    const Result<Identity::Opened> result = opened.get();
    QVERIFY(!result);
    QVERIFY2(result.error().contains(QStringLiteral("not a regular file")), qPrintable(result.error()));
    QVERIFY2(result.error().contains(QStringLiteral("The secure channel is off")), qPrintable(result.error()));
    // Left as it was.
    struct stat info {};
    // lstat() looks at the entry itself, so a link or a regular file put in place of the FIFO
    // would be noticed.
    QVERIFY(::lstat(native.constData(), &info) == 0 && S_ISFIFO(info.st_mode));
}

// Both levels of share/ryvo are missing at the start. Under umask 022 a folder made with the usual
// 0777 would end as 0755, open to others, so 0700 shows that the narrower mode was asked for.
void TestIdentity::folderIsTheOwnersAloneWhateverTheUmask()
{
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("share/ryvo"));
    // The umask belongs to the whole process. The outcome is kept in a bool and checked after the
    // old mask is back, because a failing QVERIFY returns at once and would leave 022 for the
    // tests that follow.
    const mode_t previous = ::umask(022);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^new identity ")));
    const bool opened = bool(Identity::open(data));
    ::umask(previous);
    QVERIFY(opened);
    QCOMPARE(modeOf(data), mode_t(0700));
    QCOMPARE(modeOf(folder.filePath(QStringLiteral("share"))), mode_t(0700));
    QCOMPARE(modeOf(Identity::filePath(data)), mode_t(0600));
}

// Each row is the full content of a file and the words its refusal must contain. The rows are cut
// and joined from two generated identities, so the parts are well formed and the one fault in each
// is the intended one.
void TestIdentity::damagedFilesAreReportedAndLeftInPlace_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");

    const Result<Identity> one = Identity::generate();
    const Result<Identity> other = Identity::generate();
    QVERIFY(one && other);
    const QByteArray onePem = one->pem();
    // The key stands before the certificate: everything left of this position is the key,
    // everything from it on is the certificate.
    const qsizetype split = onePem.indexOf("-----BEGIN CERTIFICATE-----");
    QTest::newRow("garbage") << QByteArray("not an identity\n") << QStringLiteral("no private key in it");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("no private key in it");
    QTest::newRow("key without certificate") << onePem.left(split) << QStringLiteral("no certificate in it");
    QTest::newRow("another device's certificate")
        << (onePem.left(split) + other->pem().mid(other->pem().indexOf("-----BEGIN CERTIFICATE-----")))
        << QStringLiteral("the key is not the certificate's");
    QByteArray cut = onePem;
    // The closing line of a certificate has 25 characters, so 40 bytes take it away together with
    // the end of the encoded data. The key before it stays whole, which is why the reason names
    // the certificate.
    cut.truncate(onePem.size() - 40);
    QTest::newRow("cut short") << cut << QStringLiteral("no certificate in it");
}

void TestIdentity::damagedFilesAreReportedAndLeftInPlace()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = Identity::filePath(folder.path());
    {
        // The inner block closes the file, so its bytes are on disk before open() reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    const Result<Identity::Opened> opened = Identity::open(folder.path());
    QVERIFY(!opened);
    QVERIFY2(opened.error().contains(reason), qPrintable(opened.error()));
    // The message has to tell a person which file is meant and which option makes a new identity,
    // since open() does not replace the damaged one by itself.
    QVERIFY2(opened.error().contains(path) && opened.error().contains(QStringLiteral("--new-identity")),
             qPrintable(opened.error()));
    QCOMPARE(contentsOf(path), contents);
}

// renew() has to work even when the present file is unreadable as an identity, so the old bytes
// are moved aside as they are.
void TestIdentity::renewKeepsTheOldOneAside()
{
    QTemporaryDir folder;
    const QString path = Identity::filePath(folder.path());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("damaged");
    }
    const Result<Identity> renewed = Identity::renew(folder.path());
    QVERIFY2(renewed, qPrintable(renewed.error()));
    QCOMPARE(contentsOf(path + QStringLiteral(".old")), QByteArray("damaged"));
    QCOMPARE(modeOf(path), mode_t(0600));
    const Result<Identity::Opened> opened = Identity::open(folder.path());
    QVERIFY2(opened, qPrintable(opened.error()));
    // Opened from disk, the identity is the one renew() returned: it was written, not just handed
    // back.
    QCOMPARE(opened->identity.fingerprint(), renewed->fingerprint());
}

void TestIdentity::theTlsBackendTakesTheIdentity()
{
    const Result<Identity> identity = Identity::generate();
    QVERIFY2(identity, qPrintable(identity.error()));
    const QSslConfiguration configuration = tls::configuration(*identity);
    QVERIFY(!configuration.privateKey().isNull());
    // Computed from the certificate inside the TLS settings, so it shows that the certificate that
    // goes to the peer is the one the fingerprint names.
    QCOMPARE(certificateFingerprint(configuration.localCertificate().toDer()), identity->fingerprint());
    QCOMPARE(configuration.protocol(), QSsl::TlsV1_3OrLater);
    QCOMPARE(configuration.peerVerifyMode(), QSslSocket::VerifyPeer);
}

void TestIdentity::verificationCodeIsTheSameOnBothSides()
{
    const QString a = QString(64, QLatin1Char('a'));
    const QString b = QStringLiteral("0123456789abcdef").repeated(4);
    const QString code = verificationCode(a, b);
    // Five groups of four digits with single spaces, 24 characters in all.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}( \\d{4}){4}$")).match(code).hasMatch(), qPrintable(code));
    // Each side passes its own fingerprint first, so swapping the arguments must not change the
    // code; otherwise two people could not compare it.
    QCOMPARE(verificationCode(b, a), code);
    QVERIFY(verificationCode(a, QString(64, QLatin1Char('c'))) != code);
    QCOMPARE(verificationCode(a, QStringLiteral("not a fingerprint")), QString());
    QCOMPARE(groupedFingerprint(b).count(QLatin1Char('\n')), 1);
    // Taking out the spaces and the one line break gives back all 64 digits: grouping loses and
    // reorders nothing.
    QCOMPARE(groupedFingerprint(b).remove(QLatin1Char(' ')).remove(QLatin1Char('\n')), b);
}

// A list may be ignored when each error in it says no more than that nobody vouches for the
// certificate or that its name or dates do not fit. One error of another kind makes the whole list
// count, as the row with the bad signature shows.
void TestIdentity::onlyErrorsOfAnUnvouchedCertificateAreIgnored_data()
{
    QTest::addColumn<QList<QSslError::SslError>>("errors");
    QTest::addColumn<bool>("ignored");
    QTest::newRow("none") << QList<QSslError::SslError>{} << true;
    QTest::newRow("self-signed") << QList<QSslError::SslError>{QSslError::SelfSignedCertificate} << true;
    QTest::newRow("self-signed, host name, expired")
        << QList<QSslError::SslError>{QSslError::SelfSignedCertificate, QSslError::HostNameMismatch, QSslError::CertificateExpired}
        << true;
    QTest::newRow("no certificate") << QList<QSslError::SslError>{QSslError::NoPeerCertificate} << false;
    QTest::newRow("self-signed and a bad signature")
        << QList<QSslError::SslError>{QSslError::SelfSignedCertificate, QSslError::CertificateSignatureFailed} << false;
    QTest::newRow("revoked") << QList<QSslError::SslError>{QSslError::CertificateRevoked} << false;
}

void TestIdentity::onlyErrorsOfAnUnvouchedCertificateAreIgnored()
{
    QFETCH(QList<QSslError::SslError>, errors);
    QFETCH(bool, ignored);
    // The rows hold plain error codes; the function under test takes QSslError objects, so each
    // code is wrapped in one.
    QList<QSslError> list;
    for (const QSslError::SslError error : errors)
        list.append(QSslError(error));
    QCOMPARE(tls::onlyUnvouchedErrors(list), ignored);
}

QTEST_GUILESS_MAIN(TestIdentity)
#include "tst_identity.moc"
