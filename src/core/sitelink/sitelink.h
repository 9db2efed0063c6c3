#pragma once

#include "common/result.h"
#include "security/identity.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

struct mosquitto;
struct mosquitto_message;

namespace ryvo {

// Where the link goes and how it proves who it is.
struct SiteLinkSettings
{
    QString host;
    quint16 port = 8883;
    // When set, the broker's certificate must chain to these authorities and name `host`; when
    // empty, it is judged by its fingerprint: `brokerPin`, or, with no pin yet, the first one seen
    // (reported by brokerPinned()).
    QString caFile;
    QString brokerPin;
    // The TLS client certificate: a certificate a site's authority issued for this identity's key
    // (PEM), so that the broker can check it against that authority and name the copy by it;
    // when empty, the identity's own self-signed certificate.
    QString certificateFile;
    // Sent in addition to the client certificate when the broker asks for them.
    QString userName;
    QString password;
};

// The connection to a site's MQTT broker, owned by whoever owns the link (the service owner), on
// its thread; every signal is emitted there. libmosquitto runs its own network thread
// (mosquitto_loop_start): name resolution, the TCP connection, the TLS handshake and the reconnects
// with backoff happen there, off the event loop, and its callbacks are handed to this object's
// thread as queued calls.
//
// The session is persistent (clean session off, the client identifier is this identity's
// fingerprint), so what the broker holds for this copy's inbox while it is away is delivered when
// it is back. Publications are QoS 1; the last will clears this copy's retained presence. The TLS
// client certificate is this device's identity. The link carries bytes; sealing and opening them
// is the caller's (sealed::seal, sealed::open).
class SiteLink : public QObject
{
    Q_OBJECT

public:
    enum class State { Off, Connecting, Connected, Refused };
    Q_ENUM(State)

    static QString inboxTopic(const QString &fingerprint);
    static QString presenceTopic(const QString &fingerprint);
    static constexpr int kKeepAliveSeconds = 30;
    static constexpr int kFirstRetrySeconds = 1;
    static constexpr int kDefaultLongestRetrySeconds = 60;

    explicit SiteLink(Identity identity, QObject *parent = nullptr, int longestRetrySeconds = kDefaultLongestRetrySeconds);
    ~SiteLink() override;

    // Connects (again) with `settings`, replacing any earlier connection. Fails at once, in Off,
    // when the settings or the identity cannot be used.
    Result<void> start(const SiteLinkSettings &settings);
    // Clears this copy's presence, disconnects, and waits for the network thread to end.
    void stop();

    State state() const { return m_state; }
    // Why the link is connecting or was refused; empty when connected or off.
    const QString &reason() const { return m_reason; }

    // Publishes `payload` to `fingerprint`'s inbox at QoS 1, at once when connected, else once the
    // link connects (held in memory until then; libmosquitto resends what the broker had not
    // acknowledged when a connection drops). accepted() follows when the broker has taken it.
    // The answer is the publication's number, this link's own.
    Result<int> sendToInbox(const QString &fingerprint, const QByteArray &payload);
    // The retained presence record published now and at every connection; empty clears it.
    void setPresence(const QByteArray &record);

signals:
    void stateChanged(ryvo::SiteLink::State state, const QString &reason);
    void inboxReceived(const QByteArray &payload);
    // An empty record: the presence of `fingerprint` was cleared (its copy left or dropped).
    void presenceReceived(const QString &fingerprint, const QByteArray &record);
    // The broker took publication `number` (it holds it for the recipient); not a delivery.
    void accepted(int number);
    // No pin was given and the broker presented this certificate, which is now trusted for the
    // link; the owner keeps it as the pin.
    void brokerPinned(const QString &fingerprint);

private:
    struct Shared;

    static void onConnectCallback(mosquitto *, void *, int);
    static void onDisconnectCallback(mosquitto *, void *, int);
    static void onMessageCallback(mosquitto *, void *, const mosquitto_message *);
    static void onPublishCallback(mosquitto *, void *, int);
    static void onLogCallback(mosquitto *, void *, int, const char *);

    void onConnected(int code);
    void onDisconnected(int code);
    void onMessage(const QString &topic, const QByteArray &payload);
    void setState(State state, const QString &reason);
    void publishPresence();
    void publishPending();

    struct Pending
    {
        int number;
        QByteArray topic;
        QByteArray payload;
    };

    Identity m_identity;
    int m_longestRetrySeconds;
    SiteLinkSettings m_settings;
    mosquitto *m_client = nullptr;
    std::shared_ptr<Shared> m_shared;
    State m_state = State::Off;
    QString m_reason;
    QByteArray m_presence;
    int m_lastNumber = 0;
    QList<Pending> m_pending;  // waiting for a connection
    QHash<int, int> m_inFlight; // libmosquitto's message id -> our number
};

} // namespace ryvo
