#include "app/headlessfront.h"

#include "app/stdio.h"
#include "common/ipv4.h"
#include "common/orderedjson.h"
#include "common/utf8.h"
#include "download/downloader.h"
#include "shell/homestate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcHeadless, "ryvo.headless")

namespace ryvo {

namespace {

QByteArray deviceJson(const DeviceInfo &device)
{
    return OrderedJson()
        .add("deviceName", device.deviceName)
        .add("ipAddress", device.ipAddress)
        .add("type", device.type)
        .add("lastMessage", device.lastMessage)
        .toJson();
}

QByteArray messageJson(const Message &message)
{
    return OrderedJson()
        .add("sourceName", message.sourceName)
        .add("ipAddress", message.ipAddress)
        .add("destIP", message.destIP)
        .add("type", message.type)
        .add("content", message.content)
        .add("status", message.status)
        .add("datetime", message.datetime)
        .toJson();
}

// Splits "<first> <rest>" at the first blank; the rest is kept exactly (it may hold blanks).
std::pair<QString, QString> splitFirst(const QString &text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {text, QString()};
    return {text.left(blank), text.mid(blank + 1)};
}

} // namespace

HeadlessFront::HeadlessFront(HomeState &home, LineWriter &output, Downloader &downloader, QObject *parent)
    : QObject(parent)
    , m_home(home)
    , m_output(output)
    , m_downloader(downloader)
    , m_conversation(home)
{
    connect(&m_downloader, &Downloader::progressed, this, &HeadlessFront::onDownloadProgressed);
    connect(&m_downloader, &Downloader::finished, this, &HeadlessFront::onDownloadFinished);
    connect(&m_downloader, &Downloader::failed, this, &HeadlessFront::onDownloadFailed);
    connect(&m_home, &HomeState::peerAdded, this, &HeadlessFront::onPeerAdded);
    connect(&m_home, &HomeState::peerRemoved, this, &HeadlessFront::onPeerRemoved);
    connect(&m_home, &HomeState::messageReceived, this, &HeadlessFront::onMessageReceived);
    connect(&m_conversation, &Conversation::messageDelivered, this, &HeadlessFront::onMessageDelivered);
}

void HeadlessFront::handleLine(const QByteArray &line)
{
    m_pending.append(line);
    runPending();
}

void HeadlessFront::handleOversizedLine()
{
    m_pending.append(std::nullopt);
    runPending();
}

void HeadlessFront::runPending()
{
    static const QHash<QString, Handler> handlers = {
        {QStringLiteral("peers"), &HeadlessFront::peersCommand},
        {QStringLiteral("search"), &HeadlessFront::searchCommand},
        {QStringLiteral("name"), &HeadlessFront::nameCommand},
        {QStringLiteral("quit"), &HeadlessFront::quitCommand},
        {QStringLiteral("history"), &HeadlessFront::historyCommand},
        {QStringLiteral("send"), &HeadlessFront::sendCommand},
        {QStringLiteral("offer"), &HeadlessFront::offerCommand},
        {QStringLiteral("disconnect"), &HeadlessFront::disconnectCommand},
        {QStringLiteral("download"), &HeadlessFront::downloadCommand},
        {QStringLiteral("cancel"), &HeadlessFront::cancelCommand},
        {QStringLiteral("add"), &HeadlessFront::addCommand},
        {QStringLiteral("forget"), &HeadlessFront::forgetCommand},
        {QStringLiteral("added"), &HeadlessFront::addedCommand},
    };

    while (!m_busy && !m_quitting && !m_pending.isEmpty()) {
        const std::optional<QByteArray> next = m_pending.takeFirst();
        if (!next) {
            writeError(QStringLiteral("the command is longer than %1 bytes").arg(LineReader::kMaxLineLength));
            continue;
        }
        QByteArray raw = *next;
        if (raw.endsWith('\r'))
            raw.chop(1);
        const Result<QString> decoded = decodeUtf8Strict(raw);
        if (!decoded) {
            writeError(QStringLiteral("the command is not valid UTF-8"));
            continue;
        }
        const QString &line = *decoded;
        if (line.trimmed().isEmpty())
            continue;
        const auto [command, arguments] = splitFirst(line);
        const auto handler = handlers.constFind(command);
        if (handler == handlers.constEnd()) {
            writeError(QStringLiteral("unknown command: ") + command);
            continue;
        }
        m_busy = true;
        (this->*handler.value())(arguments);
    }
}

void HeadlessFront::finishCommand()
{
    m_busy = false;
    // Queued, so a command that finishes inside a signal handler does not start the next one there.
    QMetaObject::invokeMethod(this, &HeadlessFront::runPending, Qt::QueuedConnection);
}

void HeadlessFront::peersCommand(const QString &arguments)
{
    if (!arguments.isEmpty()) {
        writeError(QStringLiteral("peers takes no arguments"));
        return finishCommand();
    }
    QList<QByteArray> devices;
    for (const DeviceInfoPtr &device : m_home.devices().devices())
        devices.append(deviceJson(*device));
    write(OrderedJson().addRaw("peers", jsonArray(devices)).toJson());
    finishCommand();
}

void HeadlessFront::searchCommand(const QString &arguments)
{
    if (!arguments.isEmpty()) {
        writeError(QStringLiteral("search takes no arguments"));
        return finishCommand();
    }
    m_home.search();
    write(OrderedJson().add("ok", true).toJson());
    finishCommand();
}

void HeadlessFront::nameCommand(const QString &arguments)
{
    // "name" alone reads the stored name; "name <text>" stores the text exactly as given, as the
    // settings page does, blanks included.
    if (arguments.isNull()) {
        const Result<std::optional<QString>> name = m_home.deviceName();
        if (!name)
            writeError(name.error());
        else if (*name)
            write(OrderedJson().add("name", **name).toJson());
        else
            write(OrderedJson().addNull("name").toJson());
        return finishCommand();
    }
    if (const Result<void> saved = m_home.saveDeviceName(arguments))
        write(OrderedJson().add("ok", true).toJson());
    else
        writeError(saved.error());
    finishCommand();
}

void HeadlessFront::quitCommand(const QString &arguments)
{
    if (!arguments.isEmpty()) {
        writeError(QStringLiteral("quit takes no arguments"));
        return finishCommand();
    }
    quit();
}

void HeadlessFront::quit()
{
    if (m_quitting)
        return;
    m_quitting = true;
    // A connection attempt still under way belongs to a command that will not be answered.
    m_conversation.disconnect();
    m_home.closeHandler();
    QTimer::singleShot(kQuitDelay, qApp, [] { QCoreApplication::exit(0); });
}

void HeadlessFront::historyCommand(const QString &arguments)
{
    if (!isDottedIPv4(arguments)) {
        writeError(QStringLiteral("usage: history <IPv4 address>"));
        return finishCommand();
    }
    const Result<QList<Message>> messages = m_home.history(arguments);
    if (!messages) {
        writeError(QStringLiteral("the history could not be read"));
        return finishCommand();
    }
    QList<QByteArray> rows;
    rows.reserve(messages->size());
    for (const Message &message : *messages)
        rows.append(messageJson(message));
    write(OrderedJson().addRaw("messages", jsonArray(rows)).toJson());
    finishCommand();
}

void HeadlessFront::sendCommand(const QString &arguments)
{
    const auto [address, text] = splitFirst(arguments);
    if (!isDottedIPv4(address) || text.isEmpty()) {
        writeError(QStringLiteral("usage: send <IPv4 address> <text>"));
        return finishCommand();
    }
    withConnection(address, [this, text] { answerSend(m_conversation.sendText(text)); });
}

void HeadlessFront::offerCommand(const QString &arguments)
{
    const auto [address, path] = splitFirst(arguments);
    if (!isDottedIPv4(address) || path.isEmpty()) {
        writeError(QStringLiteral("usage: offer <IPv4 address> <path>"));
        return finishCommand();
    }
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        write(OrderedJson()
                  .add("sent", false)
                  .add("error", QStringLiteral("not a readable regular file: ") + path)
                  .toJson());
        return finishCommand();
    }
    const QString fullPath = file.absoluteFilePath();
    withConnection(address, [this, fullPath] { answerSend(m_conversation.sendFile(fullPath)); });
}

