#include "common/typedobject.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace ryvo {

std::optional<TypedObject> readTypedObject(const QString &text, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("not JSON: ") + parseError.errorString();
        return std::nullopt;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    const QJsonObject object = doc.object();
    const QJsonValue type = object.value(QStringLiteral("type"));
    if (!type.isString()) {
        *error = QStringLiteral("\"type\" is missing or not a text");
        return std::nullopt;
    }
    return TypedObject{object, type.toString()};
}

} // namespace ryvo
