/*
 * Builds a small network by running the `ip` command once for each step, and later deletes it by
 * the same names. The constructor stops at the first step that fails and does not throw, so the
 * destructor still clears up a half-built network, and a test must look at isReady() before using
 * it. Namespace names come from the process id and a fixed suffix, so two networks cannot exist in
 * one process at the same time. Separately, a NamespaceVisit switches the calling thread's network
 * namespace through file descriptors, without the `ip` tool.
 */
#include "support/testnetwork.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace ryvo::test {

namespace {

// Blocks for up to ten seconds. A tool that cannot start, runs too long, crashes or exits with a
// code other than 0 sets `ok` to false; as the channels are merged, the returned text holds what
// the tool wrote to standard error.
QString runIp(const QStringList &arguments, bool *ok)
{
    QProcess ip;
    ip.setProcessChannelMode(QProcess::MergedChannels);
    ip.start(QStringLiteral("ip"), arguments);
    const bool finished = ip.waitForFinished(10000);
    *ok = finished && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
    return QString::fromLocal8Bit(ip.readAll()).trimmed();
}

} // namespace

QString TestNetwork::skipReason()
{
    if (::geteuid() != 0)
        return QStringLiteral("network namespaces need root");
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
        return QStringLiteral("the ip tool (iproute2) is not installed");
    // Root alone may not be enough, for example in a container with reduced capabilities, so a
    // namespace is really made and deleted. The process id keeps test programs running side by
    // side from clashing.
    const QString probe = QStringLiteral("ryvoprobe%1").arg(QCoreApplication::applicationPid());
    bool ok = false;
    const QString output = runIp({QStringLiteral("netns"), QStringLiteral("add"), probe}, &ok);
    if (!ok)
        return QStringLiteral("cannot create a network namespace: ") + output;
    runIp({QStringLiteral("netns"), QStringLiteral("del"), probe}, &ok);
    return {};
}

TestNetwork::TestNetwork(int hostCount, Layout layout)
    : m_prefix(QStringLiteral("ryvo%1").arg(QCoreApplication::applicationPid()))
    , m_hub(m_prefix + QStringLiteral("hub"))
    , m_layout(layout)
{
    const QString ns = QStringLiteral("netns");
    const QString add = QStringLiteral("add");
    const QString n = QStringLiteral("-n");
    const QString link = QStringLiteral("link");
    const QString set = QStringLiteral("set");
    const int subnets = layout == Layout::TwoSubnets ? 2 : 1;
    // Process 1234 gets ryvo1234hub for subnet 0 and ryvo1234hub1 for subnet 1; the destructor
    // spells out these same names.
    const auto hub = [this](int subnet) { return subnet == 0 ? m_hub : m_hub + QStringLiteral("%1").arg(subnet); };
    for (int subnet = 0; subnet < subnets; ++subnet) {
        if (!run({ns, add, hub(subnet)}))
            return;
        if (!run({n, hub(subnet), link, add, QStringLiteral("br0"), QStringLiteral("type"), QStringLiteral("bridge"),
                  QStringLiteral("mcast_snooping"), QStringLiteral("0")})
            || !run({n, hub(subnet), link, set, QStringLiteral("br0"), QStringLiteral("up")}))
            return;
    }
    if (layout == Layout::TwoSubnets) {
        const QString router = routerNamespace();
        if (!run({ns, add, router}))
            return;
        for (int subnet = 0; subnet < subnets; ++subnet) {
            const QString side = QStringLiteral("r%1").arg(subnet);
            const QStringList steps[] = {
                {n, hub(subnet), link, add, QStringLiteral("up%1").arg(subnet), QStringLiteral("type"), QStringLiteral("veth"),
                 QStringLiteral("peer"), QStringLiteral("name"), side, ns, router},
                {n, hub(subnet), link, set, QStringLiteral("up%1").arg(subnet), QStringLiteral("master"), QStringLiteral("br0"),
                 QStringLiteral("up")},
                {n, router, QStringLiteral("addr"), add, QStringLiteral("10.201.%1.254/24").arg(subnet), QStringLiteral("brd"),
                 QStringLiteral("+"), QStringLiteral("dev"), side},
                {n, router, link, set, side, QStringLiteral("up")},
            };
            for (const QStringList &step : steps) {
                if (!run(step))
                    return;
            }
        }
        // ip_forward belongs to each network namespace, so it is set from inside the router's and
        // the machine's own setting stays as it was.
        if (!run({n, router, link, set, QStringLiteral("lo"), QStringLiteral("up")})
            || !run({ns, QStringLiteral("exec"), router, QStringLiteral("sysctl"), QStringLiteral("-qw"),
                     QStringLiteral("net.ipv4.ip_forward=1")}))
            return;
    }

    for (int host = 0; host < hostCount; ++host) {
        const QString name = hostNamespace(host);
        const QString port = QStringLiteral("p%1").arg(host);
        const int subnet = host % subnets;
        if (!run({ns, add, name}))
            return;
        // Counted as soon as the namespace exists, so that the destructor deletes it even if a
        // step below fails.
        m_hostCount = host + 1;
        QStringList defaultRoute{n, name, QStringLiteral("route"), add, QStringLiteral("default")};
        if (layout == Layout::TwoSubnets)
            defaultRoute << QStringLiteral("via") << QStringLiteral("10.201.%1.254").arg(subnet);
        else
            defaultRoute << QStringLiteral("dev") << QStringLiteral("eth0");
        const QStringList steps[] = {
            {n, hub(subnet), link, add, port, QStringLiteral("type"), QStringLiteral("veth"), QStringLiteral("peer"),
             QStringLiteral("name"), QStringLiteral("eth0"), ns, name},
            {n, hub(subnet), link, set, port, QStringLiteral("master"), QStringLiteral("br0"), QStringLiteral("up")},
            {n, name, QStringLiteral("addr"), add, hostAddress(host) + QStringLiteral("/24"), QStringLiteral("brd"),
             QStringLiteral("+"), QStringLiteral("dev"), QStringLiteral("eth0")},
            {n, name, link, set, QStringLiteral("eth0"), QStringLiteral("up")},
            {n, name, link, set, QStringLiteral("lo"), QStringLiteral("up")},
            {n, name, QStringLiteral("route"), add, QStringLiteral("224.0.0.0/4"), QStringLiteral("dev"), QStringLiteral("eth0")},
            defaultRoute,
        };
        for (const QStringList &step : steps) {
            if (!run(step))
                return;
        }
    }
}

