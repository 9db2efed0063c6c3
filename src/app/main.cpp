#include "app/headlessfront.h"
#include "app/stdio.h"
#include "app/windowmodule.h"
#include "common/console.h"
#include "common/preferences.h"
#include "common/singlecopy.h"
#include "download/downloader.h"
#include "download/offersizeprobe.h"
#include "l10n/l10n.h"
#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"
#include "security/identity.h"
#include "shell/autoaccept.h"
#include "shell/chathistory.h"
#include "shell/homestate.h"
#include "shell/receivedfiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

namespace {

bool hasDisplay()
{
#if defined(Q_OS_LINUX)
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// The application object must exist before the command line can be parsed, and which one to
// create depends on the command line: look for the one option that decides it first.
bool headlessRequested(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0)
            return true;
    }
    return false;
}

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RYVO_VERSION));
}

// The headless copy runs on Qt's own event dispatcher rather than GLib's. GLib wakes its loop (a
// write to its wake-up descriptor) whenever a socket notifier is switched on or off, which a
// secure connection does around every record it writes, and each turn of its loop costs more.
// Only the construction sees the variable: a program this copy starts inherits the environment
// it was given.
QCoreApplication *createHeadlessApplication(int &argc, char **argv)
{
    static constexpr char kNoGlib[] = "QT_NO_GLIB";
    const bool wasSet = qEnvironmentVariableIsSet(kNoGlib);
    const QByteArray previous = qgetenv(kNoGlib);
    qputenv(kNoGlib, QByteArrayLiteral("1"));
    auto *app = new QCoreApplication(argc, argv);
    if (wasSet)
        qputenv(kNoGlib, previous);
    else
        qunsetenv(kNoGlib);
    return app;
}

void addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("RYVO, a messenger for the local network."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("headless"),
                      QStringLiteral("Run without a window: commands on standard input, JSON lines on standard output.")});
    parser.addOption({QStringLiteral("new-identity"),
                      QStringLiteral("Make a new identity for the secure channel, keeping the old one as identity.pem.old. "
                                     "Every peer that knew this device will warn that its identity changed.")});
    parser.addOption({QStringLiteral("hidden"),
                      QStringLiteral("Start in the tray without showing the window (as at login).")});
    parser.addOption({QStringLiteral("offer"),
                      QStringLiteral("Offer the files named on the command line to a peer, chosen in the running copy's window.")});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("The files to offer, with --offer."),
                                 QStringLiteral("[files...]"));
}

// The desktop copy already running for this data folder, if any, takes the request of this start:
// true when it did, and this start has nothing more to do.
bool handedToRunningCopy(const QString &socketPath, const QStringList &offered)
{
    ryvo::SingleCopy::Request request;
    request.offeredFiles = offered;
    return ryvo::SingleCopy::handOver(socketPath, request);
}

// The absolute paths of the files named on the command line; nothing (after a line on standard
// error) when one is not a readable file.
std::optional<QStringList> offeredFiles(const QStringList &arguments)
{
    QStringList paths;
    for (const QString &argument : arguments) {
        const QFileInfo file(argument);
        if (!file.isFile() || !file.isReadable()) {
            std::fprintf(stderr, "ryvo: cannot offer %s: not a readable file\n", qPrintable(argument));
            return std::nullopt;
        }
        paths.append(file.absoluteFilePath());
    }
    return paths;
}

int runHeadless(QCoreApplication &app, ryvo::HomeState &home, ryvo::Downloader &downloader, ryvo::AutoAccept &autoAccept)
{
    ryvo::LineWriter output(STDOUT_FILENO);
    ryvo::HeadlessFront front(home, output, downloader, &autoAccept);
    ryvo::LineReader input(STDIN_FILENO);
    ryvo::TerminationWatcher termination;
    QObject::connect(&input, &ryvo::LineReader::lineRead, &front, &ryvo::HeadlessFront::handleLine);
    QObject::connect(&input, &ryvo::LineReader::lineTooLong, &front, &ryvo::HeadlessFront::handleOversizedLine);
    QObject::connect(&termination, &ryvo::TerminationWatcher::terminationRequested, &front,
                     &ryvo::HeadlessFront::quit);
    home.initState();
    const int code = app.exec();
    output.flush(ryvo::LineWriter::kExitFlushTimeout);
    return code;
}

