#pragma once

#include "shell/deviceinfo.h"

#include <QByteArray>

namespace ryvo {

class PeerTrust;
struct Message;
struct StoredMessage;

// The headless front's records and events, each as one line of JSON with its keys in a fixed
// order. A message's "unverified" key is written only on the messages that have it, so that
// every other line reads as it would without the key.

// A listed peer, with whether it is reached over the secure channel and the pinned fingerprint.
QByteArray deviceJson(const DeviceInfo &device, const PeerTrust &trust);
// A stored message of a conversation's history.
QByteArray messageJson(const StoredMessage &stored);
// A search hit.
QByteArray foundJson(const StoredMessage &stored);

// The events: a peer listed or changed (`event` "peer-added", "peer-changed"), a message
// received, one of ours answered or given up (`event` "delivered", "undelivered").
QByteArray peerEventJson(const char *event, const DeviceInfo &device);
QByteArray messageEventJson(const Message &message);
QByteArray deliveryEventJson(const char *event, const Message &message);

} // namespace ryvo
