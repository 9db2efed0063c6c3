/*
 * Gathers what a download reports about itself into one flat set of values, so that a caller can
 * read a file's and a folder's download through the same accessors. Either constructor copies
 * everything at once and keeps no reference to its source. The view therefore stays valid after
 * the download is gone, but does not follow its progress: a newer state needs a new view.
 */
#pragma once

#include "download/downloadtask.h"
#include "download/folderdownload.h"

#include <QString>

namespace ryvo {

// What a front shows of one download, a file's or a folder's, as it stands when asked
// (Downloader::view): the same questions whichever kind it is.
class DownloadView
{
public:
    explicit DownloadView(const DownloadTask &task)
        : m_id(task.id())
        , m_peerAddress(task.peerAddress())
        , m_offeredName(task.offeredName())
        , m_path(task.path())
        , m_state(task.state())
        , m_received(task.received())
        , m_total(task.total())
        , m_error(task.error())
        , m_refusedStatus(task.refusedStatus())
        , m_bytesPerSecond(task.bytesPerSecond())
        , m_fileMissing(task.fileMissing())
    {
    }
    // A folder has no refused status and no missing-file mark to copy, so those two members keep
    // their initial values, 0 and false, even when the peer refused the folder's list.
    explicit DownloadView(const FolderDownload &folder)
        : m_id(folder.id())
        , m_peerAddress(folder.peerAddress())
        , m_offeredName(folder.offeredName())
        , m_path(folder.path())
        , m_state(folder.state())
        , m_received(folder.received())
        , m_total(folder.total())
        , m_error(folder.error())
        , m_bytesPerSecond(folder.bytesPerSecond())
    {
    }

    int id() const { return m_id; }
    QString peerAddress() const { return m_peerAddress; }
    QString offeredName() const { return m_offeredName; }
    QString path() const { return m_path; }
    DownloadTask::State state() const { return m_state; }
    qint64 received() const { return m_received; }
    qint64 total() const { return m_total; }
    QString error() const { return m_error; }
    int refusedStatus() const { return m_refusedStatus; }
    double bytesPerSecond() const { return m_bytesPerSecond; }
    bool fileMissing() const { return m_fileMissing; }

private:
    int m_id;
    QString m_peerAddress;
    QString m_offeredName;
    QString m_path;
    DownloadTask::State m_state;
    qint64 m_received;
    // Is -1 while the size is unknown, so check it before working out a percentage.
    qint64 m_total;
    QString m_error;
    int m_refusedStatus = 0;
    double m_bytesPerSecond;
    bool m_fileMissing = false;
};

} // namespace ryvo
