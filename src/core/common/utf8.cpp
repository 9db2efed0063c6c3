#include "common/utf8.h"

#include <QStringDecoder>

namespace ryvo {

Result<QString> decodeUtf8Strict(QByteArrayView bytes)
{
    // Stateless: a sequence cut at the end of the bytes is an error, not held back for more.
    // ConvertInitialBom: a U+FEFF at the start is a character of the text like any other; the
    // decoder would otherwise drop it.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return failure(QStringLiteral("not valid UTF-8"));
    return text;
}

} // namespace ryvo
