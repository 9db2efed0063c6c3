/*
 * Downloads a folder in sequence: the peer's list, the directories, then one file at a time
 * through a DownloadTask held in m_file. Control moves by signals: the reply's finished handler
 * passes the list to takeManifest(), which calls nextFile(), and onFileFinished() calls nextFile()
 * again until m_next reaches the end of the list. An interruption keeps the list, the index and
 * the file's task, so that start() can go on from there. Failure and cancellation are final.
 */
#include "download/folderdownload.h"

#include "common/console.h"
#include "download/logging.h"
#include "download/securefetch.h"
#include "offer/foldermanifest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStorageInfo>
#include <QTimeZone>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ryvo {

namespace {

// How long the peer may take to send its list.
constexpr std::chrono::milliseconds kManifestTimeout{60'000};

} // namespace

FolderDownload::FolderDownload(int id, QString peerAddress, QString offeredName, quint16 peerPort,
                               const SecureFetch *secure, QString path, QNetworkAccessManager &network,
                               std::chrono::milliseconds stallTimeout, QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_peerAddress(std::move(peerAddress))
    , m_offeredName(std::move(offeredName))
    , m_peerPort(peerPort)
    , m_secure(secure)
    , m_path(std::move(path))
    , m_network(network)
    , m_stallTimeout(stallTimeout)
{
}

FolderDownload::~FolderDownload()
{
    if (m_reply)
        m_reply->abort();
}

// Completed files count by their listed size, the one under way by what its task has: 300 bytes
// done and 50 arrived give 350. onFileFinished() clears m_file before it adds the size, so a file
// does not count twice.
qint64 FolderDownload::received() const
{
    return m_doneBytes + (m_file ? m_file->received() : 0);
}

void FolderDownload::start()
{
    if (m_state != State::Interrupted)
        return;
    m_state = State::Running;
    m_error.clear();
    emit started();
    // An interruption before the list was accepted fetches it again from the beginning; one in the
    // middle of a file resumes that file's own task, which still has its partial file.
    if (!m_manifest)
        fetchManifest();
    else if (m_file)
        m_file->start();
    else
        nextFile();
}

void FolderDownload::cancel()
{
    if (m_state != State::Running && m_state != State::Interrupted)
        return;
    // The state changes before anything is stopped: the task's cancel() emits failed, and
    // onFileFailed() ignores it because the state is no longer Running.
    m_state = State::Cancelled;
    m_error = QStringLiteral("cancelled");
    if (QNetworkReply *reply = m_reply) {
        // Cleared before abort(), which makes the reply emit finished: the handler then sees that
        // the reply is not the current one and only schedules its deletion.
        m_reply = nullptr;
        reply->abort();
    }
    if (m_file)
        m_file->cancel();
    emit failed(m_error);
}

void FolderDownload::fetchManifest()
{
    PeerRequest peer = peerRequest(m_secure, m_peerAddress, m_offeredName, m_peerPort);
    if (!peer.problem.isEmpty())
        return fail(peer.problem);
    QNetworkRequest &request = peer.request;
    // A redirect is not followed; its 3xx status reaches the finished handler and fails the
    // download.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(int(kManifestTimeout.count()));
    m_manifestBytes.clear();
    QNetworkReply *reply = m_network.get(request);
    m_reply = reply;
    SecureReplyCheck *check = peer.secure ? new SecureReplyCheck(reply, *m_secure, m_peerAddress) : nullptr;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply != m_reply)
            return;
        // Reads at most one byte past the limit. Were the limit 100 with 90 bytes held, this would
        // ask for 11: a total of 101 proves the list too large without holding more of it.
        m_manifestBytes += reply->read(FolderManifest::kMaxBytes + 1 - m_manifestBytes.size());
        if (m_manifestBytes.size() > FolderManifest::kMaxBytes) {
            m_reply = nullptr;
            reply->abort();
            refuse(QStringLiteral("the folder's list is larger than %1 bytes").arg(FolderManifest::kMaxBytes));
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, check] {
        reply->deleteLater();
        if (reply != m_reply)
            return;
        m_reply = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 means that no HTTP answer came, so the download may be resumed. A 403 or 404
        // also sets error() but carries a status, and goes on to the final failures below.
        if (reply->error() != QNetworkReply::NoError && status == 0) {
            const QString reason = check ? check->failureReason(*reply) : QString();
            return interrupt(reason.isEmpty() ? reply->errorString() : reason);
        }
        if (status == 403 || status == 404)
            return fail(QStringLiteral("%1 does not offer the folder %2 (status %3)").arg(m_peerAddress, m_offeredName).arg(status));
        if (status != 200)
            return fail(QStringLiteral("%1 answered status %2 for the folder %3").arg(m_peerAddress).arg(status).arg(m_offeredName));
        m_manifestBytes += reply->read(FolderManifest::kMaxBytes + 1 - m_manifestBytes.size());
        takeManifest(std::exchange(m_manifestBytes, {}));
    });
}

