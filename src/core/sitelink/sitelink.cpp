/*
 * Keeps one MQTT connection to a broker over TLS, judges the broker's certificate itself, and
 * turns what arrives into signals. start() builds the TLS context and the client, then starts
 * libmosquitto's network thread. The static callbacks and Shared::verify run on that thread: the
 * callbacks copy what they need and queue a call to the link's own thread, where all changes to
 * the state, the queue and the in-flight table happen. The pin and the refusal text cross between
 * the threads under the mutex in Shared. Outgoing inbox payloads wait in m_pending, move to
 * m_inFlight once libmosquitto takes them, and leave it on the broker's acknowledgement. stop()
 * ends the thread before it releases what the callbacks point to.
 */
#include "sitelink/sitelink.h"

#include "security/fingerprint.h"
#include "sitelink/linklibraries.h"
#include "sitelink/logging.h"

#include <QFile>
#include <QHostAddress>
#include <QMetaObject>

#include <mosquitto.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <mutex>

namespace ryvo {

namespace {

const QString kTopicRoot = QStringLiteral("ryvo/v1/");

// Only called once start() has loaded them.
const LinkLibraries &api()
{
    // The first star unwraps the Result, the second the pointer in it, so this is valid only after
    // a successful get(), which start() checks before anything else here runs.
    return **LinkLibraries::get();
}

void initialiseLibrary()
{
    // The library's global setup must run once per process, however many links are started. It
    // sits behind start() because it needs the loaded function table.
    static std::once_flag once;
    std::call_once(once, [] { api().mosquitto_lib_init(); });
}

QString fingerprintOf(X509 *certificate)
{
    unsigned char *out = nullptr;
    // With a null output pointer, i2d_X509 allocates the buffer itself, which is why it has to be
    // released with OPENSSL_free after the fingerprint is taken. A size of zero or less gives an
    // empty string, which verify() treats as a refusal.
    const int size = i2d_X509(certificate, &out);
    if (size <= 0)
        return {};
    const QString fingerprint = certificateFingerprint(QByteArray(reinterpret_cast<const char *>(out), size));
    OPENSSL_free(out);
    return fingerprint;
}

} // namespace

// What the network thread and this object's thread share: the TLS context and what its
// certificate check saw. Lives until the network thread has ended.
struct SiteLink::Shared
{
    // A plain pointer is enough, because the link owns this object and stop() ends the network
    // thread before dropping it.
    SiteLink *link = nullptr;
    SSL_CTX *context = nullptr;
    QString caFile;
    QString host;

    // Guards the three fields below. The context, caFile and host need no lock: start() sets them
    // before the network thread exists and nothing changes them afterwards.
    std::mutex mutex;
    QString pin;          // the broker's fingerprint, when judged by it
    bool pinnedNow = false;
    QString refusal;      // why the last handshake was refused by our own check

    ~Shared()
    {
        if (context)
            api().SSL_CTX_free(context);
    }

