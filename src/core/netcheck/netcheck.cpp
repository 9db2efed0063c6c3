/*
 * Builds the network report and renders it as text. runNetCheck() lists the interfaces, checks
 * each port through checkPort(), copies over what the caller already knows, and filters what was
 * heard by age. Advice is added if nothing recent is left after that filter. text() then works
 * from the finished report alone, so it probes nothing and can be called repeatedly with the same
 * result.
 */
#include "netcheck/netcheck.h"

#include <QNetworkInterface>

namespace ryvo {

namespace {

// The limit is inclusive: something heard exactly 60 seconds ago still counts. HeardLog keeps its
// entries for the same span, so a shorter time there would starve this window.
constexpr auto kHeardWindowSeconds = 60;

QString protocolName(PortProtocol protocol)
{
    return protocol == PortProtocol::Tcp ? QStringLiteral("TCP") : QStringLiteral("UDP");
}

QList<NetCheckReport::Interface> interfaces()
{
    QList<NetCheckReport::Interface> list;
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : all) {
        // Interfaces that are down and the loopback say nothing about reaching other devices.
        if (!(interface.flags() & QNetworkInterface::IsUp) || (interface.flags() & QNetworkInterface::IsLoopBack))
            continue;
        NetCheckReport::Interface entry{interface.humanReadableName(), {}};
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry &address : entries) {
            if (address.ip().protocol() == QAbstractSocket::IPv4Protocol)
                entry.addresses.append(address.ip().toString() + QLatin1Char('/') + QString::number(address.prefixLength()));
        }
        // An interface without an IPv4 address is left out, which is why text() can read an empty
        // list as not being on a network.
        if (!entry.addresses.isEmpty())
            list.append(entry);
    }
    return list;
}

} // namespace

QStringList firewallCommands()
{
    return {
        QStringLiteral("sudo ufw allow 2023/udp && sudo ufw allow 2023:2026/tcp && sudo ufw allow 5353/udp"),
        QStringLiteral("sudo firewall-cmd --permanent --add-port=2023/udp --add-port=2023-2026/tcp --add-service=mdns "
                       "&& sudo firewall-cmd --reload"),
        QStringLiteral("sudo nft add rule inet filter input udp dport '{ 2023, 5353 }' accept && "
                       "sudo nft add rule inet filter input tcp dport 2023-2026 accept"),
    };
}

NetCheckReport runNetCheck(const NetCheckInput &input, const QDateTime &now)
{
    NetCheckReport report;
    report.interfaces = interfaces();
    for (const NetCheckInput::Port &port : input.ports) {
        // The port's result and its purpose are appended together, because text() pairs the two
        // lists by index.
        report.ports.append(checkPort(port.protocol, port.port));
        report.portPurposes.append(port.purpose);
    }
    report.multicastGroup = input.multicastGroup;
    report.multicastJoined = input.multicastJoined;
    report.avahiRunning = input.avahiRunning;
    report.avahiOffReason = input.avahiOffReason;
    report.ranges = input.ranges;
    for (const NetCheckInput::Heard &heard : input.heard) {
        // For a time after `now`, secsTo() is negative and would pass the first test, so the
        // second one is needed to drop entries from the future, for instance after the clock was
        // set back.
        if (heard.when.secsTo(now) <= kHeardWindowSeconds && heard.when <= now)
            report.heardLastMinute.append(heard);
    }
    // Tests the filtered list, not input.heard, so a device heard only two minutes ago still
    // brings the advice.
    if (report.heardLastMinute.isEmpty()) {
        report.advice.append(QStringLiteral("Nothing was heard from another device in the last minute. The usual causes:"));
        report.advice.append(QStringLiteral("- A firewall drops the datagrams or the connections. Open the ports with one of:"));
        for (const QString &command : firewallCommands())
            report.advice.append(QStringLiteral("    ") + command);
        report.advice.append(QStringLiteral("- The Wi-Fi keeps its clients apart (client or AP isolation, often on guest "
                                            "networks): turn it off on the access point, or use a network without it."));
        // Addresses of all listed interfaces are joined into one list, so a device with both a
        // cable and Wi-Fi shows both subnets in the advice.
        QStringList own;
        for (const NetCheckReport::Interface &interface : std::as_const(report.interfaces))
            own.append(interface.addresses);
        report.advice.append(QStringLiteral("- The other device is on another subnet (this one is on %1): add its "
                                            "subnet as a range in the settings (headless: range-add 192.168.2.0/24), "
                                            "or carry service discovery across with Avahi's reflector.")
                                 .arg(own.isEmpty() ? QStringLiteral("no network") : own.join(QStringLiteral(", "))));
    }
    return report;
}

QString NetCheckReport::text() const
{
    QStringList lines;
    lines.append(QStringLiteral("Interfaces:"));
    if (interfaces.isEmpty())
        lines.append(QStringLiteral("  none with an IPv4 address: this device is not on a network"));
    for (const Interface &interface : interfaces)
        lines.append(QStringLiteral("  ") + interface.name + QStringLiteral(": ") + interface.addresses.join(QStringLiteral(", ")));
    lines.append(QStringLiteral("Ports:"));
    for (qsizetype i = 0; i < ports.size(); ++i) {
        const PortUse &use = ports.at(i);
        // value() gives an empty purpose when the index is past the end of portPurposes, where
        // at() would not allow it, so a report with fewer purposes than ports still prints.
        QString line = QStringLiteral("  %1 %2 (%3): ").arg(protocolName(use.protocol)).arg(use.port).arg(portPurposes.value(i));
        // The order of these cases matters. A port of this program also has a holder with a valid
        // pid, so it must be tested first. A holder with pid -1 means the port is taken by a
        // process that could not be found. Only without a holder do `bindable` and `error` say
        // anything, as checkPort() tries the bind in that case alone.
        if (use.heldByThisProgram)
            line += QStringLiteral("in use by this program");
        else if (use.holder && use.holder->pid >= 0)
            line += QStringLiteral("held by another program: %1 (process %2)").arg(use.holder->program).arg(use.holder->pid);
        else if (use.holder)
            line += QStringLiteral("held by a program this user cannot see");
        else if (use.bindable)
            line += QStringLiteral("free");
        else
            line += QStringLiteral("cannot be bound: ") + use.error;
        lines.append(line);
    }
    lines.append(multicastJoined ? QStringLiteral("Multicast group %1: joined").arg(multicastGroup)
                                 : QStringLiteral("Multicast group %1: not joined").arg(multicastGroup));
    lines.append(avahiRunning ? QStringLiteral("Service discovery (Avahi): running")
                              : QStringLiteral("Service discovery (Avahi): off - ") + avahiOffReason);
    lines.append(QStringLiteral("Address ranges searched: ")
                 + (ranges.isEmpty() ? QStringLiteral("none") : addressRangeTexts(ranges).join(QStringLiteral(", "))));
    lines.append(QStringLiteral("Heard in the last minute:"));
    if (heardLastMinute.isEmpty())
        lines.append(QStringLiteral("  nothing"));
    for (const NetCheckInput::Heard &heard : heardLastMinute)
        lines.append(QStringLiteral("  ") + heard.address + QStringLiteral(": ") + heard.what + QStringLiteral(" at ")
                     + heard.when.toString(QStringLiteral("HH:mm:ss")));
    // The advice is empty when something was heard, and then adds no lines.
    lines.append(advice);
    return lines.join(QLatin1Char('\n'));
}

} // namespace ryvo
