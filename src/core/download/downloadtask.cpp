/*
 * Fetches one offered file over HTTP into a partial file and renames it to its final name once
 * exactly the announced bytes have arrived. start() asks for the bytes after m_received,
 * acceptHead() checks the answer before anything is written, onReadyRead() writes the body, and
 * onFinished() decides how the transfer ended. A break goes through interrupt(), which keeps what
 * was received for a later start(), or through fail(), which removes it. m_received must match the
 * write position of the partial file, since it is both the offset asked for and the base of the
 * size checks.
 */
#include "download/downloadtask.h"

#include "common/sizetext.h"

#include "download/logging.h"
#include "download/secureget.h"
#include "download/safefilename.h"
#include "download/securefetch.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace ryvo {

namespace {

// A peer whose file changes again and again under a download is not followed forever.
constexpr int kMaxRestarts = 3;

struct ContentRange
{
    qint64 first = 0;
    // Inclusive, as in HTTP: "bytes 40-99/100" carries 60 bytes and ends the file.
    qint64 last = 0;
    qint64 total = 0;
};

// "bytes FIRST-LAST/TOTAL", the only form a 206 answer to a single range carries.
std::optional<ContentRange> parseContentRange(QByteArrayView value)
{
    value = value.trimmed();
    if (!value.startsWith("bytes "))
        return std::nullopt;
    value = value.sliced(6).trimmed();
    const qsizetype dash = value.indexOf('-');
    const qsizetype slash = value.indexOf('/');
    // Refuses a missing dash or slash and empty numbers. In "40-/100" the dash is at 2 and the
    // slash at 3, so nothing stands between them.
    if (dash <= 0 || slash <= dash + 1)
        return std::nullopt;
    bool okFirst = false;
    bool okLast = false;
    bool okTotal = false;
    ContentRange range;
    range.first = value.first(dash).toLongLong(&okFirst);
    range.last = value.sliced(dash + 1, slash - dash - 1).toLongLong(&okLast);
    range.total = value.sliced(slash + 1).toLongLong(&okTotal);
    // A total of "*", which HTTP allows for an unknown size, does not parse as a number and is
    // refused too. "bytes 40-100/100" fails because the last index must lie below the total.
    if (!okFirst || !okLast || !okTotal || range.first < 0 || range.last < range.first || range.last >= range.total)
        return std::nullopt;
    return range;
}

// `bytes` (at least 0) rounded up to whole blocks of `block` (at least 1); the largest qint64 when
// that does not fit in one, which a peer announcing a size near 2^63 would make it.
qint64 roundUpToBlocks(qint64 bytes, qint64 block)
{
    // Divides first, since adding block - 1 to a huge size could overflow. 10000 bytes in blocks
    // of 4096 give 2 full blocks and a remainder, so 3 blocks or 12288 bytes.
    const qint64 blocks = bytes / block + (bytes % block != 0 ? 1 : 0);
    if (blocks > std::numeric_limits<qint64>::max() / block)
        return std::numeric_limits<qint64>::max();
    return blocks * block;
}

// Gives nothing for a missing, unreadable or negative length; zero is a valid length.
std::optional<qint64> contentLength(const QNetworkReply &reply)
{
    if (!reply.hasRawHeader("Content-Length"))
        return std::nullopt;
    bool ok = false;
    const qint64 length = reply.rawHeader("Content-Length").trimmed().toLongLong(&ok);
    if (!ok || length < 0)
        return std::nullopt;
    return length;
}

} // namespace

