/*
 * Turns typed IPv4 blocks into network and prefix length pairs and answers which addresses they
 * cover. A list goes entry by entry through AddressRange::parse(), and each result is compared
 * with those already accepted before it joins them. host() and contains() rely on the host bits of
 * network being zero, which parse() ensures by masking.
 */
#include "common/addressrange.h"

#include "common/ipv4.h"

#include <QHostAddress>

namespace ryvo {

namespace {

// A /0 is handled apart because shifting a 32-bit value by 32 is undefined in C++; a /22 gives
// 0xFFFFFC00.
quint32 maskOf(int prefixLength)
{
    return prefixLength == 0 ? 0u : ~quint32(0) << (32 - prefixLength);
}

bool overlaps(const AddressRange &a, const AddressRange &b)
{
    const int shorter = std::min(a.prefixLength, b.prefixLength);
    return (a.network & maskOf(shorter)) == (b.network & maskOf(shorter));
}

} // namespace

Result<AddressRange> AddressRange::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    const auto expected = [&trimmed](const QString &why) {
        // Both texts go in with one arg() call, so a %3 within the typed text is not taken for a
        // placeholder.
        return failure(QStringLiteral("not an address range (a.b.c.d/nn, nn from %1 to 32): %2 - %3")
                           .arg(kMinPrefixLength)
                           .arg(trimmed, why));
    };
    const qsizetype slash = trimmed.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return expected(QStringLiteral("no prefix length"));
    const QString address = trimmed.left(slash);
    const QString prefix = trimmed.mid(slash + 1);
    if (!isDottedIPv4(address))
        return expected(QStringLiteral("not a dotted IPv4 address"));
    bool numeric = !prefix.isEmpty() && prefix.size() <= 2 && !(prefix.size() == 2 && prefix.front() == QLatin1Char('0'));
    for (const QChar c : prefix)
        numeric = numeric && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!numeric)
        return expected(QStringLiteral("the prefix length is not a number"));
    const int length = prefix.toInt();
    if (length > 32)
        return expected(QStringLiteral("the prefix length is over 32"));
    if (length < kMinPrefixLength)
        return expected(QStringLiteral("larger than a /%1").arg(kMinPrefixLength));
    AddressRange range;
    range.prefixLength = length;
    range.network = QHostAddress(address).toIPv4Address() & maskOf(length);
    // With at least 22 prefix bits the mask leaves the first octet whole, so these checks hold for
    // the entire block.
    const quint32 first = range.network >> 24;
    if (first == 0 || first == 127)
        return expected(QStringLiteral("not a block of hosts of a network"));
    if (first >= 224)
        return expected(QStringLiteral("a multicast or reserved block"));
    return range;
}

QString AddressRange::toString() const
{
    return QHostAddress(network).toString() + QLatin1Char('/') + QString::number(prefixLength);
}

quint32 AddressRange::hostCount() const
{
    // For a parsed range the shift is at most 10: a /22 has 1024 addresses and 1022 hosts, a /31
    // keeps both of its addresses and a /32 its one.
    const quint32 size = quint32(1) << (32 - prefixLength);
    return size > 2 ? size - 2 : size;
}

quint32 AddressRange::host(quint32 index) const
{
    const quint32 size = quint32(1) << (32 - prefixLength);
    return network + (size > 2 ? index + 1 : index);
}

bool AddressRange::contains(quint32 address) const
{
    return (address & maskOf(prefixLength)) == network;
}

Result<QList<AddressRange>> parseAddressRanges(const QStringList &texts)
{
    QList<AddressRange> ranges;
    for (const QString &text : texts) {
        const Result<AddressRange> range = AddressRange::parse(text);
        if (!range)
            return failure(range.error());
        for (const AddressRange &other : std::as_const(ranges)) {
            if (overlaps(other, *range))
                return failure(QStringLiteral("address range %1 overlaps %2").arg(range->toString(), other.toString()));
        }
        ranges.append(*range);
    }
    // Counted after the loop, so a malformed or overlapping entry is reported ahead of too many
    // entries.
    if (ranges.size() > AddressRange::kMaxRanges)
        return failure(QStringLiteral("at most %1 address ranges, not %2").arg(AddressRange::kMaxRanges).arg(ranges.size()));
    return ranges;
}

QStringList addressRangeTexts(const QList<AddressRange> &ranges)
{
    QStringList texts;
    for (const AddressRange &range : ranges)
        texts.append(range.toString());
    return texts;
}

} // namespace ryvo
