/*
 * Runs the program from lines of text: commands come in, and answers and events go out as lines of
 * JSON. handleLine() queues a line, runPending() parses it and calls the handler from the command
 * table, and finishCommand() makes room for the next. m_busy lets one command run at a time, so
 * answers keep the order of the commands, while events from the signals connected in the
 * constructor can come in between. Commands that talk to a peer share one conversation and finish
 * in a callback, so each path through a handler has to end in finishCommand() once, quitting
 * aside.
 */
#include "app/headlessfront.h"


#include "app/headlessjson.h"
#include "app/stdio.h"
#include "common/ipv4.h"
#include "common/orderedjson.h"
#include "common/pathlist.h"
#include "common/utf8.h"
#include "download/downloader.h"
#include "download/downloadtask.h"
#include "shell/homestate.h"
#include "offer/foldermanifest.h"
#include "shell/autoaccept.h"
#include "shell/offeredfiles.h"
#include "shell/searchindexer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <limits>
#include <tuple>

// Refusals are logged here as well as written as answers.
Q_LOGGING_CATEGORY(lcHeadless, "ryvo.headless")

namespace ryvo {

namespace {

// Splits "<first> <rest>" at the first blank; the rest is kept exactly (it may hold blanks).
std::pair<QString, QString> splitFirst(const QString &text)
{
    // Without a blank the rest is a null string; with a trailing blank it is empty but not null.
    // Callers depend on the difference: "name" reads the stored name, while "name " with a blank
    // after it stores an empty one.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {text, QString()};
    return {text.left(blank), text.mid(blank + 1)};
}

} // namespace

HeadlessFront::HeadlessFront(HomeState &home, LineWriter &output, Downloader &downloader, AutoAccept *autoAccept,
                             QObject *parent)
    : QObject(parent)
    , m_home(home)
    , m_output(output)
    , m_downloader(downloader)
    , m_autoAccept(autoAccept)
    , m_conversation(home)
{
    // The pointer may be null. There is then nothing to report, and autoAcceptCommand() answers
    // with its usage line.
    if (m_autoAccept) {
        connect(m_autoAccept, &AutoAccept::started, this, [this](const QString &peerAddress, const QString &name, int id) {
            write(OrderedJson().add("event", "auto-accept").add("ipAddress", peerAddress).add("name", name).add("id", id).toJson());
        });
        connect(m_autoAccept, &AutoAccept::refused, this,
                [this](const QString &peerAddress, const QString &name, const QString &reason) {
                    write(OrderedJson()
                              .add("event", "auto-accept-refused")
                              .add("ipAddress", peerAddress)
                              .add("name", name)
                              .add("error", reason)
                              .toJson());
                });
    }
    connect(&m_downloader, &Downloader::progressed, this, &HeadlessFront::onDownloadProgressed);
    connect(&home.offers(), &OfferedFiles::sendingProgressed, this,
            [this](const QString &peerAddress, const QString &name, qint64, qint64 position, qint64 size) {
                write(OrderedJson()
                          .add("event", "offer-progress")
                          .add("ipAddress", peerAddress)
                          .add("name", name)
                          .add("sent", position)
                          .add("size", size)
                          .toJson());
            });
    connect(&m_downloader, &Downloader::finished, this, &HeadlessFront::onDownloadFinished);
    connect(&m_downloader, &Downloader::failed, this, &HeadlessFront::onDownloadFailed);
    connect(&m_home.devices(), &PeerTable::peerAdded, this, &HeadlessFront::onPeerAdded);
    connect(&m_home.devices(), &PeerTable::peerRemoved, this, &HeadlessFront::onPeerRemoved);
    connect(&m_home.devices(), &PeerTable::peerChanged, this, &HeadlessFront::onPeerChanged);
    connect(&m_home.chatHistory(), &ChatHistory::messageReceived, this, &HeadlessFront::onMessageReceived);
    // Every peer's, not only the open one's: messages sent before another peer was opened are
    // answered or given up later.
    connect(&m_home.outboxes(), &Outboxes::messageDelivered, this, &HeadlessFront::onMessageDelivered);
    connect(&m_home.outboxes(), &Outboxes::messageUndelivered, this, &HeadlessFront::onMessageUndelivered);
    connect(&m_home.outboxes(), &Outboxes::messageWaiting, this, &HeadlessFront::onMessageWaiting);
    connect(&m_home.seenNotices(), &SeenNotices::seen, this, [this](const QString &address, const QString &, qint64 rowId) {
        write(OrderedJson().add("event", "seen").add("ipAddress", address).add("id", rowId).toJson());
    });
    connect(&m_home.trust(), &PeerTrust::identityChanged, this, &HeadlessFront::onIdentityChanged);
    // The same JSON object serves as event and as answer; true adds the "event" field that tells a
    // client this line belongs to no command.
    connect(&m_home.link(), &LinkService::stateChanged, this, [this] { writeLinkState(true); });
    // Told once, before any answer: for this run no peer's identity is checked. An event, so
    // that it is not taken for the answer to the first command.
    if (const QString &problem = m_home.trust().pinsProblem(); !problem.isEmpty())
        write(OrderedJson().add("event", "pins-unreadable").add("error", problem).toJson());
}

// Queued before it is run, so a line that arrives while a command is under way waits its turn
// behind the earlier ones.
void HeadlessFront::handleLine(const QByteArray &line)
{
    m_pending.append(line);
    runPending();
}

// An empty entry takes the place of the line that was too long, so that its error is written in
// turn and a client can still match answers to commands by their order.
void HeadlessFront::handleOversizedLine()
{
    m_pending.append(std::nullopt);
    runPending();
}

// The name is matched exactly, upper and lower case included. The second column tells
// parseArguments() what to check before the handler runs. Takes::Text lets any text through, so a
// handler with that kind has to judge the text itself.
const HeadlessFront::Command HeadlessFront::kCommands[] = {
    {"peers", Takes::Nothing, "", &HeadlessFront::peersCommand},
    {"search", Takes::Nothing, "", &HeadlessFront::searchCommand},
    {"name", Takes::Text, "", &HeadlessFront::nameCommand},
    {"quit", Takes::Nothing, "", &HeadlessFront::quitCommand},
    {"history", Takes::AddressAndRowId, "<IPv4 address> [<before id>]", &HeadlessFront::historyCommand},
    {"send", Takes::AddressAndText, "<IPv4 address> <text>", &HeadlessFront::sendCommand},
    // Several paths, each in double quotes when it holds a blank (common/pathlist.h).
    {"offer", Takes::AddressAndText, "<IPv4 address> <path>...", &HeadlessFront::offerCommand},
    {"disconnect", Takes::Nothing, "", &HeadlessFront::disconnectCommand},
    {"download", Takes::AddressAndText, "<IPv4 address> <name>", &HeadlessFront::downloadCommand},
    // A download under way, or with "message" a message that waits for its peer.
    {"cancel", Takes::SomeText, "<download id> | message <message id>", &HeadlessFront::cancelCommand},
    {"downloads", Takes::Nothing, "", &HeadlessFront::downloadsCommand},
    {"waiting", Takes::Nothing, "", &HeadlessFront::waitingCommand},
    {"resend", Takes::Number, "<message id>", &HeadlessFront::resendCommand},
    // The address itself is checked by the home state, whose refusal says what is wrong with it.
    {"add", Takes::SomeText, "<IPv4 address>", &HeadlessFront::addCommand},
    {"forget", Takes::SomeText, "<IPv4 address>", &HeadlessFront::forgetCommand},
    {"added", Takes::Nothing, "", &HeadlessFront::addedCommand},
    {"ranges", Takes::Nothing, "", &HeadlessFront::rangesCommand},
    {"range-add", Takes::SomeText, "<a.b.c.d/nn>", &HeadlessFront::rangeAddCommand},
    {"range-remove", Takes::SomeText, "<a.b.c.d/nn>", &HeadlessFront::rangeRemoveCommand},
    {"netcheck", Takes::Nothing, "", &HeadlessFront::netcheckCommand},
    {"find", Takes::SomeText, "<text>", &HeadlessFront::findCommand},
    {"identity", Takes::Nothing, "", &HeadlessFront::identityCommand},
    {"code", Takes::Address, "<IPv4 address>", &HeadlessFront::codeCommand},
    // The code as "code" prints it (blanks included), or the fingerprint; none for a downgrade.
    {"trust", Takes::AddressAndMaybeText, "<IPv4 address> [<code>]", &HeadlessFront::trustCommand},
    // Nothing: the link's state; "off"; or a broker with the files that check it and name us.
    {"link", Takes::Text, "[<mqtts://host:port> [--ca <file>] [--cert <file>] | off]", &HeadlessFront::linkCommand},
    {"auto-accept", Takes::AddressAndText, "<IPv4 address> on|off", &HeadlessFront::autoAcceptCommand},
};

// Gives nothing when the text does not fit the kind, which the caller answers with the usage line.
// Fields that a kind does not use keep the values they start with.
std::optional<HeadlessFront::Arguments> HeadlessFront::parseArguments(Takes takes, const QString &text)
{
    Arguments arguments;
    switch (takes) {
    case Takes::Nothing:
        // "peers x" is refused, but a single trailing blank leaves an empty rest and passes.
        if (!text.isEmpty())
            return std::nullopt;
        return arguments;
    case Takes::Text:
        // Passed on even when null, as nameCommand() tells a missing text from an empty one.
        arguments.text = text;
        return arguments;
    case Takes::SomeText:
        if (text.isEmpty())
            return std::nullopt;
        arguments.text = text;
        return arguments;
    case Takes::Address:
        if (!isDottedIPv4(text))
            return std::nullopt;
        arguments.address = text;
        return arguments;
    case Takes::AddressAndText:
        // The split is at the first blank alone, so a second blank becomes the start of the text.
        // For "send" and "download" that is wanted, as their text is taken exactly.
        std::tie(arguments.address, arguments.text) = splitFirst(text);
        if (!isDottedIPv4(arguments.address) || arguments.text.isEmpty())
            return std::nullopt;
        return arguments;
    case Takes::AddressAndMaybeText:
        std::tie(arguments.address, arguments.text) = splitFirst(text);
        if (!isDottedIPv4(arguments.address))
            return std::nullopt;
        return arguments;
    case Takes::Number: {
        bool ok = false;
        // Also fails for a number that does not fit an int.
        arguments.number = text.toInt(&ok);
        if (!ok)
            return std::nullopt;
        return arguments;
    }
    case Takes::AddressAndRowId: {
        QString id;
        std::tie(arguments.address, id) = splitFirst(text);
        if (!isDottedIPv4(arguments.address))
            return std::nullopt;
        // Null means that no blank followed the address, so no id was given, and historyCommand()
        // starts at the newest message. A blank with nothing after it gives an empty id, which is
        // refused below.
        if (id.isNull())
            return arguments;
        // Digits only: toLongLong() would also take a sign or blanks around the number.
        bool ok = !id.isEmpty() && std::all_of(id.cbegin(), id.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        // The conversion sets ok again, because digits alone can still overflow:
        // 9223372036854775808 is one more than a qint64 holds and passes the digit check, but
        // fails here. An id of 0 is refused too, since historyCommand() takes a rowId that is not
        // positive as no id at all.
        arguments.rowId = ok ? id.toLongLong(&ok) : 0;
        if (!ok || arguments.rowId <= 0)
            return std::nullopt;
        return arguments;
    }
    }
    // Reached only with a value outside the enumeration, as the cases above all return.
    return std::nullopt;
}

// For example "peers takes no arguments", or "usage: find <text>".
QString HeadlessFront::usageError(const Command &command)
{
    const QString name = QString::fromLatin1(command.name);
    if (command.takes == Takes::Nothing)
        return name + QStringLiteral(" takes no arguments");
    return QStringLiteral("usage: ") + name + QLatin1Char(' ') + QString::fromLatin1(command.usage);
}

// Called for new lines and, queued, after a command has finished. An extra call does no harm: with
// a command under way, an empty queue or the program quitting, the loop ends at once.
void HeadlessFront::runPending()
{
    // A handler that finishes before it returns has cleared m_busy by then, so the loop goes on
    // with the next line. One that waits for a peer or for discovery leaves it set, and the loop
    // stops until finishCommand() queues another run.
    while (!m_busy && !m_quitting && !m_pending.isEmpty()) {
        const std::optional<QByteArray> next = m_pending.takeFirst();
        if (!next) {
            writeError(QStringLiteral("the command is longer than %1 bytes").arg(LineReader::kMaxLineLength));
            continue;
        }
        QByteArray raw = *next;
        // Input with Windows line ends would otherwise carry the carriage return into the last
        // word, and "quit" would be an unknown command.
        if (raw.endsWith('\r'))
            raw.chop(1);
        const Result<QString> decoded = decodeUtf8Strict(raw);
        if (!decoded) {
            writeError(QStringLiteral("the command is not valid UTF-8"));
            continue;
        }
        const QString &line = *decoded;
        // Blank lines get no answer, so a client must not count them when it matches answers to
        // lines.
        if (line.trimmed().isEmpty())
            continue;
        // The line is not trimmed, because blanks can be part of a name or a message. With a blank
        // in front, the command name is empty and the line is answered as an unknown command.
        const auto [name, rest] = splitFirst(line);
        const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                          [&name](const Command &known) { return name == QLatin1String(known.name); });
        if (command == std::end(kCommands)) {
            writeError(QStringLiteral("unknown command: ") + name);
            continue;
        }
        const std::optional<Arguments> arguments = parseArguments(command->takes, rest);
        if (!arguments) {
            writeError(usageError(*command));
            continue;
        }
        // Set before the call, since many handlers finish inside it. Set afterwards, the flag
        // would undo their finishCommand() and no further command would run.
        m_busy = true;
        (this->*command->handler)(*arguments);
    }
}

// To be called once per command, after its answer was written. A second call could clear the flag
// of a command that has started since, and two would then run side by side.
void HeadlessFront::finishCommand()
{
    m_busy = false;
    // Queued, so a command that finishes inside a signal handler does not start the next one there.
    // With nothing waiting the next line starts itself as it arrives, and the event loop is not
    // woken for nothing.
    if (!m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &HeadlessFront::runPending, Qt::QueuedConnection);
}

void HeadlessFront::peersCommand(const Arguments &)
{
    QList<QByteArray> devices;
    for (const DeviceInfoPtr &device : m_home.devices().devices())
        devices.append(deviceJson(*device, m_home.trust()));
    write(OrderedJson().addRaw("peers", jsonArray(devices)).toJson());
    finishCommand();
}

// The ok tells that the search was asked for, not what it found; peers that join the table are
// told as events.
void HeadlessFront::searchCommand(const Arguments &)
{
    m_home.deviceSearch().search();
    write(OrderedJson().add("ok", true).toJson());
    finishCommand();
}

void HeadlessFront::nameCommand(const Arguments &arguments)
{
    // "name" alone reads the stored name; "name <text>" stores the text exactly as given, as the
    // settings page does, blanks included.
    if (arguments.text.isNull()) {
        // A failed read and a name that was not set are kept apart: the first is answered with an
        // error, the second with a null name.
        const Result<std::optional<QString>> name = m_home.deviceSearch().deviceName();
        if (!name)
            writeError(name.error());
        else if (*name)
            write(OrderedJson().add("name", **name).toJson());
        else
            write(OrderedJson().addNull("name").toJson());
        return finishCommand();
    }
    answer(m_home.deviceSearch().saveDeviceName(arguments.text));
    finishCommand();
}

// Writes no answer and leaves m_busy set, since no further command is to run.
void HeadlessFront::quitCommand(const Arguments &)
{
    quit();
}

void HeadlessFront::quit()
{
    // Shutting down happens once, however often it is asked for.
    if (m_quitting)
        return;
    // Set before the conversation is closed, so that a callback run by the lines below already
    // sees it and writes no answer for its command.
    m_quitting = true;
    // A connection attempt still under way belongs to a command that will not be answered.
    m_conversation.disconnect();
    m_home.closeHandler();
    // The event loop keeps running for the delay, so work already handed over can still finish,
    // such as a message being stored and its answer. The timer hangs on the application and not on
    // this object, so the exit comes even if this object is gone by then.
    QTimer::singleShot(kQuitDelay, qApp, [] { QCoreApplication::exit(0); });
}

void HeadlessFront::historyCommand(const Arguments &arguments)
{
    const Result<HistoryPage> page =
        m_home.chatHistory().historyBefore(arguments.address, arguments.rowId > 0 ? arguments.rowId : ChatHistory::kNewest);
    // A failed read is an error and not an empty list, which would look like a peer without
    // messages.
    if (!page) {
        writeError(QStringLiteral("the history could not be read"));
        return finishCommand();
    }
    QList<QByteArray> rows;
    rows.reserve(page->rows.size());
    for (const StoredMessage &stored : page->rows)
        rows.append(messageJson(stored));
    write(OrderedJson().addRaw("messages", jsonArray(rows)).toJson());
    finishCommand();
}

void HeadlessFront::findCommand(const Arguments &arguments)
{
    const Result<ChatHistory::SearchResult> found = m_home.chatHistory().search(arguments.text);
    if (!found) {
        writeError(QStringLiteral("the search failed: ") + found.error());
        return finishCommand();
    }
    // Words found in part of the history only would read as everything there is.
    if (!found->complete) {
        writeError(QStringLiteral("the history is still being indexed for search (%1 %): try again shortly")
                       .arg(m_home.chatHistory().searchIndexer().percent()));
        return finishCommand();
    }
    QList<QByteArray> rows;
    rows.reserve(found->hits.size());
    for (const SearchHit &hit : found->hits)
        rows.append(foundJson(hit.stored));
    write(OrderedJson().addRaw("found", jsonArray(rows)).toJson());
    finishCommand();
}

void HeadlessFront::identityCommand(const Arguments &)
{
    // A null pointer means that there is no identity to show; identityProblem() then gives the
    // reason.
    if (const Identity *identity = m_home.identity().identity())
        write(OrderedJson().add("fingerprint", identity->fingerprint()).toJson());
    else
        writeError(m_home.identity().identityProblem());
    finishCommand();
}

void HeadlessFront::codeCommand(const Arguments &arguments)
{
    const PeerTrust &trust = m_home.trust();
    const QString code = trust.code(arguments.address);
    // Our own identity is checked before the code is looked at. Without this order, a problem on
    // our side could be answered as a peer that was never reached securely.
    if (!m_home.identity().identity())
        writeError(m_home.identity().identityProblem());
    else if (code.isEmpty())
        writeError(arguments.address + QStringLiteral(" was never reached securely: there is no code to compare"));
    else if (trust.state(arguments.address) == PeerTrust::State::Changed)
        // The code of the identity that now answers, which the person is asked to trust or not.
        write(OrderedJson().add("code", trust.code(arguments.address, true)).add("changed", true).toJson());
    else
        write(OrderedJson().add("code", code).toJson());
    finishCommand();
}

void HeadlessFront::trustCommand(const Arguments &arguments)
{
    // Neither a wrong code nor a missing one is judged here: the text goes on as it is, and a
    // refusal by the trust store becomes the answer.
    answer(m_home.trust().trust(arguments.address, arguments.text));
    finishCommand();
}

void HeadlessFront::autoAcceptCommand(const Arguments &arguments)
{
    // The comparison is exact. "On", or a second blank before the word, is neither "on" nor "off"
    // and gets the usage line instead of being taken as off.
    const bool on = arguments.text == QLatin1String("on");
    if (!m_autoAccept || (!on && arguments.text != QLatin1String("off")))
        writeError(QStringLiteral("usage: auto-accept <IPv4 address> on|off"));
    else
        answer(m_autoAccept->setEnabled(arguments.address, on));
    finishCommand();
}

void HeadlessFront::sendCommand(const Arguments &arguments)
{
    // Refused before the peer is opened, as an offer that cannot be made is.
    if (const std::optional<MessageSender::Result> refused = MessageSender::refusedText(arguments.text)) {
        answerSend(*refused);
        return finishCommand();
    }
    // The text is copied into the callback, because arguments refers to a local of runPending()
    // that may be gone once the connection is settled.
    withConnection(arguments.address, [this, text = arguments.text] {
        // Answered once the store returned, even while quitting: the message is in the history.
        m_conversation.sendText(text, [this](const MessageSender::Result &result) {
            answerSend(result);
            finishCommand();
        });
    });
}

void HeadlessFront::offerCommand(const Arguments &arguments)
{
    // The check asks for links as well, because exists() follows a link and says no when its
    // target is gone. Such a path still names something, and what is wrong with it is then told by
    // refusedFile().
    const std::optional<QStringList> paths = splitPathList(arguments.text, [](const QString &path) {
        // Only asks whether a name is there; nothing is opened.
        return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    });
    if (!paths) {
        writeError(QStringLiteral("usage: offer <IPv4 address> <path>... (a path that holds a blank in double "
                                  "quotes, \\\" for a quote in it)"));
        return finishCommand();
    }
    // Refused before the peer is opened: a path that cannot be offered is answered at once and
    // leaves the open peer and its connection as they were; in a batch, nothing is offered then.
    const MessageSender sender(m_home);
    // All paths are checked before the first is sent, so a bad last path does not leave the others
    // already offered. A file can still go bad after this, which offerFrom() handles.
    for (const QString &path : *paths) {
        if (const std::optional<MessageSender::Result> refused = sender.refusedFile(peerFor(arguments.address), path)) {
            answerSend(*refused);
            return finishCommand();
        }
    }
    // One offer per file, each its own message; the outbox sends them one after another.
    withConnection(arguments.address, [this, paths = *paths] { offerFrom(paths, 0, {}); });
}

// Sends the file at index and calls itself from the callback with the next one, so the state of a
// batch travels in the arguments and not in members. With two paths, index 0 and 1 each add an
// entry to offers, and index 2 equals the size and writes the answer. If the second fails, the
// answer holds its error and the one offer that went out.
void HeadlessFront::offerFrom(QStringList paths, qsizetype index, QList<QByteArray> offers)
{
    if (index == paths.size()) {
        write(OrderedJson().add("sent", true).addRaw("offers", jsonArray(offers)).toJson());
        return finishCommand();
    }
    const QString path = paths.at(index);
    m_conversation.sendFile(path, [this, paths, index, offers, path](const MessageSender::Result &result) mutable {
        // The batch stops at the first failure; the paths after it are not tried.
        if (result.outcome != MessageSender::Outcome::Sent) {
            answerSend(result, offers);
            return finishCommand();
        }
        OrderedJson offer;
        offer.add("name", result.message.content);
        // The offer has gone out by now, so a folder that cannot be listed at this point is shown
        // with 0 bytes and 0 files instead of failing the command. For a folder the size is the
        // sum over its files, since the size of the directory entry says nothing about them.
        if (const QFileInfo offered(path); offered.isDir()) {
            const ryvo::Result<FolderManifest> listed = buildFolderManifest(path);
            offer.add("size", listed ? listed->totalSize() : qint64(0))
                .add("files", listed ? qint64(listed->files.size()) : qint64(0));
        } else
            offer.add("size", offered.size());
        offers.append(offer.add("id", result.rowId).toJson());
        offerFrom(std::move(paths), index + 1, std::move(offers));
    });
}

void HeadlessFront::disconnectCommand(const Arguments &)
{
    // What disconnect() did is not looked at, so the answer is the same when no connection stood.
    m_conversation.disconnect();
    write(OrderedJson().add("ok", true).toJson());
    finishCommand();
}

void HeadlessFront::downloadCommand(const Arguments &arguments)
{
    // The name is the rest of the line, blanks included, exactly as the peer's offer named it.
    const int id = m_downloader.download(arguments.address, arguments.text);
    write(OrderedJson().add("ok", true).add("id", id).toJson());
    finishCommand();
}

void HeadlessFront::cancelCommand(const Arguments &arguments)
{
    // "cancel 7" parses the whole text as a download id, and "cancel message 12" parses what
    // follows the word. "cancel 7 8" and "cancel message" both fail to parse and get the usage
    // line.
    const auto [first, rest] = splitFirst(arguments.text);
    const bool message = first == QLatin1String("message");
    bool ok = false;
    // Read as 64 bits, since message ids are that wide. Download ids are ints, so the range is
    // checked before the cast below: 4294967297 would otherwise turn into 1 and cancel another
    // download.
    const qint64 id = (message ? rest : arguments.text).toLongLong(&ok);
    if (!ok) {
        writeError(QStringLiteral("usage: cancel <download id> | message <message id>"));
    } else if (message) {
        answer(m_home.outboxes().cancel(id));
    } else if (id >= 0 && id <= std::numeric_limits<int>::max() && m_downloader.cancel(int(id))) {
        write(OrderedJson().add("ok", true).toJson());
    } else {
        // Also the answer for an id outside the range of an int, and for one that the downloader
        // did not cancel.
        writeError(QStringLiteral("no download %1 under way").arg(id));
    }
    finishCommand();
}

void HeadlessFront::downloadsCommand(const Arguments &)
{
    QList<QByteArray> items;
    for (const DownloadTask *task : m_downloader.tasks()) {
        // Set by each state that is listed. A new state needs a case of its own, or the null
        // pointer would reach the JSON.
        const char *state = nullptr;
        switch (task->state()) {
        case DownloadTask::State::Running:
            state = "running";
            break;
        case DownloadTask::State::Interrupted:
            state = "interrupted";
            break;
        case DownloadTask::State::Done:
            state = "done";
            break;
        case DownloadTask::State::Failed:
            state = "failed";
            break;
        case DownloadTask::State::Cancelled:
            // Continues the loop over the tasks, not the switch, so cancelled downloads are left
            // out of the list.
            continue;
        }
        items.append(OrderedJson()
                         .add("id", task->id())
                         .add("ipAddress", task->peerAddress())
                         .add("name", task->offeredName())
                         .add("state", state)
                         .add("path", task->path())
                         .add("received", task->received())
                         .add("total", task->total())
                         .add("missing", task->fileMissing())
                         .add("error", task->error())
                         .toJson());
    }
    write(OrderedJson().addRaw("downloads", jsonArray(items)).toJson());
    finishCommand();
}

void HeadlessFront::waitingCommand(const Arguments &)
{
    QList<QByteArray> items;
    // The id is the one that "cancel message" takes.
    for (const Outboxes::Waiting &waiting : m_home.outboxes().waiting()) {
        items.append(OrderedJson()
                         .add("id", waiting.rowId)
                         .add("ipAddress", waiting.message.destIP)
                         .add("since", dateTimeText(waiting.since))
                         .toJson());
    }
    write(OrderedJson().addRaw("waiting", jsonArray(items)).toJson());
    finishCommand();
}

void HeadlessFront::resendCommand(const Arguments &arguments)
{
    // The ok tells that the outbox took the message again; whether it arrives is told by a later
    // event.
    answer(m_home.outboxes().sendAgain(arguments.number));
    finishCommand();
}

void HeadlessFront::addCommand(const Arguments &arguments)
{
    const QString address = arguments.text;
    // Read before the address is added, so that the choice between answering now and waiting rests
    // on how things stood when the command came.
    const bool beforeDiscovery = m_home.deviceSearch().isDiscoveryStarting();
    if (const Result<void> added = m_home.deviceSearch().addAddress(address); !added) {
        writeError(added.error());
        return finishCommand();
    }
    if (!beforeDiscovery) {
        write(OrderedJson().add("ok", true).toJson());
        return finishCommand();
    }
    // Discovery starts a moment after the program: the answer waits until the search went out.
    auto *once = new QObject(this);
    // The helper object is the context of the connection, so deleting it ends the connection and
    // the answer is written once. It is deleted later because the signal is still being delivered
    // to it, and as a child of this object it is freed even if discovery does not start. Until
    // then m_busy stays set and later commands wait. The signal's flag is left unread:
    // searchAddress() gives the outcome to answer.
    connect(&m_home.deviceSearch(), &DeviceSearch::discoveryStarted, once, [this, once, address](bool) {
        once->deleteLater();
        if (m_quitting)
            return;
        answer(m_home.deviceSearch().searchAddress(address));
        finishCommand();
    });
}

void HeadlessFront::forgetCommand(const Arguments &arguments)
{
    answer(m_home.deviceSearch().forgetAddress(arguments.text));
    finishCommand();
}

void HeadlessFront::addedCommand(const Arguments &)
{
    const Result<QStringList> addresses = m_home.deviceSearch().addedAddresses();
    if (!addresses) {
        writeError(addresses.error());
        return finishCommand();
    }
    QList<QByteArray> items;
    // jsonArray() takes ready JSON, so plain text has to be quoted first.
    for (const QString &address : *addresses)
        items.append(OrderedJson::quote(address));
    write(OrderedJson().addRaw("addresses", jsonArray(items)).toJson());
    finishCommand();
}

void HeadlessFront::rangesCommand(const Arguments &)
{
    const Result<QList<AddressRange>> ranges = m_home.wideSearch().ranges();
    if (!ranges) {
        writeError(ranges.error());
        return finishCommand();
    }
    QList<QByteArray> items;
    for (const QString &range : addressRangeTexts(*ranges))
        items.append(OrderedJson::quote(range));
    write(OrderedJson().addRaw("ranges", jsonArray(items)).toJson());
    finishCommand();
}

void HeadlessFront::rangeAddCommand(const Arguments &arguments)
{
    // The answer shows the range that addRange() returned and not the text as typed, so a client
    // should keep the answered form.
    const Result<AddressRange> range = m_home.wideSearch().addRange(arguments.text);
    if (!range)
        writeError(range.error());
    else
        write(OrderedJson().add("ok", true).add("range", range->toString()).toJson());
    finishCommand();
}

void HeadlessFront::rangeRemoveCommand(const Arguments &arguments)
{
    answer(m_home.wideSearch().removeRange(arguments.text));
    finishCommand();
}

void HeadlessFront::netcheckCommand(const Arguments &)
{
    const NetCheckReport report = m_home.wideSearch().netCheck();
    QList<QByteArray> ports;
    // Goes by index because the purposes are in a second list beside the ports. value() gives an
    // empty purpose if that list is shorter.
    for (qsizetype i = 0; i < report.ports.size(); ++i) {
        const PortUse &use = report.ports.at(i);
        OrderedJson port;
        port.add("protocol", use.protocol == PortProtocol::Tcp ? "tcp" : "udp").add("port", qint64(use.port));
        port.add("purpose", report.portPurposes.value(i));
        // The order decides the state. A port this program holds is reported as its own even if a
        // holder is known, and a known holder counts before the bind test. "unbindable" is thus
        // left for a port that cannot be bound though no holder was found.
        if (use.heldByThisProgram)
            port.add("state", "this program");
        else if (use.holder)
            port.add("state", "held").add("program", use.holder->program).add("pid", use.holder->pid);
        else
            port.add("state", use.bindable ? "free" : "unbindable");
        ports.append(port.toJson());
    }
    QList<QByteArray> heard;
    for (const NetCheckInput::Heard &entry : report.heardLastMinute)
        heard.append(OrderedJson().add("address", entry.address).add("what", entry.what).toJson());
    // "report" is the text for people to read, with the link's summary added; the other fields let
    // a client use the findings without parsing it.
    write(OrderedJson()
              .addRaw("ports", jsonArray(ports))
              .add("multicast", report.multicastJoined)
              .add("avahi", report.avahiRunning)
              .addRaw("heard", jsonArray(heard))
              .add("report", report.text() + QLatin1Char('\n') + m_home.link().summary())
              .add("link", LinkService::stateName(m_home.link().state()))
              .toJson());
    finishCommand();
}

// The callback is not told how the attempt ended; a send without a connection shows in its result
// as NotConnected. The command stays under way until the callback has called finishCommand(), so
// another one cannot switch the shared conversation to a different peer meanwhile.
void HeadlessFront::withConnection(const QString &address, std::function<void()> then)
{
    // As the conversation page does when another peer is opened; what was sent to the old one
    // still goes out on its own connection.
    m_conversation.open(peerFor(address));
    m_conversation.whenConnected(kConnectTimeout, [this, then = std::move(then)] {
        // A command cut off by quit is not answered.
        if (m_quitting)
            return;
        then();
    });
}

// Lets commands reach a peer that is not in the table: the address is then the one field filled
// in.
DeviceInfo HeadlessFront::peerFor(const QString &address) const
{
    if (const DeviceInfoPtr listed = m_home.devices().find(address))
        return *listed;
    DeviceInfo unknown;
    unknown.ipAddress = address;
    return unknown;
}

// Writes the answer but does not finish the command; the caller does that. The switch names each
// outcome without a default, so that a compiler can warn when one is added and not handled.
void HeadlessFront::answerSend(const MessageSender::Result &result, const QList<QByteArray> &offered)
{
    OrderedJson answer;
    switch (result.outcome) {
    case MessageSender::Outcome::Sent:
        answer.add("sent", true).add("id", result.rowId);
        break;
    case MessageSender::Outcome::NotConnected:
        answer.add("sent", false).add("error", Conversation::connectionFailedText());
        break;
    // Unlike the other failures, this answer has no "sent" field. A client has to look for "error"
    // and must not rely on "sent" being false.
    case MessageSender::Outcome::Refused:
        qCInfo(lcHeadless).noquote() << result.error;
        answer.add("error", result.error);
        break;
    case MessageSender::Outcome::StoreFailed:
        answer.add("sent", false).add("error", QStringLiteral("the message could not be stored"));
        break;
    case MessageSender::Outcome::Empty:
        answer.add("sent", false).add("error", QStringLiteral("nothing to send"));
        break;
    case MessageSender::Outcome::TooLarge:
    case MessageSender::Outcome::NotRegularFile:
    case MessageSender::Outcome::NotReadable:
    case MessageSender::Outcome::FolderRefused:
        answer.add("sent", false).add("error", result.error);
        break;
    }
    // The files of a batch that went out before it stopped.
    if (!offered.isEmpty())
        answer.addRaw("offers", jsonArray(offered));
    write(answer.toJson());
}

void HeadlessFront::onPeerAdded(const DeviceInfoPtr &device)
{
    writePeerEvent("peer-added", *device);
}

void HeadlessFront::onPeerChanged(const DeviceInfoPtr &device)
{
    writePeerEvent("peer-changed", *device);
}

void HeadlessFront::writePeerEvent(const char *event, const DeviceInfo &device)
{
    write(peerEventJson(event, device));
}

void HeadlessFront::onPeerRemoved(const QString &ipAddress)
{
    write(OrderedJson().add("event", "peer-removed").add("ipAddress", ipAddress).toJson());
}

void HeadlessFront::onMessageReceived(const Message &message)
{
    write(messageEventJson(message));
}

void HeadlessFront::onIdentityChanged(const QString &address)
{
    write(OrderedJson().add("event", "identity-changed").add("ipAddress", address).toJson());
}

void HeadlessFront::onMessageDelivered(const Message &message)
{
    write(deliveryEventJson("delivered", message));
}

// Carries the row id by which the waiting message can be cancelled.
void HeadlessFront::onMessageWaiting(qint64 rowId, const Message &message)
{
    write(OrderedJson().add("event", "waiting").add("ipAddress", message.destIP).add("id", rowId).toJson());
}

void HeadlessFront::onMessageUndelivered(const Message &message)
{
    write(deliveryEventJson("undelivered", message));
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

// Answers and events all leave through here, so they reach the output in the order in which they
// were written.
void HeadlessFront::write(const QByteArray &json)
{
    m_output.writeLine(json);
}

// For commands whose outcome is just success or a reason. Like writeError(), it leaves
// finishCommand() to the caller.
void HeadlessFront::answer(const Result<void> &outcome)
{
    if (outcome)
        write(OrderedJson().add("ok", true).toJson());
    else
        writeError(outcome.error());
}

// Also used for lines that did not become a command, which is why it does not call
// finishCommand(): m_busy was not set for them.
void HeadlessFront::writeError(const QString &reason)
{
    qCInfo(lcHeadless).noquote() << reason;
    write(OrderedJson().add("error", reason).toJson());
}

// The broker and the reason are left out when empty, so a client has to expect either field to be
// missing.
void HeadlessFront::writeLinkState(bool event)
{
    const LinkService &link = m_home.link();
    OrderedJson json;
    if (event)
        json.add("event", "link");
    json.add("link", LinkService::stateName(link.state()));
    if (!link.broker().isEmpty())
        json.add("broker", link.broker());
    if (!link.reason().isEmpty())
        json.add("reason", link.reason());
    write(json.toJson());
}

void HeadlessFront::linkCommand(const Arguments &arguments)
{
    // "link" alone and "link" with a trailing blank both ask for the state.
    if (arguments.text.isEmpty()) {
        writeLinkState(false);
        finishCommand();
        return;
    }
    // Checked before the text is split, as the first word would otherwise be taken for a broker.
    if (arguments.text == QLatin1String("off")) {
        answer(m_home.link().turnOff());
        finishCommand();
        return;
    }
    // Splitting keeps empty words, so two blanks in a row lead to the usage line, and a file path
    // that holds a blank cannot be given.
    const QStringList words = arguments.text.split(QLatin1Char(' '));
    QString caFile;
    QString certificateFile;
    // Word 0 is the broker; options and their values follow in pairs. In "<broker> --ca a.pem
    // --cert b.pem" there are five words, with the options at 1 and 3 and their values at 2 and 4.
    for (qsizetype i = 1; i < words.size(); i += 2) {
        QString *target = words[i] == QLatin1String("--ca") ? &caFile
                        : words[i] == QLatin1String("--cert") ? &certificateFile
                                                              : nullptr;
        // Refuses an unknown option, an option without a value or with an empty one, and an option
        // given twice. The last shows by the target being filled already.
        if (!target || i + 1 >= words.size() || words[i + 1].isEmpty() || !target->isEmpty()) {
            writeError(QStringLiteral("usage: link [<mqtts://host:port> [--ca <file>] [--cert <file>] | off]"));
            finishCommand();
            return;
        }
        *target = words[i + 1];
    }
    // The broker is not checked here; what turnOn() objects to becomes the answer. A file that was
    // not given is passed as an empty string.
    answer(m_home.link().turnOn(words.first(), caFile, certificateFile));
    finishCommand();
}

} // namespace ryvo