DownloadTask::DownloadTask(int id, QString peerAddress, QString offeredName, quint16 peerPort, const SecureFetch *secure,
                           QString path, std::function<QNetworkAccessManager &()> network,
                           std::chrono::milliseconds stallTimeout,
                           QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_peerAddress(std::move(peerAddress))
    , m_offeredName(std::move(offeredName))
    , m_peerPort(peerPort)
    , m_secure(secure)
    , m_path(std::move(path))
    , m_network(std::move(network))
    , m_stallTimeout(stallTimeout)
{
    // Delivers the last progress that reportProgress() held back, so the figure shown does not lag
    // when no more data follows. It may fire after the transfer has ended, hence the check of the
    // state.
    m_pendingProgress.setSingleShot(true);
    connect(&m_pendingProgress, &QTimer::timeout, this, [this] {
        if (m_state == State::Running)
            reportProgress(true);
    });
}

DownloadTask::~DownloadTask()
{
    // An unfinished partial file stays: it is named as partial and nothing claims it is whole.
    dropReply();
}

// Only sets fields: the disk is not touched and nothing is emitted. An interrupted download has
// its partial file opened later, by start().
void DownloadTask::restore(const Kept &kept)
{
    m_state = kept.state;
    m_received = kept.received;
    m_total = kept.total;
    m_lastModified = kept.lastModified;
    m_error = kept.error;
    m_refusedStatus = kept.refusedStatus;
    m_fileMissing = kept.state == State::Done && kept.fileMissing;
    // Naming the partial file without opening it lets cancel() find and remove it even when the
    // download was never resumed in this run.
    m_partialKept = kept.state == State::Interrupted;
    m_restored = true;
    if (m_partialKept)
        m_partial.setFileName(partialPath(m_path));
}

Result<void> DownloadTask::openKeptPartial()
{
    const QString name = partialPath(m_path);
    // Without O_CREAT a missing file is an error, and without O_TRUNC the kept bytes survive.
    // O_NOFOLLOW refuses a symbolic link in the last part of the path, and O_NONBLOCK keeps the
    // open from waiting on a pipe.
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return failure(QStringLiteral("cannot open %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info {};
    // Checked on the descriptor and not by name, so the file examined is the very file written to.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failure(QStringLiteral("%1 is not a regular file").arg(name));
    }
    m_partial.setFileName(name);
    // From here QFile owns the descriptor and closes it; if the open fails it is still ours to
    // close.
    if (!m_partial.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failure(QStringLiteral("cannot open %1: %2").arg(name, m_partial.errorString()));
    }
    // What is on the disk is what was received, whatever the earlier run counted last.
    m_received = info.st_size;
    // New bytes must land right after the kept ones. With 4096 bytes on the disk, writing goes on
    // at offset 4096 and the request asks for the same offset.
    if (!m_partial.seek(m_received))
        return failure(QStringLiteral("cannot seek in %1: %2").arg(name, m_partial.errorString()));
    return {};
}

void DownloadTask::start()
{
    // Other states are ignored without an error, which lets Downloader::download() call this on a
    // task that is already running.
    if (m_state != State::Interrupted)
        return;
    m_restored = false;
    // Three cases: a partial file still open from a break in this run is simply written on, one
    // kept from an earlier run is reopened, and otherwise a new one is created.
    if (!m_partial.isOpen() && m_partialKept) {
        m_partialKept = false;
        if (const Result<void> opened = openKeptPartial(); !opened) {
            m_partial.close();
            // Clearing the name first makes removePartial(), called by fail(), leave the path
            // alone: what lies there could not be opened as our partial file.
            m_partial.setFileName(QString());
            fail(opened.error());
            return;
        }
    } else if (!m_partial.isOpen()) {
        m_partial.setFileName(partialPath(m_path));
        // NewOnly: never write through a file or link that someone else put there.
        if (!m_partial.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            const QString reason = QStringLiteral("cannot create %1: %2").arg(m_partial.fileName(), m_partial.errorString());
            // As above, fail() must not delete a file that this task did not create.
            m_partial.setFileName(QString());
            fail(reason);
            return;
        }
    }
    m_state = State::Running;
    // Each reply has its own head to check; a value left from the last transfer would let the new
    // body through unchecked.
    m_headAccepted = false;
    m_error.clear();
    m_refusedStatus = 0;
    // Held only during a transfer: dropReply() frees it, so interrupted tasks do not each keep a
    // chunk.
    m_buffer = QByteArray(kChunkBytes, Qt::Uninitialized);

    PeerRequest peer = peerRequest(m_secure, m_peerAddress, m_offeredName, m_peerPort);
    if (!peer.problem.isEmpty()) {
        // Nothing was asked of the peer; the reason is the same for what was kept.
        interrupt(peer.problem);
        return;
    }
    QNetworkRequest &request = peer.request;
    // A redirect is not followed; it reaches acceptHead() as a status such as 302 and fails in the
    // default case.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Ends a transfer in which nothing moves for this long; onFinished() sees it as a cancelled or
    // timed out operation.
    request.setTransferTimeout(int(m_stallTimeout.count()));
    // The bytes on the wire are the bytes of the file: no decompression, so lengths and ranges
    // count file bytes.
    request.setRawHeader("Accept-Encoding", "identity");
    m_resumedFrom = m_received;
    if (m_received > 0) {
        // The count received is also the index of the first missing byte: after 1000 bytes (0 to
        // 999) this asks for "bytes=1000-". With If-Range, a peer whose file has changed answers
        // 200 with the whole file, and not a piece of a different one.
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_received) + '-');
        if (!m_lastModified.isEmpty())
            request.setRawHeader("If-Range", m_lastModified);
    }
    qCDebug(lcDownload) << "download" << m_id << "from" << request.url().toString() << "at byte" << m_received;
    // The secure channel is spoken here, on this thread: the network module would pass each
    // decrypted piece of the file over from its own thread.
    m_reply = peer.secure ? new SecureGet(request, *m_secure, m_peerAddress) : m_network().get(request);
    // Limits how much unread data the reply holds in memory when the peer sends faster than the
    // disk takes it.
    m_reply->setReadBufferSize(kReadBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &DownloadTask::onMetaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &DownloadTask::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &DownloadTask::onFinished);
    m_sinceProgress.start();
    m_transferClock.start();
    // The first sample starts at the bytes already kept, so a resumed download does not count them
    // as speed.
    m_rateSamples = {{0, m_received}};
    emit started();
}

