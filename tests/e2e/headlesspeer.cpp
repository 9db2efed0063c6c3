/*
 * Drives headless copies of the program inside the host namespaces of a test network and gives the
 * tests helpers around them. The constructor prepares a private home, start() launches the copy
 * there through `ip`, and the other commands go to that process as single lines whose JSON answers
 * are then judged. start() therefore has to come before quit(), offer(), download() and io(),
 * which use the process it creates. A failing start, quit, offer or download leaves its reason in
 * m_failure. The free functions open the network, start UDP probes and match or look up JSON.
 */
#include "headlesspeer.h"

#include "support/randombytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTest>

namespace ryvo::test {

// Keeps a reference to the network, so the network has to outlive this object. A null name writes
// no settings file, while an empty but non-null one still writes a `devicename=` line.
HeadlessPeer::HeadlessPeer(const TestNetwork &network, int host, const QString &deviceName)
    : m_network(network)
    , m_host(host)
{
    // The folders come first, because QFile::open() creates a file but not its parent folders.
    QDir(m_home.path()).mkpath(QStringLiteral("config/RYVO"));
    QDir(m_home.path()).mkpath(QStringLiteral("data"));
    if (!deviceName.isNull()) {
        QFile settings(m_home.path() + QStringLiteral("/config/RYVO/ryvo.conf"));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[General]\ndevicename=" + deviceName.toUtf8() + '\n');
    }
}

QProcessEnvironment HeadlessPeer::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DOWNLOAD_DIR"), downloadFolder());
    // The copy's Avahi daemon, when the test runs one; never the machine's own.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       m_systemBus.isEmpty() ? QStringLiteral("unix:path=") + m_home.path() + QStringLiteral("/no-bus") : m_systemBus);
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

// Each call replaces m_process, so a reference taken earlier from io() is invalid after a restart.
bool HeadlessPeer::start()
{
    m_process = std::make_unique<JsonLineProcess>();
    if (!m_process->start(QStringLiteral("ip"),
                          m_network.execArguments(m_host, QStringLiteral(RYVO_BINARY), {QStringLiteral("--headless")}),
                          environment())) {
        m_failure = QStringLiteral("ryvo did not start");
        return false;
    }
    // The first answer proves the front reads commands.
    const auto answer = m_process->command("peers");
    if (!answer) {
        m_failure = QStringLiteral("ryvo does not answer: ") + m_process->describe();
        return false;
    }
    return true;
}

// The process object stays until the next start(), so io() can still be asked about a copy that
// has ended.
bool HeadlessPeer::quit()
{
    m_process->send("quit");
    const int code = m_process->waitForExit();
    if (code != 0)
        m_failure = QStringLiteral("quit ended with %1: ").arg(code) + m_process->describe();
    return code == 0;
}

bool HeadlessPeer::offer(const QString &address, const QString &path)
{
    // A missing key gives an undefined value, which differs from true, so an empty or unexpected
    // answer counts as not sent.
    const QJsonObject answer = m_process->answerTo("offer " + address.toUtf8() + ' ' + path.toUtf8());
    if (answer.value(QStringLiteral("sent")) == QJsonValue(true))
        return true;
    m_failure = QStringLiteral("the offer was not sent: ") + m_process->describe();
    return false;
}

int HeadlessPeer::download(const QString &address, const QString &name)
{
    const QJsonObject answer = m_process->answerTo("download " + address.toUtf8() + ' ' + name.toUtf8());
    // Ids count from 1, since 0 is the failure value: {"ok":true,"id":3} returns 3, while
    // {"ok":true} reads as id 0 and fails.
    const int id = answer.value(QStringLiteral("id")).toInt(0);
    if (answer.value(QStringLiteral("ok")) != QJsonValue(true) || id <= 0) {
        m_failure = QStringLiteral("the download did not start: ") + m_process->describe();
        return 0;
    }
    return id;
}

std::expected<int, QString> HeadlessPeer::offerAndDownload(HeadlessPeer &offering, HeadlessPeer &receiving,
                                                           const QString &path)
{
    // Both copies have to run before the offer, which is addressed to the receiving one.
    for (HeadlessPeer *peer : {&offering, &receiving}) {
        if (!peer->start())
            return std::unexpected(peer->failure());
    }
    if (!offering.offer(receiving, path))
        return std::unexpected(offering.failure());
    // The request uses the bare file name: for /tmp/a/photo.bin it asks for photo.bin.
    const int id = receiving.download(offering, QFileInfo(path).fileName());
    if (id <= 0)
        return std::unexpected(receiving.failure());
    return id;
}

bool HeadlessPeer::limitRate(bool on) const
{
    // `replace` works whether or not a limit is already set. 40 Mbit/s is 5 MB/s, so 50 MB take
    // about 10 s.
    const QStringList arguments = on ? QStringList{QStringLiteral("qdisc"), QStringLiteral("replace"), QStringLiteral("dev"),
                                                   QStringLiteral("eth0"), QStringLiteral("root"), QStringLiteral("tbf"),
                                                   QStringLiteral("rate"), QStringLiteral("40mbit"), QStringLiteral("burst"),
                                                   QStringLiteral("32kbit"), QStringLiteral("latency"), QStringLiteral("400ms")}
                                     : QStringList{QStringLiteral("qdisc"), QStringLiteral("del"), QStringLiteral("dev"),
                                                   QStringLiteral("eth0"), QStringLiteral("root")};
    return run(QStringLiteral("tc"), arguments).first == 0;
}

// An existing file of that name is overwritten. A short write counts as a failure too, and the
// partial file stays in the folder.
QString HeadlessPeer::writeRandomFile(const QString &folder, const QString &name, qint64 size, quint32 seed)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    const QByteArray content = randomBytes(size, seed);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

std::pair<int, QByteArray> HeadlessPeer::runIn(const TestNetwork &network, int host, const QString &program,
                                               const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(QStringLiteral("ip"), network.execArguments(host, program, arguments));
    // False covers both a timeout and a program that could not be started; either way the result
    // is -1 with no output.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Reaps the killed process before its QProcess object goes out of scope.
        process.waitForFinished();
        return {-1, {}};
    }
    // A crash is reported as -1 too, but with the output written up to then. Standard error is not
    // returned.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
}

