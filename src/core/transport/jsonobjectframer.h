#pragma once

#include "transport/wireformat.h"

#include <QByteArray>
#include <QList>

namespace ryvo {

// Cuts the byte stream of one connection into top-level JSON objects.
//
// TCP keeps no message boundaries, so the receiver cannot take one read as one message: two
// messages sent back to back may arrive in one read, and a long one in several. The framer keeps
// the bytes it was given and hands out every complete object, in order, by counting braces
// outside strings (a backslash escapes the next character inside a string). It does not check
// that the object is valid JSON; the parser after it does. Since '{', '}', '"' and '\' never occur
// inside a multi-byte UTF-8 sequence, the counting works on raw bytes and a character split
// between reads is only decoded once its object is complete.
//
// Bytes outside an object are skipped; JSON whitespace between objects is skipped silently. An
// object of more than kMaxObjectSize bytes is dropped as soon as it reaches that size, so one
// connection never holds more than that. The rest of a dropped object is still scanned (its
// strings and braces followed, its bytes not kept) up to the brace that closes it, and framing
// goes on after that brace: braces inside the dropped object's text never start an object of
// their own, so the messages after it come out whole. An object that is never closed takes
// everything after it; no framing could tell where such bytes end.
class JsonObjectFramer
{
public:
    static constexpr qsizetype kMaxObjectSize = wire::kMaxMessageSize;

    struct Event
    {
        enum class Kind {
            Object,    // `bytes` holds one complete object, from '{' to its '}'
            Skipped,   // `size` bytes outside any object were skipped
            Oversized, // an incomplete object of `size` bytes was dropped
        };
        Kind kind;
        QByteArray bytes;
        qsizetype size = 0;
    };

    // Appends `chunk` and returns what it completed, in stream order.
    QList<Event> feed(const QByteArray &chunk);

    // Bytes kept for an object not yet complete.
    qsizetype pendingSize() const { return m_buffer.size(); }
    // Bytes allocated for it, which may be more.
    qsizetype heldBytes() const { return m_buffer.capacity(); }
    // Forgets the object not yet complete, frees its memory and returns its size. The rest of
    // that object is skipped as after an oversized one.
    qsizetype dropPending();

private:
    void resetScan();
    // Follows the object being scanned from `pos` up to `end`; stops right after the brace that
    // closes it. Returns where it stopped.
    qsizetype scan(const QByteArray &data, qsizetype pos, qsizetype end);

    QByteArray m_buffer; // starts with '{' whenever it is not empty
    qsizetype m_scanned = 0;
    int m_depth = 0;
    bool m_inString = false;
    bool m_escaped = false;
    bool m_discarding = false; // inside a dropped object: scanned, not kept
};

} // namespace ryvo