// Every peer connection costs a descriptor, and the soft limit is often 1024 where the hard one
// allows far more. The servers cap their connections well below the limit they find; Qt waits
// with poll(), so descriptors above 1024 are safe.
void raiseDescriptorLimit()
{
#if defined(Q_OS_UNIX)
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        std::fprintf(stderr, "ryvo: cannot read the descriptor limit: %s\n", std::strerror(errno));
        return;
    }
    if (limit.rlim_cur == limit.rlim_max || limit.rlim_max == RLIM_INFINITY)
        return;
    const rlim_t soft = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        std::fprintf(stderr, "ryvo: cannot raise the descriptor limit from %llu: %s\n",
                     static_cast<unsigned long long>(soft), std::strerror(errno));
    }
#endif
}

// The folder chosen in the settings, else the user's download folder.
QString chosenDownloadFolder()
{
    const auto chosen = ryvo::Preferences::downloadFolder();
    if (!chosen) {
        ryvo::console(QStringLiteral("the download folder setting could not be read: ") + chosen.error());
        return ryvo::Downloader::defaultFolder();
    }
    if (!chosen->has_value() || (*chosen)->isEmpty())
        return ryvo::Downloader::defaultFolder();
    return **chosen;
}

} // namespace

int main(int argc, char *argv[])
{
    ryvo::keepStandardDescriptorsOpen();
    // The one place SIGPIPE is handled, for the whole program: a closed standard output or a
    // client that hangs up mid-download must not end it; the writers report the failure instead.
    std::signal(SIGPIPE, SIG_IGN);
    raiseDescriptorLimit();

    // Help and the version are answered before a display or a service is touched: they need
    // neither, and must print nothing but themselves.
    {
        QCommandLineParser early;
        addOptions(early);
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        (void)early.parse(arguments);
        if (early.isSet(QStringLiteral("help")) || early.isSet(QStringLiteral("help-all"))
            || early.isSet(QStringLiteral("version"))) {
            QCoreApplication app(argc, argv);
            nameApplication();
            early.process(app);
            return 0;
        }
    }

    bool headless = headlessRequested(argc, argv);
    if (!headless && !hasDisplay()) {
        std::fputs("ryvo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), running headless\n", stderr);
        headless = true;
    }

    // The window front (src/app/windowfront.cpp) is a module loaded only for the window, so that
    // the headless mode starts without Qt Widgets and Qt Gui.
    std::optional<ryvo::WindowModule> window;
    if (!headless) {
        QString error;
        window = ryvo::WindowModule::load(argv[0], error);
        if (!window) {
            std::fprintf(stderr, "ryvo: cannot load the window: %s\n", qPrintable(error));
            return 1;
        }
    }
    std::unique_ptr<QCoreApplication> app(window ? window->createApplication(argc, argv)
                                                 : createHeadlessApplication(argc, argv));
    nameApplication();

    QCommandLineParser parser;
    addOptions(parser);
    parser.process(*app);

    if (parser.isSet(QStringLiteral("new-identity"))) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const ryvo::Result<ryvo::Identity> renewed = ryvo::Identity::renew(folder);
        if (!renewed) {
            std::fprintf(stderr, "ryvo: cannot make a new identity: %s\n", qPrintable(renewed.error()));
            return 1;
        }
        ryvo::console(QStringLiteral("new identity ") + renewed->fingerprint() + QStringLiteral(" in ")
                      + ryvo::Identity::filePath(folder));
    }

    // One desktop copy per person and data folder: a second start hands its request to the first
    // and ends. A headless copy is driven by its own standard input and takes no part.
    QStringList offered;
    if (parser.isSet(QStringLiteral("offer"))) {
        const std::optional<QStringList> files = offeredFiles(parser.positionalArguments());
        if (!files)
            return 1;
        if (files->isEmpty()) {
            std::fputs("ryvo: --offer needs the files to offer\n", stderr);
            return 1;
        }
        offered = *files;
    }
    std::unique_ptr<ryvo::SingleCopy> singleCopy;
    if (!headless) {
        const QString socketPath
            = ryvo::SingleCopy::socketPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        if (handedToRunningCopy(socketPath, offered)) {
            ryvo::console(offered.isEmpty() ? QStringLiteral("already running: its window is shown")
                                            : QStringLiteral("already running: the files are offered there"));
            return 0;
        }
        singleCopy = std::make_unique<ryvo::SingleCopy>();
        if (const ryvo::Result<void> claimed = singleCopy->claim(socketPath); !claimed) {
            // Rather a second copy than none: it runs, and says why it could not be the only one.
            ryvo::console(QStringLiteral("cannot claim the single-copy socket: ") + claimed.error());
        }
    } else if (!offered.isEmpty()) {
        std::fputs("ryvo: --offer needs the window; the headless mode offers files with its send command\n", stderr);
        return 1;
    }

    // Started before anything else and never stopped: it ends with the program.
    ryvo::ListDownloads downloads;
    ryvo::FileOfferServer offerServer(downloads);
    offerServer.startHttpServer();

    const ryvo::S texts = ryvo::AppLocalizationDelegate().load(ryvo::LocaleTag::fromQLocale(QLocale::system()));
    ryvo::HomeState home(downloads);
    QObject::connect(&offerServer, &ryvo::FileOfferServer::fileServed, &home, [&home](const QString &name, const QHostAddress &requester) { home.offers().fileServed(name, requester); });
    QObject::connect(&offerServer, &ryvo::FileOfferServer::fileProgressed, &home,
                     [&home](const QString &name, const QHostAddress &requester, qint64 position, qint64 size) {
                         home.offers().fileProgressed(name, requester, position, size);
                     });
    // Files fetched from peers, for either front; a peer heard again resumes what broke off.
    home.offers().serveFilesSecurely(offerServer);
    ryvo::Downloader downloader(chosenDownloadFolder());
    ryvo::SecureFetch secureFetch;
    home.offers().fillSecureFetch(secureFetch);
    downloader.setSecureFetch(std::move(secureFetch));
    QObject::connect(&home.devices(), &ryvo::PeerTable::peerAdded, &downloader,
                     [&downloader](const ryvo::DeviceInfoPtr &device) { downloader.peerReturned(device->ipAddress); });
    // What became of the peers' offers in earlier runs, and from now on what becomes of them.
    ryvo::ReceivedFiles receivedFiles(downloader, home.chatHistory());
    receivedFiles.restoreKept();
    // Offers from the peers the person chose are saved as they arrive, in either front.
    ryvo::OfferSizeProbe autoAcceptSizes(downloader.peerPort(), &downloader.secureFetch());
    const ryvo::Result<QStringList> autoAcceptPeers = ryvo::Preferences::autoAcceptPeers();
    const ryvo::Result<qint64> autoAcceptLimit = ryvo::Preferences::autoAcceptLimit();
    ryvo::AutoAccept autoAccept(home.trust(), downloader, autoAcceptSizes, autoAcceptPeers.value_or(QStringList()),
                                &ryvo::Preferences::setAutoAcceptPeers,
                                autoAcceptLimit.value_or(ryvo::AutoAccept::kDefaultLimit));
    home.setAutoAccept(&autoAccept);
    QObject::connect(&home.chatHistory(), &ryvo::ChatHistory::messageReceived, &autoAccept,
                     [&autoAccept](const ryvo::Message &message) { autoAccept.messageReceived(message); });
    if (headless)
        return runHeadless(*app, home, downloader, autoAccept);
    ryvo::DesktopServices services{home, texts, downloader, singleCopy.get(), parser.isSet(QStringLiteral("hidden")),
                                   offered};
    return window->runWindow(*app, services);
}
