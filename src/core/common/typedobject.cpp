#include "common/typedobject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

namespace ryvo {

namespace {

bool isValidText(const QJsonValue &value);

bool isValidText(const QJsonObject &object)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.key().isValidUtf16() || !isValidText(it.value()))
            return false;
    }
    return true;
}

// QJsonDocument keeps an escaped lone surrogate ("\ud800") as a lone UTF-16 unit; written to the
// store or the console as UTF-8 it would come out as some other character. Such a text is
// refused whole, as strictly as malformed UTF-8 is.
bool isValidText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString().isValidUtf16();
    case QJsonValue::Object:
        return isValidText(value.toObject());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue &item) { return isValidText(item); });
    }
    default:
        return true;
    }
}

} // namespace

Result<TypedObject> readTypedObject(const QString &text)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failure(QStringLiteral("not JSON: ") + parseError.errorString());
    if (!doc.isObject())
        return failure(QStringLiteral("not a JSON object"));
    const QJsonObject object = doc.object();
    if (!isValidText(object))
        return failure(QStringLiteral("a text holds a lone surrogate escape"));
    const QJsonValue type = object.value(QStringLiteral("type"));
    if (!type.isString())
        return failure(QStringLiteral("\"type\" is missing or not a text"));
    return TypedObject{object, type.toString()};
}

} // namespace ryvo
