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

// Fails with the reason when `text` is not JSON, not an object, or has no text under "type".
Result<TypedObject> readTypedObject(const QString &text);

} // namespace ryvo
