/*
 * Builds the parts of the running program and routes what arrives between them. Text from the
 * message server or the site link passes through takeReceived(), which reads it, marks it
 * unverified where trust says so and drops repeats; what is left is stored, and only after a
 * successful store is it told to the rest of the program. Identifiers whose store is still running
 * are kept in a shared set, so that a second copy is not acknowledged before the first is
 * committed. Heard datagrams wake the peer's outbox, then go to the pinned-peer check and, unless
 * it takes them, to the peer table.
 */
#include "shell/homestate.h"

#include "common/console.h"

#include "common/consolelimiter.h"
#include "discovery/ssdp.h"
#include "shell/receivedmessage.h"
#include "common/console.h"
#include "transport/tcpserver.h"
#include "transport/wireformat.h"

#include <QFileInfo>

namespace ryvo {

HomeState::HomeState(ListDownloads &downloads, QObject *parent)
    : HomeState(downloads, Endpoints(), parent)
{
}

// The order of construction matters, because later parts receive references to earlier ones: the
// history needs the device table, the identity needs the history, and the outboxes and offers need
// both. The preview callback given to the device table reads m_history, which is set only in the
// body, so it must not be called before that.
HomeState::HomeState(ListDownloads &downloads, Endpoints endpoints, QObject *parent)
    : QObject(parent)
    , m_endpoints(std::move(endpoints))
    , m_devices([this](const QString &ipAddress) { return m_history->newestPreview(ipAddress); })
{
    // Opened here, before the message server can accept anything, so no received message ever
    // meets an unopened store.
    m_history = std::make_unique<ChatHistory>(m_endpoints.dataFolder, m_devices);
    m_identity = std::make_unique<DeviceIdentity>(*m_history);
    m_offers = std::make_unique<OfferedFiles>(
        downloads, *m_history, *m_identity,
        OfferedFiles::Ports{m_endpoints.fileSecurePort, m_endpoints.peerFileSecurePort});
    // The program-wide list holds what earlier runs offered before anything of this run.
    if (const int kept = m_offers->restoreKept(); kept > 0)
        console(QStringLiteral("offers kept from earlier runs: ") + QString::number(kept));
    m_outboxes = std::make_unique<Outboxes>(
        Outboxes::Settings{m_endpoints.peerMessagePort, m_endpoints.answerLimit, m_endpoints.peerSecurePort,
                           m_endpoints.secureAttemptLimit},
        *m_history, *m_identity);
    m_search = std::make_unique<DeviceSearch>(
        DeviceSearch::Addresses{m_endpoints.discoveryPort, m_endpoints.multicastAddress, m_endpoints.broadcastAddress},
        m_devices);
    m_network = std::make_unique<NetworkCheck>();
    // The TLS settings are passed as a function because they are made on first use and can be
    // null; a pointer taken here would force them at construction.
    m_pinnedCheck = std::make_unique<PinnedPeerCheck>(
        m_devices, trust(),
        PinnedPeerCheck::Settings{m_endpoints.peerSecurePort, [this] { return m_identity->tlsConfiguration(); },
                                  m_endpoints.pinnedCheckLimit, m_endpoints.pinnedCheckInterval,
                                  m_endpoints.peerMessagePort, ConsoleLimits{}});
    m_tcpServer = std::make_unique<TCPServer>(m_endpoints.messagePort, m_endpoints.messageAddress);
    m_wide = std::make_unique<WideSearch>(
        WideSearch::Settings{m_endpoints.discoveryPort, m_endpoints.messagePort, m_endpoints.filePort,
                             m_endpoints.securePort, m_endpoints.fileSecurePort, m_endpoints.peerSecurePort,
                             [this] { return m_identity->tlsConfiguration(); }, m_endpoints.firstExchangeDelay,
                             m_endpoints.exchangeInterval, std::chrono::minutes(5), m_endpoints.serviceDiscovery},
        *m_search, m_devices, *m_identity);

    // A received message: the message server, this routing, the history, the device list and the
    // conversations.
    connect(m_tcpServer.get(), &TCPServer::messagesRead, this, &HomeState::routeReceivedMessages);
    // The handshake signal has two receivers: trust learns of the contact, and the outboxes below
    // try what waits for that address.
    connect(m_tcpServer.get(), &TCPServer::secureHandshake, &trust(), &PeerTrust::secureContact);
    // A peer that connects to us is back: what waits for it is tried at once.
    connect(m_tcpServer.get(), &TCPServer::secureHandshake, m_outboxes.get(),
            [this](const QString &address, const QString &) { m_outboxes->peerHeard(address); });
    // The announcement is built at each request, so a newly saved name is used without setting
    // this again.
    m_tcpServer->setNameAnswer([this] { return m_search->announcement(); });
    m_seen = std::make_unique<SeenNotices>(
        SeenNotices::Settings{m_endpoints.peerSecurePort, [this] { return m_identity->tlsConfiguration(); },
                              m_endpoints.secureAttemptLimit * 10, m_endpoints.messageAddress},
        *m_history, trust());
    m_tcpServer->setSeenHandler([this](const QString &address, const QString &fingerprint, const QStringList &ids) {
        m_seen->take(address, fingerprint, ids);
    });
    m_tcpServer->setPeerAddressesAnswer([this](const QString &fingerprint) { return m_wide->addressesToPassOn(fingerprint); });

    // A heard datagram: discovery, this routing, the pinned-peer check, the peer table.
    ssdp &discovery = m_search->discovery();
    // A refused datagram is reported back to discovery with its reason, while the DNS-SD path
    // below discards the result.
    connect(&discovery, &ssdp::datagramHeard, this, [this, &discovery](const TypedObject &datagram, const QString &address) {
        if (const Result<void> used = foundServer(datagram, address); !used)
            discovery.datagramDropped(address, used.error());
    });
    // A service found through DNS-SD is taken as its announcement heard, its going as a leave.
    const auto found = [this](const TypedObject &datagram, const QString &address) { (void)foundServer(datagram, address); };
    connect(m_wide.get(), &WideSearch::announcementFound, this, found);
    connect(m_wide.get(), &WideSearch::leaveFound, this, found);
    connect(&discovery, &ssdp::bound, m_network.get(), [this] { m_network->discoveryStarted(true); });
    connect(&discovery, &ssdp::bindFailed, m_network.get(), [this] { m_network->discoveryStarted(false); });

    connect(&trust(), &PeerTrust::trustChanged, m_pinnedCheck.get(), &PinnedPeerCheck::trustChanged);

    m_link = std::make_unique<LinkService>(
        *m_identity, *m_outboxes, QFileInfo(m_history->store().filePath()).absolutePath(),
        [this](const QString &address, const QString &fingerprint, const QString &text, const QString &via,
               std::function<void(bool)> done) { routeLinkMessage(address, fingerprint, text, via, std::move(done)); });
    // Set once the link exists, since the callback dereferences m_link.
    m_outboxes->setCarrier([this](const QString &address, qint64 rowId, const Message &message, const QByteArray &wire,
                                  const QString &uid) { return m_link->carry(address, rowId, message, wire, uid); });
}

// Takes one text that came through the site link and calls `done` with true when the sender can
// regard it as stored. A refusal gives false at once, a repeat already in the history gives true
// at once, and a new message waits for the outcome of its store.
void HomeState::routeLinkMessage(const QString &address, const QString &fingerprint, const QString &text,
                                 const QString &via, std::function<void(bool stored)> done)
{
    QStringList refusals;
    QList<Message> taken = takeReceived({ReceivedText{address, text, fingerprint}}, refusals);
    // One text was read, so the list has a single entry, which is empty unless the text was
    // refused.
    if (!refusals.value(0).isEmpty()) {
        console(QStringLiteral("message from ") + address + QStringLiteral(" through the site link not taken: ")
                + refusals.value(0));
        done(false);
        return;
    }
    // Nothing taken and nothing refused means a repeat of a message already stored, so it is
    // acknowledged.
    if (taken.isEmpty()) {
        done(true);
        return;
    }
    // Without an identifier it could not be stored only once.
    if (taken.first().receivedId.isEmpty()) {
        console(QStringLiteral("message from ") + address + QStringLiteral(" through the site link not taken: no identifier"));
        done(false);
        return;
    }
    for (Message &message : taken)
        message.via = via;
    const QString id = taken.first().receivedId;
    // Entered before the store starts, so that a copy arriving by either route meanwhile is
    // refused rather than stored beside this one.
    m_idsBeingStored.insert(id);
    m_history->storeReceived(taken, [this, taken, id, via, done = std::move(done)](Result<void> stored) {
        // Removed on failure too, or a later attempt with the same identifier would be refused for
        // the rest of the run.
        m_idsBeingStored.remove(id);
        if (!stored)
            console(QStringLiteral("message through the site link not stored: ") + stored.error());
        // The sender's answer goes first; the route is noted and the message told only when the
        // row exists.
        done(bool(stored));
        if (stored) {
            m_history->noteVia(id, via);
            m_history->tellReceived(taken);
        }
    });
}

HomeState::~HomeState()
{
    dispose();
}

// Handles one batch from the message server and gives it one answer, holding the refusals by
// position and the outcome of the store. The answer is deferred while the store runs, so the
// sender does not hear of success before the messages are kept.
void HomeState::routeReceivedMessages(const QList<ReceivedText> &read)
{
    ReadAnswer answer;
    const QList<Message> taken = takeReceived(read, answer.refusals);
    // Refused texts count as well: even an unreadable one shows that something answers at that
    // address.
    for (const ReceivedText &received : read)
        m_outboxes->peerHeard(received.address);
    // With only refusals or repeats there is nothing to wait for, so the answer goes out directly.
    if (taken.isEmpty()) {
        m_tcpServer->answerRead(answer);
        return;
    }
    QStringList ids;
    for (const Message &message : taken) {
        if (!message.receivedId.isEmpty())
            ids.append(message.receivedId);
    }
    for (const QString &id : std::as_const(ids))
        m_idsBeingStored.insert(id);
    // The ticket ties the later answer to this read, since other reads can come in before the
    // store finishes.
    const TCPServer::ReadTicket ticket = m_tcpServer->deferAnswer();
    // The callback owns copies of the batch, the answer and the identifiers, because the locals
    // are gone when it runs; it is mutable so that it can fill in the outcome.
    m_history->storeReceived(taken, [this, ticket, taken, answer, ids](Result<void> stored) mutable {
        for (const QString &id : std::as_const(ids))
            m_idsBeingStored.remove(id);
        answer.stored = std::move(stored);
        m_tcpServer->answerRead(ticket, answer);
        if (answer.stored)
            m_history->tellReceived(taken);
    });
}

// The direct way in for a single text: it stores before returning and hands the outcome back.
// Other statuses succeed without effect. The text is taken with no fingerprint, so its identifier
// is cleared and repeats are not recognised here.
Result<void> HomeState::tcpServerResult(int status, const QString &address, const QString &text)
{
    if (status != TCPServer::kMessageReceived)
        return {};
    QStringList refusals;
    const QList<Message> taken = takeReceived({ReceivedText{address, text, QString()}}, refusals);
    if (!refusals.value(0).isEmpty())
        return failure(refusals.value(0));
    if (taken.isEmpty())
        return {};
    const Result<void> stored = m_history->storeReceivedNow(taken);
    if (stored)
        m_history->tellReceived(taken);
    return stored;
}

// Turns raw texts into messages ready to store. `refusals` gets one entry for each text, in order,
// empty when it was accepted or is a repeat. For a new message A, an unreadable text and A again
// under the same identifier on the secure channel, the refusals are empty, the error, empty, and
// only the first A is returned.
QList<Message> HomeState::takeReceived(const QList<ReceivedText> &read, QStringList &refusals) const
{
    QList<Message> taken;
    QStringList takenIds;
    for (const ReceivedText &received : read) {
        Result<Message> message = readReceivedMessage(received.address, received.text);
        // Appended before anything can skip the text, which keeps positions aligned and lets the
        // check below replace the last entry.
        refusals.append(message ? QString() : message.error());
        if (!message)
            continue;
        message->unverified = trust().isUnverified(received.address, received.fingerprint);
        // Only the secure channel carries identifiers; on the plain wire the key means nothing.
        if (received.fingerprint.isEmpty() || !wire::isMessageId(message->receivedId))
            message->receivedId.clear();
        if (!message->receivedId.isEmpty()) {
            // Stored before, its acknowledgement lost: answered again, not stored twice.
            if (m_idsBeingStored.contains(message->receivedId)) {
                // Not answered: its first copy may still fail to commit. The sender tries again,
                // and by then the history knows it.
                refusals.last() = QStringLiteral("its first copy is still being stored");
                continue;
            }
            const Result<bool> known = m_history->isReceivedIdKnown(message->receivedId);
            // The identifiers taken in this batch are checked too, because the history does not
            // know them yet. If the lookup fails, the message is treated as new.
            if (takenIds.contains(message->receivedId) || (known && *known)) {
                console(QStringLiteral("message from ") + received.address
                        + QStringLiteral(" received again: acknowledged, not stored twice"));
                continue;
            }
            takenIds.append(message->receivedId);
        }
        taken.append(std::move(*message));
    }
    return taken;
}

Result<void> HomeState::foundServer(const TypedObject &datagram, const QString &address)
{
    // Only a reason to try at once: what waits still goes out on the connection the peer's trust
    // allows, so a forged datagram gains nothing but an early attempt.
    m_outboxes->peerHeard(address);
    // A datagram the check takes is reported as used without reaching the device table from here.
    if (m_pinnedCheck->take(datagram, address))
        return {};
    return m_devices.foundServer(datagram, address);
}

} // namespace ryvo
