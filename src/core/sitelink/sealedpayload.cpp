/*
 * Turns a message into an encrypted, signed CMS payload and back. seal() writes the content as
 * JSON, signs it with the sender's key and encrypts the signed object to the recipient's
 * certificate; open() undoes these layers from the outside in and stops at the first check that
 * fails. Sender and recipient are named inside the signed JSON, and both directions compare those
 * names with the certificates in use. parseContent() serves both sides, so seal() refuses content
 * that open() would find malformed. OpenSSL objects are held by owning pointers, while pointers
 * from its get0 calls are borrowed from their parent.
 */
#include "sitelink/sealedpayload.h"

#include "security/fingerprint.h"
#include "security/identity.h"
#include "security/openssl.h"
#include "sitelink/logging.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace ryvo::sealed {

namespace {

using openssl::Bio;
using openssl::bioBytes;
using openssl::Certificate;
using openssl::Key;
using Cms = std::unique_ptr<CMS_ContentInfo, openssl::Deleter<CMS_ContentInfo, CMS_ContentInfo_free>>;

// Frees the certificates along with the stack, so a stack held this way must own a reference to
// each of its elements.
void freeCertificates(STACK_OF(X509) *stack) { sk_X509_pop_free(stack, X509_free); }
using Certificates = std::unique_ptr<STACK_OF(X509), openssl::Deleter<STACK_OF(X509), freeCertificates>>;

// The BIO reads straight from `bytes` without copying, so the array must outlive it and stay
// unchanged; passing a temporary would leave it dangling.
Bio readBio(const QByteArray &bytes)
{
    return Bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

Certificate certificateFromDer(const QByteArray &der)
{
    // d2i moves the pointer it is given past what it read, hence a local one.
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    return Certificate(d2i_X509(nullptr, &p, long(der.size())));
}

QByteArray derOf(X509 *certificate)
{
    // Given a null pointer, i2d allocates the buffer itself; it is copied into the array and must
    // go back through OPENSSL_free.
    unsigned char *out = nullptr;
    const int size = i2d_X509(certificate, &out);
    if (size <= 0)
        return {};
    QByteArray der(reinterpret_cast<const char *>(out), size);
    OPENSSL_free(out);
    return der;
}

// Owns both halves of an identity; keyPairOf() hands one out only when both were read.
struct KeyPair
{
    Key key;
    Certificate certificate;
};

std::optional<KeyPair> keyPairOf(const Identity &identity)
{
    const QByteArray pem = identity.pem();
    // Each PEM reader skips blocks of other kinds and uses up what it passes. With a BIO each,
    // both start at the top, so the key and the certificate may stand in either order.
    Bio keyBio = readBio(pem);
    Bio certificateBio = readBio(pem);
    if (!keyBio || !certificateBio)
        return std::nullopt;
    KeyPair pair{Key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr)),
                 Certificate(PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr))};
    if (!pair.key || !pair.certificate)
        return std::nullopt;
    return pair;
}

Cms cmsFromDer(const QByteArray &der)
{
    // After the parse `p` stands just past the object. For an object of 120 bytes in a payload of
    // 125 it stops at 120, short of the end, and the result is null.
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    Cms cms(d2i_CMS_ContentInfo(nullptr, &p, long(der.size())));
    // Bytes after the object would be carried along unsigned: refuse them.
    if (cms && p != reinterpret_cast<const unsigned char *>(der.constData()) + der.size())
        return nullptr;
    return cms;
}

QByteArray derOf(CMS_ContentInfo *cms)
{
    unsigned char *out = nullptr;
    const int size = i2d_CMS_ContentInfo(cms, &out);
    if (size <= 0)
        return {};
    QByteArray der(reinterpret_cast<const char *>(out), size);
    OPENSSL_free(out);
    return der;
}

