#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace ryvo {

// One JSON object from a peer with its "type" read as text: the first check every datagram and
// every chat message passes before anything else is read from it.
struct TypedObject
{
    QJsonObject object;
    QString type;
};

// Nothing, with the reason in `error`, when `text` is not JSON, not an object, or has no text
// under "type".
std::optional<TypedObject> readTypedObject(const QString &text, QString *error);

} // namespace ryvo
