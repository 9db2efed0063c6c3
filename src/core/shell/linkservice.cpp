/*
 * Carries chat messages to pinned peers through an MQTT broker when asked to by carry(), and takes
 * in what they send back the same way. Messages and receipts are sealed to the other side's
 * certificate; those certificates come from presence records or the file in the data folder, and
 * each counts only if it hashes to the fingerprint it is listed under. An arriving payload is
 * opened, matched to a pinned address, passed through the replay guard and then handled as a
 * message or a receipt. A receipt goes out only after the store reports the message held, and it
 * settles the matching entry in m_carried.
 */
#include "shell/linkservice.h"

#include "common/console.h"
#include "common/privatefiles.h"
#include "security/fingerprint.h"
#include "shell/deviceidentity.h"
#include "shell/outboxes.h"
#include "shell/peertrust.h"
#include "shell/receivedmessage.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

namespace ryvo {

namespace {

// A broker holds a presence record for every copy of the site: only so many certificates are
// remembered from records of copies this device has not pinned.
constexpr qsizetype kMaxCertificates = 10'000;
// Checked before the file is read: a file above 16,777,216 bytes is left unread and adds no
// certificates.
constexpr qsizetype kMaxCertificatesFileSize = 16 * 1024 * 1024;

// These strings are the format both ends share: a message body is {type: message, wire: text}, a
// receipt body is {type: receipt, for: message id}. Changing one cuts this device off from peers
// that still use the old spelling.
const QString kType = QStringLiteral("type");
const QString kMessageType = QStringLiteral("message");
const QString kReceiptType = QStringLiteral("receipt");

// The sender stamps a payload with its own clock and the receiver judges that stamp against its
// own, so both must count milliseconds from the same UTC epoch.
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

std::optional<LinkService::Broker> LinkService::parseBroker(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("mqtts") || url.host().isEmpty() || !url.userInfo().isEmpty()
        || !(url.path().isEmpty() || url.path() == QLatin1String("/")) || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    // 8883 is used only when the URL names no port; an explicit port 0 is refused below.
    const int port = url.port(8883);
    if (port <= 0 || port > 65535)
        return std::nullopt;
    return Broker{url.host(), quint16(port)};
}

QString LinkService::stateName(State state)
{
    switch (state) {
    case State::Off:
        return QStringLiteral("off");
    case State::Connecting:
        return QStringLiteral("connecting");
    case State::Connected:
        return QStringLiteral("connected");
    case State::Refused:
        return QStringLiteral("refused");
    }
    return {};
}

// Construction reads no file and opens no connection; that waits for start() or turnOn().
LinkService::LinkService(DeviceIdentity &identity, Outboxes &outboxes, QString dataFolder, Store store, QObject *parent)
    : QObject(parent)
    , m_identity(identity)
    , m_outboxes(outboxes)
    , m_dataFolder(std::move(dataFolder))
    , m_store(std::move(store))
{
}

// Stops the link while this object's members still exist, since the handlers connected to it use
// them.
LinkService::~LinkService()
{
    stop();
}

// Brings the link up from the stored settings. Unreadable settings or an empty broker leave it
// off. The certificates are loaded before the link starts, because without them a pinned peer's
// payload cannot be opened and nothing can be sealed for that peer.
void LinkService::start()
{
    const Result<Preferences::Link> stored = Preferences::link();
    if (!stored) {
        console(QStringLiteral("the site link's settings cannot be read: ") + stored.error());
        return;
    }
    if (stored->broker.isEmpty())
        return;
    m_settings = *stored;
    loadCertificates();
    if (const Result<void> started = startLink(); !started)
        console(QStringLiteral("the site link cannot start: ") + started.error());
}

// Does nothing when there is no link, so it may be called repeatedly. The settings, certificates
// and unanswered messages stay, which lets startLink() call it first on every restart.
void LinkService::stop()
{
    if (!m_link)
        return;
    m_link->stop();
    m_link.reset();
}

// Switches to a new broker, or puts the former one back if the new link cannot start. The settings
// are written to the preferences only after startLink() succeeded, so a failed attempt never
// replaces the stored ones. Success means the link was started, not that the broker has accepted
// it; that arrives later through stateChanged().
Result<void> LinkService::turnOn(const QString &url, const QString &caFile, const QString &certificateFile,
                                 const QString &userName, const QString &password)
{
    const std::optional<Broker> broker = parseBroker(url);
    if (!broker)
        return failure(QStringLiteral("the broker must be given as mqtts://host:port"));
    if (!caFile.isEmpty() && !QFile::exists(caFile))
        return failure(QStringLiteral("there is no CA file %1").arg(caFile));
    if (!certificateFile.isEmpty() && !QFile::exists(certificateFile))
        return failure(QStringLiteral("there is no certificate file %1").arg(certificateFile));
    Preferences::Link next;
    next.broker = QStringLiteral("mqtts://%1:%2").arg(broker->host).arg(broker->port);
    next.caFile = caFile;
    next.certificateFile = certificateFile;
    next.userName = userName;
    // A pin belongs to the broker it was taken from.
    if (caFile.isEmpty() && next.broker == m_settings.broker)
        next.pin = m_settings.pin;

    // startLink() reads m_settings and m_password, so the new values must be in place before it
    // runs; the old ones are held for the way back. The password stays out of m_settings, and so
    // out of what setLink() is given.
    const Preferences::Link previous = std::exchange(m_settings, next);
    const QString previousPassword = std::exchange(m_password, userName.isEmpty() ? QString() : password);
    // start() returns before loading the certificates when no broker was stored, so the first
    // turnOn() may have to load them.
    if (m_certificates.isEmpty())
        loadCertificates();
    if (const Result<void> started = startLink(); !started) {
        // startLink() has already stopped the former link by now, so restoring the settings is not
        // enough: it has to be started again.
        m_settings = previous;
        m_password = previousPassword;
        if (!m_settings.broker.isEmpty())
            (void)startLink();
        emit stateChanged();
        return started;
    }
    // A failed write is only reported: the link is already running with these settings.
    if (const Result<void> kept = Preferences::setLink(m_settings); !kept)
        console(QStringLiteral("the site link's settings cannot be kept: ") + kept.error());
    return {};
}

// Stores empty settings, and the empty broker is what makes the next start() leave the link off.
// The link is down even when the returned result reports that the write failed.
Result<void> LinkService::turnOff()
{
    stop();
    m_settings = {};
    m_password.clear();
    emit stateChanged();
    return Preferences::setLink(m_settings);
}

// Replaces any running link with one built from m_settings. The new link is held locally until its
// start succeeds, so every failure leaves m_link null and state() at Off.
Result<void> LinkService::startLink()
{
    stop();
    const Identity *identity = m_identity.identity();
    if (!identity)
        return failure(QStringLiteral("the link needs this device's identity: ") + m_identity.identityProblem());
    // Parsed again because start() hands over the stored text without checking it.
    const std::optional<Broker> broker = parseBroker(m_settings.broker);
    if (!broker)
        return failure(QStringLiteral("the broker must be given as mqtts://host:port"));
    auto link = std::make_unique<SiteLink>(*identity, this);
    connect(link.get(), &SiteLink::stateChanged, this, [this](SiteLink::State state, const QString &reason) {
        // The cast goes by number, so State and SiteLink::State must list their values in the same
        // order. The same holds in state().
        console(QStringLiteral("site link ") + stateName(State(int(state)))
                + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        if (state == SiteLink::State::Connected) {
            // What waits for pinned peers that are away may take this road now.
            for (const QString &address : m_identity.trust().trustedAddresses())
                m_outboxes.peerHeard(address);
        }
        emit stateChanged();
    });
    connect(link.get(), &SiteLink::inboxReceived, this, &LinkService::onInbox);
    connect(link.get(), &SiteLink::presenceReceived, this, &LinkService::onPresence);
    connect(link.get(), &SiteLink::brokerPinned, this, [this](const QString &fingerprint) {
        console(QStringLiteral("site link: the broker's certificate %1 is pinned").arg(fingerprint));
        // Kept in m_settings as well as in the preferences, so a later startLink() in this run
        // hands the pin to the new link.
        m_settings.pin = fingerprint;
        if (const Result<void> kept = Preferences::setLink(m_settings); !kept)
            console(QStringLiteral("the site link's pin cannot be kept: ") + kept.error());
    });
    SiteLinkSettings settings;
    settings.host = broker->host;
    settings.port = broker->port;
    settings.caFile = m_settings.caFile;
    // A CA file takes precedence: the pin is passed on only when no CA file is set.
    settings.brokerPin = m_settings.caFile.isEmpty() ? m_settings.pin : QString();
    settings.certificateFile = m_settings.certificateFile;
    settings.userName = m_settings.userName;
    settings.password = m_password;
    const QByteArray der = identity->certificate().toDer();
    // Presence announces this device's certificate as Base64 DER under "certificate", the key
    // onPresence() reads on the other side. It is set before start() so the link has it from the
    // beginning.
    link->setPresence(QJsonDocument(QJsonObject{{QStringLiteral("certificate"), QString::fromLatin1(der.toBase64())}})
                          .toJson(QJsonDocument::Compact));
    if (const Result<void> started = link->start(settings); !started)
        return started;
    m_link = std::move(link);
    // Emitted after m_link is assigned, so that listeners calling state() or summary() see the new
    // link.
    emit stateChanged();
    return {};
}

LinkService::State LinkService::state() const
{
    return m_link ? State(int(m_link->state())) : State::Off;
}

QString LinkService::reason() const
{
    return m_link ? m_link->reason() : QString();
}

QString LinkService::summary() const
{
    const QString why = reason().isEmpty() ? QString() : QStringLiteral(" (") + reason() + QLatin1Char(')');
    switch (state()) {
    case State::Off:
        return QStringLiteral("Site link: off");
    case State::Connecting:
        return QStringLiteral("Site link: connecting to ") + broker() + why;
    case State::Connected:
        return QStringLiteral("Site link: connected to ") + broker();
    case State::Refused:
        return QStringLiteral("Site link: refused by ") + broker() + why;
    }
    return {};
}

// The link names peers by fingerprint, the store and the outboxes by address; this translates by
// walking the trusted addresses. The first match wins, and an empty result means that the
// fingerprint is not pinned, which callers rely on.
QString LinkService::pinnedAddress(const QString &fingerprint) const
{
    const PeerTrust &trust = m_identity.trust();
    for (const QString &address : trust.trustedAddresses()) {
        if (const std::optional<PeerPin> pin = trust.pin(address); pin && pin->fingerprint == fingerprint)
            return address;
    }
    return {};
}

// m_certificates also holds certificates of copies that are not pinned, so only the trusted ones
// are offered for opening a payload.
PinnedCertificates LinkService::pinnedCertificates() const
{
    PinnedCertificates pinned;
    for (auto it = m_certificates.cbegin(); it != m_certificates.cend(); ++it) {
        if (m_identity.trust().isTrustedFingerprint(it.key()))
            pinned.insert(it.key(), it.value());
    }
    return pinned;
}

// Returns true when the message is on its way through the link, including when an earlier call
// already sent it. It returns false without a running link, for a peer that is neither Secure nor
// Verified, without a known certificate for the pin, or when sending fails.
bool LinkService::carry(const QString &address, qint64 rowId, const Message &message, const QByteArray &wire,
                        const QString &uid)
{
    if (!m_link)
        return false;
    const PeerTrust &trust = m_identity.trust();
    const PeerTrust::State peerState = trust.state(address);
    if (peerState != PeerTrust::State::Secure && peerState != PeerTrust::State::Verified)
        return false;
    const std::optional<PeerPin> pin = trust.pin(address);
    if (!pin || !m_certificates.contains(pin->fingerprint))
        return false;
    // A repeated call with the same uid while its receipt is outstanding does not send a second
    // copy.
    if (m_carried.contains(uid))
        return true;
    if (!send(pin->fingerprint, uid, QJsonObject{{kType, kMessageType}, {QStringLiteral("wire"), QString::fromUtf8(wire)}}))
        return false;
    // Only the copy is marked with the broker; it is handed to the outboxes once the receipt
    // arrives. It is recorded after a successful send, so a failed one leaves no entry and can be
    // tried again.
    Message carried = message;
    carried.via = m_settings.broker;
    m_carried.insert(uid, Carried{address, pin->fingerprint, rowId, carried});
    console(QStringLiteral("message to ") + address + QStringLiteral(" goes through the site link"));
    return true;
}

// Callers make sure that the certificate for `fingerprint` is known, since value() would give an
// empty one otherwise. The id and the time go inside the sealed content, where the receiver's
// replay guard reads them.
bool LinkService::send(const QString &fingerprint, const QString &id, const QJsonObject &body)
{
    const Identity *identity = m_identity.identity();
    if (!identity || !m_link)
        return false;
    const SealedContent content{identity->fingerprint(), fingerprint, id, nowMs(), body};
    const Result<QByteArray> sealedPayload = sealed::seal(*identity, m_certificates.value(fingerprint), content);
    if (!sealedPayload) {
        console(QStringLiteral("site link: cannot seal for %1: %2").arg(fingerprint, sealedPayload.error()));
        return false;
    }
    if (const Result<int> sent = m_link->sendToInbox(fingerprint, *sealedPayload); !sent) {
        console(QStringLiteral("site link: cannot send to %1: %2").arg(fingerprint, sent.error()));
        return false;
    }
    return true;
}

void LinkService::onInbox(const QByteArray &payload)
{
    const Identity *identity = m_identity.identity();
    if (!identity)
        return;
    // Opening comes first because the sender, id and time judged below are taken from the opened
    // content.
    const sealed::Opened opened = sealed::open(payload, *identity, pinnedCertificates());
    if (opened.status != sealed::Opened::Status::Opened) {
        console(QStringLiteral("site link: payload dropped: ") + sealed::describe(opened.status));
        return;
    }
    const SealedContent &content = opened.content;
    const QString address = pinnedAddress(content.from);
    if (address.isEmpty()) {
        console(QStringLiteral("site link: payload dropped: its sender is not pinned"));
        return;
    }
    const QString type = content.body.value(kType).toString();
    const ReplayGuard::Verdict verdict = m_guard.admit(content.from, content.id, content.sentAt, nowMs());
    switch (verdict) {
    case ReplayGuard::Verdict::TooOld:
        console(QStringLiteral("site link: payload from ") + address + QStringLiteral(" dropped: too old"));
        return;
    case ReplayGuard::Verdict::FromTheFuture:
        console(QStringLiteral("site link: payload from ") + address + QStringLiteral(" dropped: dated ahead"));
        return;
    case ReplayGuard::Verdict::Replayed:
        // A message is answered again, as the history knows it (its first receipt may be lost);
        // a receipt seen before says nothing new.
        if (type != kMessageType) {
            console(QStringLiteral("site link: payload from ") + address + QStringLiteral(" dropped: seen before"));
            return;
        }
        break;
    case ReplayGuard::Verdict::Fresh:
        break;
    }
    if (type == kMessageType)
        takeMessage(content, address);
    else if (type == kReceiptType)
        takeReceipt(content);
    else
        console(QStringLiteral("site link: payload from ") + address + QStringLiteral(" dropped: not a message"));
}

// The text is parsed here only to check it; the store receives the original text, with the broker
// as the road it came by.
void LinkService::takeMessage(const SealedContent &content, const QString &address)
{
    const QString text = content.body.value(QStringLiteral("wire")).toString();
    const Result<Message> message = readReceivedMessage(address, text);
    // The identifier the history keeps must be the one under the signature.
    if (!message || message->receivedId != content.id) {
        console(QStringLiteral("site link: payload from ") + address + QStringLiteral(" dropped: ")
                + (message ? QStringLiteral("its identifier does not match") : message.error()));
        return;
    }
    // The store may answer after this object is gone, hence the QPointer. If the message was not
    // stored no receipt goes out, so the sender does not count it as delivered.
    m_store(address, content.from, text, m_settings.broker,
            [self = QPointer<LinkService>(this), from = content.from, id = content.id](bool stored) {
                if (self && stored)
                    self->sendReceipt(from, id);
            });
}

// Matches a receipt by the id in "for", not by its own id: a message carried as uid A is settled
// by a receipt whose "for" is A and whose sender is the peer A went to. A second receipt for A
// finds no entry and is ignored.
void LinkService::takeReceipt(const SealedContent &content)
{
    const QString id = content.body.value(QStringLiteral("for")).toString();
    const auto found = m_carried.find(id);
    // Only the peer the message went to can answer for it.
    if (found == m_carried.end() || found->fingerprint != content.from)
        return;
    // Copied out because erase() invalidates `found`.
    const Carried carried = *found;
    m_carried.erase(found);
    console(QStringLiteral("message to ") + carried.address + QStringLiteral(" delivered through the site link"));
    m_outboxes.carriedDelivered(carried.rowId, carried.message);
}

// Each receipt gets a fresh id of its own. When a message is answered twice, the second receipt
// therefore is not taken for a replay of the first at the other end.
void LinkService::sendReceipt(const QString &fingerprint, const QString &id)
{
    if (!m_certificates.contains(fingerprint))
        return;
    (void)send(fingerprint, QUuid::createUuid().toString(QUuid::WithoutBraces),
               QJsonObject{{kType, kReceiptType}, {QStringLiteral("for"), id}});
}

// Learns a peer's certificate from its presence record. One already known is skipped, so repeated
// records cost no parsing or writing. A new one of a pinned peer is saved and its waiting messages
// are tried at once, as carry() could not seal for it before; one of an unpinned copy is only
// remembered in memory.
void LinkService::onPresence(const QString &fingerprint, const QByteArray &record)
{
    // A cleared record: its copy left; its certificate is still the one pinned.
    if (record.isEmpty() || !isFingerprint(fingerprint) || m_certificates.contains(fingerprint))
        return;
    const QJsonObject object = QJsonDocument::fromJson(record).object();
    const QByteArray der = QByteArray::fromBase64(object.value(QStringLiteral("certificate")).toString().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // The fingerprint comes with the record, so hashing the certificate ties the two together; a
    // mismatched certificate would otherwise be used to seal messages for that peer.
    if (der.isEmpty() || certificateFingerprint(der) != fingerprint)
        return;
    if (m_certificates.size() >= kMaxCertificates)
        return;
    m_certificates.insert(fingerprint, der);
    const QString address = pinnedAddress(fingerprint);
    if (address.isEmpty())
        return;
    saveCertificates();
    m_outboxes.peerHeard(address);
}

// Adds to what is already known. A missing file is normal and passes silently; an entry with
// broken Base64 or a wrong fingerprint is skipped without losing the others.
void LinkService::loadCertificates()
{
    QFile file(m_dataFolder + QLatin1Char('/') + QLatin1String(kCertificatesFile));
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCertificatesFileSize) {
        console(QStringLiteral("cannot read %1").arg(file.fileName()));
        return;
    }
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QByteArray der = QByteArray::fromBase64(it.value().toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Believed by its fingerprint alone, as when it came from the broker.
        if (!der.isEmpty() && certificateFingerprint(der) == it.key())
            m_certificates.insert(it.key(), der);
    }
}

// Writes the whole file anew with the pinned peers' certificates only, so a peer no longer pinned
// drops out at the next save.
void LinkService::saveCertificates() const
{
    QJsonObject object;
    for (auto it = m_certificates.cbegin(); it != m_certificates.cend(); ++it) {
        if (!pinnedAddress(it.key()).isEmpty())
            object.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    }
    const QString path = m_dataFolder + QLatin1Char('/') + QLatin1String(kCertificatesFile);
    if (const Result<void> made = makePrivateFile(path); !made) {
        console(QStringLiteral("cannot write %1: %2").arg(path, made.error()));
        return;
    }
    // QSaveFile replaces the old file only on commit(), so a failed write leaves the earlier
    // certificates readable.
    QSaveFile file(path);
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        console(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace ryvo
