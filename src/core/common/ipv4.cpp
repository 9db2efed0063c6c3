/*
 * Accepts only canonical dotted IPv4 text, and on top of that rejects addresses that cannot belong
 * to one host.
 */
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

Result<void> checkHostIPv4(const QString &text)
{
    if (!isDottedIPv4(text))
        return failure(QStringLiteral("not an IPv4 address in the dotted form (such as 192.168.1.20): ") + text);
    const QHostAddress address(text);
    if (address == QHostAddress(QHostAddress::AnyIPv4))
        return failure(QStringLiteral("not the address of a device: ") + text);
    if (address == QHostAddress(QHostAddress::Broadcast))
        return failure(QStringLiteral("a broadcast address, not the address of a device: ") + text);
    if (address.isMulticast())
        return failure(QStringLiteral("a multicast group, not the address of a device: ") + text);
    return {};
}

} // namespace ryvo
