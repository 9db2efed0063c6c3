/*
 * Turns OpenSSL's queued errors into one text and copies out what a memory BIO holds.
 */
#include "security/openssl.h"

#include <openssl/err.h>

namespace ryvo::openssl {

QString lastError()
{
    QString reason;
    // Takes the oldest error first and runs until the queue is empty, so none is blamed on a later
    // call.
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        if (!reason.isEmpty())
            reason += QStringLiteral("; ");
        reason += QString::fromLatin1(text);
    }
    return reason.isEmpty() ? QStringLiteral("unknown OpenSSL error") : reason;
}

QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(size));
}

} // namespace ryvo::openssl