    // Replaces OpenSSL's own certificate verification during the handshake, on the network thread:
    // 1 accepts, 0 refuses. It cannot change the link's state from there, so it leaves its reason
    // in `refusal`, which onLogCallback() collects when libmosquitto logs an error or warning.
    static int verify(X509_STORE_CTX *store, void *argument)
    {
        auto *shared = static_cast<Shared *>(argument);
        if (!shared->caFile.isEmpty()) {
            if (X509_verify_cert(store) == 1) {
                X509 *leaf = X509_STORE_CTX_get0_cert(store);
                const QByteArray host = shared->host.toUtf8();
                // A chain to the right authority does not show that this is the right broker, so
                // the name is checked as well. An IP literal is compared with the certificate's
                // address entries, anything else as a DNS name; QHostAddress is null for the
                // latter.
                const bool named = QHostAddress(shared->host).isNull()
                    ? X509_check_host(leaf, host.constData(), std::size_t(host.size()), 0, nullptr) == 1
                    : X509_check_ip_asc(leaf, host.constData(), 0) == 1;
                if (named)
                    return 1;
                const std::lock_guard lock(shared->mutex);
                shared->refusal = QStringLiteral("the broker's certificate does not name %1").arg(shared->host);
                return 0;
            }
            const std::lock_guard lock(shared->mutex);
            shared->refusal = QStringLiteral("the broker's certificate does not verify against %1: %2")
                                  .arg(shared->caFile, QString::fromLatin1(X509_verify_cert_error_string(X509_STORE_CTX_get_error(store))));
            return 0;
        }
        // Without a CA file no chain is built; only the fingerprint of the presented certificate
        // counts.
        const QString seen = fingerprintOf(X509_STORE_CTX_get0_cert(store));
        const std::lock_guard lock(shared->mutex);
        if (seen.isEmpty()) {
            shared->refusal = QStringLiteral("the broker presented no readable certificate");
            return 0;
        }
        // First use: with an empty pin, certificate A is accepted and becomes the pin. Later
        // handshakes with the same Shared then accept A and refuse B. pinnedNow stays set until
        // onConnected() reports the pin, even if the broker turns down a connection in between.
        if (shared->pin.isEmpty()) {
            shared->pin = seen;
            shared->pinnedNow = true;
            return 1;
        }
        if (seen == shared->pin)
            return 1;
        shared->refusal = QStringLiteral("the broker's certificate is not the one pinned (%1 instead of %2)").arg(seen, shared->pin);
        X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
        return 0;
    }
};

QString SiteLink::inboxTopic(const QString &fingerprint)
{
    return kTopicRoot + QStringLiteral("inbox/") + fingerprint;
}

QString SiteLink::presenceTopic(const QString &fingerprint)
{
    return kTopicRoot + QStringLiteral("presence/") + fingerprint;
}

SiteLink::SiteLink(Identity identity, QObject *parent, int longestRetrySeconds)
    : QObject(parent), m_identity(std::move(identity)), m_longestRetrySeconds(longestRetrySeconds)
{
}

SiteLink::~SiteLink()
{
    // The network thread must have ended before the members go, since its callbacks reach the link
    // through Shared.
    stop();
}

Result<void> SiteLink::start(const SiteLinkSettings &settings)
{
    stop();
    if (const Result<const LinkLibraries *> loaded = LinkLibraries::get(); !loaded)
        return failure(loaded.error());
    initialiseLibrary();
    if (settings.host.isEmpty() || settings.port == 0)
        return failure(QStringLiteral("the link needs a broker's host and port"));
    if (!settings.caFile.isEmpty() && !settings.brokerPin.isEmpty())
        return failure(QStringLiteral("the broker is checked either against a CA file or by a pin, not both"));

    // Owned locally until the client is configured, so each early return below frees the TLS
    // context through the destructor of Shared.
    auto shared = std::make_shared<Shared>();
    shared->link = this;
    shared->caFile = settings.caFile;
    shared->pin = settings.brokerPin;
    shared->context = api().SSL_CTX_new(api().TLS_client_method());
    SSL_CTX *context = shared->context;
    const QByteArray pem = m_identity.pem();
    // Key and certificate come from the same PEM text. Each gets its own BIO because reading
    // consumes it, so the order of the two blocks does not matter.
    BIO *keyBio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    BIO *certificateBio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY *key = keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
    X509 *certificate = certificateBio ? PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr) : nullptr;
    const bool identityLoaded = context && key && certificate && api().SSL_CTX_use_certificate(context, certificate) == 1
        && api().SSL_CTX_use_PrivateKey(context, key) == 1;
    // The context holds its own references by now, and these free functions accept null, so one
    // cleanup serves both success and failure.
    EVP_PKEY_free(key);
    X509_free(certificate);
    BIO_free(keyBio);
    BIO_free(certificateBio);
    if (!identityLoaded) {
        // OpenSSL's error queue belongs to the thread; entries left in it could be mistaken for
        // the failure of a later, unrelated call.
        ERR_clear_error();
        return failure(QStringLiteral("cannot use this device's identity for the link"));
    }
    api().SSL_CTX_ctrl(context, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr);
    if (!settings.caFile.isEmpty()) {
        if (api().SSL_CTX_load_verify_locations(context, QFile::encodeName(settings.caFile).constData(), nullptr) != 1) {
            ERR_clear_error();
            return failure(QStringLiteral("cannot read the broker's CA file %1").arg(settings.caFile));
        }
        // Only the CA check in verify() reads the host; a pinned certificate may carry any name.
        shared->host = settings.host;
    }
    if (!settings.certificateFile.isEmpty()) {
        // Replaces the self-signed certificate loaded above while keeping the identity's key. The
        // key check makes a certificate issued for another key fail here, not later in a
        // handshake.
        if (api().SSL_CTX_use_certificate_chain_file(context, QFile::encodeName(settings.certificateFile).constData()) != 1
            || api().SSL_CTX_check_private_key(context) != 1) {
            ERR_clear_error();
            return failure(QStringLiteral("%1 is not a certificate for this device's identity").arg(settings.certificateFile));
        }
    }
    // Without SSL_VERIFY_PEER a client carries on after a failed check, and a 0 from verify()
    // would not stop the handshake.
    api().SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    api().SSL_CTX_set_cert_verify_callback(context, &Shared::verify, shared.get());

