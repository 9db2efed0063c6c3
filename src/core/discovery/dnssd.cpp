/*
 * Publishes this device over Avahi and follows the services of others. start() makes a client
 * whose state callback drives the rest: once the daemon runs, clientRunning() publishes the entry
 * group and starts the browser, each service found gets a resolver, and a resolved one goes
 * through addService() to the serviceFound signal. Losing the daemon drops the group, the browser
 * and the found services, and a disconnected client is replaced from the event loop. Several
 * interfaces can report the same address, so services are counted per address and signals mark
 * only the first and the last.
 */
#include "discovery/dnssd.h"

#include "common/console.h"
#include "discovery/avahipoll.h"

#include <QLoggingCategory>
#include <QSysInfo>
#include <QTimer>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>

Q_LOGGING_CATEGORY(lcDnsSd, "ryvo.discovery.dnssd")

namespace ryvo {

namespace {

// A TXT record longer than this is cut: DNS allows 255 bytes per record and the name is the only
// free text.
constexpr qsizetype kMaxTxtRecord = 255;

// The caller owns the list and releases it with avahi_string_list_free().
AvahiStringList *toStringList(const QStringList &records)
{
    AvahiStringList *list = nullptr;
    for (const QString &record : records) {
        const QByteArray bytes = record.toUtf8().left(kMaxTxtRecord);
        list = avahi_string_list_add_arbitrary(list, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }
    // Adding puts each record at the head, so "name", "type" comes out as "type", "name" until it
    // is reversed.
    return avahi_string_list_reverse(list);
}

QString errorText(AvahiClient *client)
{
    return QString::fromUtf8(avahi_strerror(avahi_client_errno(client)));
}

// Joins device name and host name, so that two devices with the same name on different hosts ask
// for different service names.
QString instanceName(const DnsSd::Published &self)
{
    const QString host = QSysInfo::machineHostName();
    QString name = self.deviceName.isEmpty() ? host : self.deviceName + QStringLiteral(" (") + host + QLatin1Char(')');
    // A DNS label holds 63 bytes.
    QByteArray bytes = name.toUtf8();
    // The limit counts bytes while chop() removes UTF-16 units, so the text is encoded again after
    // each cut. The end goes first: a device name of 60 ASCII letters with " (host)" makes 67
    // bytes and is cut to end in " (h".
    while (bytes.size() > 63) {
        name.chop(1);
        bytes = name.toUtf8();
    }
    return name.isEmpty() ? QStringLiteral("ryvo") : name;
}

} // namespace

// The C callbacks handed to Avahi. Each gets the DnsSd back through userdata, and the struct is a
// friend of that class so that it can reach its private state.
struct DnsSdCallbacks
{
    static void client(AvahiClient *client, AvahiClientState state, void *userdata)
    {
        auto *self = static_cast<DnsSd *>(userdata);
        // The first call comes from inside avahi_client_new(), before it returned the client.
        self->m_client = client;
        switch (state) {
        case AVAHI_CLIENT_S_RUNNING: self->clientRunning(); break;
        case AVAHI_CLIENT_S_COLLISION:
        case AVAHI_CLIENT_S_REGISTERING:
            // The host name is in dispute or being registered, so the published entries are
            // withdrawn. The emptied group is kept, and clientRunning() fills it again when the
            // daemon returns to the running state.
            if (self->m_group)
                avahi_entry_group_reset(self->m_group);
            break;
        case AVAHI_CLIENT_CONNECTING: self->clientLost(QStringLiteral("the Avahi daemon is not running")); break;
        case AVAHI_CLIENT_FAILURE:
            // The error text is taken from the client, and the group and browser are freed on it,
            // while it still exists; reconnect() frees the client afterwards.
            self->clientLost(errorText(client));
            // The daemon went away: this client is done. A new one waits for the daemon to come
            // back; it cannot be made from inside this client's own callback.
            if (avahi_client_errno(client) == AVAHI_ERR_DISCONNECTED)
                QTimer::singleShot(0, self, [self] { self->reconnect(); });
            break;
        }
    }