void DownloadTask::cancel()
{
    if (m_state != State::Running && m_state != State::Interrupted)
        return;
    m_restored = false;
    // The reply goes before the file, so no more data can arrive for a partial file that is being
    // removed.
    dropReply();
    removePartial();
    m_state = State::Cancelled;
    m_error = QStringLiteral("cancelled");
    emit failed(m_error);
}

void DownloadTask::onMetaDataChanged()
{
    // The signal can come more than once for one reply, but the head must be taken only once:
    // acceptHead() may empty the partial file.
    if (!m_reply || m_headAccepted)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        acceptHead(status.toInt());
}

// True only when the body may be written. On false the transfer has already been ended or started
// anew here, and the caller must not touch the body.
bool DownloadTask::acceptHead(int status)
{
    const QByteArray lastModified = m_reply->rawHeader("Last-Modified");
    const std::optional<qint64> length = contentLength(*m_reply);
    switch (status) {
    case 200:
        if (!length) {
            fail(QStringLiteral("the peer did not say how large the file is"));
            return false;
        }
        // A 200 carries the file from byte 0 even though a range was asked for, so the kept bytes
        // must go.
        if (m_received > 0) {
            qCInfo(lcDownload) << "download" << m_id << "of" << m_offeredName
                               << "starts over: the peer's file changed since the transfer broke off";
            // Both calls are needed: shrinking a file does not move the write position, and
            // writing on at the old offset would leave a hole at the start.
            if (!m_partial.resize(0) || !m_partial.seek(0)) {
                fail(QStringLiteral("cannot empty %1: %2").arg(partialName(), m_partial.errorString()));
                return false;
            }
            m_received = 0;
            m_resumedFrom = 0;
        }
        m_total = *length;
        m_lastModified = lastModified;
        // Needs m_total, set just above. Nothing is received at this point, so interrupt() turns
        // into fail() and the partial file is removed.
        if (const Result<void> space = checkSpace(); !space) {
            interrupt(space.error());
            return false;
        }
        m_headAccepted = true;
        return true;
    case 206: {
        if (m_received == 0) {
            fail(QStringLiteral("the peer answered HTTP 206 to a request for the whole file"));
            return false;
        }
        const std::optional<ContentRange> range = parseContentRange(m_reply->rawHeader("Content-Range"));
        // Without a known Last-Modified, the total size alone tells whether it is the same file.
        const bool sameFile = range && range->total == m_total
            && (m_lastModified.isEmpty() || lastModified == m_lastModified);
        // The answer must cover exactly the missing rest. With 400 of 1000 bytes kept, that is
        // "bytes 400-999/1000" with a Content-Length of 600.
        if (!sameFile || range->first != m_received || range->last != m_total - 1 || !length
            || *length != range->last - range->first + 1) {
            // Logged before the restart, which drops the reply whose header is read here.
            qCInfo(lcDownload) << "download" << m_id << "of" << m_offeredName
                               << "starts over: the peer's answer does not continue the partial file"
                               << m_reply->rawHeader("Content-Range");
            restartFromZero();
            return false;
        }
        // Here bytes are kept, so a full disk only interrupts, and the download can resume once
        // there is room.
        if (const Result<void> space = checkSpace(); !space) {
            interrupt(space.error());
            return false;
        }
        m_headAccepted = true;
        return true;
    }
    case 416:
        if (m_received > 0) {
            // The partial file is longer than the peer's file now: it changed.
            restartFromZero();
            return false;
        }
        fail(QStringLiteral("the peer answered HTTP 416 to a request for the whole file"));
        return false;
    case 403:
        // Only a refusal of a fresh request sets m_refusedStatus and is final; a partial file is
        // kept for when the file is offered again.
        if (m_received > 0) {
            // A peer that restarted offers nothing until its user offers the file again.
            interrupt(QStringLiteral("the peer does not offer this file now (HTTP 403)"));
            return false;
        }
        m_refusedStatus = status;
        fail(QStringLiteral("the peer does not offer this file to this device (HTTP 403)"));
        return false;
    // Unlike 403, this fails even with bytes kept, and the partial file is removed.
    case 404:
        m_refusedStatus = status;
        fail(QStringLiteral("the peer no longer has this file, or it is empty (HTTP 404)"));
        return false;
    default:
        fail(QStringLiteral("the peer answered HTTP %1").arg(status));
        return false;
    }
}

