/*
 * Builds the outgoing discovery datagrams, computes the address a search is broadcast to, and
 * sorts each received datagram into a kind the caller can switch on.
 */
#include "discovery/datagrams.h"

#include "common/orderedjson.h"
#include "common/typedobject.h"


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

namespace ryvo::datagrams {

Incoming readIncoming(const QByteArray &data)
{
    Incoming incoming{Incoming::Kind::Empty, QString::fromUtf8(data), {}, {}};
    if (incoming.text.isEmpty())
        return incoming;
    Result<TypedObject> parsed = readTypedObject(incoming.text);
    if (!parsed) {
        incoming.kind = Incoming::Kind::Malformed;
        incoming.error = parsed.error();
        return incoming;
    }
    incoming.datagram = std::move(*parsed);
    // Only "type" decides; "action" is not looked at.
    incoming.kind = incoming.datagram.type == QLatin1String(kSearchType) ? Incoming::Kind::Search
                                                                          : Incoming::Kind::PassOn;
    return incoming;
}

} // namespace ryvo::datagrams
