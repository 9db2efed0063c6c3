#pragma once

#include "common/result.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>

QT_BEGIN_NAMESPACE
class QNetworkAccessManager;
class QNetworkReply;
QT_END_NAMESPACE

namespace ryvo {

struct SecureFetch;

// One file fetched from a peer's file offer server into the download folder. Created and owned
// by the Downloader; lives on the event loop thread. The bytes go into "<path>.part" as they
// arrive (the network module keeps at most kReadBufferBytes in memory) and the partial file is
// renamed to `path` only once exactly the announced number of bytes is in it, so while the
// system runs, a file that carries the final name is complete. Neither the bytes nor the rename
// are flushed to the disk: after a power cut, a file under its final name may be shorter than
// announced, or the rename may be lost.
//
// Space is checked before the first byte: a file whose announced size (what is still missing of
// it) does not fit in the free space above a reserve (kReserveShare of the disk or kReserveCap,
// whichever is less) is refused, and checked again every kSpaceCheckBytes while bytes arrive, so
// that a disk that other writers fill meanwhile stops the download before the reserve; both say
// "not enough space: N needed, M free" (notEnoughSpace).
//
// A transfer that breaks off (connection lost, the peer stalls, a write fails, space runs out) is
// Interrupted:
// the partial file and what the peer said about its file (size, Last-Modified) are kept, and
// resume() asks only for the rest (Range, If-Range). When the peer's file has changed since,
// the peer answers the whole file (If-Range) or a size that differs, and the download starts
// over. A refusal (403, 404), a peer that breaks the protocol, or cancel() ends it for good and
// removes the partial file.
//
// Each transfer asks the peer the way `secure` says at that moment: a peer whose identity is
// pinned over the secure channel only (SecureFetch), where a certificate other than the pinned
// one, or a secure port that does not answer, fails the transfer with that reason before a byte
// of the file is asked for; any other peer on plain HTTP at `peerPort`.
class DownloadTask : public QObject
{
    Q_OBJECT

public:
    enum class State { Running, Interrupted, Done, Failed, Cancelled };

