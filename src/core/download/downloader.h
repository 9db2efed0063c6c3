#pragma once

#include "download/downloadtask.h"
#include "download/downloadview.h"
#include "download/folderdownload.h"
#include "download/securefetch.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>
#include <memory>

class QNetworkAccessManager;

namespace ryvo {

// Fetches files that peers offer into one download folder, for both fronts: the conversation
// page's "Save to Downloads" and the headless `download` command. main owns the one instance.
// Each download has an id, unique for the run; the tasks live as long as the downloader, so a
// front can show a finished or failed download until it goes. Lives on the event loop thread;
// the network module reads the sockets on a thread of its own.
class Downloader : public QObject
{
    Q_OBJECT

public:
    // `folder` is created when missing; `peerPort` is the port of the peers' file offer servers.
    explicit Downloader(QString folder, quint16 peerPort = 2024, QObject *parent = nullptr);
    ~Downloader() override;

    // The user's download folder: $XDG_DOWNLOAD_DIR when it is set to an absolute path, else the
    // platform's (QStandardPaths::DownloadLocation).
    static QString defaultFolder();

    QString folder() const { return m_folder; }
    // Where the next downloads go (the settings' choice); those under way stay where they are.
    void setFolder(const QString &folder) { m_folder = folder; }
    quint16 peerPort() const { return m_peerPort; }
    void setStallTimeout(std::chrono::milliseconds timeout) { m_stallTimeout = timeout; }
    // How files of peers whose identity is pinned are fetched: over the secure channel only. Without
    // it every file is fetched on plain HTTP. Takes effect with the next transfer.
    void setSecureFetch(SecureFetch secure) { m_secure = std::move(secure); }
    const SecureFetch &secureFetch() const { return m_secure; }

    // Starts fetching the file that `peerAddress` offered as `name` (a folder when it ends with '/':
    // a FolderDownload into a new folder of the download folder), or resumes the interrupted
    // download of that same file; a download of it still under way is left alone. Returns the
    // download's id. A download that cannot even start (no folder) reports failed() at once,
    // after this returns.
    int download(const QString &peerAddress, const QString &name);
    // A download of an earlier run, as it was kept (DownloadTask::restore), under a new id, the
    // newest of its file so far; restored(id) after this returns. A restored interrupted download
    // resumes only when asked (download() of the same file), not when its peer comes back.
    int restore(const QString &peerAddress, const QString &name, const QString &path, const DownloadTask::Kept &kept);
    // Stops a running or interrupted download and removes its partial file. False when `id`
    // names no download that could be cancelled.
    bool cancel(int id);
    // The peer is reachable again: interrupted downloads from it resume.
    void peerReturned(const QString &peerAddress);

    const DownloadTask *task(int id) const { return m_tasks.value(id); }
    // The folder download `id`; null when `id` names a file's download or nothing.
    const FolderDownload *folderTask(int id) const { return m_folders.value(id); }
    // Download `id`, a file's or a folder's, as it stands; nothing when `id` names none.
    std::optional<DownloadView> view(int id) const;
    // Every download's view, files and folders, by id.
    QList<DownloadView> views() const;
    QList<const DownloadTask *> tasks() const;

signals:
    // A transfer of download `id` began, the first or one that resumes.
    void started(int id);
    void progressed(int id, qint64 received, qint64 total);
    void finished(int id, const QString &path);
    void failed(int id, const QString &error);
    // Download `id` of an earlier run is back as it was kept.
    void restored(int id);

private:
    DownloadTask *findResumable(const QString &peerAddress, const QString &name) const;
    int downloadFolder(const QString &peerAddress, const QString &name);
    QSet<QString> namesTaken() const;
    DownloadTask *makeTask(const QString &peerAddress, const QString &name, const QString &path);
    // Made with the first download: the network access manager and what it sets up are of no
    // use to a run that never downloads, and would only slow its start.
    QNetworkAccessManager &network();

    QString m_folder;
    quint16 m_peerPort;
    SecureFetch m_secure;
    std::chrono::milliseconds m_stallTimeout = DownloadTask::kStallTimeout;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QHash<int, DownloadTask *> m_tasks;
    QHash<int, FolderDownload *> m_folders;
    int m_nextId = 1;
};

} // namespace ryvo
