/*
 * Turns requests for offered files and folders into download objects, kept in two hashes under ids
 * drawn from one counter, and passes their signals on with the id attached. A request first looks
 * for an unfinished download of the same peer and name and reuses it; otherwise it picks a free
 * name in the folder and queues the start on the event loop. Entries are not removed when a
 * download ends, so an id stays valid until the destructor.
 */
#include "download/downloader.h"

#include "common/basename.h"
#include "download/logging.h"
#include "download/safefilename.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QStandardPaths>
#include <QTimer>

namespace ryvo {

Downloader::Downloader(QString folder, quint16 peerPort, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_peerPort(peerPort)
{
}

Downloader::~Downloader()
{
    // Deleted here and not left to QObject's clean-up of children, which runs after the members
    // are destroyed: a task still holds a pointer to m_secure and perhaps a reply owned by
    // m_network.
    qDeleteAll(m_tasks);
    qDeleteAll(m_folders);
}

QNetworkAccessManager &Downloader::network()
{
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        // Peers are on the local network: a proxy set for the internet would only get in the way.
        m_network->setProxy(QNetworkProxy::NoProxy);
    }
    return *m_network;
}

QString Downloader::defaultFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_DOWNLOAD_DIR");
    // A relative value such as "Downloads" is passed over, since it would depend on the working
    // directory; "/data//in/" becomes "/data/in".
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return QDir::cleanPath(fromEnvironment);
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QList<const DownloadTask *> Downloader::tasks() const
{
    QList<const DownloadTask *> result;
    for (const DownloadTask *task : m_tasks)
        result.append(task);
    // QHash has no useful order. Ids only grow, so sorting by id gives the order in which the
    // downloads were made.
    std::sort(result.begin(), result.end(), [](const DownloadTask *a, const DownloadTask *b) { return a->id() < b->id(); });
    return result;
}

std::optional<DownloadView> Downloader::view(int id) const
{
    // Both hashes draw on m_nextId, so an id is in at most one of them, and value() gives null for
    // an id it does not hold.
    if (const DownloadTask *task = m_tasks.value(id))
        return DownloadView(*task);
    if (const FolderDownload *folder = m_folders.value(id))
        return DownloadView(*folder);
    return std::nullopt;
}

QList<DownloadView> Downloader::views() const
{
    QList<DownloadView> result;
    for (const DownloadTask *task : std::as_const(m_tasks))
        result.append(DownloadView(*task));
    for (const FolderDownload *folder : std::as_const(m_folders))
        result.append(DownloadView(*folder));
    std::sort(result.begin(), result.end(), [](const DownloadView &a, const DownloadView &b) { return a.id() < b.id(); });
    return result;
}

// Running tasks match too, so asking twice for a file under way gives the same id. Finished,
// failed and cancelled ones do not match: the next request makes a new task.
DownloadTask *Downloader::findResumable(const QString &peerAddress, const QString &name) const
{
    for (DownloadTask *task : m_tasks) {
        if (task->peerAddress() == peerAddress && task->offeredName() == name
            && (task->state() == DownloadTask::State::Running || task->state() == DownloadTask::State::Interrupted))
            return task;
    }
    return nullptr;
}

DownloadTask *Downloader::makeTask(const QString &peerAddress, const QString &name, const QString &path)
{
    const int id = m_nextId++;
    // The task gets a pointer to m_secure, so a later setSecureFetch() counts from its next
    // start(), and a callable for the network manager, so that none is made before a request needs
    // it.
    auto *task = new DownloadTask(id, peerAddress, name, m_peerPort, &m_secure, path,
                                  [this]() -> QNetworkAccessManager & { return network(); }, m_stallTimeout, this);
    m_tasks.insert(id, task);
    connect(task, &DownloadTask::started, this, [this, id] { emit started(id); });
    connect(task, &DownloadTask::progressed, this,
            [this, id](qint64 received, qint64 total) { emit progressed(id, received, total); });
    connect(task, &DownloadTask::finished, this, [this, id](const QString &path) { emit finished(id, path); });
    connect(task, &DownloadTask::failed, this, [this, id](const QString &error) { emit failed(id, error); });
    return task;
}

int Downloader::restore(const QString &peerAddress, const QString &name, const QString &path,
                        const DownloadTask::Kept &kept)
{
    // The kept path is used as it is, without a search for an unused name, because the partial
    // file's name is derived from it.
    DownloadTask *task = makeTask(peerAddress, name, path);
    task->restore(kept);
    const int id = task->id();
    QTimer::singleShot(0, this, [this, id] { emit restored(id); });
    return id;
}

QSet<QString> Downloader::namesTaken() const
{
    QSet<QString> taken;
    for (const DownloadTask *task : std::as_const(m_tasks)) {
        // An unfinished file is on the disk only under its partial name. Without this set, two
        // peers both offering "a.txt" could be given the same target.
        if (task->state() == DownloadTask::State::Running || task->state() == DownloadTask::State::Interrupted)
            taken.insert(baseName(task->path()));
    }
    for (const FolderDownload *folder : std::as_const(m_folders))
        taken.insert(baseName(folder->path()));
    return taken;
}

int Downloader::downloadFolder(const QString &peerAddress, const QString &name)
{
    for (FolderDownload *folder : std::as_const(m_folders)) {
        if (folder->peerAddress() == peerAddress && folder->offeredName() == name
            && (folder->state() == DownloadTask::State::Running || folder->state() == DownloadTask::State::Interrupted)) {
            folder->start();
            return folder->id();
        }
    }
    const int id = m_nextId++;
    // Cuts off the trailing slash: "Photos/" becomes "Photos". download() only comes here with
    // names longer than one character, so something is left.
    const QString folderName = unusedFileName(m_folder, safeFileName(name.chopped(1)), namesTaken());
    auto *folder = new FolderDownload(id, peerAddress, name, m_peerPort, &m_secure, QDir(m_folder).filePath(folderName),
                                      network(), m_stallTimeout, this);
    m_folders.insert(id, folder);
    connect(folder, &FolderDownload::started, this, [this, id] { emit started(id); });
    connect(folder, &FolderDownload::progressed, this,
            [this, id](qint64 received, qint64 total) { emit progressed(id, received, total); });
    connect(folder, &FolderDownload::finished, this, [this, id](const QString &path) { emit finished(id, path); });
    connect(folder, &FolderDownload::failed, this, [this, id](const QString &error) { emit failed(id, error); });
    // With the folder as context, the queued call is dropped if the folder is deleted first.
    QTimer::singleShot(0, folder, [folder] { folder->start(); });
    return id;
}

int Downloader::download(const QString &peerAddress, const QString &name)
{
    // A bare "/" would leave an empty folder name once the slash is cut off, so it takes the file
    // path below.
    if (name.endsWith(QLatin1Char('/')) && name.size() > 1)
        return downloadFolder(peerAddress, name);
    if (DownloadTask *existing = findResumable(peerAddress, name)) {
        // Does nothing when the task is already running.
        existing->start();
        return existing->id();
    }
    const QString fileName = unusedFileName(m_folder, safeFileName(name), namesTaken());
    DownloadTask *task = makeTask(peerAddress, name, QDir(m_folder).filePath(fileName));
    // The caller hears of the id before any signal about it.
    QTimer::singleShot(0, task, [this, task] {
        // A folder that cannot be made is reported by the task, when its partial file cannot be
        // created there.
        QDir().mkpath(m_folder);
        task->start();
    });
    return task->id();
}

bool Downloader::cancel(int id)
{
    // The state is checked here because the caller needs to know whether there was anything to
    // cancel. For a file's task, failed() is emitted before this returns true.
    if (FolderDownload *folder = m_folders.value(id)) {
        if (folder->state() != DownloadTask::State::Running && folder->state() != DownloadTask::State::Interrupted)
            return false;
        folder->cancel();
        return true;
    }
    DownloadTask *task = m_tasks.value(id);
    if (!task
        || (task->state() != DownloadTask::State::Running && task->state() != DownloadTask::State::Interrupted))
        return false;
    task->cancel();
    return true;
}

void Downloader::peerReturned(const QString &peerAddress)
{
    for (DownloadTask *task : std::as_const(m_tasks)) {
        // start() clears the restored mark, so a restored download that the user has resumed once
        // is picked up here after later breaks as well.
        if (task->peerAddress() == peerAddress && task->state() == DownloadTask::State::Interrupted
            && !task->isRestored()) {
            qCInfo(lcDownload) << "peer" << peerAddress << "is back: resuming download" << task->id();
            task->start();
        }
    }
    for (FolderDownload *folder : std::as_const(m_folders)) {
        if (folder->peerAddress() == peerAddress && folder->state() == DownloadTask::State::Interrupted)
            folder->start();
    }
}

} // namespace ryvo