    const QByteArray clientId = m_identity.fingerprint().toLatin1();
    mosquitto *client = api().mosquitto_new(clientId.constData(), false, shared.get());
    if (!client)
        return failure(QStringLiteral("cannot make the link's MQTT client"));
    api().mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // Keeps libmosquitto from applying its own TLS defaults to the context prepared above.
    api().mosquitto_int_option(client, MOSQ_OPT_SSL_CTX_WITH_DEFAULTS, 0);
    api().mosquitto_void_option(client, MOSQ_OPT_SSL_CTX, context);
    api().mosquitto_reconnect_delay_set(client, kFirstRetrySeconds, unsigned(m_longestRetrySeconds), true);
    // The will travels in the connect packet, so it has to be set before connecting. An empty
    // retained message makes the broker drop the retained presence if this copy vanishes without a
    // proper disconnect.
    const QByteArray will = presenceTopic(m_identity.fingerprint()).toUtf8();
    api().mosquitto_will_set(client, will.constData(), 0, nullptr, 1, true);
    if (!settings.userName.isEmpty())
        api().mosquitto_username_pw_set(client, settings.userName.toUtf8().constData(),
                                  settings.password.isEmpty() ? nullptr : settings.password.toUtf8().constData());
    api().mosquitto_connect_callback_set(client, &SiteLink::onConnectCallback);
    api().mosquitto_disconnect_callback_set(client, &SiteLink::onDisconnectCallback);
    api().mosquitto_message_callback_set(client, &SiteLink::onMessageCallback);
    api().mosquitto_publish_callback_set(client, &SiteLink::onPublishCallback);
    api().mosquitto_log_callback_set(client, &SiteLink::onLogCallback);

    m_settings = settings;
    m_client = client;
    m_shared = std::move(shared);
    // onDisconnected() recognises the prefix "reaching " as meaning that nothing more exact has
    // been reported yet; change the wording in both places or in neither.
    setState(State::Connecting, QStringLiteral("reaching %1:%2").arg(settings.host).arg(settings.port));
    const int connected = api().mosquitto_connect_async(client, settings.host.toUtf8().constData(), settings.port, kKeepAliveSeconds);
    if (connected != MOSQ_ERR_SUCCESS)
        setState(State::Connecting, QStringLiteral("%1:%2: %3").arg(settings.host).arg(settings.port).arg(QString::fromUtf8(api().mosquitto_strerror(connected))));
    // The network thread retries a connection that failed at once, as it retries one that drops.
    if (const int looping = api().mosquitto_loop_start(client); looping != MOSQ_ERR_SUCCESS) {
        // Undoes the members set above so that the link is back in Off. The client goes first,
        // because it holds pointers into Shared.
        api().mosquitto_destroy(client);
        m_client = nullptr;
        m_shared.reset();
        setState(State::Off, {});
        return failure(QStringLiteral("cannot start the link's network thread: ") + QString::fromUtf8(api().mosquitto_strerror(looping)));
    }
    return {};
}

void SiteLink::stop()
{
    if (!m_client)
        return;
    // After a proper disconnect the broker discards the will, so the retained presence has to be
    // cleared explicitly.
    if (m_state == State::Connected) {
        const QByteArray topic = presenceTopic(m_identity.fingerprint()).toUtf8();
        api().mosquitto_publish(m_client, nullptr, topic.constData(), 0, nullptr, 1, true);
    }
    const bool connected = m_state == State::Connected;
    api().mosquitto_disconnect(m_client);
    // Between attempts the network thread sleeps out its backoff, and a reconnect starting there
    // undoes the disconnect: only a connected thread is sure to see it and end by itself.
    api().mosquitto_loop_stop(m_client, !connected);
    // Client first, then Shared: the client was given the raw Shared pointer and its context.
    // Calls already queued from the network thread may still arrive later; onConnected(),
    // onDisconnected() and onMessage() return at once when m_client is null. m_pending is left
    // alone, so unsent payloads go out after the next start().
    api().mosquitto_destroy(m_client);
    m_client = nullptr;
    m_shared.reset();
    setState(State::Off, {});
}

