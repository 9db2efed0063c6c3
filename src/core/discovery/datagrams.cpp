#include "discovery/datagrams.h"

#include "common/orderedjson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace ryvo::datagrams {

QByteArray announcement(const QString &name, const QString &type)
{
    return OrderedJson().add("deviceName", name).add("type", type).add("version", kVersion).toJson();
}

QByteArray search()
{
    return OrderedJson().add("action", "search").add("type", kSearchType).toJson();
}

QByteArray leave()
{
    return OrderedJson().add("action", "leave").add("type", kLeaveType).toJson();
}

TypeResult readType(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("not JSON: ") + error.errorString()};
    if (!doc.isObject())
        return {std::nullopt, QStringLiteral("not a JSON object")};
    const QJsonValue type = doc.object().value(QStringLiteral("type"));
    if (!type.isString())
        return {std::nullopt, QStringLiteral("\"type\" is missing or not a text")};
    return {type.toString(), {}};
}

QHostAddress directedBroadcast(const QHostAddress &address)
{
    return QHostAddress((address.toIPv4Address() & 0xffffff00u) | 0xffu);
}

} // namespace ryvo::datagrams
