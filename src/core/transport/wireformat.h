#pragma once

#include <QByteArray>
#include <QString>

// The chat wire format: each message is the UTF-8 bytes of one compact JSON object with its keys
// in a fixed order and characters outside ASCII unescaped; every message taken by the receiver is
// answered with one acknowledgement on the same connection.
namespace ryvo::wire {

// The largest message a message server takes, in bytes of its encoded form. The server drops
// anything larger unread; a sender refuses such a message before writing any of it.
inline constexpr qsizetype kMaxMessageSize = 1024 * 1024;

// {"content":text,"name":"","type":"1"}
QByteArray textMessage(const QString &text);
// {"content":baseName,"type":"2"}; the peer fetches the file by this name from the offer server.
QByteArray fileOffer(const QString &baseName);
// {"type":0,"content":"OK"}: "type" is a number here, which is why a receiver never takes an
// acknowledgement for a chat message.
QByteArray acknowledgement();

} // namespace ryvo::wire
