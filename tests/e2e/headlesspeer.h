#pragma once

#include "support/jsonlineprocess.h"
#include "support/testnetwork.h"

#include <QJsonDocument>

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

namespace ryvo::test {

// One copy of `ryvo --headless` running in a host namespace of a TestNetwork, with data and
// settings folders of its own that outlive restarts of the copy.
class HeadlessPeer
{
public:
    HeadlessPeer(const TestNetwork &network, int host, const QString &deviceName = {});

    // Starts (or starts again) the copy; false with the reason in failure().
    bool start();
    // Sends "quit" and waits for exit code 0.
    bool quit();

    JsonLineProcess &io() { return *m_process; }
    QString address() const { return m_network.hostAddress(m_host); }
    QString dataHome() const { return m_home.path() + QStringLiteral("/data"); }
    // Where the copy's downloads go (XDG_DOWNLOAD_DIR).
    QString downloadFolder() const { return m_home.path() + QStringLiteral("/downloads"); }
    QString failure() const { return m_failure; }
    // The environment the copy runs in: its own data and settings folders, no display.
    QProcessEnvironment environment() const;

    // Runs a program in this copy's namespace and returns its exit code and standard output.
    static std::pair<int, QByteArray> runIn(const TestNetwork &network, int host, const QString &program,
                                            const QStringList &arguments, int timeoutMs = 60000);
    std::pair<int, QByteArray> run(const QString &program, const QStringList &arguments, int timeoutMs = 60000) const
    {
        return runIn(m_network, m_host, program, arguments, timeoutMs);
    }

private:
    const TestNetwork &m_network;
    int m_host;
    QTemporaryDir m_home;
    std::unique_ptr<JsonLineProcess> m_process;
    QString m_failure;
};

// Starts the UDP probe in a host namespace and waits until it is listening.
std::unique_ptr<JsonLineProcess> startProbe(const TestNetwork &network, int host);
// The same, listening only on the host's own address at port 2023: it hears unicast alone.
std::unique_ptr<JsonLineProcess> startUnicastProbe(const TestNetwork &network, int host);

} // namespace ryvo::test