    static void group(AvahiEntryGroup *group, AvahiEntryGroupState state, void *userdata)
    {
        auto *self = static_cast<DnsSd *>(userdata);
        // Stored here as well as in clientRunning(), because publish() below works on m_group.
        self->m_group = group;
        if (state == AVAHI_ENTRY_GROUP_ESTABLISHED) {
            console(QStringLiteral("service discovery publishes ") + self->m_serviceName);
        } else if (state == AVAHI_ENTRY_GROUP_COLLISION) {
            // Another service holds the name. Avahi derives the next one, such as "Desk #2" from
            // "Desk", in a string that must be released with avahi_free(). The group has to be
            // emptied before the entry is added under the new name.
            char *other = avahi_alternative_service_name(self->m_serviceName.toUtf8().constData());
            self->m_serviceName = QString::fromUtf8(other);
            avahi_free(other);
            avahi_entry_group_reset(group);
            self->publish();
        } else if (state == AVAHI_ENTRY_GROUP_FAILURE) {
            console(QStringLiteral("service discovery cannot publish: ")
                    + QString::fromUtf8(avahi_strerror(avahi_client_errno(avahi_entry_group_get_client(group)))));
        }
    }

    static void browse(AvahiServiceBrowser *browser, AvahiIfIndex interfaceIndex, AvahiProtocol protocol,
                       AvahiBrowserEvent event, const char *name, const char *type, const char *domain,
                       AvahiLookupResultFlags flags, void *userdata)
    {
        auto *self = static_cast<DnsSd *>(userdata);
        switch (event) {
        case AVAHI_BROWSER_NEW: {
            // Skips the service this same client publishes, so the device does not find itself.
            if (flags & AVAHI_LOOKUP_RESULT_OUR_OWN)
                return;
            // Resolvers still under way count too, otherwise a burst of new services could pass
            // the limit before the first is resolved: 250 known and 6 pending already refuse the
            // next.
            if (self->m_services.size() + self->m_resolving >= DnsSd::kMaxServices) {
                if (!self->m_fullShown)
                    console(QStringLiteral("service discovery: too many services, ignoring more"));
                self->m_fullShown = true;
                return;
            }
            // The resolver is not stored: resolved() frees it after its first answer, or freeing
            // the client does. Only IPv4 addresses are asked for.
            if (avahi_service_resolver_new(avahi_service_browser_get_client(browser), interfaceIndex, protocol, name,
                                           type, domain, AVAHI_PROTO_INET, AvahiLookupFlags(0), resolved, self))
                ++self->m_resolving;
            else
                qCWarning(lcDnsSd) << "cannot resolve" << name << errorText(avahi_service_browser_get_client(browser));
            break;
        }
        case AVAHI_BROWSER_REMOVE:
            // The key has the same three parts that resolved() passes to addService(), so the
            // removal finds the entry made there.
            self->removeService({interfaceIndex, QString::fromUtf8(name), QString::fromUtf8(domain)});
            break;
        case AVAHI_BROWSER_FAILURE:
            self->clientLost(errorText(avahi_service_browser_get_client(browser)));
            break;
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
        case AVAHI_BROWSER_ALL_FOR_NOW: break;
        }
    }

