#pragma once

#include "common/result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ryvo {

// A block of IPv4 addresses that the person names so that discovery searches another subnet by
// unicast: "a.b.c.d/nn". The prefix is at most kMinPrefixLength bits short of a host (a /22 holds
// 1024 addresses), so a mistyped range cannot turn the program into a scanner of a whole network.
struct AddressRange
{
    static constexpr int kMinPrefixLength = 22;
    // How many ranges may be kept at once.
    static constexpr qsizetype kMaxRanges = 4;

    quint32 network = 0; // host bits zero
    int prefixLength = 32;

    // Reads "a.b.c.d/nn" (dotted IPv4 as isDottedIPv4 takes it, a prefix length 22-32 without
    // leading zeros). Host bits are cleared: "10.1.2.3/22" is 10.1.0.0/22. Loopback, "this
    // network" (0/8), multicast and reserved blocks are refused. The reason names the text.
    static Result<AddressRange> parse(const QString &text);

    QString toString() const;
    // The addresses searched: every address of the block, less its network and broadcast
    // addresses when it has more than two.
    quint32 hostCount() const;
    quint32 host(quint32 index) const;
    bool contains(quint32 address) const;

    friend bool operator==(const AddressRange &, const AddressRange &) = default;
};

// Reads a list of ranges as a whole, for a list typed or stored: fails on the first entry that is
// not a range, on a range given twice or overlapping another, or on more than kMaxRanges.
Result<QList<AddressRange>> parseAddressRanges(const QStringList &texts);

QStringList addressRangeTexts(const QList<AddressRange> &ranges);

} // namespace ryvo
