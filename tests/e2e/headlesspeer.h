#pragma once

#include "support/jsonlineprocess.h"
#include "support/testnetwork.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <expected>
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
    // The copy's identity (key and certificate), and curl's options that present it on the
    // secure channel: the peer's certificate is self-signed (-k), and the peer checks ours
    // against the one it pinned for this address.
    QString identityFile() const { return dataHome() + QStringLiteral("/RYVO/ryvo/identity.pem"); }
    QStringList curlIdentity() const
    {
        return {QStringLiteral("--cert"), identityFile(), QStringLiteral("--key"), identityFile(), QStringLiteral("-k")};
    }
    QString failure() const { return m_failure; }
    // The system bus the copy reaches Avahi through (AvahiDaemon::busAddress()); without one it
    // has none, and service discovery is off.
    void setSystemBus(const QString &address) { m_systemBus = address; }
    // The environment the copy runs in: its own data and settings folders, no display.
    QProcessEnvironment environment() const;

    // offer() offers the file at `path` to the copy at `address` and is true on the answer
    // {"sent":true}; download() asks for `name` as offered by the copy at `address` and gives the
    // download's id. Otherwise false or 0, with the answer in failure().
    bool offer(const QString &address, const QString &path);
    bool offer(const HeadlessPeer &peer, const QString &path) { return offer(peer.address(), path); }
    int download(const QString &address, const QString &name);
    int download(const HeadlessPeer &peer, const QString &name) { return download(peer.address(), name); }
    // The opening of the download tests: starts both copies, has `offering` offer the file at
    // `path` to `receiving`, and `receiving` ask for it by its name. The download's id, or why
    // the opening failed.
    static std::expected<int, QString> offerAndDownload(HeadlessPeer &offering, HeadlessPeer &receiving,
                                                        const QString &path);
    // Slows what this copy's host sends to 40 Mbit/s (on) or lifts the limit (off), so that a
    // transfer lasts long enough to be watched under way or cut; false when tc failed.
    bool limitRate(bool on) const;
    // Writes `size` random bytes drawn from `seed` into `folder` as `name`: the file's path, or
    // empty when it could not be written.
    static QString writeRandomFile(const QString &folder, const QString &name, qint64 size, quint32 seed);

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
    QString m_systemBus;
};

// The network of `hosts` namespaces that a test case runs its copies in, made from its
// initTestCase: the test case is skipped where namespaces cannot be made, and fails where making
// them did not work.
void openNetwork(std::unique_ptr<TestNetwork> &network, int hosts);

// The event `event` about the peer at `address`, with the text `content` when one is given.
JsonLineProcess::Predicate isEventFor(const QString &event, const QString &address, const QString &content = {});

// The entry `peer` lists for `address` in its answer to `peers`; empty when it lists none.
QJsonObject listedAs(HeadlessPeer &peer, const QString &address);

// Starts the UDP probe in a host namespace and waits until it is listening.
std::unique_ptr<JsonLineProcess> startProbe(const TestNetwork &network, int host);
// The same, listening only on the host's own address at port 2023: it hears unicast alone.
std::unique_ptr<JsonLineProcess> startUnicastProbe(const TestNetwork &network, int host);

} // namespace ryvo::test
