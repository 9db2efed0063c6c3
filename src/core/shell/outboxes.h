#pragma once

#include "shell/outbox.h"
#include "store/message.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <map>
#include <memory>

namespace ryvo {

class ChatHistory;
class DeviceIdentity;

// The conversations' registry of outboxes: the messages sent to each peer and their connection
// (Outbox), made on first use and kept for the run, each reaching its peer the way the trust says
// and writing its delivery status to the history. Owned by the home state.
class Outboxes : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        quint16 peerMessagePort = 2023; // the peers' message servers
        std::chrono::milliseconds answerLimit = Outbox::kAnswerLimit;
        quint16 peerSecurePort = 2025;  // 0: peers are spoken to on the plain wire only
        std::chrono::milliseconds secureAttemptLimit = RouteSecurity().attemptLimit;
    };

    // `history` and `identity` must outlive this.
    Outboxes(Settings settings, ChatHistory &history, DeviceIdentity &identity, QObject *parent = nullptr);
    ~Outboxes() override;

    // The port of the peers' message servers.
    quint16 peerMessagePort() const { return m_settings.peerMessagePort; }
    // The outbox of `address`, made on first use.
    Outbox &outbox(const QString &address);
    // The outbox of `address` if one was made; null otherwise.
    const Outbox *findOutbox(const QString &address) const;
    // Gives up every message still waiting: nothing will write them any more.
    void giveUpAll();

signals:
    // A message sent to a peer was answered by its server; its row is marked delivered.
    void messageDelivered(const ryvo::Message &message);
    // A message sent to a peer was given up (no answer in time, its connection ended, no
    // connection could be made, or the program stopped); its row is marked not delivered. The
    // peer's preview does not change.
    void messageUndelivered(const ryvo::Message &message);

private:
    Settings m_settings;
    ChatHistory &m_history;
    DeviceIdentity &m_identity;
    std::map<QString, std::unique_ptr<Outbox>> m_outboxes; // by peer address
};

} // namespace ryvo
