#pragma once

#include "common/result.h"

#include <QString>

namespace ryvo {

// True when `text` is an IPv4 address in the dotted form of four decimal numbers 0-255 with no
// leading zeros ("10.0.0.3"), the form in which peers are identified and stored. The short and
// numeric forms that the socket layer also takes ("10.3" is 10.0.0.3, "010.0.0.3" may be octal,
// "167772163") are refused: they would reach one address and be stored under another text.
bool isDottedIPv4(const QString &text);

// Succeeds when `text` is a dotted IPv4 address (above) of one host that a datagram can be sent
// to: not 0.0.0.0, not the limited broadcast address and not a multicast group. The reason names
// the text and the form expected.
Result<void> checkHostIPv4(const QString &text);

} // namespace ryvo