// Results are ignored, since after an early failure some names were never made. Deleting a name
// frees the namespace only once no process or open descriptor holds it, so end programs and visits
// first.
TestNetwork::~TestNetwork()
{
    bool ok = false;
    for (int host = 0; host < m_hostCount; ++host)
        runIp({QStringLiteral("netns"), QStringLiteral("del"), hostNamespace(host)}, &ok);
    runIp({QStringLiteral("netns"), QStringLiteral("del"), m_hub}, &ok);
    if (m_layout == Layout::TwoSubnets) {
        runIp({QStringLiteral("netns"), QStringLiteral("del"), m_hub + QStringLiteral("1")}, &ok);
        runIp({QStringLiteral("netns"), QStringLiteral("del"), routerNamespace()}, &ok);
    }
}

QString TestNetwork::hostNamespace(int host) const
{
    return m_prefix + QStringLiteral("h%1").arg(host);
}

QString TestNetwork::hostAddress(int host) const
{
    if (m_layout == Layout::TwoSubnets)
        return QStringLiteral("10.201.%1.%2").arg(host % 2).arg(host / 2 + 1);
    return QStringLiteral("10.201.0.%1").arg(host + 1);
}

QStringList TestNetwork::execArguments(int host, const QString &program, const QStringList &arguments) const
{
    return QStringList{QStringLiteral("netns"), QStringLiteral("exec"), hostNamespace(host), program} + arguments;
}

// Keeps only the first failure. The command is part of the text, so m_error is not empty, and
// isReady() is false, even when the tool printed nothing.
bool TestNetwork::run(const QStringList &arguments)
{
    bool ok = false;
    const QString output = runIp(arguments, &ok);
    if (!ok && m_error.isEmpty())
        m_error = QStringLiteral("ip ") + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + output;
    return ok;
}

NamespaceVisit::NamespaceVisit(const QString &name)
    : m_home(::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC))
{
    const int target = ::open(QByteArray("/run/netns/" + name.toUtf8()).constData(), O_RDONLY | O_CLOEXEC);
    // Without a descriptor for the way back the thread does not move at all. CLONE_NEWNET makes
    // setns refuse a descriptor of another kind of namespace.
    m_entered = m_home >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
    // The thread itself now keeps the namespace in use, so the descriptor is no longer needed.
    if (target >= 0)
        ::close(target);
}

// Nested visits must end in reverse order, as each returns to the namespace it started from.
NamespaceVisit::~NamespaceVisit()
{
    if (m_entered)
        (void)::setns(m_home, CLONE_NEWNET);
    if (m_home >= 0)
        ::close(m_home);
}

} // namespace ryvo::test