    static void resolved(AvahiServiceResolver *resolver, AvahiIfIndex interfaceIndex, AvahiProtocol, AvahiResolverEvent event,
                         const char *name, const char *, const char *domain, const char *, const AvahiAddress *address,
                         uint16_t, AvahiStringList *txt, AvahiLookupResultFlags, void *userdata)
    {
        auto *self = static_cast<DnsSd *>(userdata);
        // Balances the increment in browse(), for a failed lookup as well as a successful one.
        --self->m_resolving;
        if (event == AVAHI_RESOLVER_FOUND && address && address->proto == AVAHI_PROTO_INET) {
            char text[AVAHI_ADDRESS_STR_MAX];
            avahi_address_snprint(text, sizeof text, address);
            QMap<QString, QString> records;
            for (AvahiStringList *entry = txt; entry; entry = avahi_string_list_get_next(entry)) {
                // The size is passed along because a TXT record is counted bytes, not text that
                // ends at a zero.
                const QByteArray record(reinterpret_cast<const char *>(avahi_string_list_get_text(entry)),
                                        qsizetype(avahi_string_list_get_size(entry)));
                // Splits at the first equals sign only, so "name=a=b" gives the key "name" and the
                // value "a=b". A record without one becomes a key with a null value, and one with
                // an empty key is skipped.
                const qsizetype equals = record.indexOf('=');
                const QByteArray key = equals < 0 ? record : record.left(equals);
                if (!key.isEmpty())
                    records.insert(QString::fromUtf8(key).toLower(), equals < 0 ? QString() : QString::fromUtf8(record.mid(equals + 1)));
            }
            self->addService({interfaceIndex, QString::fromUtf8(name), QString::fromUtf8(domain)}, QString::fromLatin1(text),
                             records.value(QStringLiteral("name")), records.value(QStringLiteral("type")), records);
        } else if (event != AVAHI_RESOLVER_FOUND) {
            qCInfo(lcDnsSd) << "cannot resolve" << name << errorText(avahi_service_resolver_get_client(resolver));
        }
        // One answer is enough. The resolver is freed last because the failure message above still
        // asks it for its client.
        avahi_service_resolver_free(resolver);
    }
};

DnsSd::DnsSd(quint16 port, QObject *parent)
    : QObject(parent)
    , m_port(port)
{
}

DnsSd::~DnsSd()
{
    // Frees the client while m_poll still exists, since Avahi releases its watches and timeouts
    // through that table.
    stop();
}

QStringList DnsSd::txtRecords(const Published &published)
{
    return {QStringLiteral("name=") + published.deviceName, QStringLiteral("type=") + published.type,
            QStringLiteral("secure=") + QString::number(published.securePort),
            QStringLiteral("files=") + QString::number(published.fileSecurePort),
            QStringLiteral("fp=") + published.fingerprint};
}

void DnsSd::start(const Published &self)
{
    if (m_started)
        return;
    m_started = true;
    m_self = self;
    m_serviceName = instanceName(self);
    // Made before the client, which creates its watches through it; reconnect() uses the same one
    // again.
    m_poll = std::make_unique<AvahiQtPoll>();
    int error = 0;
    // With AVAHI_CLIENT_NO_FAIL a daemon that is not running is no error here: the client is made
    // and waits in the connecting state.
    AvahiClient *client = avahi_client_new(m_poll->api(), AVAHI_CLIENT_NO_FAIL, DnsSdCallbacks::client, this, &error);
    if (!client) {
        // The callback may have stored a client during the failed call, and that pointer must not
        // be used.
        m_client = nullptr;
        setOff(QString::fromUtf8(avahi_strerror(error)));
        return;
    }
    m_client = client;
}

void DnsSd::reconnect()
{
    // This runs later from the event loop, and stop() may have been called since it was queued.
    if (!m_started || !m_client)
        return;
    // Freeing the client also frees its group, browser and resolvers, so the pointers are only
    // cleared. The resolvers never report back, hence the pending count starts again at zero.
    avahi_client_free(m_client);
    m_client = nullptr;
    m_group = nullptr;
    m_browser = nullptr;
    m_resolving = 0;
    int error = 0;
    AvahiClient *client = avahi_client_new(m_poll->api(), AVAHI_CLIENT_NO_FAIL, DnsSdCallbacks::client, this, &error);
    if (!client) {
        m_client = nullptr;
        setOff(QString::fromUtf8(avahi_strerror(error)));
        return;
    }
    m_client = client;
}

void DnsSd::update(const Published &self)
{
    if (self == m_self)
        return;
    // Compares the names asked for, not m_serviceName, which may carry a suffix from a clash and
    // would then look renamed on every update.
    const bool renamed = instanceName(self) != instanceName(m_self);
    m_self = self;
    // Nothing to change at the daemon now; publish() builds its TXT records from the m_self stored
    // above.
    if (!m_group || !m_running)
        return;
    if (renamed) {
        m_serviceName = instanceName(self);
        // The name identifies the entry, so a rename withdraws it and adds a new one; other
        // changes replace the TXT records in place below.
        avahi_entry_group_reset(m_group);
        publish();
        return;
    }
    AvahiStringList *txt = toStringList(txtRecords(m_self));
    if (avahi_entry_group_update_service_txt_strlst(m_group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0),
                                                    m_serviceName.toUtf8().constData(), kServiceType, nullptr, txt) < 0)
        console(QStringLiteral("service discovery cannot update its records: ") + errorText(m_client));
    avahi_string_list_free(txt);
}

void DnsSd::stop()
{
    m_started = false;
    if (m_client)
        avahi_client_free(m_client); // frees the group, the browser and the resolvers
    m_client = nullptr;
    m_group = nullptr;
    m_browser = nullptr;
    m_resolving = 0;
    // The old state is remembered so that runningChanged is sent only on a real change, and only
    // after everything is cleared. No serviceRemoved is sent for the addresses dropped here.
    const bool was = m_running;
    m_running = false;
    m_services.clear();
    m_servicesAtAddress.clear();
    if (was)
        emit runningChanged(false);
}

QStringList DnsSd::foundAddresses() const
{
    return m_servicesAtAddress.keys();
}

void DnsSd::clientRunning()
{
    // Runs each time the daemon reaches the running state, so it makes only what is missing.
    if (!m_group)
        m_group = avahi_entry_group_new(m_client, DnsSdCallbacks::group, this);
    if (!m_group) {
        // A failure to publish does not end the function: browsing can still find other devices.
        console(QStringLiteral("service discovery cannot publish: ") + errorText(m_client));
    } else if (avahi_entry_group_is_empty(m_group)) {
        // An empty group is either new or was reset by a host name change; one that has entries
        // must not get the same service twice.
        publish();
    }
    if (!m_browser) {
        m_browser = avahi_service_browser_new(m_client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, kServiceType, nullptr,
                                              AvahiLookupFlags(0), DnsSdCallbacks::browse, this);
        if (!m_browser) {
            setOff(errorText(m_client));
            return;
        }
    }
    if (!m_running) {
        m_running = true;
        m_offReason.clear();
        console(QStringLiteral("service discovery is on"));
        emit runningChanged(true);
    }
}

void DnsSd::publish()
{
    AvahiStringList *txt = toStringList(txtRecords(m_self));
    // Adding only collects the entry in the group; the commit below hands it over for publishing,
    // and the outcome arrives in the group callback. The null domain and host stand for the
    // daemon's defaults.
    const int added = avahi_entry_group_add_service_strlst(m_group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0),
                                                           m_serviceName.toUtf8().constData(), kServiceType, nullptr,
                                                           nullptr, m_port, txt);
    avahi_string_list_free(txt);
    // The name is already taken at this daemon, which shows at once rather than through the group
    // callback. The next alternative is tried until one is accepted.
    if (added == AVAHI_ERR_COLLISION) {
        char *other = avahi_alternative_service_name(m_serviceName.toUtf8().constData());
        m_serviceName = QString::fromUtf8(other);
        avahi_free(other);
        publish();
        return;
    }
    if (added < 0 || avahi_entry_group_commit(m_group) < 0)
        console(QStringLiteral("service discovery cannot publish: ") + errorText(m_client));
}