void FolderDownload::takeManifest(const QByteArray &bytes)
{
    Result<ReceivedManifest> manifest = parseFolderManifest(bytes);
    if (!manifest)
        return refuse(manifest.error());
    const QString downloads = QFileInfo(m_path).absolutePath();
    const QStorageInfo storage(downloads);
    // When the free space cannot be read, the check is skipped and the download goes on.
    if (storage.isValid() && storage.bytesAvailable() >= 0) {
        // 5 % of a 10 GiB disk reserves about 0.5 GiB; for 100 GiB it would be 5 GiB, so the cap
        // of 1 GiB applies.
        const qint64 reserve = std::min(storage.bytesTotal() / 100 * DownloadTask::kReservePercent, DownloadTask::kReserveCap);
        // The difference is negative when less than the reserve is free: 600 MiB free with a 1 GiB
        // reserve is reported as 0, not as a negative size.
        if (manifest->totalSize > storage.bytesAvailable() - reserve)
            return fail(DownloadTask::notEnoughSpace(manifest->totalSize, std::max<qint64>(0, storage.bytesAvailable() - reserve)));
    }
    if (!m_folderMade) {
        QDir().mkpath(downloads);
        // Made here and only here: a name that already stands is never written into.
        if (::mkdir(QFile::encodeName(m_path).constData(), 0700) != 0)
            return fail(QStringLiteral("cannot make the folder %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
        m_folderMade = true;
    }
    const QDir target(m_path);
    // mkdir() makes a single level, so the list must name a parent before the folders inside it.
    for (const QString &folder : std::as_const(manifest->folders)) {
        if (::mkdir(QFile::encodeName(target.filePath(folder)).constData(), 0700) != 0 && errno != EEXIST)
            return fail(QStringLiteral("cannot make the folder %1: %2")
                            .arg(target.filePath(folder), QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Stored only after the folders stand. From here on start() no longer fetches the list, and
    // total() is known.
    m_manifest = std::move(*manifest);
    emit progressed(0, m_manifest->totalSize);
    nextFile();
}

// Makes empty files in the loop and returns as soon as a file needs a transfer. With sizes 0, 500
// and 0, the first call makes file 0 and starts file 1; the call from onFileFinished() makes file
// 2 and ends in Done.
void FolderDownload::nextFile()
{
    const QDir target(m_path);
    while (m_state == State::Running && m_next < m_manifest->files.size()) {
        const ReceivedManifest::File &file = m_manifest->files.at(m_next);
        const QString local = target.filePath(file.local);
        if (file.size > 0) {
            m_file = new DownloadTask(m_id, m_peerAddress, m_offeredName + file.remote, m_peerPort, m_secure, local,
                                      [this]() -> QNetworkAccessManager & { return m_network; }, m_stallTimeout, this);
            connect(m_file, &DownloadTask::progressed, this, &FolderDownload::onFileProgressed);
            connect(m_file, &DownloadTask::finished, this, &FolderDownload::onFileFinished);
            connect(m_file, &DownloadTask::failed, this, &FolderDownload::onFileFailed);
            m_file->start();
            return;
        }
        // The offer server does not serve an empty file: it is made here.
        const int fd = ::open(QFile::encodeName(local).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // O_CREAT with O_EXCL fails on a name that already exists, so an existing file ends the
        // download instead of being reused.
        if (fd < 0)
            return fail(QStringLiteral("cannot make the file %1: %2").arg(local, QString::fromLocal8Bit(std::strerror(errno))));
        ::close(fd);
        QFile(local).setFileTime(QDateTime::fromMSecsSinceEpoch(file.mtimeMs, QTimeZone::utc()), QFileDevice::FileModificationTime);
        ++m_next;
    }
    // A slot connected to progressed may have cancelled the download just before this call;
    // finished must not follow then.
    if (m_state != State::Running)
        return;
    m_state = State::Done;
    emit progressed(m_doneBytes, m_manifest->totalSize);
    emit finished(m_path);
}

void FolderDownload::onFileProgressed()
{
    const ReceivedManifest::File &file = m_manifest->files.at(m_next);
    // The task's total is -1 until the peer answers, so nothing is compared before that. If the
    // list said 500 and the peer announces 800, cancelling here makes the task emit failed, and
    // onFileFailed() finds the same mismatch and refuses the folder.
    if (m_file->total() >= 0 && m_file->total() != file.size) {
        m_file->cancel();
        return;
    }
    emit progressed(received(), m_manifest->totalSize);
}

void FolderDownload::onFileFinished()
{
    const ReceivedManifest::File &file = m_manifest->files.at(m_next);
    const QString local = m_file->path();
    // This runs inside a signal of the task itself, so the task may only be deleted later, from
    // the event loop.
    m_file->deleteLater();
    m_file = nullptr;
    // Checks the size on disk as well; the file already has its final name, so a wrong one has to
    // be removed here.
    if (QFileInfo(local).size() != file.size) {
        QFile::remove(local);
        return refuse(QStringLiteral("%1 came with another size than the folder's list said (%2 bytes)").arg(file.remote).arg(file.size));
    }
    QFile(local).setFileTime(QDateTime::fromMSecsSinceEpoch(file.mtimeMs, QTimeZone::utc()), QFileDevice::FileModificationTime);
    m_doneBytes += file.size;
    ++m_next;
    emit progressed(m_doneBytes, m_manifest->totalSize);
    nextFile();
}

void FolderDownload::onFileFailed(const QString &error)
{
    if (m_state != State::Running || !m_file)
        return;
    const ReceivedManifest::File &file = m_manifest->files.at(m_next);
    // m_file is kept on purpose: start() resumes this same task.
    if (m_file->state() == State::Interrupted)
        return interrupt(error);
    // Worked out before m_file is cleared, since the task's total tells a size mismatch from an
    // ordinary failure.
    const bool lied = m_file->total() >= 0 && m_file->total() != file.size;
    m_file->deleteLater();
    m_file = nullptr;
    if (lied)
        return refuse(QStringLiteral("%1 came with another size than the folder's list said (%2 bytes)").arg(file.remote).arg(file.size));
    fail(file.remote + QStringLiteral(": ") + error);
}

void FolderDownload::refuse(const QString &reason)
{
    console(QStringLiteral("folder %1 from %2 refused: %3").arg(m_offeredName, m_peerAddress, reason));
    fail(reason);
}

void FolderDownload::interrupt(const QString &reason)
{
    qCInfo(lcDownload) << "folder download" << m_id << "from" << m_peerAddress << "interrupted:" << reason;
    m_state = State::Interrupted;
    m_error = reason;
    emit failed(reason);
}

void FolderDownload::fail(const QString &reason)
{
    // The first final state and its reason stand: a later call neither replaces m_error nor emits
    // failed again.
    if (m_state == State::Failed || m_state == State::Cancelled || m_state == State::Done)
        return;
    qCWarning(lcDownload) << "folder download" << m_id << "from" << m_peerAddress << "failed:" << reason;
    m_state = State::Failed;
    m_error = reason;
    if (DownloadTask *file = std::exchange(m_file, nullptr)) {
        file->cancel();
        file->deleteLater();
    }
    emit failed(reason);
}

} // namespace ryvo