// Whether the envelope has the one shape this link writes and the openssl tool writes too: a
// single key agreement on the recipient's EC key (standard ECDH with a SHA-2 or SHA-1 derivation,
// AES key wrap) for a single recipient. Nothing else an envelope may carry is handed to the
// decryption: its other recipient kinds and algorithms are of no use between RYVO copies, and
// keeping them out keeps what a stranger's bytes can reach small.
bool hasExpectedRecipient(CMS_ContentInfo *envelope)
{
    // The pointers fetched from here on belong to the envelope and are not freed.
    STACK_OF(CMS_RecipientInfo) *infos = CMS_get0_RecipientInfos(envelope);
    if (!infos || sk_CMS_RecipientInfo_num(infos) != 1)
        return false;
    CMS_RecipientInfo *info = sk_CMS_RecipientInfo_value(infos, 0);
    if (CMS_RecipientInfo_type(info) != CMS_RECIPINFO_AGREE)
        return false;
    STACK_OF(CMS_RecipientEncryptedKey) *keys = CMS_RecipientInfo_kari_get0_reks(info);
    if (!keys || sk_CMS_RecipientEncryptedKey_num(keys) != 1)
        return false;
    X509_ALGOR *originatorAlgorithm = nullptr;
    ASN1_BIT_STRING *originatorKey = nullptr;
    // The sender's public key must be given in the envelope itself. When the originator is named
    // by issuer and serial or by key identifier instead, originatorKey stays null and the envelope
    // is refused.
    if (CMS_RecipientInfo_kari_get0_orig_id(info, &originatorAlgorithm, &originatorKey, nullptr, nullptr, nullptr) != 1
        || !originatorAlgorithm || !originatorKey || OBJ_obj2nid(originatorAlgorithm->algorithm) != NID_X9_62_id_ecPublicKey)
        return false;
    X509_ALGOR *agreement = nullptr;
    ASN1_OCTET_STRING *keyingMaterial = nullptr;
    if (CMS_RecipientInfo_kari_get0_alg(info, &agreement, &keyingMaterial) != 1 || !agreement)
        return false;
    switch (OBJ_obj2nid(agreement->algorithm)) {
    case NID_dhSinglePass_stdDH_sha1kdf_scheme:
    case NID_dhSinglePass_stdDH_sha224kdf_scheme:
    case NID_dhSinglePass_stdDH_sha256kdf_scheme:
    case NID_dhSinglePass_stdDH_sha384kdf_scheme:
    case NID_dhSinglePass_stdDH_sha512kdf_scheme: break;
    default: return false;
    }
    // Keying material is optional: none at all passes, and so do up to 64 bytes.
    if (keyingMaterial && keyingMaterial->length > 64)
        return false;
    // The agreement's parameter names the key wrap, an AlgorithmIdentifier without parameters.
    const ASN1_TYPE *parameter = agreement->parameter;
    if (!parameter || parameter->type != V_ASN1_SEQUENCE)
        return false;
    // The parameter is kept as raw DER, so it is parsed here and must be used up to its last byte,
    // as in cmsFromDer().
    const unsigned char *p = parameter->value.sequence->data;
    const long length = parameter->value.sequence->length;
    std::unique_ptr<X509_ALGOR, openssl::Deleter<X509_ALGOR, X509_ALGOR_free>> wrap(d2i_X509_ALGOR(nullptr, &p, length));
    if (!wrap || p != parameter->value.sequence->data + length
        || (wrap->parameter && wrap->parameter->type != V_ASN1_NULL))
        return false;
    const int wrapNid = OBJ_obj2nid(wrap->algorithm);
    return wrapNid == NID_id_aes128_wrap || wrapNid == NID_id_aes192_wrap || wrapNid == NID_id_aes256_wrap;
}

// Empties the thread's OpenSSL error queue, so that the errors of a refused payload do not turn up
// in a later lastError() message. The content stays at its default; `signer` is given once a
// certificate in the payload has matched.
Opened refused(Opened::Status status, QString signer = {})
{
    ERR_clear_error();
    Opened opened;
    opened.status = status;
    opened.signer = std::move(signer);
    return opened;
}

} // namespace

