#pragma once

#include "common/preferences.h"
#include "common/result.h"
#include "sitelink/replayguard.h"
#include "sitelink/sealedpayload.h"
#include "sitelink/sitelink.h"
#include "store/message.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ryvo {

class DeviceIdentity;
class Outboxes;

// The site link as a service of the home state: off until the person names a broker, then kept
// on across restarts (Preferences::link; a password only for the run). It carries, through the
// broker, the messages the outboxes cannot hand to a pinned peer on the LAN, sealed to that
// peer's certificate (sealed::seal), and reports each one delivered once the peer's signed
// receipt for its identifier arrives; and it takes in what pinned peers sealed to this device,
// has it stored once, and answers with a receipt once it is stored.
//
// A peer's certificate is learnt from its retained presence record, which carries it; it is
// taken only when its fingerprint is one that this device has pinned, so the record needs no
// signature of its own to be believed. Learnt certificates are kept in a file of the data folder
// (kCertificatesFile) so that a peer whose copy is away can still be written to. Payloads that
// do not open, are replayed, or come from a peer not pinned are dropped with a console line.
// Lives on the event loop thread; the link's own network thread is SiteLink's.
class LinkService : public QObject
{
    Q_OBJECT

public:
    static constexpr auto kCertificatesFile = "linkpeers.json";

    enum class State { Off, Connecting, Connected, Refused };
    Q_ENUM(State)

    struct Broker
    {
        QString host;
        quint16 port = 0;
    };
    // "mqtts://host:port" (the port may be left out: 8883); nothing for anything else.
    static std::optional<Broker> parseBroker(const QString &url);
    // "off", "connecting", "connected", "refused".
    static QString stateName(State state);

    // Stores a received message that came through the link from `fingerprint`, pinned at
    // `address`, as the wire text `text`; `done` tells whether it is in the history (stored now
    // or before).
    using Store = std::function<void(const QString &address, const QString &fingerprint, const QString &text,
                                     const QString &via, std::function<void(bool stored)> done)>;

    LinkService(DeviceIdentity &identity, Outboxes &outboxes, QString dataFolder, Store store,
                QObject *parent = nullptr);
    ~LinkService() override;

    // Starts the link stored in the preferences, if any.
    void start();
    // Stops the link for the program's end; the preferences keep it on.
    void stop();

    // Turns the link on with the broker `url`, checked against `caFile` or (empty) pinned on
    // first use, presenting `certificateFile` (empty: this identity's own certificate), with a
    // user name and a password when given. Everything but the password is stored; the password
    // lasts for the run. Fails with the reason, and changes nothing, when it cannot be used.
    Result<void> turnOn(const QString &url, const QString &caFile, const QString &certificateFile,
                        const QString &userName = {}, const QString &password = {});
    Result<void> turnOff();

    State state() const;
    // Why it is connecting or was refused; empty otherwise.
    QString reason() const;
    // The broker as "mqtts://host:port"; empty when off.
    const QString &broker() const { return m_settings.broker; }
    const Preferences::Link &settings() const { return m_settings; }
    // The state in one line of plain words, as the network check reports it.
    QString summary() const;
    bool hasSessionPassword() const { return !m_password.isEmpty(); }

    // Outboxes::Carrier: takes the waiting message for `address` when that peer is pinned, its
    // certificate is known and the link is on.
    bool carry(const QString &address, qint64 rowId, const Message &message, const QByteArray &wire,
               const QString &uid);
    // How many carried messages wait for their receipt.
    int carriedCount() const { return int(m_carried.size()); }

signals:
    void stateChanged();

private:
    struct Carried
    {
        QString address;
        QString fingerprint;
        qint64 rowId = 0;
        Message message;
    };

    Result<void> startLink();
    void onInbox(const QByteArray &payload);
    void onPresence(const QString &fingerprint, const QByteArray &record);
    void takeMessage(const SealedContent &content, const QString &address);
    void takeReceipt(const SealedContent &content);
    void sendReceipt(const QString &fingerprint, const QString &id);
    bool send(const QString &fingerprint, const QString &id, const QJsonObject &body);
    // The address this device pinned `fingerprint` at, with the pin standing; empty when none.
    QString pinnedAddress(const QString &fingerprint) const;
    PinnedCertificates pinnedCertificates() const;
    void loadCertificates();
    void saveCertificates() const;

    DeviceIdentity &m_identity;
    Outboxes &m_outboxes;
    QString m_dataFolder;
    Store m_store;
    Preferences::Link m_settings;
    QString m_password;
    std::unique_ptr<SiteLink> m_link;
    ReplayGuard m_guard;
    QHash<QString, QByteArray> m_certificates; // learnt from presence records, by fingerprint
    QHash<QString, Carried> m_carried;         // by message identifier
    int m_receiptNumber = 0;
};

} // namespace ryvo
