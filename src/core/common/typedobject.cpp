/*
 * Parses the text as JSON, then checks for an object and a text "type" in that order, so the first
 * check that fails gives the reason.
 */
#include "common/typedobject.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace ryvo {

Result<TypedObject> readTypedObject(const QString &text)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failure(QStringLiteral("not JSON: ") + parseError.errorString());
    if (!doc.isObject())
        return failure(QStringLiteral("not a JSON object"));
    const QJsonObject object = doc.object();
    const QJsonValue type = object.value(QStringLiteral("type"));
    // value() gives Undefined for a missing key, so this covers absence too; {"type":0} fails
    // because the number is not converted.
    if (!type.isString())
        return failure(QStringLiteral("\"type\" is missing or not a text"));
    return TypedObject{object, type.toString()};
}

} // namespace ryvo
