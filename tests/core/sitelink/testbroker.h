#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace ryvo::test {

// Debian's Mosquitto, started by the test on a free port (of loopback unless told otherwise): TLS with a server certificate
// from a CA made here with the openssl tool, client certificates required and checked against
// that CA, which issues them with issueClient() for an identity's key, named by its fingerprint;
// persistence on in `folder`. The broker outlives stop()/start() with its saved sessions.
class TestBroker
{
public:
    // `address` is the one the broker listens on and its certificate names; `launcher` runs it
    // elsewhere (another network namespace: {"ip", "netns", "exec", name}).
    explicit TestBroker(const QString &folder, const QString &address = QStringLiteral("127.0.0.1"),
                        const QStringList &launcher = {});
    ~TestBroker();

    // Makes the CA and the server certificate; false (with the tool's words in error()) on failure.
    bool prepare();
    // A certificate for `identityPem`'s key, issued by the CA with `name` as its common name;
    // the path of its PEM file, or empty on failure.
    QString issueClient(const QByteArray &identityPem, const QString &name);
    bool start();
    void stop();

    quint16 port() const { return m_port; }
    QString caFile() const;
    QString error() const { return m_error; }

private:
    bool run(const QStringList &arguments);

    QString m_folder;
    QString m_address;
    QStringList m_launcher;
    quint16 m_port = 0;
    std::unique_ptr<QProcess> m_process;
    QString m_error;
};

} // namespace ryvo::test
