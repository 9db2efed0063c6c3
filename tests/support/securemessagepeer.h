#pragma once

#include "security/identity.h"
#include "security/tlssettings.h"
#include "transport/tcpserver.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSslConfiguration>

#include <optional>
#include <utility>

namespace ryvo::test {

// A peer's message server on a loopback address: the plain wire always, the secure channel under
// `identity` when one is given. Keeps the texts it got, each with the fingerprint of the
// certificate it came under (empty for the plain wire); requests are answered, not kept.
struct SecureMessagePeer
{
    SecureMessagePeer(const QString &address, quint16 plainPort, quint16 securePort, const Identity *identity)
        : server(plainPort, QHostAddress(address))
    {
        listening = server.start([this](int status, const QString &, const QString &text, const QString &fingerprint) -> Result<void> {
            // A request (the name asked after a pin) is not a message the test sent.
            if (status == TCPServer::kMessageReceived
                && !QJsonDocument::fromJson(text.toUtf8()).object().contains(QStringLiteral("request")))
                got.append({text, fingerprint});
            // A refusal is never acknowledged: a peer that reads and never answers.
            if (!answers)
                return std::unexpected(QStringLiteral("not answering"));
            return {};
        });
        if (identity) {
            tls = tls::configuration(*identity);
            listening = listening && server.startSecure(securePort, [this] { return &*tls; });
        }
    }

    TCPServer server;
    std::optional<QSslConfiguration> tls;
    bool listening = false;
    bool answers = true; // false: messages are read and kept, never acknowledged
    QList<std::pair<QString, QString>> got;
};

} // namespace ryvo::test