void DownloadTask::onReadyRead()
{
    if (!m_reply)
        return;
    // Data can be announced before the head was handled, so it is looked at here first. If it is
    // still not accepted, either no status is there yet or the answer was turned down.
    if (!m_headAccepted) {
        onMetaDataChanged();
        if (!m_headAccepted)
            return;
    }
    while (m_reply->bytesAvailable() > 0) {
        const qint64 got = m_reply->read(m_buffer.data(), m_buffer.size());
        if (got <= 0)
            break;
        // Checked before writing, so the partial file never grows past the announced size: with
        // 950 of 1000 bytes received, a piece of 100 fails the download.
        if (m_received + got > m_total) {
            fail(QStringLiteral("the peer sent more bytes than the %1 it announced").arg(m_total));
            return;
        }
        // Other programs use the same disk, so the space is checked again during the transfer,
        // before the write that would pass kSpaceCheckBytes. checkSpace() sets the counter back to
        // 0.
        if (m_writtenSinceSpaceCheck + got > kSpaceCheckBytes) {
            if (const Result<void> space = checkSpace(); !space) {
                interrupt(space.error());
                return;
            }
        }
        if (m_partial.write(m_buffer.constData(), got) != got) {
            interrupt(QStringLiteral("cannot write %1: %2").arg(partialName(), m_partial.errorString()));
            return;
        }
        m_received += got;
        m_writtenSinceSpaceCheck += got;
    }
    reportProgress(false);
}

void DownloadTask::onFinished()
{
    if (!m_reply)
        return;
    // Bytes may still be waiting in the reply when it finishes. A failure while reading them drops
    // the reply and has already been reported.
    onReadyRead();
    if (!m_reply)
        return;
    // All that is needed from the reply is read now, since dropReply() clears m_reply.
    const QNetworkReply::NetworkError error = m_reply->error();
    const auto *secure = qobject_cast<const SecureGet *>(m_reply);
    const QString secureReason = secure && error != QNetworkReply::NoError ? secure->reason() : QString();
    const QString errorText = m_reply->errorString();
    const bool answered = m_headAccepted;
    dropReply();
    // A clean end is not enough: the count must match too, or a connection closed early would pass
    // for a whole file.
    if (answered && error == QNetworkReply::NoError && m_received == m_total) {
        complete();
        return;
    }
    // The secure channel's own reason comes before the general texts below, as it says more about
    // what went wrong.
    if (!secureReason.isEmpty()) {
        interrupt(secureReason);
        return;
    }
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        interrupt(QStringLiteral("the peer sent nothing for %1 s").arg(m_stallTimeout.count() / 1000.0));
        return;
    }
    // The connection ended without an error but short of the total, so the rest can be asked for
    // later.
    if (answered && error == QNetworkReply::NoError) {
        interrupt(QStringLiteral("the peer sent %1 of the %2 bytes it announced").arg(m_received).arg(m_total));
        return;
    }
    interrupt(errorText);
}

