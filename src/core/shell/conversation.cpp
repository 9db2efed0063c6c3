#include "shell/conversation.h"

#include "common/console.h"
#include "shell/homestate.h"

namespace ryvo {

Conversation::Conversation(HomeState &home, QObject *parent)
    : QObject(parent)
    , m_home(home)
    , m_client(home.peerMessagePort())
    , m_sender(m_client, home)
{
    m_limitTimer.setSingleShot(true);
    connect(&m_limitTimer, &QTimer::timeout, this, [this] {
        // The caller has been told the peer is unreachable; a late success must not act on it.
        m_client.disconnect();
        m_attemptPending = false;
        ++m_attempt;
        finishWaiting(false);
    });
    connect(&m_client, &TCPClient::messageAcknowledged, this, &Conversation::onMessageAcknowledged);
}

Conversation::~Conversation()
{
    m_waiting.clear();
    m_client.disconnect();
}

void Conversation::upDateConnect(const DeviceInfo &peer)
{
    m_device = peer;
    disconnect();
    if (peer.ipAddress.isEmpty())
        return;
    startAttempt(true);
}

void Conversation::open(const DeviceInfo &peer)
{
    if (peer.ipAddress != m_device.ipAddress)
        disconnect();
    m_device = peer;
}

void Conversation::reconnect()
{
    if (m_device.ipAddress.isEmpty())
        return;
    startAttempt(true);
}

void Conversation::disconnect()
{
    m_awaitingAck.clear();
    m_client.disconnect();
    m_connectedAddress.clear();
    m_attemptPending = false;
    ++m_attempt;
    ++m_disconnects;
    finishWaiting(false);
}

void Conversation::ensureConnected(std::chrono::milliseconds limit, std::function<void(bool connected)> done)
{
    if (m_device.ipAddress.isEmpty()) {
        done(false);
        return;
    }
    m_client.checkForEnd();
    if (m_client.connectState() == TCPClient::kConnected && m_connectedAddress == m_device.ipAddress) {
        done(true);
        return;
    }
    m_waiting.append(std::move(done));
    m_limitTimer.start(limit);
    if (!m_attemptPending)
        startAttempt(false);
}

void Conversation::startAttempt(bool report)
{
    const quint64 attempt = ++m_attempt;
    m_attemptPending = true;
    m_connectedAddress.clear();
    m_client.connect(m_device.deviceName, m_device.ipAddress,
                     [this, attempt, report](const QString &name, const QString &address, bool connected) {
                         onAttemptEnded(attempt, report, name, address, connected);
                     });
}

void Conversation::onAttemptEnded(quint64 attempt, bool report, const QString &name, const QString &address,
                                  bool connected)
{
    if (attempt != m_attempt)
        return;
    m_attemptPending = false;
    if (connected)
        m_connectedAddress = address;
    if (report) {
        console(QStringLiteral("connect ") + (connected ? QStringLiteral("true") : QStringLiteral("false")));
        emit connectResult(name, address, connected);
    }
    finishWaiting(connected);
}

void Conversation::finishWaiting(bool connected)
{
    m_limitTimer.stop();
    // Taken first: a caller may start the next wait from inside its callback.
    const QList<std::function<void(bool)>> waiting = std::exchange(m_waiting, {});
    for (const std::function<void(bool)> &done : waiting)
        done(connected);
}

void Conversation::reconnectIfEndedByPeer(std::chrono::milliseconds limit, std::function<void()> send)
{
    m_client.checkForEnd();
    // A send while the new attempt is pending finds the peer's end still recorded and joins the wait.
    if (!m_client.endedByPeer() || m_device.ipAddress.isEmpty() || m_client.peerAddress() != m_device.ipAddress) {
        send();
        return;
    }
    ensureConnected(limit, [this, disconnects = m_disconnects, send = std::move(send)](bool) {
        if (disconnects == m_disconnects)
            send();
    });
}

MessageSender::Result Conversation::sendText(const QString &text)
{
    return remember(m_sender.sendText(m_device, text));
}

MessageSender::Result Conversation::sendFile(const QString &path)
{
    return remember(m_sender.sendFile(m_device, path));
}

MessageSender::Result Conversation::remember(MessageSender::Result result)
{
    if (result.outcome == MessageSender::Outcome::Sent && result.ticket)
        m_awaitingAck.insert(*result.ticket, {result.rowId, result.message});
    return result;
}

void Conversation::onMessageAcknowledged(quint64 ticket)
{
    // Tickets are handed out in order and each connection is acknowledged in order, so anything
    // older still here was written on a connection that has ended: it will never be acknowledged.
    m_awaitingAck.erase(m_awaitingAck.begin(), m_awaitingAck.lowerBound(ticket));
    const auto found = m_awaitingAck.constFind(ticket);
    // Not here: the message was written but not stored, so there is no row to mark.
    if (found == m_awaitingAck.cend())
        return;
    AwaitingAck delivered = found.value();
    m_awaitingAck.erase(found);
    if (const Result<void> marked = m_home.markDelivered(delivered.rowId); !marked)
        return;
    delivered.message.status = QString::fromLatin1(Message::kDeliveredStatus);
    emit messageDelivered(delivered.message);
}

Result<QList<Message>> Conversation::history() const
{
    if (m_device.ipAddress.isEmpty())
        return QList<Message>();
    return m_home.history(m_device.ipAddress);
}

void Conversation::deleteHistory()
{
    console(QStringLiteral("delete"));
    if (m_device.ipAddress.isEmpty())
        return;
    // The store prints its own failure; the page empties its list either way.
    (void)m_home.deleteConversation(m_device.ipAddress);
}

bool Conversation::acceptsIncoming(const Message &message) const
{
    return !m_device.ipAddress.isEmpty() && message.ipAddress == m_device.ipAddress;
}

QString Conversation::connectionFailedText()
{
    return tr("Connection established failed!");
}

} // namespace ryvo
