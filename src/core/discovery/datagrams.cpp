#include "discovery/datagrams.h"

#include "common/orderedjson.h"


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

QHostAddress directedBroadcast(const QHostAddress &address)
{
    return QHostAddress((address.toIPv4Address() & 0xffffff00u) | 0xffu);
}

} // namespace ryvo::datagrams
