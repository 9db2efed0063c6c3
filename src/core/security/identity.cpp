/*
 * Makes, stores and reads back the key pair and certificate that stand for this device. open()
 * reads the file or, when there is none, goes through generate() and writeNewFile(); renew() takes
 * the same two steps, moving the old file aside in between. Generated and stored identities alike
 * pass through fromPem(), which checks the key against the certificate and fills the fields.
 * Failures come back as a Result with a text for the person.
 */
#include "security/identity.h"

#include "common/console.h"
#include "common/privatefiles.h"
#include "security/fingerprint.h"
#include "security/logging.h"
#include "security/openssl.h"

#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <memory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ryvo {

namespace {

using openssl::Bio;
using openssl::bioBytes;
using openssl::Certificate;
using openssl::Key;
using Number = std::unique_ptr<BIGNUM, openssl::Deleter<BIGNUM, BN_free>>;

// Takes the error number instead of reading errno, so that a caller can save it before clean-up
// calls such as unlink() overwrite it.
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes `bytes` to a new file `path` (mode 0600, never over an existing one) and flushes it and
// its folder to the disk.
Result<void> writeNewFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    // A leftover of an interrupted run would make the O_EXCL below fail, so the name is cleared
    // first.
    const QByteArray temporary = native + ".new";
    ::unlink(temporary.constData());
    // Created with 0600 from the start, so the key is at no moment on disk with wider permissions;
    // the umask can only take bits away.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return failure(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + systemError(errno));
    qsizetype written = 0;
    // write() may take fewer bytes than offered: with 1000 of 1500 taken, the next round offers
    // the 500 from offset 1000.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const int writeError = written == bytes.size() ? 0 : errno;
    // The content must be on the disk before the final name points to it, or a crash could leave
    // an identity file with bytes missing.
    const bool synced = writeError == 0 && ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced) {
        ::unlink(temporary.constData());
        return failure(QStringLiteral("cannot write ") + path + QStringLiteral(": ")
                       + systemError(writeError ? writeError : syncError));
    }
    // A link, unlike a rename, fails when the name exists: an identity written meanwhile by
    // another copy of the program is kept, not replaced.
    if (::link(temporary.constData(), native.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failure(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + systemError(error));
    }
    ::unlink(temporary.constData());
    // The new name is an entry in the folder, which needs its own fsync() to survive a crash. A
    // failure here is not reported, as the file is already in place.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

QString damaged(const QString &path, const QString &what)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not taken
    // for a place to fill.
    return QStringLiteral("the identity file %1 is damaged (%2); it is left as it is. The secure channel is off "
                          "until a new identity is made: start the program once with --new-identity")
        .arg(path, what);
}

} // namespace

