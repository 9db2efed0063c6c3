#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace ryvo::test {

// An Avahi daemon of a test's own inside a network namespace, with a system bus of its own (a
// dbus-daemon on a private socket): a client reaches it with DBUS_SYSTEM_BUS_ADDRESS set to
// busAddress(), from any namespace. The daemon gets a private /run so that several can run at
// once, answers for `hostName`.local on `interfaces`, and with `reflector` repeats mDNS between
// them. Everything is stopped by the destructor. skipReason() says why it cannot run here.
class AvahiDaemon
{
public:
    AvahiDaemon(QString netns, QString hostName, QStringList interfaces = {QStringLiteral("eth0")}, bool reflector = false);
    ~AvahiDaemon();

    AvahiDaemon(const AvahiDaemon &) = delete;
    AvahiDaemon &operator=(const AvahiDaemon &) = delete;

    static QString skipReason();

    bool isReady() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString busAddress() const;
    // The system environment with DBUS_SYSTEM_BUS_ADDRESS pointing at this daemon's bus.
    QProcessEnvironment environment() const;

    // Stops the daemon alone (the bus stays), and starts it again; start() waits until it serves.
    void stopDaemon();
    bool startDaemon();

private:
    QString m_netns;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_avahi;
    QString m_error;
};

} // namespace ryvo::test
