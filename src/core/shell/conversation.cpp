/*
 * Keeps one peer open at a time and drives that peer's outbox for connecting and sending. Opening
 * another peer leaves the outbox held before, takes the new one from the home state and remembers
 * the peer, so a reconnect or send after a disconnect can take it again. A generation number,
 * captured by the connection callbacks and raised on leaving, makes outcomes meant for an earlier
 * peer fall away. History, offers and seen notices go through the home state, keyed by the open
 * peer's address.
 */
#include "shell/conversation.h"

#include "common/console.h"
#include "shell/homestate.h"
#include "shell/outbox.h"

namespace ryvo {

Conversation::Conversation(HomeState &home, QObject *parent)
    : QObject(parent)
    , m_home(home)
    , m_sender(home)
{
    connect(&m_home.outboxes(), &Outboxes::messageDelivered, this, [this](const Message &message) {
        if (!m_device.ipAddress.isEmpty() && message.destIP == m_device.ipAddress)
            emit messageDelivered(message);
    });
    connect(&m_home.outboxes(), &Outboxes::messageUndelivered, this, [this](const Message &message) {
        if (!m_device.ipAddress.isEmpty() && message.destIP == m_device.ipAddress)
            emit messageUndelivered(message);
    });
}

Conversation::~Conversation()
{
    leave();
}

void Conversation::leave()
{
    // Raised even when no outbox is held: a callback that captured 4 finds 5 and returns silently.
    // It comes before close(), so a callback run from inside close() is already out of date.
    ++m_generation;
    if (const QPointer<Outbox> outbox = std::exchange(m_outbox, nullptr))
        outbox->close();
}

void Conversation::hold(const QString &address)
{
    if (address.isEmpty())
        return;
    m_outbox = &m_home.outboxes().outbox(address);
    m_outbox->open();
}

void Conversation::upDateConnect(const DeviceInfo &peer)
{
    open(peer);
    if (!m_outbox)
        return;
    const QString name = peer.deviceName;
    const QString address = peer.ipAddress;
    m_outbox->connectAnew(name, this, [this, generation = m_generation, name, address](bool connected) {
        if (generation != m_generation)
            return;
        console(QStringLiteral("connect ") + (connected ? QStringLiteral("true") : QStringLiteral("false")));
        emit connectResult(name, address, connected);
    });
}

void Conversation::open(const DeviceInfo &peer)
{
    // The same peer with its outbox still held keeps its generation, so waiting sends survive and
    // only the remembered record is refreshed.
    if (peer.ipAddress != m_device.ipAddress || !m_outbox) {
        leave();
        hold(peer.ipAddress);
    }
    m_device = peer;
}

void Conversation::reconnect()
{
    if (m_device.ipAddress.isEmpty())
        return;
    upDateConnect(m_device);
}

void Conversation::disconnect()
{
    leave();
}

int Conversation::connectState() const
{
    const Outbox *outbox = m_home.outboxes().findOutbox(m_device.ipAddress);
    return outbox ? outbox->connectState() : TCPClient::kIdle;
}

QString Conversation::refusal() const
{
    const Outbox *outbox = m_home.outboxes().findOutbox(m_device.ipAddress);
    return outbox ? outbox->refusal() : QString();
}

bool Conversation::isSecure() const
{
    const Outbox *outbox = m_home.outboxes().findOutbox(m_device.ipAddress);
    return outbox && outbox->connectState() == TCPClient::kConnected && outbox->isSecure();
}

void Conversation::ensureConnected(std::chrono::milliseconds limit, std::function<void(bool connected)> done)
{
    if (m_device.ipAddress.isEmpty()) {
        done(false);
        return;
    }
    // After disconnect() the peer is still remembered but its outbox is not held, so it is taken
    // again here.
    if (!m_outbox)
        hold(m_device.ipAddress);
    m_outbox->ensureConnected(limit, this, [this, generation = m_generation, done = std::move(done)](bool connected) {
        if (generation == m_generation)
            done(connected);
    });
}

void Conversation::whenConnected(std::chrono::milliseconds limit, std::function<void()> send)
{
    // The flag is dropped: `send` runs after a failed attempt too, and at once when no peer is
    // open.
    ensureConnected(limit, [send = std::move(send)](bool) { send(); });
}

void Conversation::sendText(const QString &text, MessageSender::Sent done)
{
    m_sender.sendText(m_device, m_outbox, text, this, std::move(done));
}

void Conversation::sendFile(const QString &path, MessageSender::Sent done)
{
    m_sender.sendFile(m_device, m_outbox, path, this, std::move(done));
}

std::optional<QString> Conversation::offeredPath(const Message &message) const
{
    if (message.destIP.isEmpty() || message.type == QLatin1String(Message::kTextType))
        return std::nullopt;
    return m_home.offers().offeredPath(message.content, message.destIP);
}

Result<QList<Message>> Conversation::history() const
{
    if (m_device.ipAddress.isEmpty())
        return QList<Message>();
    return m_home.chatHistory().history(m_device.ipAddress);
}

void Conversation::deleteHistory()
{
    console(QStringLiteral("delete"));
    if (m_device.ipAddress.isEmpty())
        return;
    // The store prints its own failure; the page empties its list either way.
    (void)m_home.chatHistory().deleteConversation(m_device.ipAddress);
}

bool Conversation::acceptsIncoming(const Message &message) const
{
    // Without the first test, a message with an empty address would match when no peer is open.
    return !m_device.ipAddress.isEmpty() && message.ipAddress == m_device.ipAddress;
}

QString Conversation::connectionFailedText()
{
    return tr("Connection established failed!");
}

void Conversation::markShown()
{
    m_home.seenNotices().reportShown(m_device.ipAddress);
}

} // namespace ryvo
