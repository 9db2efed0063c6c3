#pragma once

#include <QString>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace ryvo::test {

// Moves the calling thread (the test's only one) into a network namespace made by `ip netns`, and
// back to where it was when destroyed. Sockets opened meanwhile stay in the namespace.
class NamespaceVisit
{
public:
    explicit NamespaceVisit(const QString &name)
        : m_home(::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC))
    {
        const int target = ::open(QByteArray("/run/netns/" + name.toUtf8()).constData(), O_RDONLY | O_CLOEXEC);
        m_entered = m_home >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
        if (target >= 0)
            ::close(target);
    }
    ~NamespaceVisit()
    {
        if (m_entered)
            (void)::setns(m_home, CLONE_NEWNET);
        if (m_home >= 0)
            ::close(m_home);
    }
    NamespaceVisit(const NamespaceVisit &) = delete;
    NamespaceVisit &operator=(const NamespaceVisit &) = delete;

    bool entered() const { return m_entered; }

private:
    int m_home = -1;
    bool m_entered = false;
};

} // namespace ryvo::test