void HeadlessFront::disconnectCommand(const QString &arguments)
{
    if (!arguments.isEmpty()) {
        writeError(QStringLiteral("disconnect takes no arguments"));
        return finishCommand();
    }
    m_conversation.disconnect();
    write(OrderedJson().add("ok", true).toJson());
    finishCommand();
}

void HeadlessFront::downloadCommand(const QString &arguments)
{
    // The name is the rest of the line, blanks included, exactly as the peer's offer named it.
    const auto [address, name] = splitFirst(arguments);
    if (!isDottedIPv4(address) || name.isEmpty()) {
        writeError(QStringLiteral("usage: download <IPv4 address> <name>"));
        return finishCommand();
    }
    const int id = m_downloader.download(address, name);
    write(OrderedJson().add("ok", true).add("id", id).toJson());
    finishCommand();
}

void HeadlessFront::cancelCommand(const QString &arguments)
{
    bool ok = false;
    const int id = arguments.toInt(&ok);
    if (!ok) {
        writeError(QStringLiteral("usage: cancel <download id>"));
        return finishCommand();
    }
    if (m_downloader.cancel(id))
        write(OrderedJson().add("ok", true).toJson());
    else
        writeError(QStringLiteral("no download %1 under way").arg(id));
    finishCommand();
}