// The keys and value types must stay in step with parseContent(). The time goes out as a double,
// JSON's number type in Qt.
QByteArray encodeContent(const SealedContent &content)
{
    QJsonObject object{
        {QStringLiteral("from"), content.from},
        {QStringLiteral("to"), content.to},
        {QStringLiteral("id"), content.id},
        {QStringLiteral("time"), double(content.sentAt)},
        {QStringLiteral("body"), content.body},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<SealedContent> parseContent(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // A missing key gives an undefined value, which fails the type checks below like a value of
    // the wrong type. Keys other than these five are ignored.
    const QJsonValue from = object.value(QStringLiteral("from"));
    const QJsonValue to = object.value(QStringLiteral("to"));
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue time = object.value(QStringLiteral("time"));
    const QJsonValue body = object.value(QStringLiteral("body"));
    if (!from.isString() || !isFingerprint(from.toString()) || !to.isString() || !isFingerprint(to.toString())
        || !id.isString() || id.toString().isEmpty() || id.toString().size() > kMaxIdLength || !time.isDouble()
        || !body.isObject())
        return std::nullopt;
    // A time is a whole number of milliseconds that a double holds exactly.
    const double ms = time.toDouble();
    // The range is checked before the cast, because converting a double that qint64 cannot hold is
    // undefined. The round trip then finds fractions: 1500.5 becomes 1500, which differs, so it is
    // refused.
    if (!(ms >= 0 && ms <= 9007199254740992.0) || ms != double(qint64(ms)))
        return std::nullopt;
    return SealedContent{from.toString(), to.toString(), id.toString(), qint64(ms), body.toObject()};
}

// The content must already name this sender and the recipient whose certificate is given; seal()
// checks the names and does not fill them in. Any failure returns a reason and no payload.
Result<QByteArray> seal(const Identity &sender, const QByteArray &recipientDer, const SealedContent &content)
{
    if (content.from != sender.fingerprint())
        return failure(QStringLiteral("the content names %1 as its sender, not this identity").arg(content.from));
    // Runs the content through the receiver's own parser, so a bad fingerprint, an empty or
    // overlong identifier or a negative time is caught before anything is signed.
    if (!parseContent(encodeContent(content)))
        return failure(QStringLiteral("the content of message %1 is not well formed").arg(content.id));
    std::optional<KeyPair> pair = keyPairOf(sender);
    if (!pair)
        return failure(QStringLiteral("cannot read this device's identity: ") + openssl::lastError());
    Certificate recipient = certificateFromDer(recipientDer);
    if (!recipient)
        return failure(QStringLiteral("cannot read the recipient's certificate: ") + openssl::lastError());
    if (content.to != certificateFingerprint(recipientDer))
        return failure(QStringLiteral("the content names %1 as its recipient, not the certificate it is sealed to").arg(content.to));

    const QByteArray json = encodeContent(content);
    Bio in = readBio(json);
    // Without a detached flag the JSON travels inside the signed object, and the signer's
    // certificate is included too, which open() needs to find the pin. CMS_BINARY keeps line
    // endings from being rewritten.
    Cms signedData(CMS_sign(pair->certificate.get(), pair->key.get(), nullptr, in.get(), CMS_BINARY));
    if (!signedData)
        return failure(QStringLiteral("cannot sign: ") + openssl::lastError());
    const QByteArray inner = derOf(signedData.get());

    // The envelope starts with no recipients and CMS_PARTIAL leaves it unfinished, so that the one
    // recipient can be added and its key agreement adjusted before CMS_final encrypts. AES-256-GCM
    // makes it the authenticated kind of envelope, the one kind open() accepts.
    Certificates recipients(sk_X509_new_null());
    Bio innerBio = readBio(inner);
    Cms envelope(recipients ? CMS_encrypt(recipients.get(), nullptr, EVP_aes_256_gcm(), CMS_BINARY | CMS_PARTIAL)
                            : nullptr);
    if (!envelope)
        return failure(QStringLiteral("cannot encrypt: ") + openssl::lastError());
    // The key agreement's derivation uses SHA-256 rather than OpenSSL's default of SHA-1.
    CMS_RecipientInfo *info = CMS_add1_recipient_cert(envelope.get(), recipient.get(), CMS_KEY_PARAM);
    // The context exists because the recipient was added with CMS_KEY_PARAM, and belongs to
    // `info`. Setting an ECDH option fails for a certificate whose key is not an EC key, so such a
    // recipient ends in the error below.
    EVP_PKEY_CTX *agreement = info ? CMS_RecipientInfo_get0_pkey_ctx(info) : nullptr;
    if (!agreement || EVP_PKEY_CTX_set_ecdh_kdf_md(agreement, EVP_sha256()) <= 0
        || CMS_set1_eContentType(envelope.get(), OBJ_nid2obj(NID_pkcs7_signed)) != 1
        || CMS_final(envelope.get(), innerBio.get(), nullptr, CMS_BINARY) != 1)
        return failure(QStringLiteral("cannot encrypt: ") + openssl::lastError());
    const QByteArray payload = derOf(envelope.get());
    if (payload.isEmpty())
        return failure(QStringLiteral("cannot encode the envelope: ") + openssl::lastError());
    // open() applies the same limit, so a larger payload would be turned away on arrival.
    if (payload.size() > kMaxPayloadSize)
        return failure(QStringLiteral("message %1 is too large to send through the link").arg(content.id));
    return payload;
}

// The signer in a result is proved only when the status comes after the signature check. With
// UnknownSender or BadSignature it is merely the certificate the payload carried.
Opened open(const QByteArray &payload, const Identity &recipient, const PinnedCertificates &pinned)
{
    if (payload.isEmpty() || payload.size() > kMaxPayloadSize)
        return refused(Opened::Status::Unreadable);
    Cms envelope = cmsFromDer(payload);
    if (!envelope || OBJ_obj2nid(CMS_get0_type(envelope.get())) != NID_id_smime_ct_authEnvelopedData)
        return refused(Opened::Status::Unreadable);
    // Other implementations label the encrypted content as plain data; what it is is decided by
    // the decrypted bytes below.
    const ASN1_OBJECT *carried = CMS_get0_eContentType(envelope.get());
    if (!carried || (OBJ_obj2nid(carried) != NID_pkcs7_signed && OBJ_obj2nid(carried) != NID_pkcs7_data))
        return refused(Opened::Status::Unsigned);

    // Must come before CMS_decrypt, so that an envelope of another shape never reaches it. Such an
    // envelope gets the same status as one that does not decrypt.
    if (!hasExpectedRecipient(envelope.get()))
        return refused(Opened::Status::NotForUs);
    std::optional<KeyPair> pair = keyPairOf(recipient);
    if (!pair)
        return refused(Opened::Status::NotForUs);
    Bio decrypted(BIO_new(BIO_s_mem()));
    if (!decrypted
        || CMS_decrypt(envelope.get(), pair->key.get(), pair->certificate.get(), nullptr, decrypted.get(), CMS_BINARY) != 1)
        return refused(Opened::Status::NotForUs);

    // The decrypted bytes are used only after CMS_decrypt returned 1, and they too must be exactly
    // one CMS object.
    Cms signedData = cmsFromDer(bioBytes(decrypted.get()));
    if (!signedData || OBJ_obj2nid(CMS_get0_type(signedData.get())) != NID_pkcs7_signed)
        return refused(Opened::Status::Unsigned);
    // Exactly one signer is required, since the content's single sender is compared with one
    // fingerprint.
    STACK_OF(CMS_SignerInfo) *signers = CMS_get0_SignerInfos(signedData.get());
    if (!signers || sk_CMS_SignerInfo_num(signers) != 1)
        return refused(Opened::Status::Unsigned);
    CMS_SignerInfo *signer = sk_CMS_SignerInfo_value(signers, 0);

    // The certificate carried inside names the signer; only its pinned copy vouches for it.
    Certificates carriedCertificates(CMS_get1_certs(signedData.get()));
    QString signerFingerprint;
    // The stack is null when no certificates were carried, which leaves the fingerprint empty. The
    // comparison goes by the identifier in the signer's entry and says nothing yet about the
    // signature.
    for (int i = 0; carriedCertificates && i < sk_X509_num(carriedCertificates.get()); ++i) {
        X509 *candidate = sk_X509_value(carriedCertificates.get(), i);
        if (CMS_SignerInfo_cert_cmp(signer, candidate) == 0) {
            signerFingerprint = certificateFingerprint(derOf(candidate));
            break;
        }
    }
    if (signerFingerprint.isEmpty())
        return refused(Opened::Status::Unsigned);
    const auto pin = pinned.constFind(signerFingerprint);
    if (pin == pinned.constEnd())
        return refused(Opened::Status::UnknownSender, signerFingerprint);
    Certificate pinnedCertificate = certificateFromDer(pin.value());
    Certificates trusted(sk_X509_new_null());
    if (!pinnedCertificate || !trusted || sk_X509_push(trusted.get(), pinnedCertificate.get()) <= 0)
        return refused(Opened::Status::BadSignature, signerFingerprint);
    // The push stored the bare pointer, so `trusted` now owns the certificate and this owner must
    // let go, or it would be freed twice. On a failed push the return comes first and the
    // certificate is freed here.
    pinnedCertificate.release();

    // CMS_NOINTERN keeps the carried certificates out of the signer lookup, leaving the pinned
    // one. CMS_NO_SIGNER_CERT_VERIFY skips building a chain, which is why the store can be null.
    Bio content(BIO_new(BIO_s_mem()));
    // No authority: the pinned certificate is the whole of the trust.
    if (!content
        || CMS_verify(signedData.get(), trusted.get(), nullptr, nullptr, content.get(),
                      CMS_BINARY | CMS_NOINTERN | CMS_NO_SIGNER_CERT_VERIFY)
            != 1)
        return refused(Opened::Status::BadSignature, signerFingerprint);

    // Parses what CMS_verify wrote out, so the fields come from the very bytes the signature
    // covers.
    std::optional<SealedContent> parsed = parseContent(bioBytes(content.get()));
    if (!parsed)
        return refused(Opened::Status::BadContent, signerFingerprint);
    if (parsed->from != signerFingerprint)
        return refused(Opened::Status::SenderMismatch, signerFingerprint);
    // The signature does not cover the outer encryption. If A signs a message for B and B encrypts
    // that signed object to C, it decrypts and verifies at C; only the name in `to` shows it was
    // meant for B.
    if (parsed->to != recipient.fingerprint())
        return refused(Opened::Status::NotNamedRecipient, signerFingerprint);
    Opened opened;
    opened.status = Opened::Status::Opened;
    opened.content = std::move(*parsed);
    opened.signer = signerFingerprint;
    return opened;
}

// With no default case, compilers can warn when a new status lacks a text; the last return serves
// values outside the enumeration.
QString describe(Opened::Status status)
{
    switch (status) {
    case Opened::Status::Opened: return QStringLiteral("opened");
    case Opened::Status::Unreadable: return QStringLiteral("not a sealed payload");
    case Opened::Status::NotForUs: return QStringLiteral("not encrypted to this device");
    case Opened::Status::Unsigned: return QStringLiteral("not signed");
    case Opened::Status::UnknownSender: return QStringLiteral("signed by an identity this device has not pinned");
    case Opened::Status::BadSignature: return QStringLiteral("the signature does not verify");
    case Opened::Status::BadContent: return QStringLiteral("the signed content is not well formed");
    case Opened::Status::SenderMismatch: return QStringLiteral("the content names another sender than its signer");
    case Opened::Status::NotNamedRecipient: return QStringLiteral("the content is addressed to another device");
    }
    return QStringLiteral("refused");
}

} // namespace ryvo::sealed
