#pragma once

#include "common/addressrange.h"
#include "netcheck/portholder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace ryvo {

// The network check: what this device's side of the network looks like, in plain words, for a
// person whose peers do not appear. The caller (the home state's services) gathers what only
// the running services know; runNetCheck() adds the interfaces and the ports and says what to
// try. Synchronous and quick: it reads /proc and binds each port once.
struct NetCheckInput
{
    struct Port
    {
        PortProtocol protocol;
        quint16 port;
        QString purpose; // "discovery", "chat", ...
    };
    struct Heard
    {
        QString address;
        QString what; // "announcement", "search", "DNS-SD", ...
        QDateTime when;
    };

    QList<Port> ports = {{PortProtocol::Udp, 2023, QStringLiteral("discovery")},
                         {PortProtocol::Tcp, 2023, QStringLiteral("chat")},
                         {PortProtocol::Tcp, 2024, QStringLiteral("file offers")},
                         {PortProtocol::Tcp, 2025, QStringLiteral("secure chat")},
                         {PortProtocol::Tcp, 2026, QStringLiteral("secure file offers")}};
    QString multicastGroup = QStringLiteral("239.101.101.101");
    bool multicastJoined = false;
    bool avahiRunning = false;
    QString avahiOffReason;
    QList<Heard> heard;
    QList<AddressRange> ranges;
};

struct NetCheckReport
{
    struct Interface
    {
        QString name;
        QStringList addresses; // "a.b.c.d/nn"
    };
    QList<Interface> interfaces;
    QList<PortUse> ports;
    QStringList portPurposes; // beside ports, in order
    bool multicastJoined = false;
    QString multicastGroup;
    bool avahiRunning = false;
    QString avahiOffReason;
    QList<NetCheckInput::Heard> heardLastMinute;
    QList<AddressRange> ranges;
    // The usual causes and what to do, when nothing was heard; empty otherwise.
    QStringList advice;

    QString text() const;
};

// The firewall commands that open what the program uses, one a line, as a person types them.
QStringList firewallCommands();

NetCheckReport runNetCheck(const NetCheckInput &input, const QDateTime &now = QDateTime::currentDateTime());

} // namespace ryvo
