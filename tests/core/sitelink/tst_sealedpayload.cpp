/*
 * Checks sealing and opening of signed, encrypted payloads from both sides: what sealed::seal()
 * makes is opened by sealed::open() and by the openssl tool, and what the tool makes is opened by
 * sealed::open(). Three identities and Bob's pinned certificates are made once in initTestCase()
 * and shared by the tests, most of which play Alice writing to Bob. Payloads that seal() refuses
 * to make, such as one with a false sender inside, are built with the tool instead. The tests need
 * an openssl program on the path with CMS support.
 */
#include "security/fingerprint.h"
#include "security/identity.h"
#include "sitelink/replayguard.h"
#include "sitelink/sealedpayload.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo;
using Status = sealed::Opened::Status;

namespace {

// The pins hold certificates in this form and seal() takes the recipient's in it, so both sides of
// a test use the same bytes.
QByteArray derOf(const Identity &identity)
{
    return identity.certificate().toDer();
}

// The exit code stays -1 unless the program ended normally, so a comparison with 0 also catches a
// failed start, a timeout and a crash.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the tool ends, for 30 seconds at most. On a timeout or a failed start the default
// Run comes back with no output, and QProcess kills what is still running as it is destroyed.
Run openssl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    Run run;
    if (!process.waitForFinished(30'000))
        return run;
    // After a crash exitCode() means nothing, so it is replaced by -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The file is closed on return, which flushes it before the tool is started to read it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty one both give an empty array; the callers treat either
// as failure.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Seals and opens payloads between real identities, and checks the structure with the openssl
// tool, which no one here wrote: it reads what is sealed, and what it seals opens.
class TestSealedPayload : public QObject
{
    Q_OBJECT

    std::optional<Identity> m_alice, m_bob, m_carol;
    PinnedCertificates m_bobPins; // what Bob has pinned: Alice and Carol

    // The identifier and time are fixed, so two calls with the same `id` give equal contents;
    // tests seal one and compare the result with another.
    SealedContent aliceToBob(const QString &id = QStringLiteral("m-1")) const
    {
        return SealedContent{m_alice->fingerprint(), m_bob->fingerprint(), id, 1'700'000'000'123,
                             QJsonObject{{QStringLiteral("text"), QStringLiteral("the plan is secret")}}};
    }

    // QVERIFY returns without a value and cannot stand in a function with a result, so a failure
    // is logged and comes back as an empty array.
    QByteArray sealOrFail(const Identity &from, const Identity &to, const SealedContent &content)
    {
        Result<QByteArray> payload = sealed::seal(from, derOf(to), content);
        if (!payload)
            qWarning("seal failed: %s", qPrintable(payload.error()));
        return payload.value_or(QByteArray());
    }

    // Signs `json` with `signer` and encrypts it to `recipient` with the openssl tool; `options`
    // follow the recipient in its encryption (a key wrap, a derivation for that recipient).
    QByteArray sealWithTool(const Identity &signer, const Identity &recipient, const QByteArray &json,
                            const QStringList &options = {})
    {
        // Holds the signer's private key and the intermediate files for the length of this call,
        // and is removed with them on return.
        QTemporaryDir dir;
        const QString content = dir.filePath(QStringLiteral("content")), key = dir.filePath(QStringLiteral("signer.pem")),
                      to = dir.filePath(QStringLiteral("to.pem")), inner = dir.filePath(QStringLiteral("signed.der")),
                      outer = dir.filePath(QStringLiteral("sealed.der"));
        if (!writeFile(content, json) || !writeFile(key, signer.pem()) || !writeFile(to, recipient.certificate().toPem()))
            return {};
        // -nodetach puts the content inside the signed object, so that encrypting that object
        // carries both, and -binary keeps the tool from translating line endings. The signer's PEM
        // serves as certificate and as key, so pem() must hold both.
        const Run signing = openssl({QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"),
                                     QStringLiteral("-nodetach"), QStringLiteral("-in"), content, QStringLiteral("-signer"), key,
                                     QStringLiteral("-inkey"), key, QStringLiteral("-outform"), QStringLiteral("DER"),
                                     QStringLiteral("-out"), inner});
        // The type given for the encrypted content says that a signed object lies within, not
        // plain data. The GCM cipher makes this an authenticated envelope.
        const Run encrypting = openssl(QStringList{QStringLiteral("cms"), QStringLiteral("-encrypt"), QStringLiteral("-binary"),
                                                   QStringLiteral("-aes-256-gcm"), QStringLiteral("-econtent_type"),
                                                   QStringLiteral("pkcs7-signedData"), QStringLiteral("-in"), inner,
                                                   QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"), outer,
                                                   QStringLiteral("-recip"), to}
                                       + options);
        // Both commands have run by now, so the warning carries the words of both.
        if (signing.exitCode != 0 || encrypting.exitCode != 0) {
            qWarning("openssl: %s %s", signing.err.constData(), encrypting.err.constData());
            return {};
        }
        return readFile(outer);
    }

private slots:
    // Qt Test runs none of the tests if this fails, which is why they dereference the three
    // identities without checking them.
    void initTestCase()
    {
        for (auto *slot : {&m_alice, &m_bob, &m_carol}) {
            Result<Identity> made = Identity::generate();
            QVERIFY2(made.has_value(), made.has_value() ? "" : qPrintable(made.error()));
            slot->emplace(*made);
        }
        m_bobPins.insert(m_alice->fingerprint(), derOf(*m_alice));
        m_bobPins.insert(m_carol->fingerprint(), derOf(*m_carol));
    }

    void roundTrip()
    {
        const SealedContent content = aliceToBob();
        const QByteArray payload = sealOrFail(*m_alice, *m_bob, content);
        QVERIFY(!payload.isEmpty());
        QVERIFY(!payload.contains("the plan is secret"));
        // The sender must not be readable from outside either: the fingerprint, as text, belongs
        // in the encrypted part.
        QVERIFY(!payload.contains(m_alice->fingerprint().toLatin1()));
        const sealed::Opened opened = sealed::open(payload, *m_bob, m_bobPins);
        QCOMPARE(opened.status, Status::Opened);
        QCOMPARE(opened.content, content);
        QCOMPARE(opened.signer, m_alice->fingerprint());
    }

    // The sender named must be the identity that signs, and the recipient named must own the
    // certificate encrypted to. Each half of the test breaks one of the two and leaves the other
    // true.
    void sealRefusesContentThatLies()
    {
        SealedContent content = aliceToBob();
        content.from = m_carol->fingerprint();
        QVERIFY(!sealed::seal(*m_alice, derOf(*m_bob), content).has_value());
        content = aliceToBob();
        QVERIFY(!sealed::seal(*m_alice, derOf(*m_carol), content).has_value());
    }

    // `kind` picks the case in refused() that builds the payload, so the numbers here and there
    // must be kept in step.
    void refused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Status>("status");
        QTest::newRow("signed by an identity not pinned") << 0 << Status::UnknownSender;
        QTest::newRow("encrypted to someone else") << 1 << Status::NotForUs;
        QTest::newRow("signed by a pinned peer in another's name") << 2 << Status::SenderMismatch;
        QTest::newRow("addressed inside to someone else") << 3 << Status::NotNamedRecipient;
        QTest::newRow("not cms at all") << 4 << Status::Unreadable;
        QTest::newRow("signed content not a content object") << 5 << Status::BadContent;
        QTest::newRow("trailing bytes") << 6 << Status::Unreadable;
    }

    void refused()
    {
        QFETCH(int, kind);
        QFETCH(Status, status);
        Result<Identity> mallory = Identity::generate();
        QVERIFY(mallory.has_value());
        QByteArray payload;
        switch (kind) {
        // The content names its true signer, so seal() accepts it, and the missing pin is all that
        // is wrong.
        case 0: {
            SealedContent content = aliceToBob();
            content.from = mallory->fingerprint();
            payload = sealOrFail(*mallory, *m_bob, content);
            break;
        }
        // Sealed properly to Carol but opened with Bob's key, which is not among the recipients.
        case 1: {
            SealedContent content = aliceToBob();
            content.to = m_carol->fingerprint();
            payload = sealOrFail(*m_alice, *m_carol, content);
            break;
        }
        // Carol is pinned and her signature is good, but the content names Alice. The tool signs
        // it because seal() would refuse.
        case 2: payload = sealWithTool(*m_carol, *m_bob, sealed::encodeContent(aliceToBob())); break;
        // The envelope is Bob's to decrypt while the content inside names Carol, so the recipient
        // has to be checked again after decryption.
        case 3: {
            SealedContent content = aliceToBob();
            content.to = m_carol->fingerprint();
            payload = sealWithTool(*m_alice, *m_bob, sealed::encodeContent(content));
            break;
        }
        case 4: payload = QByteArrayLiteral("{\"text\":\"hello\"}"); break;
        // Signature and encryption are in order here; the JSON lacks the sender, recipient,
        // identifier, time and body.
        case 5: payload = sealWithTool(*m_alice, *m_bob, QByteArrayLiteral("{\"text\":\"hello\"}")); break;
        // One zero byte after a complete structure: the reader must use up the whole input, not
        // stop at the end of the first object.
        case 6: payload = sealOrFail(*m_alice, *m_bob, aliceToBob()) + '\0'; break;
        }
        QVERIFY(!payload.isEmpty());
        const sealed::Opened opened = sealed::open(payload, *m_bob, m_bobPins);
        QCOMPARE(opened.status, status);
        // A refusal hands out no content, even where the payload had to be decrypted to find the
        // mismatch.
        QCOMPARE(opened.content, SealedContent());
        QVERIFY(!sealed::describe(opened.status).isEmpty());
    }

    // A payload sealed by another implementation of the same standard opens: the format is CMS,
    // not something of our own.
    void payloadSealedByTheTool_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<Status>("status");
        QTest::newRow("the tool's defaults") << QStringList() << Status::Opened;
        QTest::newRow("SHA-256 derivation") << QStringList{QStringLiteral("-keyopt"), QStringLiteral("ecdh_kdf_md:sha256")}
                                            << Status::Opened;
        // Only the wrapping of the content key changes; the content itself is still encrypted with
        // AES-256-GCM.
        QTest::newRow("AES-128 key wrap") << QStringList{QStringLiteral("-wrap"), QStringLiteral("aes128-wrap")} << Status::Opened;
        // Shapes this link never writes are not handed to the decryption at all.
        QTest::newRow("cofactor agreement") << QStringList{QStringLiteral("-keyopt"), QStringLiteral("ecdh_cofactor_mode:1")}
                                            << Status::NotForUs;
        QTest::newRow("padded key wrap") << QStringList{QStringLiteral("-wrap"), QStringLiteral("id-aes256-wrap-pad")}
                                         << Status::NotForUs;
    }

    void payloadSealedByTheTool()
    {
        QFETCH(QStringList, options);
        QFETCH(Status, status);
        const QByteArray payload = sealWithTool(*m_alice, *m_bob, sealed::encodeContent(aliceToBob()), options);
        // Shows that the tool could make this shape at all, so that a NotForUs below is the answer
        // of open() and not a failed command.
        QVERIFY(!payload.isEmpty());
        const sealed::Opened opened = sealed::open(payload, *m_bob, m_bobPins);
        QCOMPARE(opened.status, status);
        QCOMPARE(opened.content, status == Status::Opened ? aliceToBob() : SealedContent());
    }

    // A flipped bit in the envelope's unauthenticated framing (a version number) may still open,
    // but never to other content or from another signer (and then it is a replay); anywhere in
    // the encrypted content or its tag it is refused.
    void tamperedBytesChangeNothing()
    {
        const QByteArray payload = sealOrFail(*m_alice, *m_bob, aliceToBob());
        QVERIFY(!payload.isEmpty());
        for (qsizetype i = 0; i < payload.size(); ++i) {
            QByteArray tampered = payload;
            // Each round changes the lowest bit of a single byte in a new copy, so 0x30 becomes
            // 0x31 and the flips never add up.
            tampered[i] = char(tampered[i] ^ 0x01);
            const sealed::Opened opened = sealed::open(tampered, *m_bob, m_bobPins);
            if (opened.status != Status::Opened)
                continue;
            // The encrypted content and its tag come after the recipient's part, so no flip in the
            // second half may open: in a payload of 2000 bytes, those at 1000 to 1999.
            if (i >= payload.size() / 2)
                QFAIL(qPrintable(QStringLiteral("a payload with byte %1 of %2 flipped opened").arg(i).arg(payload.size())));
            QCOMPARE(opened.content, aliceToBob());
            QCOMPARE(opened.signer, m_alice->fingerprint());
        }
        // With the last byte gone the lengths inside promise more than is there, so this fails as
        // a structure, before any key is tried.
        QCOMPARE(sealed::open(payload.left(payload.size() - 1), *m_bob, m_bobPins).status, Status::Unreadable);
    }

    void replayIsRefusedByTheGuard()
    {
        const QByteArray payload = sealOrFail(*m_alice, *m_bob, aliceToBob());
        ReplayGuard guard;
        // Counted from the content's own fixed time, one second on, so the guard's age limit does
        // not depend on the day of the run.
        const qint64 now = aliceToBob().sentAt + 1000;
        QList<ReplayGuard::Verdict> verdicts;
        for (int i = 0; i < 2; ++i) {
            // Opening keeps no memory of earlier payloads, so it succeeds both times; only the
            // guard, asked with the verified signer and the identifier, tells the second from the
            // first.
            const sealed::Opened opened = sealed::open(payload, *m_bob, m_bobPins);
            QCOMPARE(opened.status, Status::Opened);
            verdicts.append(guard.admit(opened.signer, opened.content.id, opened.content.sentAt, now));
        }
        QCOMPARE(verdicts, (QList<ReplayGuard::Verdict>{ReplayGuard::Verdict::Fresh, ReplayGuard::Verdict::Replayed}));
    }

    // The openssl tool reads the structure: an authenticated envelope with one recipient, whose
    // content it cannot show; with Bob's key it decrypts a signed object that verifies against
    // Alice's certificate.
    void theToolReadsTheStructure()
    {
        const QByteArray payload = sealOrFail(*m_alice, *m_bob, aliceToBob());
        QTemporaryDir dir;
        const QString sealedPath = dir.filePath(QStringLiteral("sealed.der")), bobPath = dir.filePath(QStringLiteral("bob.pem")),
                      alicePath = dir.filePath(QStringLiteral("alice.pem")), innerPath = dir.filePath(QStringLiteral("inner.der"));
        QVERIFY(writeFile(sealedPath, payload) && writeFile(bobPath, m_bob->pem())
                && writeFile(alicePath, m_alice->certificate().toPem()));
        const Run print = openssl({QStringLiteral("cms"), QStringLiteral("-cmsout"), QStringLiteral("-print"),
                                   QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"), sealedPath});
        QCOMPARE(print.exitCode, 0);
        QVERIFY2(print.out.contains("contentType: id-smime-ct-authEnvelopedData"), print.out.constData());
        // The recipient is reached by key agreement, as for an elliptic curve key, and not by
        // encrypting the content key with RSA.
        QVERIFY(print.out.contains("d.kari"));
        QVERIFY(print.out.contains("contentType: pkcs7-signedData"));
        // The tool may print the cipher under either of its two names.
        QVERIFY(print.out.contains("aes-256-gcm") || print.out.contains("id-aes256-GCM"));
        QVERIFY(!print.out.contains("the plan is secret"));

        const Run decrypt = openssl({QStringLiteral("cms"), QStringLiteral("-decrypt"), QStringLiteral("-binary"),
                                     QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"), sealedPath,
                                     QStringLiteral("-recip"), bobPath, QStringLiteral("-inkey"), bobPath,
                                     QStringLiteral("-out"), innerPath});
        QVERIFY2(decrypt.exitCode == 0, decrypt.err.constData());
        // -noverify skips the check of a certificate chain. -nointern ignores the certificates
        // carried in the message, so the signature has to match the one from -certfile, which is
        // Alice's.
        const Run verify = openssl({QStringLiteral("cms"), QStringLiteral("-verify"), QStringLiteral("-binary"),
                                    QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"), innerPath,
                                    QStringLiteral("-noverify"), QStringLiteral("-nointern"), QStringLiteral("-certfile"), alicePath});
        QVERIFY2(verify.exitCode == 0, verify.err.constData());
        // Without -out the verified content goes to standard output, so this parses the very bytes
        // that were signed.
        QCOMPARE(sealed::parseContent(verify.out), std::optional<SealedContent>(aliceToBob()));
    }

    // Each row but the last breaks one field and keeps the others in order, so that the field
    // named is what gets the content refused; the last is no object at all.
    void contentFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        // 64 hexadecimal digits have the form of a fingerprint, though no identity owns this one.
        const QByteArray fp(64, 'a');
        QTest::newRow("no id") << QByteArray("{\"from\":\"" + fp + "\",\"to\":\"" + fp + "\",\"time\":1,\"body\":{}}");
        QTest::newRow("empty id") << QByteArray("{\"from\":\"" + fp + "\",\"to\":\"" + fp + "\",\"id\":\"\",\"time\":1,\"body\":{}}");
        QTest::newRow("long id") << QByteArray("{\"from\":\"" + fp + "\",\"to\":\"" + fp + "\",\"id\":\"" + QByteArray(129, 'x')
                                               + "\",\"time\":1,\"body\":{}}");
        QTest::newRow("fractional time") << QByteArray("{\"from\":\"" + fp + "\",\"to\":\"" + fp + "\",\"id\":\"x\",\"time\":1.5,\"body\":{}}");
        QTest::newRow("negative time") << QByteArray("{\"from\":\"" + fp + "\",\"to\":\"" + fp + "\",\"id\":\"x\",\"time\":-1,\"body\":{}}");
        QTest::newRow("sender not a fingerprint") << QByteArray("{\"from\":\"alice\",\"to\":\"" + fp + "\",\"id\":\"x\",\"time\":1,\"body\":{}}");
        QTest::newRow("body not an object") << QByteArray("{\"from\":\"" + fp + "\",\"to\":\"" + fp + "\",\"id\":\"x\",\"time\":1,\"body\":\"hi\"}");
        QTest::newRow("not an object") << QByteArray("[1]");
    }

    void contentFields()
    {
        QFETCH(QByteArray, json);
        QCOMPARE(sealed::parseContent(json), std::nullopt);
    }
};

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestSealedPayload)
#include "tst_sealedpayload.moc"
