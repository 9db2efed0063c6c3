#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace ryvo {

// This device's identity on the secure channel: a P-256 key pair and a self-signed certificate
// naming it, kept together in one PEM file (kFileName) in the data folder, readable by the user
// alone (0600). Made once, at the first start, and reused on every start after; peers pin the
// certificate's fingerprint, so a new identity makes every peer that knew this device warn its
// person. A file that cannot be read or is damaged is never replaced on its own: the program runs
// without the secure channel until the person asks for a new identity (renew(), the command
// line's --new-identity).
//
// A value type; the certificate and key for Qt's TLS sockets are made from the PEM text when
// asked for, so that reading the identity at start does not load the TLS backend.
class Identity
{
public:
    static constexpr auto kFileName = "identity.pem";

    struct Opened;

    // Reads the identity in `folder`, or makes and writes one when the folder holds none. Fails
    // with a reason a person can act on when the file cannot be read, is damaged, or a new one
    // cannot be written; an existing file is never changed, except that permissions wider than
    // the user's own are narrowed (with a console line).
    static Result<Opened> open(const QString &folder);
    // Makes a new identity in `folder`, in place of the one there, which is kept beside it as
    // "identity.pem.old" (replacing an older one of that name).
    static Result<Identity> renew(const QString &folder);
    // The identity in PEM text (the private key, then the certificate); fails when the text holds
    // no key, no certificate, or a key that is not the certificate's.
    static Result<Identity> fromPem(const QByteArray &pem);
    // A new identity, kept nowhere.
    static Result<Identity> generate();

    static QString filePath(const QString &folder);

    // The certificate's fingerprint (certificateFingerprint).
    const QString &fingerprint() const { return m_fingerprint; }
    QByteArray pem() const { return m_keyPem + m_certificatePem; }
    QSslCertificate certificate() const;
    QSslKey privateKey() const;

private:
    Identity() = default;

    QByteArray m_keyPem;
    QByteArray m_certificatePem;
    QString m_fingerprint;
};

struct Identity::Opened
{
    Identity identity;
    bool created = false; // made now, at this start
};

} // namespace ryvo
