#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "common/result.h"
#include "common/typedobject.h"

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

// {"request":"deviceName"}: asked on the secure channel only, by a copy of this program of a peer
// whose identity it pinned, to confirm the name and type code the peer's datagrams announce. The
// server answers with its announcement (datagrams::announcement) instead of an acknowledgement
// and never takes the request for a chat message. It has no "content", so a server that does not
// know it drops it as it drops any object that is not a chat message.
QByteArray nameRequest();
bool isNameRequest(const QByteArray &bytes);

// {"request":"peerAddresses"}: asked on the secure channel only, by a copy of this program of a
// peer whose identity it pinned: which addresses the peers that one pinned were heard at lately,
// so that the asker can search them by unicast (what it learns is trusted no more than any other
// first contact). Answered with peerAddressesAnswer(); like the name request it has no "content",
// so a server that does not know it drops it.
QByteArray peerAddressesRequest();
bool isPeerAddressesRequest(const QByteArray &bytes);
// At most this many addresses travel in one answer; a longer answer is refused whole.
inline constexpr qsizetype kMaxPeerAddresses = 64;
// {"type":"peerAddresses","addresses":[dotted IPv4 texts]}; the first kMaxPeerAddresses only.
QByteArray peerAddressesAnswer(const QStringList &addresses);
inline constexpr auto kPeerAddressesType = "peerAddresses";
// Reads an answer already read as a typed object: its "type" is "peerAddresses" and "addresses"
// an array of at most kMaxPeerAddresses host addresses (checkHostIPv4), repeats left out. The
// reason says what is wrong otherwise.
Result<QStringList> readPeerAddresses(const TypedObject &answer);

// {"type":"seen","ids":[message identifiers]}: written on the secure channel only, by a copy of
// this program to the copy that sent it those messages, once its window showed them to its person.
// Answered with seenAnswer(); it has no "content", so a server that does not know it drops it.
inline constexpr qsizetype kMaxSeenIds = 100;
inline constexpr auto kSeenType = "seen";
QByteArray seenNotice(const QStringList &ids);
// The identifiers of a seen notice, repeats left out; nothing when `bytes` is not one (not JSON,
// another "type", an identifier that is not one newMessageId() makes, more than kMaxSeenIds).
std::optional<QStringList> readSeenNotice(const QByteArray &bytes);
// {"type":"seenTaken"}
QByteArray seenAnswer();
inline constexpr auto kSeenAnswerType = "seenTaken";

// The two texts a receiver takes from a chat message.
struct ChatMessage
{
    QString type;
    QString content;
    QString id; // the sender's identifier of the message; empty when it has none
};

// The identifier a sender gives a message on the secure channel, chosen once and kept with the
// stored row, so that a receiver that stored it already acknowledges it again without storing it
// twice: 32 lowercase hex digits of a random 128-bit value.
QString newMessageId();
bool isMessageId(QStringView text);
// `message` (a text message or a file offer, as made above) with the key "id" added last:
// {"content":"hi","name":"","type":"1","id":"…"}. Written on the secure channel only; the plain
// wire keeps its bytes.
QByteArray withMessageId(const QByteArray &message, const QString &id);

// Reads a received chat message in one pass over its text, as senders write them: one JSON object
// whose values are all texts, "type" and "content" among its keys, each once. Anything else (a
// value of another kind, a key given twice, an escaped lone surrogate, text that is not JSON)
// gives nothing; the receiver then hands the text to the full JSON parser, which takes what JSON
// allows and says what is wrong with the rest. Whatever this reads, that parser reads the same.
std::optional<ChatMessage> readChatMessage(QStringView text);

} // namespace ryvo::wire
