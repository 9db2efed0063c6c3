#pragma once

#include "download/downloadtask.h"
#include "download/receivedmanifest.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

QT_BEGIN_NAMESPACE
class QNetworkAccessManager;
class QNetworkReply;
QT_END_NAMESPACE

namespace ryvo {

struct SecureFetch;

// A folder a peer offered (its offered name ends with '/'), fetched into a new folder `path` of
// the download folder: first the peer's list of it (at most FolderManifest::kMaxBytes, checked
// by parseFolderManifest), then each file in turn by a DownloadTask of its own, so that each one
// resumes where it was cut. A list that is refused, a file whose size differs from what the
// list said, or a list larger than the free space ends the download with the reason, printed as
// the console line "folder <name> from <address> refused: <reason>"; nothing is ever written
// outside `path`, which this object creates (0700) and never replaces. Files already complete
// stay when the download fails or is cancelled; only the file under way loses its partial file.
// Created and owned by the Downloader; lives on the event loop thread. Its signals are those of
// a DownloadTask, counted over the whole folder.
class FolderDownload : public QObject
{
    Q_OBJECT

public:
    using State = DownloadTask::State;

    FolderDownload(int id, QString peerAddress, QString offeredName, quint16 peerPort, const SecureFetch *secure,
                   QString path, QNetworkAccessManager &network, std::chrono::milliseconds stallTimeout,
                   QObject *parent = nullptr);
    ~FolderDownload() override;

    void start();
    void cancel();

    int id() const { return m_id; }
    QString peerAddress() const { return m_peerAddress; }
    QString offeredName() const { return m_offeredName; }
    QString path() const { return m_path; }
    State state() const { return m_state; }
    qint64 received() const;
    // The sum of the list's sizes; -1 until the list has come.
    qint64 total() const { return m_manifest ? m_manifest->totalSize : -1; }
    int fileCount() const { return m_manifest ? int(m_manifest->files.size()) : -1; }
    int filesDone() const { return m_next; }
    QString error() const { return m_error; }
    // How fast the file under way arrives (DownloadTask::bytesPerSecond); 0 between files.
    double bytesPerSecond() const { return m_file ? m_file->bytesPerSecond() : 0; }

signals:
    void started();
    void progressed(qint64 received, qint64 total);
    void finished(const QString &path);
    void failed(const QString &error);

private:
    void fetchManifest();
    void onManifestFinished();
    void takeManifest(const QByteArray &bytes);
    void nextFile();
    void onFileProgressed();
    void onFileFinished();
    void onFileFailed(const QString &error);
    void refuse(const QString &reason);
    void interrupt(const QString &reason);
    void fail(const QString &reason);

    const int m_id;
    const QString m_peerAddress;
    const QString m_offeredName;
    const quint16 m_peerPort;
    const SecureFetch *m_secure;
    const QString m_path;
    QNetworkAccessManager &m_network;
    const std::chrono::milliseconds m_stallTimeout;

    State m_state = State::Interrupted;
    QString m_error;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_manifestBytes;
    std::optional<ReceivedManifest> m_manifest;
    bool m_folderMade = false;
    int m_next = 0;
    qint64 m_doneBytes = 0;
    DownloadTask *m_file = nullptr;
};

} // namespace ryvo
