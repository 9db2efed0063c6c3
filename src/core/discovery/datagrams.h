#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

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

} // namespace ryvo::datagrams
