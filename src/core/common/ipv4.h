#pragma once

#include <QString>

namespace ryvo {

// True when `text` is an IPv4 address in the dotted form of four decimal numbers 0-255 with no
// leading zeros ("10.0.0.3"), the form in which peers are identified and stored. The short and
// numeric forms that the socket layer also takes ("10.3" is 10.0.0.3, "010.0.0.3" may be octal,
// "167772163") are refused: they would reach one address and be stored under another text.
bool isDottedIPv4(const QString &text);

} // namespace ryvo
