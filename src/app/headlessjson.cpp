/*
 * Turns peers, stored messages and live events into compact JSON, one function per kind of line.
 * Each function fills an OrderedJson in the order the keys are to be read and returns its bytes.
 * Nothing is kept between calls, and only the peer listing looks beyond the record itself, into
 * PeerTrust.
 */
#include "app/headlessjson.h"

#include "common/orderedjson.h"
#include "shell/peertrust.h"
#include "store/historypage.h"
#include "store/message.h"

namespace ryvo {

QByteArray deviceJson(const DeviceInfo &device, const PeerTrust &trust)
{
    const PeerTrust::State state = trust.state(device.ipAddress);
    OrderedJson json;
    // Secure and Verified both give "secure": true, so this key alone does not tell a reader which
    // of the two holds.
    json.add("deviceName", device.deviceName)
        .add("ipAddress", device.ipAddress)
        .add("type", device.type)
        .add("lastMessage", device.lastMessage)
        .add("secure", state == PeerTrust::State::Secure || state == PeerTrust::State::Verified);
    // Asked apart from the state: without a pin the key is left out rather than written empty,
    // whatever "secure" says.
    if (const std::optional<PeerPin> pin = trust.pin(device.ipAddress))
        json.add("fingerprint", pin->fingerprint);
    return json.toJson();
}

QByteArray messageJson(const StoredMessage &stored)
{
    const Message &message = stored.message;
    OrderedJson json;
    json.add("sourceName", message.sourceName)
        .add("ipAddress", message.ipAddress)
        .add("destIP", message.destIP)
        .add("type", message.type)
        .add("content", message.content)
        .add("status", message.status)
        .add("datetime", message.datetime)
        .add("id", stored.id);
    // Only on the messages that have it, so that every other line reads as before.
    if (message.unverified)
        json.add("unverified", true);
    return json.toJson();
}

// Unlike a history line, a hit starts with its id and carries neither type nor status.
QByteArray foundJson(const StoredMessage &stored)
{
    const Message &message = stored.message;
    OrderedJson json;
    json.add("id", stored.id)
        .add("ipAddress", message.ipAddress)
        .add("destIP", message.destIP)
        .add("sourceName", message.sourceName)
        .add("content", message.content)
        .add("datetime", message.datetime);
    // As in the history: only on the messages that have it.
    if (message.unverified)
        json.add("unverified", true);
    return json.toJson();
}

// Takes no PeerTrust, so the event has no "secure" or "fingerprint" key.
QByteArray peerEventJson(const char *event, const DeviceInfo &device)
{
    return OrderedJson()
        .add("event", event)
        .add("deviceName", device.deviceName)
        .add("ipAddress", device.ipAddress)
        .add("type", device.type)
        .toJson();
}

QByteArray messageEventJson(const Message &message)
{
    OrderedJson json;
    json.add("event", "message")
        .add("ipAddress", message.ipAddress)
        .add("type", message.type)
        .add("content", message.content)
        .add("sourceName", message.sourceName)
        .add("datetime", message.datetime);
    if (message.unverified)
        json.add("unverified", true);
    // An empty via drops the key, so readers must treat it as optional.
    if (!message.via.isEmpty())
        json.add("via", message.via);
    return json.toJson();
}

QByteArray deliveryEventJson(const char *event, const Message &message)
{
    OrderedJson json;
    // Here "ipAddress" is the message's destIP, the peer it was meant for, while a received
    // message's event takes it from the message's ipAddress.
    json.add("event", event).add("ipAddress", message.destIP).add("content", message.content);
    if (!message.via.isEmpty())
        json.add("via", message.via);
    return json.toJson();
}

} // namespace ryvo