    // What the network module may hold for one download; data is read and written as it arrives.
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;
    // What one read from the network module moves to the file; the buffer exists only while a
    // transfer runs.
    static constexpr qint64 kChunkBytes = 256 * 1024;
    // The free space downloads leave on the disk they write to: 5 % of it, at most 1 GiB, so that
    // the history and the rest of the system can still write.
    static constexpr int kReservePercent = 5;
    static constexpr qint64 kReserveCap = qint64(1) << 30;
    // How many bytes are written between two looks at the free space.
    static constexpr qint64 kSpaceCheckBytes = 1024 * 1024;
    static constexpr std::chrono::milliseconds kProgressInterval{250};
    // How long a peer may send nothing before the transfer counts as interrupted.
    static constexpr std::chrono::milliseconds kStallTimeout{30'000};
    // The span over which bytesPerSecond() averages.
    static constexpr std::chrono::milliseconds kRateWindow{3'000};

    // `path` is the final file; its partial file must not exist yet (see unusedFileName), unless
    // restore() follows. `secure` (may be null: plain HTTP only) must outlive the task; `network`
    // gives the network access manager when a plain transfer starts, and must outlive the task.
    DownloadTask(int id, QString peerAddress, QString offeredName, quint16 peerPort, const SecureFetch *secure,
                 QString path, std::function<QNetworkAccessManager &()> network, std::chrono::milliseconds stallTimeout,
                 QObject *parent = nullptr);
    ~DownloadTask() override;

    // What an earlier run kept of a download (its state Done, Interrupted or Failed), for a task
    // made anew over the same path: restore() before any start(). An Interrupted one resumes
    // from the partial file with a range request; how many bytes it holds is read again from
    // the file itself when the transfer starts.
    struct Kept
    {
        State state = State::Interrupted;
        qint64 received = 0;
        qint64 total = -1;
        QByteArray lastModified;
        QString error;
        int refusedStatus = 0;
        // For a Done one: its file was no longer there when it was restored.
        bool fileMissing = false;
    };
    void restore(const Kept &kept);

    // Starts the first transfer, or resumes an interrupted one. Does nothing in any other state.
    void start();
    // Stops the transfer and removes the partial file; reports failed("cancelled").
    void cancel();

    int id() const { return m_id; }
    QString peerAddress() const { return m_peerAddress; }
    QString offeredName() const { return m_offeredName; }
    QString path() const { return m_path; }
    State state() const { return m_state; }
    qint64 received() const { return m_received; }
    // The size the peer announced; -1 until it answered.
    qint64 total() const { return m_total; }
    // Where the last transfer started (0, or the size of the partial file it resumed from).
    qint64 resumedFrom() const { return m_resumedFrom; }
    QString error() const { return m_error; }
    // Failed because the peer refused the file: 403 (not offered to this device) or 404 (gone or
    // empty); 0 otherwise. Asking the same peer again cannot help until it offers the file anew.
    int refusedStatus() const { return m_refusedStatus; }
    // The peer's Last-Modified of the file, as said in the last answer; empty before one.
    QByteArray lastModified() const { return m_lastModified; }
    // Restored from an earlier run and not started since: it waits for the person, not for the
    // peer to come back.
    bool isRestored() const { return m_restored; }
    // Done in an earlier run, but the file was gone from its path when this run restored it.
    bool fileMissing() const { return m_fileMissing; }
    // How fast the transfer under way moves, in bytes per second, averaged over the last
    // kRateWindow; 0 when none is under way or it has only just begun.
    double bytesPerSecond() const;
    // Memory held to move bytes to the file: kChunkBytes while a transfer runs, none otherwise.
    qsizetype bufferBytes() const { return m_buffer.capacity(); }

    // The reason a download is refused or stopped for want of space, with both sizes readable
    // by a person: "not enough space: 1.5 GiB needed, 900.0 MiB free" (binary units, more
    // decimals where one would show both sizes alike).
    static QString notEnoughSpace(qint64 needed, qint64 free);

signals:
    // A transfer began: the first one, or one that resumes.
    void started();
    // At most once per kProgressInterval while bytes arrive, and once more after the last bytes
    // that arrived, so a transfer that stalls shows what it has.
    void progressed(qint64 received, qint64 total);
    void finished(const QString &path);
    // The download ended without a file (state Failed or Cancelled) or was interrupted (state
    // Interrupted; start() resumes it). `error` says why, for a person.
    void failed(const QString &error);

private:
    void onMetaDataChanged();
    void onReadyRead();
    void onFinished();
    bool acceptHead(int status);
    void restartFromZero();
    void complete();
    void interrupt(const QString &reason);
    void fail(const QString &reason);
    void dropReply();
    void removePartial();
    // The partial file's path while there is one, else empty.
    QString partialName() const;
    // Opens the partial file an earlier run left, never through a link or anything but a
    // regular file, and continues after its last byte.
    Result<void> openKeptPartial();
    void reportProgress(bool force);
    // Fails with the reason when what the file still needs of its disk does not fit above the
    // reserve; succeeds when it fits or the free space cannot be read.
    Result<void> checkSpace();

    const int m_id;
    const QString m_peerAddress;
    const QString m_offeredName;
    const quint16 m_peerPort;
    const SecureFetch *m_secure;
    QString m_path;
    const std::function<QNetworkAccessManager &()> m_network;
    const std::chrono::milliseconds m_stallTimeout;

    QFile m_partial;
    QByteArray m_buffer;
    qint64 m_writtenSinceSpaceCheck = 0;
    QPointer<QNetworkReply> m_reply;
    // A new task is an interrupted one that has nothing yet: start() begins it.
    State m_state = State::Interrupted;
    bool m_headAccepted = false;
    int m_restarts = 0;
    qint64 m_received = 0;
    qint64 m_total = -1;
    qint64 m_resumedFrom = 0;
    QByteArray m_lastModified;
    QString m_error;
    int m_refusedStatus = 0;
    bool m_restored = false;
    bool m_partialKept = false;
    bool m_fileMissing = false;
    QElapsedTimer m_sinceProgress;
    QTimer m_pendingProgress;
    // Since the transfer under way began, and (milliseconds since then, bytes received) at each
    // progress report within the last kRateWindow.
    QElapsedTimer m_transferClock;
    QList<std::pair<qint64, qint64>> m_rateSamples;
};

} // namespace ryvo