void DownloadTask::restartFromZero()
{
    dropReply();
    // Counts over the whole life of the task: three restarts are allowed and the fourth fails. The
    // start over on a 200 answer is not counted.
    if (++m_restarts > kMaxRestarts) {
        fail(QStringLiteral("the peer's file keeps changing"));
        return;
    }
    if (!m_partial.resize(0) || !m_partial.seek(0)) {
        fail(QStringLiteral("cannot empty %1: %2").arg(partialName(), m_partial.errorString()));
        return;
    }
    m_received = 0;
    m_total = -1;
    m_lastModified.clear();
    // start() only acts on an interrupted task. The partial file is still open and empty, so it is
    // used again, and with m_received at 0 no Range is sent.
    m_state = State::Interrupted;
    start();
}

void DownloadTask::complete()
{
    // Taken before closing: a partial file reopened through a descriptor has no name of its own
    // once it is closed.
    const QString partial = partialName();
    m_partial.close();
    // QFile::rename never replaces an existing file; another file may have taken the name since
    // this download chose it.
    QString target = m_path;
    for (int attempt = 0; !QFile::rename(partial, target); ++attempt) {
        const QFileInfo wanted(m_path);
        // A failed rename with nothing at the target is not a clash of names, so another name
        // would not help. The name is tried four times in all. On failure the complete data stays
        // under its partial name, unlike in fail().
        if (attempt >= 3 || !QFileInfo::exists(target)) {
            m_state = State::Failed;
            m_error = QStringLiteral("cannot rename %1 to %2").arg(partial, target);
            qCWarning(lcDownload).noquote() << m_error;
            emit failed(m_error);
            return;
        }
        // Built from the name first wanted and not from the last one tried, so additions to the
        // name do not pile up.
        target = wanted.dir().filePath(unusedFileName(wanted.path(), wanted.fileName(), {}));
    }
    m_path = target;
    m_partial.setFileName(QString());
    m_state = State::Done;
    // Forced, so listeners see the full count before finished() even if the last report was
    // moments ago.
    reportProgress(true);
    qCInfo(lcDownload).noquote() << "downloaded" << m_total << "bytes to" << m_path;
    emit finished(m_path);
}

void DownloadTask::interrupt(const QString &reason)
{
    dropReply();
    // With nothing received there is nothing to resume, so this becomes a plain failure. Otherwise
    // the partial file stays open and start() goes on writing to it. Both ways emit failed(); the
    // state tells them apart.
    if (m_received == 0) {
        fail(reason);
        return;
    }
    m_state = State::Interrupted;
    m_error = reason;
    qCInfo(lcDownload).noquote() << "download" << m_id << "of" << m_offeredName << "from" << m_peerAddress
                                 << "broke off at byte" << m_received << "of" << m_total << ":" << reason;
    emit failed(QStringLiteral("%1; %2 of %3 bytes kept, download again to resume").arg(reason).arg(m_received).arg(m_total));
}

void DownloadTask::fail(const QString &reason)
{
    dropReply();
    removePartial();
    m_state = State::Failed;
    m_error = reason;
    qCInfo(lcDownload).noquote() << "download" << m_id << "of" << m_offeredName << "from" << m_peerAddress
                                 << "failed:" << reason;
    emit failed(reason);
}

QString DownloadTask::partialName() const
{
    // A file opened from its descriptor has no name of its own.
    if (m_partial.isOpen())
        return partialPath(m_path);
    return m_partial.fileName();
}

void DownloadTask::removePartial()
{
    // No name means this task has no file on the disk, either because none was opened or because
    // it was given up on purpose.
    if (partialName().isEmpty())
        return;
    const QString name = partialName();
    m_partial.close();
    if (QFile file(name); !file.remove())
        qCWarning(lcDownload) << "cannot remove" << name << file.errorString();
    m_partial.setFileName(QString());
}

void DownloadTask::dropReply()
{
    // This empties the buffer that the loop in onReadyRead() reads into, so code there must return
    // at once after fail() or interrupt().
    m_buffer = QByteArray();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    // Cleared and disconnected before the abort, so the finished() which the abort may emit is not
    // taken for the end of a current transfer.
    m_reply = nullptr;
    reply->disconnect(this);
    // Not aborted right here: this may run inside one of the reply's own signals, which the
    // network module does not expect to be re-entered.
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            // The queued call captures only the reply, so it also works when the task is gone by
            // then, as after the destructor. If the reply is deleted first, the call is dropped.
            reply->abort();
            reply->deleteLater();
        },
        Qt::QueuedConnection);
}