std::unique_ptr<JsonLineProcess> startUnicastProbe(const TestNetwork &network, int host)
{
    auto probe = std::make_unique<JsonLineProcess>();
    const QStringList arguments{QStringLiteral("2023"), QStringLiteral("239.101.101.101"), network.hostAddress(host)};
    if (!probe->start(QStringLiteral("ip"), network.execArguments(host, QStringLiteral(RYVO_UDPPROBE), arguments)))
        return nullptr;
    // Without waiting for the ready line, a test could send before the probe listens and lose the
    // datagram.
    if (!probe->waitFor([](const QJsonObject &line) { return line.contains(QStringLiteral("ready")); }))
        return nullptr;
    return probe;
}

void openNetwork(std::unique_ptr<TestNetwork> &network, int hosts)
{
    // QSKIP and QVERIFY2 return from this function alone, so the caller's next statements still
    // run. After a skip `network` is unchanged, so a caller that goes on to use it has to check it
    // first.
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    network = std::make_unique<TestNetwork>(hosts);
    QVERIFY2(network->isReady(), qPrintable(network->error()));
}

JsonLineProcess::Predicate isEventFor(const QString &event, const QString &address, const QString &content)
{
    // Captures by value, since the predicate may be called after the arguments are gone. An empty
    // `content` accepts an event with whatever text.
    return [=](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == event
            && line.value(QStringLiteral("ipAddress")).toString() == address
            && (content.isEmpty() || line.value(QStringLiteral("content")).toString() == content);
    };
}

QJsonObject listedAs(HeadlessPeer &peer, const QString &address)
{
    // No answer is handled like an empty list, so both give an empty object.
    const auto answer = peer.io().command("peers");
    for (const QJsonValue &listed : answer ? answer->value(QStringLiteral("peers")).toArray() : QJsonArray()) {
        if (listed.toObject().value(QStringLiteral("ipAddress")).toString() == address)
            return listed.toObject();
    }
    return {};
}

std::unique_ptr<JsonLineProcess> startProbe(const TestNetwork &network, int host)
{
    auto probe = std::make_unique<JsonLineProcess>();
    if (!probe->start(QStringLiteral("ip"), network.execArguments(host, QStringLiteral(RYVO_UDPPROBE), {})))
        return nullptr;
    if (!probe->waitFor([](const QJsonObject &line) { return line.contains(QStringLiteral("ready")); }))
        return nullptr;
    return probe;
}

} // namespace ryvo::test
