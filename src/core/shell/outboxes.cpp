#include "shell/outboxes.h"

#include "shell/chathistory.h"
#include "shell/deviceidentity.h"

namespace ryvo {

Outboxes::Outboxes(Settings settings, ChatHistory &history, DeviceIdentity &identity, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_history(history)
    , m_identity(identity)
{
}

Outboxes::~Outboxes() = default;

Outbox &Outboxes::outbox(const QString &address)
{
    std::unique_ptr<Outbox> &outbox = m_outboxes[address];
    if (!outbox) {
        RouteSecurity secure;
        secure.trust = m_settings.peerSecurePort != 0 ? &m_identity.trust() : nullptr;
        secure.port = m_settings.peerSecurePort;
        secure.configuration = [this] { return m_identity.tlsConfiguration(); };
        secure.attemptLimit = m_settings.secureAttemptLimit;
        outbox = std::make_unique<Outbox>(address, m_settings.peerMessagePort, m_settings.answerLimit,
                                          [this](qint64 rowId, const QString &status) {
                                              return m_history.updateStatus(rowId, status);
                                          },
                                          std::move(secure));
        connect(outbox.get(), &Outbox::delivered, this, &Outboxes::messageDelivered);
        connect(outbox.get(), &Outbox::undelivered, this, &Outboxes::messageUndelivered);
    }
    return *outbox;
}

const Outbox *Outboxes::findOutbox(const QString &address) const
{
    const auto found = m_outboxes.find(address);
    return found == m_outboxes.end() ? nullptr : found->second.get();
}

void Outboxes::giveUpAll()
{
    for (const auto &[address, outbox] : m_outboxes)
        outbox->giveUpAll();
}

} // namespace ryvo
