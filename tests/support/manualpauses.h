#pragma once

#include "common/connectionacceptor.h"

#include <QList>

#include <chrono>
#include <functional>
#include <utility>

namespace ryvo::test {

// Stands in for the clock of a ConnectionAcceptor's pauses after failed accepts: records every
// pause asked for and ends the one pending only when told, so that a test counts the pauses
// instead of measuring time.
class ManualPauses
{
public:
    ConnectionAcceptor::PauseWaiter waiter()
    {
        return [this](std::chrono::milliseconds pause, std::function<void()> resume) {
            m_asked.append(pause);
            m_resume = std::move(resume);
        };
    }

    const QList<std::chrono::milliseconds> &asked() const { return m_asked; }
    bool isPending() const { return bool(m_resume); }
    // Ends the pending pause: the acceptor tries again now.
    void end()
    {
        if (std::function<void()> resume = std::exchange(m_resume, {}))
            resume();
    }

private:
    QList<std::chrono::milliseconds> m_asked;
    std::function<void()> m_resume;
};

} // namespace ryvo::test
