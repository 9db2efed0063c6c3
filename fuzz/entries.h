#pragma once

#include <cstddef>
#include <cstdint>

// The fuzz entry points: each takes one input as libFuzzer hands it over, runs it through the
// same functions the program runs peer input through, and aborts when an invariant breaks.
// Linked both into the libFuzzer targets and into the regression test that replays the corpora.
namespace ryvo::fuzz {

// The chat stream: framing (in chunks and whole), then what the server and the routing read.
int chatStream(const std::uint8_t *data, std::size_t size);
// One discovery datagram as discovery and the peer table see it.
int discoveryDatagram(const std::uint8_t *data, std::size_t size);
// One request target of the file offer server: the name decoding and the match against the list.
int offerRequest(const std::uint8_t *data, std::size_t size);
// The bytes a client sends the file offer server, read as they arrive: the request head and the
// range it asks for.
int requestHead(const std::uint8_t *data, std::size_t size);
// The bytes a peer's file offer server answers the secure download client with, read as they
// arrive: the status line and headers.
int responseHead(const std::uint8_t *data, std::size_t size);
// A file name as a peer offers it: the name the download is stored under, and the address the
// download asks the peer's offer server for.
int fileName(const std::uint8_t *data, std::size_t size);
// A peer's list of a folder it offers, as the receiving side checks it before writing anything.
int folderManifest(const std::uint8_t *data, std::size_t size);

// A payload from the site link's broker as the inbox opens it: the envelope, the signature against
// a pinned sender, the content inside; and the same bytes read as a content object.
int sealedPayload(const std::uint8_t *data, std::size_t size);
// A peer's answer to the question for its pinned peers' addresses, read as the asker reads it.
int peerAddresses(const std::uint8_t *data, std::size_t size);

// Silences the console lines, which would otherwise dominate the run time.
void quietConsole();

} // namespace ryvo::fuzz
