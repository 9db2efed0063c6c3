#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

namespace ryvo {

class Identity;

// What one copy sends another through a broker, before it is sealed and after it is opened. The
// names of both ends, the identifier and the time travel inside the signature, so that a payload
// signed for one recipient cannot be passed on to another, nor its identifier changed.
struct SealedContent
{
    QString from;       // the sender's certificate fingerprint
    QString to;         // the recipient's certificate fingerprint
    QString id;         // the message identifier, unique per sender
    qint64 sentAt = 0;  // milliseconds since the epoch, by the sender's clock
    QJsonObject body;   // the message itself (text or file offer, receipt, ...)

    friend bool operator==(const SealedContent &, const SealedContent &) = default;
};

// The certificates (DER) this copy has pinned, by fingerprint.
using PinnedCertificates = QHash<QString, QByteArray>;

// A sealed payload is CMS (RFC 5652): a SignedData made with the sender's identity, holding the
// content as JSON and the sender's certificate, inside an authenticated EnvelopedData (AES-256-GCM,
// the key agreed by ECDH with the recipient's certificate). The signature sits inside the
// envelope, so that whoever carries the payload sees neither the content nor who signed it; the
// recipient named inside the signed content is what keeps a recipient from passing a signed
// payload on under its own envelope.
namespace sealed {

// Larger payloads are refused unread, on both sides.
inline constexpr qsizetype kMaxPayloadSize = 256 * 1024;
inline constexpr qsizetype kMaxIdLength = 128;

// Signs `content` with `sender` and encrypts it to `recipientDer`. Fails when the certificate
// cannot be read, the content does not name `sender` as its sender, or OpenSSL fails.
Result<QByteArray> seal(const Identity &sender, const QByteArray &recipientDer, const SealedContent &content);

struct Opened
{
    enum class Status {
        Opened,
        Unreadable,      // not a CMS envelope, or too large
        NotForUs,        // encrypted to another certificate, or the envelope does not decrypt
        Unsigned,        // the envelope holds no single signed object
        UnknownSender,   // signed by a certificate this copy has not pinned
        BadSignature,    // the signature does not verify against the pinned certificate
        BadContent,      // the signed content is not a well-formed content object
        SenderMismatch,  // the content names another sender than the one who signed it
        NotNamedRecipient, // the content names another recipient than this copy
    };
    Status status = Status::Unreadable;
    SealedContent content;  // when Opened
    QString signer;         // the signer's fingerprint, once known (UnknownSender and after)
};

// Decrypts `payload` with `recipient`'s key and verifies its signature against the pinned
// certificate of the signer (and no authority). Pure: nothing is remembered; replays are the
// caller's to refuse (ReplayGuard).
Opened open(const QByteArray &payload, const Identity &recipient, const PinnedCertificates &pinned);

// The content object inside the signature; nullopt unless every field is present and well formed.
std::optional<SealedContent> parseContent(const QByteArray &json);
QByteArray encodeContent(const SealedContent &content);

// One line naming why a payload was refused, for the console.
QString describe(Opened::Status status);

} // namespace sealed

} // namespace ryvo