void DnsSd::clientLost(const QString &reason)
{
    // The daemon went away (or was never there): the client waits for it to come back, and
    // everything made on the old connection is gone.
    if (m_group)
        avahi_entry_group_free(m_group);
    if (m_browser)
        avahi_service_browser_free(m_browser);
    m_group = nullptr;
    m_browser = nullptr;
    // The addresses are copied before the maps are cleared, so a slot that calls foundAddresses()
    // during these signals already sees an empty list.
    const QList<QString> addresses = m_servicesAtAddress.keys();
    m_services.clear();
    m_servicesAtAddress.clear();
    for (const QString &address : addresses)
        emit serviceRemoved(address);
    setOff(reason);
}

void DnsSd::setOff(const QString &reason)
{
    const bool was = m_running;
    m_running = false;
    // The same reason is printed once, however often the client reports it; clientRunning() clears
    // it, so a later loss is printed again.
    if (m_offReason != reason)
        console(QStringLiteral("service discovery is off: ") + reason);
    m_offReason = reason;
    if (was)
        emit runningChanged(false);
}

void DnsSd::addService(const Key &key, const QString &address, const QString &name, const QString &type,
                       const QMap<QString, QString> &txt)
{
    if (m_services.contains(key))
        return;
    m_services.insert(key, address);
    // Counts services per address. One device seen on two interfaces at the same address has two
    // keys and a count of 2, but only the step from 0 to 1 is announced.
    if (m_servicesAtAddress[address]++ == 0)
        emit serviceFound(address, name, type, txt);
}

void DnsSd::removeService(const Key &key)
{
    const auto found = m_services.constFind(key);
    // Services that were ignored at the limit or did not resolve were not entered, yet the browser
    // reports their removal too.
    if (found == m_services.cend())
        return;
    // Copied, because erasing the entry invalidates the iterator.
    const QString address = *found;
    m_services.erase(found);
    // With two services at the address the first removal leaves 1 and stays silent; the second
    // reaches 0, drops the address and emits the signal.
    if (--m_servicesAtAddress[address] == 0) {
        m_servicesAtAddress.remove(address);
        emit serviceRemoved(address);
    }
}

} // namespace ryvo
