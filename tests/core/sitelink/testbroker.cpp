/*
 * Runs a real mosquitto broker for tests, with TLS and client certificates issued by a throwaway
 * authority made with the openssl command. prepare() must come first, since both start() and
 * issueClient() use the files it leaves in the folder. The broker's configuration and stored state
 * live there too, so they outlast a stop() and are found again by the next start().
 */
#include "testbroker.h"

#include "support/freeport.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace ryvo::test {

// The port is picked once, so a broker that is stopped and started again keeps its address.
TestBroker::TestBroker(const QString &folder, const QString &address, const QStringList &launcher)
    : m_folder(folder), m_address(address), m_launcher(launcher), m_port(freeTcpPort())
{
}

TestBroker::~TestBroker()
{
    stop();
}

QString TestBroker::caFile() const
{
    return m_folder + QStringLiteral("/ca.crt");
}

bool TestBroker::run(const QStringList &arguments)
{
    QProcess process;
    // Bare names such as ca.key in the arguments resolve inside the folder because of this.
    process.setWorkingDirectory(m_folder);
    process.start(QStringLiteral("openssl"), arguments);
    // The exit code means something only after a normal exit, so a failed start, a timeout and a
    // crash are ruled out first.
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1: %2").arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    return true;
}

bool TestBroker::prepare()
{
    QFile extensions(m_folder + QStringLiteral("/server.ext"));
    const QByteArray names = "subjectAltName=IP:" + m_address.toLatin1() + ",DNS:localhost\n";
    if (!extensions.open(QIODevice::WriteOnly) || extensions.write(names) < 0)
        return false;
    extensions.close();
    const auto s = [](const char *text) { return QString::fromLatin1(text); };
    // The order matters: the authority, then the server's key and request, then the signing that
    // needs both. -nodes leaves the keys without a passphrase, so nothing waits for input.
    return run({s("req"), s("-x509"), s("-newkey"), s("ec"), s("-pkeyopt"), s("ec_paramgen_curve:P-256"), s("-nodes"),
                s("-keyout"), s("ca.key"), s("-out"), s("ca.crt"), s("-subj"), s("/CN=Test site CA"), s("-days"), s("2")})
        && run({s("req"), s("-newkey"), s("ec"), s("-pkeyopt"), s("ec_paramgen_curve:P-256"), s("-nodes"), s("-keyout"),
                s("server.key"), s("-out"), s("server.csr"), s("-subj"), s("/CN=localhost")})
        && run({s("x509"), s("-req"), s("-in"), s("server.csr"), s("-CA"), s("ca.crt"), s("-CAkey"), s("ca.key"),
                s("-CAcreateserial"), s("-out"), s("server.crt"), s("-days"), s("2"), s("-extfile"), s("server.ext")});
}

// Signs a key the caller already holds and returns the certificate's path, or an empty string if a
// step fails. The name becomes both the file name and the common name, so a repeated name
// overwrites the earlier files.
QString TestBroker::issueClient(const QByteArray &identityPem, const QString &name)
{
    const QString key = m_folder + QLatin1Char('/') + name + QStringLiteral(".identity");
    QFile file(key);
    if (!file.open(QIODevice::WriteOnly) || file.write(identityPem) != identityPem.size())
        return {};
    file.close();
    const QString request = m_folder + QLatin1Char('/') + name + QStringLiteral(".csr");
    const QString certificate = m_folder + QLatin1Char('/') + name + QStringLiteral(".crt");
    const auto s = [](const char *text) { return QString::fromLatin1(text); };
    if (!run({s("req"), s("-new"), s("-key"), key, s("-subj"), QStringLiteral("/CN=") + name, s("-out"), request})
        || !run({s("x509"), s("-req"), s("-in"), request, s("-CA"), s("ca.crt"), s("-CAkey"), s("ca.key"), s("-CAcreateserial"),
                 s("-out"), certificate, s("-days"), s("2")}))
        return {};
    return certificate;
}

bool TestBroker::start()
{
    QDir(m_folder).mkpath(QStringLiteral("store"));
    // Clients must present a certificate signed by ca.crt, and its common name becomes their user
    // name. With autosave_on_changes set, the interval of 1 counts changes, not seconds. "user
    // root" stops a broker started as root from switching to an account that may not be able to
    // read the keys.
    const QByteArray config = QStringLiteral(
        "user root\n"
        "per_listener_settings false\n"
        "persistence true\n"
        "persistence_location %1/store/\n"
        "autosave_interval 1\n"
        "autosave_on_changes true\n"
        "log_dest stderr\n"
        "log_type error\nlog_type warning\nlog_type notice\nlog_type information\n"
        "listener %2 %3\n"
        "certfile %1/server.crt\n"
        "keyfile %1/server.key\n"
        "cafile %1/ca.crt\n"
        "require_certificate true\n"
        "use_identity_as_username true\n"
        "max_packet_size 300000\n")
        .arg(m_folder).arg(m_port).arg(m_address).toUtf8();
    QFile file(m_folder + QStringLiteral("/mosquitto.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
        return false;
    file.close();
    m_process = std::make_unique<QProcess>();
    // The broker logs to stderr while readAll() below reads standard output, so without merging
    // the wait would never see its line.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // An empty launcher runs mosquitto directly; otherwise its first entry is the program and the
    // rest come before the broker's command.
    const QStringList command = m_launcher + QStringList{QStringLiteral("mosquitto"), QStringLiteral("-c"), file.fileName()};
    m_process->start(command.first(), command.mid(1));
    if (!m_process->waitForStarted(10'000)) {
        m_error = m_process->errorString();
        return false;
    }
    QByteArray log;
    // The broker says it runs once its listener is open.
    for (int waited = 0; waited < 300 && !log.contains(" running"); ++waited) {
        if (m_process->state() != QProcess::Running)
            break;
        // Returns early when output comes, so 300 rounds of 100 ms make about 30 seconds the upper
        // limit.
        m_process->waitForReadyRead(100);
        log += m_process->readAll();
    }
    if (!log.contains(" running")) {
        m_error = QString::fromLocal8Bit(log);
        return false;
    }
    return true;
}

void TestBroker::stop()
{
    if (!m_process)
        return;
    // Asking first gives the broker a chance to close down in order; it is killed only after 10
    // seconds.
    m_process->terminate();
    if (!m_process->waitForFinished(10'000))
        m_process->kill();
    m_process->waitForFinished(5'000);
    // With the pointer empty, a further stop(), such as the destructor's, does nothing.
    m_process.reset();
}

} // namespace ryvo::test