Result<Identity> Identity::generate()
{
    Key key(EVP_EC_gen("P-256"));
    if (!key)
        return failure(QStringLiteral("cannot make a key pair: ") + openssl::lastError());
    Certificate certificate(X509_new());
    if (!certificate)
        return failure(QStringLiteral("cannot make a certificate: ") + openssl::lastError());
    X509 *x = certificate.get();

    // A random serial number of 127 bits, positive as the certificate format requires.
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return failure(QStringLiteral("cannot draw a serial number: ") + openssl::lastError());
    // Clears the top bit, which DER reads as the sign: a first byte of 0xC3 becomes 0x43.
    serial[0] &= 0x7f;
    Number serialNumber(BN_bin2bn(serial, sizeof serial, nullptr));
    // Points into the certificate, which keeps owning it: the entry added below changes the
    // subject in place, and the same name then becomes the issuer, as self-signing needs.
    X509_NAME *name = X509_get_subject_name(x);
    // Stops at the first step that fails. Signing comes last because the signature covers the
    // fields set before it. Versions count from zero, so 2 means X.509 version 3.
    const bool built = serialNumber && X509_set_version(x, 2) == 1
        && BN_to_ASN1_INTEGER(serialNumber.get(), X509_get_serialNumber(x)) != nullptr
        // Valid from a day ago, so a peer whose clock is a little behind accepts it, and for
        // ever after (the date RFC 5280 gives for "no well-defined expiration"): trust rests on
        // the pinned fingerprint, not on dates.
        && X509_gmtime_adj(X509_getm_notBefore(x), -24L * 3600) != nullptr
        && ASN1_TIME_set_string(X509_getm_notAfter(x), "99991231235959Z") == 1
        && X509_set_pubkey(x, key.get()) == 1
        && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("RYVO"), -1, -1, 0) == 1
        && X509_set_issuer_name(x, name) == 1
        && X509_sign(x, key.get(), EVP_sha256()) > 0;
    if (!built)
        return failure(QStringLiteral("cannot make a certificate: ") + openssl::lastError());

    Bio keyText(BIO_new(BIO_s_mem()));
    Bio certificateText(BIO_new(BIO_s_mem()));
    if (!keyText || !certificateText || PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
        || PEM_write_bio_X509(certificateText.get(), x) != 1)
        return failure(QStringLiteral("cannot write the identity as text: ") + openssl::lastError());
    return fromPem(bioBytes(keyText.get()) + bioBytes(certificateText.get()));
}

