#pragma once

#include <QString>
#include <QStringList>

namespace ryvo::test {

// A private LAN made of network namespaces: one hub namespace holding a bridge (multicast snooping
// off, so group datagrams reach every port), and one namespace per host joined to it by a veth
// pair. Host i has the interface eth0 with 10.201.0.(i+1)/24, its loopback up, and routes for the
// multicast range and the limited broadcast through eth0. Everything is removed again by the
// destructor. Needs root and the `ip` tool; skipReason() says why it cannot be used otherwise.
//
// With Layout::TwoSubnets, host i is on subnet i % 2 instead: 10.201.(i % 2).(i / 2 + 1)/24, each
// subnet a bridge of its own, joined by a router namespace (10.201.0.254 and 10.201.1.254 on its
// interfaces r0 and r1) that forwards unicast only: neither multicast nor broadcast crosses it.
class TestNetwork
{
public:
    enum class Layout { OneLan, TwoSubnets };
    explicit TestNetwork(int hostCount, Layout layout = Layout::OneLan);
    ~TestNetwork();

    TestNetwork(const TestNetwork &) = delete;
    TestNetwork &operator=(const TestNetwork &) = delete;

    // Empty when namespaces can be made here.
    static QString skipReason();

    bool isReady() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    QString hostNamespace(int host) const;
    // TwoSubnets only: the router's namespace.
    QString routerNamespace() const { return m_prefix + QStringLiteral("rt"); }
    QString hostAddress(int host) const;
    static QString broadcastAddress() { return QStringLiteral("10.201.0.255"); }

    // Runs `program arguments` inside the namespace of `host`: the argument list for QProcess
    // when its program is "ip".
    QStringList execArguments(int host, const QString &program, const QStringList &arguments) const;

private:
    bool run(const QStringList &arguments);

    QString m_prefix;
    QString m_hub;
    Layout m_layout = Layout::OneLan;
    int m_hostCount = 0;
    QString m_error;
};

// Moves the calling thread into a network namespace made by `ip netns` (as TestNetwork's are),
// and back to where it was when destroyed. Sockets opened meanwhile stay in the namespace.
class NamespaceVisit
{
public:
    explicit NamespaceVisit(const QString &name);
    ~NamespaceVisit();

    NamespaceVisit(const NamespaceVisit &) = delete;
    NamespaceVisit &operator=(const NamespaceVisit &) = delete;

    bool entered() const { return m_entered; }

private:
    int m_home = -1;
    bool m_entered = false;
};

} // namespace ryvo::test
