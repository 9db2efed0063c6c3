#pragma once

#include "offer/listdownloads.h"
#include "security/identity.h"
#include "shell/conversation.h"
#include "shell/homestate.h"
#include "support/freeport.h"
#include "support/loopbackendpoints.h"
#include "support/securemessagepeer.h"

#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace ryvo::test {

// A home state with the secure channel on free loopback ports, and peers that are real message
// servers at loopback addresses of their own, plain or secure under one of two identities. A test
// class derives from it beside QObject and calls these steps from its own test case functions.
class SecureHomeFixture
{
protected:
    // The peers' two identities, once for the test case: making a key takes a while.
    void makeIdentities()
    {
        Result<Identity> first = Identity::generate();
        Result<Identity> second = Identity::generate();
        QVERIFY(first && second);
        m_first = std::move(*first);
        m_second = std::move(*second);
    }

    // A fresh data folder and the endpoints of a home state that has not started yet; a secure
    // attempt is given up after half a second, so that a plain-only peer is reached in time.
    void prepareHome()
    {
        m_data = std::make_unique<QTemporaryDir>();
        QVERIFY(m_data->isValid());
        m_endpoints = loopbackEndpoints(m_data->path());
        m_endpoints.securePort = freeTcpPort();
        m_endpoints.peerMessagePort = freeTcpPort();
        m_endpoints.peerSecurePort = freeTcpPort();
        m_endpoints.secureAttemptLimit = std::chrono::milliseconds(500);
    }

    // Starts the home state on `m_endpoints`, after closing the one running, if any.
    void startHome()
    {
        m_home.reset();
        m_home = std::make_unique<HomeState>(m_downloads, m_endpoints);
        m_home->initState();
    }

    // Closes the home state and the peers before the data folder goes.
    void closeHome()
    {
        m_home.reset();
        m_peers.clear();
        m_data.reset();
    }

    // A peer at `address` on the peer ports, secure when `identity` is given; one already there
    // is closed first, so that another device can answer at the same address.
    void startPeer(const QString &address, const Identity *identity)
    {
        m_peers[address].reset();
        m_peers[address] = std::make_unique<SecureMessagePeer>(address, m_endpoints.peerMessagePort,
                                                               m_endpoints.peerSecurePort, identity);
        QVERIFY(m_peers[address]->listening);
    }

    // Sends `text` to `address` through a conversation of its own: the outcome, once there is one.
    MessageSender::Result send(const QString &address, const QString &text)
    {
        Conversation conversation(*m_home);
        DeviceInfo peer;
        peer.ipAddress = address;
        conversation.open(peer);
        std::optional<MessageSender::Result> result;
        conversation.whenConnected(std::chrono::seconds(5), [&] {
        conversation.sendText(text, [&](const MessageSender::Result &sent) { result = sent; });
    });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 10'000))
            return {MessageSender::Outcome::NotConnected, Message(), 0, QStringLiteral("no outcome in time")};
        return *result;
    }

    ListDownloads m_downloads;
    std::unique_ptr<QTemporaryDir> m_data;
    HomeState::Endpoints m_endpoints;
    std::unique_ptr<HomeState> m_home;
    std::map<QString, std::unique_ptr<SecureMessagePeer>> m_peers;
    std::optional<Identity> m_first;
    std::optional<Identity> m_second;
};

} // namespace ryvo::test
