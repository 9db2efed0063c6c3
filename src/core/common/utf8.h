#pragma once

#include "common/result.h"

#include <QByteArrayView>
#include <QString>

namespace ryvo {

// Decodes bytes from a peer or from the command input as UTF-8, strictly: any malformed or
// truncated sequence fails the whole text, so nothing with replacement characters in it is ever
// stored, shown or acknowledged. Every character is kept as it is, a leading U+FEFF included.
// The reason on failure is "not valid UTF-8".
Result<QString> decodeUtf8Strict(QByteArrayView bytes);

} // namespace ryvo
