#include "support/avahidaemon.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace ryvo::test {

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void end(std::unique_ptr<QProcess> &process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    process.reset();
}

} // namespace

QString AvahiDaemon::skipReason()
{
    if (::geteuid() != 0)
        return QStringLiteral("a private Avahi daemon needs root");
    for (const char *tool : {"avahi-daemon", "dbus-daemon", "avahi-browse", "avahi-publish", "ip"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()
            && QStandardPaths::findExecutable(QString::fromLatin1(tool), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}).isEmpty())
            return QStringLiteral("%1 is not installed (scripts/install-deps.sh)").arg(QString::fromLatin1(tool));
    }
    return {};
}

AvahiDaemon::AvahiDaemon(QString netns, QString hostName, QStringList interfaces, bool reflector)
    : m_netns(std::move(netns))
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray busConfig =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>system</type><listen>unix:path="
        + m_dir.filePath(QStringLiteral("bus")).toUtf8()
        + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
          "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n";
    const QByteArray avahiConfig = "[server]\nhost-name=" + hostName.toUtf8()
                                   + "\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=" + interfaces.join(QLatin1Char(',')).toUtf8()
                                   + "\n[wide-area]\nenable-wide-area=no\n[publish]\npublish-hinfo=no\npublish-workstation=no\n"
                                     "[reflector]\nenable-reflector="
                                   + (reflector ? "yes" : "no") + "\n";
    if (!writeFile(m_dir.filePath(QStringLiteral("bus.conf")), busConfig)
        || !writeFile(m_dir.filePath(QStringLiteral("avahi-daemon.conf")), avahiConfig)) {
        m_error = QStringLiteral("cannot write the configuration files");
        return;
    }
    m_bus = std::make_unique<QProcess>();
    m_bus->setProcessChannelMode(QProcess::MergedChannels);
    m_bus->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                                                 QStringLiteral("--config-file=") + m_dir.filePath(QStringLiteral("bus.conf"))});
    if (!m_bus->waitForReadyRead(10000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(m_bus->readAll());
        return;
    }
    startDaemon();
}

AvahiDaemon::~AvahiDaemon()
{
    end(m_avahi);
    end(m_bus);
}

QString AvahiDaemon::busAddress() const
{
    return QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("bus"));
}

QProcessEnvironment AvahiDaemon::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress());
    return environment;
}

void AvahiDaemon::stopDaemon()
{
    end(m_avahi);
}

bool AvahiDaemon::startDaemon()
{
    end(m_avahi);
    m_avahi = std::make_unique<QProcess>();
    m_avahi->setProcessChannelMode(QProcess::MergedChannels);
    m_avahi->setProcessEnvironment(environment());
    m_avahi->start(QStringLiteral("ip"),
                   {QStringLiteral("netns"), QStringLiteral("exec"), m_netns, QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("mount -t tmpfs tmpfs /run && mkdir /run/avahi-daemon && exec avahi-daemon -f %1 "
                                   "--no-chroot --no-drop-root --no-rlimits")
                        .arg(m_dir.filePath(QStringLiteral("avahi-daemon.conf")))});
    QByteArray output;
    const QDeadlineTimer deadline(20000);
    while (!output.contains("Server startup complete") && !deadline.hasExpired()) {
        if (m_avahi->state() == QProcess::NotRunning)
            break;
        m_avahi->waitForReadyRead(int(deadline.remainingTime()));
        output += m_avahi->readAll();
    }
    if (!output.contains("Server startup complete")) {
        m_error = QStringLiteral("avahi-daemon did not start in ") + m_netns + QStringLiteral(": ") + QString::fromLocal8Bit(output);
        return false;
    }
    m_error.clear();
    return true;
}

} // namespace ryvo::test