Result<int> SiteLink::sendToInbox(const QString &fingerprint, const QByteArray &payload)
{
    if (!m_client)
        return failure(QStringLiteral("the link is off"));
    if (!isFingerprint(fingerprint))
        return failure(QStringLiteral("%1 is not a fingerprint").arg(fingerprint));
    const int number = ++m_lastNumber;
    // Queued even when connected, so that a new payload cannot overtake older ones still waiting.
    // The first number handed out is 1.
    m_pending.append(Pending{number, inboxTopic(fingerprint).toUtf8(), payload});
    if (m_state == State::Connected)
        publishPending();
    return number;
}

// Hands waiting payloads to libmosquitto in order and stops at the first it does not take. That
// one stays at the head until the next connection or the next sendToInbox() while connected.
void SiteLink::publishPending()
{
    while (!m_pending.isEmpty()) {
        const Pending &next = m_pending.first();
        int id = 0;
        const int published = api().mosquitto_publish(m_client, &id, next.topic.constData(), int(next.payload.size()),
                                                next.payload.constData(), 1, false);
        if (published != MOSQ_ERR_SUCCESS) {
            qCInfo(lcSiteLink) << "publication" << next.number << "waits:" << api().mosquitto_strerror(published);
            return;
        }
        // The acknowledgement may reach the network thread before this line runs, but it is
        // handled by a queued call on this thread, so the entry is there in time. The insert
        // precedes removeFirst() because `next` refers to the element being removed.
        m_inFlight.insert(id, next.number);
        m_pending.removeFirst();
    }
}

void SiteLink::setPresence(const QByteArray &record)
{
    m_presence = record;
    if (m_state == State::Connected)
        publishPresence();
}

void SiteLink::publishPresence()
{
    const QByteArray topic = presenceTopic(m_identity.fingerprint()).toUtf8();
    // Retained, so that a copy subscribing later still receives it. An empty record goes out as an
    // empty retained message, which removes the stored one.
    api().mosquitto_publish(m_client, nullptr, topic.constData(), int(m_presence.size()), m_presence.constData(), 1, true);
}

void SiteLink::onConnectCallback(mosquitto *, void *data, int code)
{
    auto *shared = static_cast<Shared *>(data);
    // Captures the link, not Shared, since Shared may be gone when the call runs. With the link as
    // context object, Qt drops the call if the link is destroyed first.
    QMetaObject::invokeMethod(shared->link, [link = shared->link, code] { link->onConnected(code); }, Qt::QueuedConnection);
}

void SiteLink::onDisconnectCallback(mosquitto *, void *data, int code)
{
    auto *shared = static_cast<Shared *>(data);
    QMetaObject::invokeMethod(shared->link, [link = shared->link, code] { link->onDisconnected(code); }, Qt::QueuedConnection);
}

void SiteLink::onMessageCallback(mosquitto *, void *data, const mosquitto_message *message)
{
    auto *shared = static_cast<Shared *>(data);
    // The message belongs to libmosquitto and is valid only during this callback, so topic and
    // payload are copied before the call is queued.
    const QString topic = QString::fromUtf8(message->topic);
    const QByteArray payload(static_cast<const char *>(message->payload), message->payloadlen);
    QMetaObject::invokeMethod(shared->link, [link = shared->link, topic, payload] { link->onMessage(topic, payload); },
                              Qt::QueuedConnection);
}

void SiteLink::onPublishCallback(mosquitto *, void *data, int number)
{
    auto *shared = static_cast<Shared *>(data);
    QMetaObject::invokeMethod(
        shared->link,
        [link = shared->link, number] {
            // Presence publications are sent without asking for their id, so their
            // acknowledgements find no entry here and are ignored. The entry is erased before the
            // signal, so a slot sees the table already updated.
            if (const auto ours = link->m_inFlight.find(number); ours != link->m_inFlight.end()) {
                const int accepted = ours.value();
                link->m_inFlight.erase(ours);
                emit link->accepted(accepted);
            }
        },
        Qt::QueuedConnection);
}