Result<Identity> Identity::fromPem(const QByteArray &pem)
{
    // Key and certificate each get a BIO over the whole text: the PEM readers skip blocks of other
    // kinds, so the order of the two does not matter.
    Bio keyInput(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    Key key(keyInput ? PEM_read_bio_PrivateKey(keyInput.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key) {
        // Drops the parser's errors, which would otherwise turn up in the text of a later,
        // unrelated failure.
        ERR_clear_error();
        return failure(QStringLiteral("no private key in it"));
    }
    Bio certificateInput(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    Certificate certificate(certificateInput ? PEM_read_bio_X509(certificateInput.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!certificate) {
        ERR_clear_error();
        return failure(QStringLiteral("no certificate in it"));
    }
    // Only EC keys pass, as privateKey() reads the text as QSsl::Ec; an RSA key gets this same
    // message even if it matches its certificate.
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_EC || X509_check_private_key(certificate.get(), key.get()) != 1) {
        ERR_clear_error();
        return failure(QStringLiteral("the key is not the certificate's"));
    }

    // Written anew in the forms Qt reads, whatever spacing the file had.
    Bio keyText(BIO_new(BIO_s_mem()));
    Bio certificateText(BIO_new(BIO_s_mem()));
    if (!keyText || !certificateText
        || PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
        || PEM_write_bio_X509(certificateText.get(), certificate.get()) != 1)
        return failure(QStringLiteral("cannot write the identity as text: ") + openssl::lastError());
    // Given a null pointer, i2d_X509() allocates the buffer itself; it can be freed as soon as
    // QByteArray has copied it.
    unsigned char *der = nullptr;
    const int derSize = i2d_X509(certificate.get(), &der);
    if (derSize <= 0)
        return failure(QStringLiteral("cannot encode the certificate: ") + openssl::lastError());
    const QByteArray derBytes(reinterpret_cast<const char *>(der), derSize);
    OPENSSL_free(der);

    Identity identity;
    identity.m_keyPem = bioBytes(keyText.get());
    identity.m_certificatePem = bioBytes(certificateText.get());
    identity.m_fingerprint = certificateFingerprint(derBytes);
    return identity;
}

QString Identity::filePath(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kFileName));
}

// Only a missing file leads to a new identity. A refused permission, a wrong file type or damaged
// content ends in a failure, so that an existing identity is not replaced by mistake.
Result<Identity::Opened> Identity::open(const QString &folder)
{
    const QString path = filePath(folder);
    const QByteArray native = QFile::encodeName(path);
    // Opening a FIFO for reading waits for a writer, for ever: anything but a regular file is
    // refused before it is opened, and the open itself does not wait (the type is checked again
    // on what it opened).
    if (struct stat seen {}; ::lstat(native.constData(), &seen) == 0 && !S_ISREG(seen.st_mode))
        return failure(damaged(path, QStringLiteral("not a regular file")));
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
        if (const Result<void> made = makePrivateFolder(folder); !made)
            return failure(QStringLiteral("cannot make the folder ") + folder + QStringLiteral(" for the identity: ") + made.error());
        Result<Identity> made = generate();
        if (!made)
            return failure(made.error());
        if (const Result<void> written = writeNewFile(path, made->pem()); !written)
            return failure(written.error());
        console(QStringLiteral("new identity ") + made->fingerprint() + QStringLiteral(" in ") + path);
        return Opened{std::move(*made), true};
    }
    if (fd < 0)
        return failure(QStringLiteral("cannot read the identity file %1: %2; the secure channel is off").arg(path, systemError(errno)));

    struct stat info {};
    QByteArray bytes;
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // A key file is a few hundred bytes; anything far larger is not one.
    constexpr off_t kMaxSize = 64 * 1024;
    // The size is tested before memory is reserved: 65536 bytes are still read, 65537 are not.
    if (regular && info.st_size <= kMaxSize) {
        bytes.resize(qsizetype(info.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, std::size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        // The file may have shrunk since fstat(), or a read may have failed; only what arrived is
        // kept, and fromPem() rejects a key or certificate that is incomplete.
        bytes.truncate(done);
        // A mode of 0644 has 044 in these bits and becomes 0600. Failing to narrow it does not
        // keep the identity from being used.
        if ((info.st_mode & 077) != 0) {
            if (::fchmod(fd, info.st_mode & 0700) == 0)
                console(QStringLiteral("identity file ") + path + QStringLiteral(" was readable by others; now by its owner alone"));
            else
                console(QStringLiteral("identity file ") + path + QStringLiteral(" is readable by others and cannot be changed: ")
                        + systemError(errno));
        }
    }
    ::close(fd);
    // Judged after the close, so that one close() serves each outcome. This test comes before the
    // size, which means nothing if fstat() failed.
    if (!regular)
        return failure(damaged(path, QStringLiteral("not a regular file")));
    if (info.st_size > kMaxSize)
        return failure(damaged(path, QStringLiteral("far too large for an identity")));
    Result<Identity> identity = fromPem(bytes);
    if (!identity)
        return failure(damaged(path, identity.error()));
    return Opened{std::move(*identity), false};
}

Result<Identity> Identity::renew(const QString &folder)
{
    if (!makePrivateFolder(folder))
        return failure(QStringLiteral("cannot make the folder ") + folder + QStringLiteral(" for the identity"));
    // Made before the old file is touched, so that a failure to generate leaves the present
    // identity in place.
    Result<Identity> made = generate();
    if (!made)
        return made;
    const QString path = filePath(folder);
    const QByteArray native = QFile::encodeName(path);
    const QByteArray old = native + ".old";
    // Frees the name, because writeNewFile() refuses one that exists. ENOENT only means that there
    // was no identity to put aside.
    if (::rename(native.constData(), old.constData()) != 0 && errno != ENOENT)
        return failure(QStringLiteral("cannot put the identity file %1 aside: %2").arg(path, systemError(errno)));
    if (const Result<void> written = writeNewFile(path, made->pem()); !written)
        return failure(written.error());
    return made;
}

QSslCertificate Identity::certificate() const
{
    return QSslCertificate(m_certificatePem, QSsl::Pem);
}

QSslKey Identity::privateKey() const
{
    // When Qt cannot read the key, the caller gets a null one and must expect it.
    const QSslKey key(m_keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    if (key.isNull())
        qCWarning(lcSecurity) << "the TLS backend cannot read this device's key";
    return key;
}

} // namespace ryvo
