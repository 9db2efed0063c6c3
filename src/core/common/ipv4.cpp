#include "common/ipv4.h"

#include <QHostAddress>

namespace ryvo {

bool isDottedIPv4(const QString &text)
{
    // QHostAddress parses every form inet_aton takes; only the text it would print itself is the
    // canonical one.
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv4Protocol
        && address.toString() == text;
}

} // namespace ryvo