void SiteLink::onLogCallback(mosquitto *, void *data, int level, const char *text)
{
    auto *shared = static_cast<Shared *>(data);
    const QString line = QString::fromUtf8(text);
    qCDebug(lcSiteLink) << line;
    if (!(level & (MOSQ_LOG_ERR | MOSQ_LOG_WARNING)))
        return;
    QString refusal;
    {
        const std::lock_guard lock(shared->mutex);
        // Taken and cleared in one step, so that a refusal is reported with one log line and does
        // not colour a later, unrelated one.
        refusal = std::exchange(shared->refusal, QString());
    }
    QMetaObject::invokeMethod(
        shared->link,
        [link = shared->link, line, refusal] {
            // Our own refusal comes first, being more exact than the library's line. An "alert" in
            // the text is read as the broker ending the handshake. Other lines only refresh the
            // reason while connecting, so a warning on a working connection does not change the
            // state.
            if (!refusal.isEmpty())
                link->setState(State::Refused, refusal);
            else if (line.contains(QLatin1String("alert")))
                link->setState(State::Refused, QStringLiteral("the broker refused the TLS handshake (%1)").arg(line));
            else if (link->m_state == State::Connecting)
                link->setState(State::Connecting, line);
        },
        Qt::QueuedConnection);
}

void SiteLink::onConnected(int code)
{
    if (!m_client)
        return;
    // A refusal by the broker leaves the client in place; a later attempt that succeeds comes
    // through here again and sets Connected.
    if (code != 0) {
        setState(State::Refused, QStringLiteral("the broker refused the connection: ") + QString::fromUtf8(api().mosquitto_connack_string(code)));
        return;
    }
    QString pinned;
    {
        const std::lock_guard lock(m_shared->mutex);
        // The exchange reports a new pin once, not at each reconnect. The lock is released before
        // brokerPinned() is emitted, so slots do not run while verify() would have to wait for it.
        if (std::exchange(m_shared->pinnedNow, false))
            pinned = m_shared->pin;
    }
    if (!pinned.isEmpty()) {
        m_settings.brokerPin = pinned;
        emit brokerPinned(pinned);
    }
    const QByteArray inbox = inboxTopic(m_identity.fingerprint()).toUtf8();
    // The + stands for exactly one topic level, so this covers the presence of every copy,
    // including this one; onMessage() filters that out.
    const QByteArray presence = (kTopicRoot + QStringLiteral("presence/+")).toUtf8();
    api().mosquitto_subscribe(m_client, nullptr, inbox.constData(), 1);
    api().mosquitto_subscribe(m_client, nullptr, presence.constData(), 1);
    // Sent again at each connection, because the will may have cleared the retained record when
    // the last one dropped.
    if (!m_presence.isEmpty())
        publishPresence();
    setState(State::Connected, {});
    publishPending();
}

void SiteLink::onDisconnected(int code)
{
    // Code 0 means a disconnect asked for by this side, which stop() reports itself. In Refused
    // neither branch below applies, so the reason for the refusal stays visible.
    if (!m_client || code == 0)
        return;
    if (m_state == State::Connected)
        setState(State::Connecting, QStringLiteral("the connection to %1:%2 was lost").arg(m_settings.host).arg(m_settings.port));
    else if (m_state == State::Connecting && m_reason.startsWith(QLatin1String("reaching ")))
        // Closed before the broker took us in, and without a word libmosquitto reported (a TLS
        // alert read after the handshake does not always reach its log).
        setState(State::Connecting, QStringLiteral("%1:%2 closed the connection before accepting it: %3")
                                        .arg(m_settings.host)
                                        .arg(m_settings.port)
                                        .arg(QString::fromUtf8(api().mosquitto_strerror(code))));
}

void SiteLink::onMessage(const QString &topic, const QByteArray &payload)
{
    if (!m_client)
        return;
    if (topic == inboxTopic(m_identity.fingerprint())) {
        emit inboxReceived(payload);
        return;
    }
    const QString presencePrefix = kTopicRoot + QStringLiteral("presence/");
    if (topic.startsWith(presencePrefix)) {
        // What follows the prefix is the sender's part: "ryvo/v1/presence/" has 17 characters, so
        // the fingerprint starts at index 17. It is checked because the wildcard lets any single
        // level through.
        const QString fingerprint = topic.mid(presencePrefix.size());
        if (isFingerprint(fingerprint) && fingerprint != m_identity.fingerprint())
            emit presenceReceived(fingerprint, payload);
        return;
    }
    qCDebug(lcSiteLink) << "ignored a message on" << topic;
}

void SiteLink::setState(State state, const QString &reason)
{
    // The same state with a new reason still counts as a change; only an exact repeat is silent.
    // Both members are set before the signal, so a slot that asks state() or reason() gets the new
    // values.
    if (state == m_state && reason == m_reason)
        return;
    m_state = state;
    m_reason = reason;
    qCInfo(lcSiteLink) << "link" << state << reason;
    emit stateChanged(state, reason);
}

} // namespace ryvo