void HeadlessFront::addCommand(const QString &arguments)
{
    if (arguments.isEmpty()) {
        writeError(QStringLiteral("usage: add <IPv4 address>"));
        return finishCommand();
    }
    const bool beforeDiscovery = m_home.isDiscoveryStarting();
    if (const Result<void> added = m_home.addAddress(arguments); !added) {
        writeError(added.error());
        return finishCommand();
    }
    if (!beforeDiscovery) {
        write(OrderedJson().add("ok", true).toJson());
        return finishCommand();
    }
    // Discovery starts a moment after the program: the answer waits until the search went out.
    auto *once = new QObject(this);
    connect(&m_home, &HomeState::discoveryStarted, once, [this, once, arguments](bool) {
        once->deleteLater();
        if (m_quitting)
            return;
        answerAddressSearch(arguments);
        finishCommand();
    });
}

void HeadlessFront::answerAddressSearch(const QString &address)
{
    if (const Result<void> searched = m_home.searchAddress(address))
        write(OrderedJson().add("ok", true).toJson());
    else
        writeError(searched.error());
}

void HeadlessFront::forgetCommand(const QString &arguments)
{
    if (arguments.isEmpty()) {
        writeError(QStringLiteral("usage: forget <IPv4 address>"));
        return finishCommand();
    }
    if (const Result<void> forgotten = m_home.forgetAddress(arguments))
        write(OrderedJson().add("ok", true).toJson());
    else
        writeError(forgotten.error());
    finishCommand();
}

void HeadlessFront::addedCommand(const QString &arguments)
{
    if (!arguments.isEmpty()) {
        writeError(QStringLiteral("added takes no arguments"));
        return finishCommand();
    }
    const Result<QStringList> addresses = m_home.addedAddresses();
    if (!addresses) {
        writeError(addresses.error());
        return finishCommand();
    }
    QList<QByteArray> items;
    for (const QString &address : *addresses)
        items.append(OrderedJson::quote(address));
    write(OrderedJson().addRaw("addresses", jsonArray(items)).toJson());
    finishCommand();
}

void HeadlessFront::withConnection(const QString &address, std::function<void()> then)
{
    // As the conversation page does when another peer is opened: leave the old one first.
    m_conversation.open(peerFor(address));
    m_conversation.ensureConnected(kConnectTimeout, [this, then = std::move(then)](bool) {
        // A command cut off by quit is not answered.
        if (m_quitting)
            return;
        then();
        finishCommand();
    });
}

DeviceInfo HeadlessFront::peerFor(const QString &address) const
{
    if (const DeviceInfoPtr listed = m_home.devices().find(address))
        return *listed;
    DeviceInfo unknown;
    unknown.ipAddress = address;
    return unknown;
}

void HeadlessFront::answerSend(const MessageSender::Result &result)
{
    switch (result.outcome) {
    case MessageSender::Outcome::Sent:
        write(OrderedJson().add("sent", true).toJson());
        return;
    case MessageSender::Outcome::NotConnected:
        write(OrderedJson().add("sent", false).add("error", Conversation::connectionFailedText()).toJson());
        return;
    case MessageSender::Outcome::StoreFailed:
        write(OrderedJson().add("sent", false).add("error", QStringLiteral("the message could not be stored")).toJson());
        return;
    case MessageSender::Outcome::Empty:
        write(OrderedJson().add("sent", false).add("error", QStringLiteral("nothing to send")).toJson());
        return;
    }
}

void HeadlessFront::onPeerAdded(const DeviceInfoPtr &device)
{
    write(OrderedJson()
              .add("event", "peer-added")
              .add("deviceName", device->deviceName)
              .add("ipAddress", device->ipAddress)
              .add("type", device->type)
              .toJson());
}

void HeadlessFront::onPeerRemoved(const QString &ipAddress)
{
    write(OrderedJson().add("event", "peer-removed").add("ipAddress", ipAddress).toJson());
}

void HeadlessFront::onMessageReceived(const Message &message)
{
    write(OrderedJson()
              .add("event", "message")
              .add("ipAddress", message.ipAddress)
              .add("type", message.type)
              .add("content", message.content)
              .add("sourceName", message.sourceName)
              .add("datetime", message.datetime)
              .toJson());
}

void HeadlessFront::onMessageDelivered(const Message &message)
{
    write(OrderedJson()
              .add("event", "delivered")
              .add("ipAddress", message.destIP)
              .add("content", message.content)
              .toJson());
}

void HeadlessFront::onDownloadProgressed(int id, qint64 received, qint64 total)
{
    write(OrderedJson().add("event", "download-progress").add("id", id).add("received", received).add("total", total).toJson());
}

void HeadlessFront::onDownloadFinished(int id, const QString &path)
{
    write(OrderedJson().add("event", "download-done").add("id", id).add("path", path).toJson());
}

void HeadlessFront::onDownloadFailed(int id, const QString &error)
{
    write(OrderedJson().add("event", "download-failed").add("id", id).add("error", error).toJson());
}

void HeadlessFront::write(const QByteArray &json)
{
    m_output.writeLine(json);
}

void HeadlessFront::writeError(const QString &reason)
{
    qCInfo(lcHeadless).noquote() << reason;
    write(OrderedJson().add("error", reason).toJson());
}

} // namespace ryvo
