#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

struct AvahiClient;
struct AvahiEntryGroup;
struct AvahiServiceBrowser;
struct AvahiServiceResolver;

namespace ryvo {

class AvahiQtPoll;

// DNS-SD through the system's Avahi daemon: publishes this device as a service of type
// `_ryvo._tcp` on the discovery port, with its name, type code, secure ports and certificate
// fingerprint in TXT records, and browses for the other copies' services. What a service says
// is a hint only: a peer found here is searched and listed like any first contact, and its
// fingerprint is never taken for a pin.
//
// Owned by the home state's services and used on their thread (Avahi's callbacks come through
// the event loop, see AvahiQtPoll). Where no daemon runs (or no system bus), start() prints
// "service discovery is off: " and the reason and the rest of discovery goes on; a daemon that
// comes or goes later is followed. At most kMaxServices services are tracked; more are ignored
// with one console line.
class DnsSd : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kServiceType = "_ryvo._tcp";
    static constexpr qsizetype kMaxServices = 256;

    struct Published
    {
        QString deviceName;
        QString type;
        quint16 securePort = 2025;
        quint16 fileSecurePort = 2026;
        QString fingerprint;
        friend bool operator==(const Published &, const Published &) = default;
    };

    explicit DnsSd(quint16 port = 2023, QObject *parent = nullptr);
    ~DnsSd() override;

    // Connects to the daemon, publishes `self` and browses. Called once.
    void start(const Published &self);
    // Publishes new TXT records (the device name changed) under the same service.
    void update(const Published &self);
    void stop();

    // True while the daemon is connected and the browser runs.
    bool isRunning() const { return m_running; }
    // Why it is not running, in words; empty while it runs.
    QString offReason() const { return m_offReason; }
    // The service name published, once the daemon took it (Avahi picks another on a clash).
    QString serviceName() const { return m_serviceName; }
    // The dotted IPv4 addresses of the services found now.
    QStringList foundAddresses() const;

    // The TXT records of `published`, as published: "name", "type", "secure", "files", "fp".
    static QStringList txtRecords(const Published &published);

signals:
    // A service found and resolved: its IPv4 address, the name and type it gives, all its TXT
    // records (keys lowercase, values decoded as UTF-8 with replacement). Emitted once per
    // address while any of its services is present.
    void serviceFound(const QString &address, const QString &name, const QString &type,
                      const QMap<QString, QString> &txt);
    // The last service at `address` went away.
    void serviceRemoved(const QString &address);
    void runningChanged(bool running);

private:
    struct Key
    {
        int interfaceIndex;
        QString name;
        QString domain;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0) { return qHashMulti(seed, key.interfaceIndex, key.name, key.domain); }
    };

    friend struct DnsSdCallbacks;

    void clientRunning();
    void reconnect();
    void clientLost(const QString &reason);
    void publish();
    void setOff(const QString &reason);
    void removeService(const Key &key);
    void addService(const Key &key, const QString &address, const QString &name, const QString &type,
                    const QMap<QString, QString> &txt);

    std::unique_ptr<AvahiQtPoll> m_poll;
    AvahiClient *m_client = nullptr;
    AvahiEntryGroup *m_group = nullptr;
    AvahiServiceBrowser *m_browser = nullptr;
    quint16 m_port;
    Published m_self;
    QString m_serviceName;
    QString m_offReason;
    bool m_running = false;
    bool m_started = false;
    bool m_fullShown = false;
    QHash<Key, QString> m_services;        // resolved: the address of each
    QHash<QString, int> m_servicesAtAddress;
    qsizetype m_resolving = 0;
};

} // namespace ryvo
