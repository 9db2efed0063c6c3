/*
 * Keeps the stored record of each offered file in step with the Downloader and feeds those records
 * back into it on the next run. A Downloader signal leads to onChanged(), which has recordOf()
 * turn the task into a KeptDownload and hands the write to the store thread; m_written filters out
 * repeats. restoreKept() goes the other way: it reads the records and looks at the disk on the
 * store thread, then fills the Downloader from the callback. Records are matched by peer address
 * and offered name, tasks by id, so both paths compare address and name before they act.
 */
#include "shell/receivedfiles.h"

#include "common/console.h"
#include "download/downloader.h"
#include "download/downloadtask.h"
#include "download/safefilename.h"
#include "shell/chathistory.h"
#include "store/storethread.h"

#include <QFile>

#include <sys/stat.h>

namespace ryvo {

namespace {

// Pairs the record as it was read with the task state derived from it. The callback of
// restoreKept() needs both: the state for Downloader::restore(), the unchanged record for
// m_written.
struct Restorable
{
    KeptDownload kept;
    DownloadTask::Kept task;
};

bool isRegularFile(const QString &path, qint64 *size = nullptr)
{
    struct stat info {};
    // lstat() does not follow links, so a symbolic link counts as no regular file even when it
    // points to one. On failure `size` is left untouched.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (size)
        *size = info.st_size;
    return true;
}

// Runs on the store thread: the file system is asked there, never on the event loop.
Restorable restorable(const KeptDownload &kept)
{
    Restorable result{kept, {}};
    DownloadTask::Kept &task = result.task;
    task.received = kept.received;
    task.total = kept.total;
    task.lastModified = kept.lastModified.toLatin1();
    task.error = kept.error;
    task.refusedStatus = kept.refusedStatus;
    switch (kept.state) {
    case KeptDownload::State::Done:
        task.state = DownloadTask::State::Done;
        // A finished download stays Done when its file is gone; only the flag tells the
        // difference.
        task.fileMissing = !isRegularFile(kept.path);
        break;
    case KeptDownload::State::Failed:
        task.state = DownloadTask::State::Failed;
        break;
    case KeptDownload::State::Partial: {
        qint64 size = 0;
        if (!isRegularFile(partialPath(kept.path), &size)) {
            task.state = DownloadTask::State::Failed;
            task.received = 0;
            task.error = QStringLiteral("the partial file %1 is no longer there").arg(partialPath(kept.path));
            break;
        }
        task.state = DownloadTask::State::Interrupted;
        // The size on disk wins over the recorded count, because recordOf() stores no count for a
        // running download. A partial file of 4096 bytes is restored as 4096 received, whatever
        // the record says.
        task.received = size;
        // Said whatever the earlier run was told last: a download under way when the program
        // ended has no reason of its own.
        if (task.error.isEmpty())
            task.error = QStringLiteral("stopped when the program ended");
        break;
    }
    }
    return result;
}

} // namespace

ReceivedFiles::ReceivedFiles(Downloader &downloader, ChatHistory &history, QObject *parent)
    : QObject(parent)
    , m_downloader(downloader)
    , m_history(history)
{
    connect(&m_downloader, &Downloader::started, this, &ReceivedFiles::onChanged);
    connect(&m_downloader, &Downloader::progressed, this, [this](int id) { onChanged(id); });
    connect(&m_downloader, &Downloader::finished, this, [this](int id) { onChanged(id); });
    connect(&m_downloader, &Downloader::failed, this, [this](int id) { onChanged(id); });
}

std::optional<KeptDownload> ReceivedFiles::recordOf(int id) const
{
    const DownloadTask *task = m_downloader.task(id);
    if (!task)
        return std::nullopt;
    KeptDownload record;
    record.peerAddress = task->peerAddress();
    record.name = task->offeredName();
    record.path = task->path();
    record.total = task->total();
    record.lastModified = QString::fromLatin1(task->lastModified());
    switch (task->state()) {
    case DownloadTask::State::Done:
        record.state = KeptDownload::State::Done;
        record.received = task->received();
        break;
    case DownloadTask::State::Failed:
        record.state = KeptDownload::State::Failed;
        record.error = task->error();
        record.refusedStatus = task->refusedStatus();
        break;
    case DownloadTask::State::Running:
        // The partial file tells how far it came; counting here would write at every progress.
        record.state = KeptDownload::State::Partial;
        break;
    case DownloadTask::State::Interrupted:
        record.state = KeptDownload::State::Partial;
        record.received = task->received();
        record.error = task->error();
        break;
    case DownloadTask::State::Cancelled:
        // No record for a task that exists is how onChanged() learns that the stored row has to
        // go.
        return std::nullopt;
    }
    return record;
}

void ReceivedFiles::onChanged(int id)
{
    const DownloadTask *task = m_downloader.task(id);
    if (!task)
        return;
    // One row per offered file: the newest download of it speaks for it.
    for (const DownloadTask *other : m_downloader.tasks()) {
        // With ids 3 and 7 for the same peer and name, a late signal for 3 ends here and cannot
        // overwrite what 7 wrote.
        if (other->id() > id && other->peerAddress() == task->peerAddress() && other->offeredName() == task->offeredName())
            return;
    }
    const std::optional<KeptDownload> record = recordOf(id);
    StoreThread &writer = m_history.writer();
    if (!record) {
        // The entry is removed before the state is looked at, so it goes in either case. A
        // cancelled download is forgotten in the store even when this run never wrote it.
        if (m_written.remove(id) == 0 && task->state() != DownloadTask::State::Cancelled)
            return;
        writer.run([peer = task->peerAddress(), name = task->offeredName()](chatDB &db) {
            (void)db.forgetDownload(peer, name);
        });
        return;
    }
    // A running download's record carries no byte count, so two progress signals in a row give
    // equal records and the second stops here.
    if (const auto written = m_written.constFind(id); written != m_written.cend() && *written == *record)
        return;
    // Noted when the write is handed over, not when it is done, so the very next signal already
    // compares against it.
    m_written.insert(id, *record);
    writer.run([record = *record](chatDB &db) { (void)db.recordDownload(record); });
}

void ReceivedFiles::restoreKept()
{
    m_history.writer().run(
        [](chatDB &db) {
            QList<Restorable> found;
            // A failed read gives an empty list, and the callback then still emits
            // keptRestored(0).
            const Result<QList<KeptDownload>> kept = db.keptDownloads();
            if (!kept) {
                console(QStringLiteral("the downloads of earlier runs cannot be read: ") + kept.error());
                return found;
            }
            for (const KeptDownload &download : *kept)
                found.append(restorable(download));
            return found;
        },
        this,
        [this](const QList<Restorable> &found) {
            int restored = 0;
            for (const Restorable &each : found) {
                bool underWay = false;
                // Looked at after the read, since a download may have started while the store
                // thread was busy. Only peer and name are compared, so a task in any state keeps
                // the record from being restored.
                for (const DownloadTask *task : m_downloader.tasks())
                    underWay = underWay
                        || (task->peerAddress() == each.kept.peerAddress && task->offeredName() == each.kept.name);
                if (underWay)
                    continue;
                const int id = m_downloader.restore(each.kept.peerAddress, each.kept.name, each.kept.path, each.task);
                // The record goes in as read, not as restored. If a Partial one came back as
                // Failed because its file is gone, the next signal for it gives a different record
                // and is written.
                m_written.insert(id, each.kept);
                ++restored;
            }
            emit keptRestored(restored);
        });
}

} // namespace ryvo
