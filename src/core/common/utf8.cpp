#include "common/utf8.h"

#include <QStringDecoder>

namespace ryvo {

Result<QString> decodeUtf8Strict(QByteArrayView bytes)
{
    // Stateless: a sequence cut at the end of the bytes is an error, not held back for more.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return failure(QStringLiteral("not valid UTF-8"));
    return text;
}

} // namespace ryvo
