#pragma once

#include "common/typedobject.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <optional>

namespace ryvo::datagrams {

// The three discovery datagrams, each one compact JSON object in UTF-8 with its keys in a fixed
// order. Receivers tell them apart by "type" alone.
inline constexpr auto kSearchType = "0";
inline constexpr auto kLeaveType = "100";
inline constexpr auto kVersion = "1.0";

// {"deviceName":<name>,"type":<type>,"version":"1.0"}
QByteArray announcement(const QString &name, const QString &type);
// {"action":"search","type":"0"}
QByteArray search();
// {"action":"leave","type":"100"}
QByteArray leave();

// The address a search is broadcast to on the network of `address`: its first three numbers
// and 255. The network mask is deliberately ignored, so 172.16.40.9/16 gives 172.16.40.255.
QHostAddress directedBroadcast(const QHostAddress &address);

// What a received datagram from a foreign sender asks of discovery. The one parse of a datagram
// on its way in: the service acts on the result and hands `datagram` to its callback.
struct Incoming
{
    enum class Kind {
        Empty,     // nothing to act on; the sender is not even recorded
        Malformed, // not a JSON object with a text "type"; `error` says why
        Search,    // answered with this device's announcement
        PassOn,    // an announcement, a leave notice or anything else: for the callback
    };
    Kind kind;
    QString text;         // decoded as UTF-8, malformed sequences replaced
    TypedObject datagram; // the parsed object, for Search and PassOn
    QString error;        // why a Malformed datagram was dropped
};

Incoming readIncoming(const QByteArray &data);

} // namespace ryvo::datagrams
