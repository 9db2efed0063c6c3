#pragma once

#include "common/result.h"

#include <QJsonObject>
#include <QString>

namespace ryvo {

// One JSON object from a peer with its "type" read as text: the first check every datagram and
// every chat message passes before anything else is read from it.
struct TypedObject
{
    QJsonObject object;
    QString type;
};

// Fails with the reason when `text` is not JSON, not an object, has no text under "type", or any
// text in it (key or value, at any depth) holds an escaped UTF-16 surrogate that is not half of a
// pair: such a text is refused, never altered.
Result<TypedObject> readTypedObject(const QString &text);

} // namespace ryvo