Result<void> DownloadTask::checkSpace()
{
    m_writtenSinceSpaceCheck = 0;
    // The disk of the partial file itself, whatever is mounted where. It hands out whole blocks:
    // what the file will take is its announced size rounded up to them, less what the partial
    // file takes already.
    const int fd = m_partial.handle();
    struct statvfs disk{};
    struct stat partial{};
    // Space that cannot be read does not stop the download; a disk that is really full shows up as
    // a failed write.
    if (::fstatvfs(fd, &disk) != 0 || ::fstat(fd, &partial) != 0) {
        qCWarning(lcDownload).noquote() << "cannot read the free space where" << partialName()
                                        << "is:" << std::strerror(errno);
        return {};
    }
    // statvfs counts in units of f_frsize; at least 1, because roundUpToBlocks() divides by it.
    const qint64 block = std::max<qint64>(1, qint64(disk.f_frsize));
    const qint64 total = qint64(disk.f_blocks) * block;
    const qint64 available = qint64(disk.f_bavail) * block;
    // Some space is left for the rest of the system: a share of the disk, capped so that a large
    // disk does not hold back too much. Dividing before multiplying keeps the product small.
    const qint64 reserve = std::min(total / 100 * kReservePercent, kReserveCap);
    const qint64 free = std::max<qint64>(0, available - reserve);
    const qint64 whole = roundUpToBlocks(m_total, block);
    // st_blocks counts units of 512 bytes whatever the block size. A 10000 byte file takes 12288
    // in blocks of 4096; if the partial file has 8 units (4096 bytes), 8192 are still needed.
    const qint64 needed = std::max<qint64>(0, whole - qint64(partial.st_blocks) * 512);
    if (needed > free)
        return failure(notEnoughSpace(needed, free));
    return {};
}

QString DownloadTask::notEnoughSpace(qint64 needed, qint64 free)
{
    const auto [neededText, freeText] = distinctSizeTexts(needed, free, QLocale::c());
    return QStringLiteral("not enough space: %1 needed, %2 free").arg(neededText, freeText);
}

void DownloadTask::reportProgress(bool force)
{
    // Too soon after the last report, the timer is set for the rest of the interval: if that were
    // 100 ms and 30 had passed, it would fire in 70. Further calls until then leave it running.
    if (!force && m_sinceProgress.isValid() && m_sinceProgress.elapsed() < kProgressInterval.count()) {
        if (!m_pendingProgress.isActive())
            m_pendingProgress.start(int(std::max<qint64>(0, kProgressInterval.count() - m_sinceProgress.elapsed())));
        return;
    }
    // This report covers the one that was waiting, which would otherwise repeat it.
    m_pendingProgress.stop();
    m_sinceProgress.start();
    if (m_transferClock.isValid()) {
        const qint64 now = m_transferClock.elapsed();
        // A restart from zero leaves samples above what is received now: they say nothing of
        // this transfer's speed.
        if (!m_rateSamples.isEmpty() && m_rateSamples.last().second > m_received)
            m_rateSamples.clear();
        m_rateSamples.append({now, m_received});
        // One sample at least kRateWindow old stays: it is where the average starts.
        while (m_rateSamples.size() > 2 && now - m_rateSamples.at(1).first >= kRateWindow.count())
            m_rateSamples.removeFirst();
    }
    emit progressed(m_received, m_total);
}

double DownloadTask::bytesPerSecond() const
{
    if (m_state != State::Running || m_rateSamples.isEmpty() || !m_transferClock.isValid())
        return 0;
    // Up to now, not to the last sample: a peer that stalls slows the figure down to nothing.
    const qint64 now = m_transferClock.elapsed();
    auto start = m_rateSamples.cbegin();
    // Picks the newest sample that is at least kRateWindow old, or the oldest there is. Once the
    // last sample itself is that old, the difference below is 0 and so is the speed.
    while (std::next(start) != m_rateSamples.cend() && now - std::next(start)->first >= kRateWindow.count())
        ++start;
    const qint64 span = now - start->first;
    // Right after the start no time has passed, and the division below would be by zero.
    if (span <= 0)
        return 0;
    // Milliseconds to seconds: 5000 bytes gained over a span of 2000 ms give 2500 bytes per
    // second.
    return double(m_rateSamples.last().second - start->second) * 1000.0 / double(span);
}

} // namespace ryvo
