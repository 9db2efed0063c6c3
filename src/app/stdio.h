#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include <chrono>

class QSocketNotifier;

namespace ryvo {

// Reads standard input without blocking the event loop and hands out whole lines (without the
// line break). The descriptor is left blocking, since on a terminal its flags are shared with
// the shell and with standard output and error; instead it is read once per readiness
// notification, which a ready descriptor answers without waiting. End of input only stops the
// reading: a program under a service manager may run with standard input closed.
class LineReader : public QObject
{
    Q_OBJECT

public:
    explicit LineReader(int fd, QObject *parent = nullptr);

    static constexpr qsizetype kMaxLineLength = 1 << 20;

signals:
    void lineRead(const QByteArray &line);
    // A line longer than kMaxLineLength was dropped whole.
    void lineTooLong();

private:
    void onReadable();
    void emitCompleteLines();

    int m_fd;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_buffer;
    bool m_discarding = false;
};

// Writes the headless front's lines on standard output without ever blocking the event loop: a
// line goes out at once when the output can take it and is queued otherwise, and the queue is
// written whenever the output becomes writable again, as many lines per system call as it holds.
//
// The descriptor itself stays blocking: it may be a terminal shared with the shell, whose flags
// would change for the shell too. When the output is a pipe (as under a program that drives the
// headless mode), the writer opens the pipe once more, non-blocking, for itself (a description of
// its own, whose flags nobody shares), and each line is one write that the pipe takes whole or
// refuses. On anything else, at most PIPE_BUF bytes are written per readiness, which a pipe or
// terminal that reported room takes at once (a terminal can hold the write back briefly only
// while it drains its own buffer).
//
// Answers are always kept. Events (lines whose first key is "event") are dropped while
// kMaxQueuedBytes or more wait, with one warning per stretch of dropping, so a reader that stays
// away costs bounded memory (the bound and one event); below it an event is queued whatever its
// size. A closed output does not stop the program: SIGPIPE is ignored by main,
// and the first failed write is logged once; later lines are dropped.
class LineWriter : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kMaxQueuedBytes = 1 << 20;
    // How long the program waits at exit for a slow reader to take what is still queued.
    static constexpr std::chrono::milliseconds kExitFlushTimeout{2000};

    explicit LineWriter(int fd, QObject *parent = nullptr);
    ~LineWriter() override;

    void writeLine(const QByteArray &line);
    // Blocks until the queue is written, the output fails or `timeout` has passed; for the exit.
    void flush(std::chrono::milliseconds timeout);

private:
    enum class Progress { Drained, Waiting, Failed };

    // Writes queued bytes while the output reports room, without waiting for it.
    Progress writeQueued();
    Progress writeQueuedNonBlocking();
    void onWritable();
    void fail(int error);
    // The descriptor written to and watched.
    int target() const { return m_nonBlocking >= 0 ? m_nonBlocking : m_fd; }

    int m_fd;
    int m_nonBlocking = -1; // the pipe opened anew without blocking; -1 when the output is no pipe
    QSocketNotifier *m_notifier = nullptr;
    QList<QByteArray> m_queue; // whole lines, each with its line break
    qsizetype m_sentOfFirst = 0;
    qsizetype m_queuedBytes = 0;
    qint64 m_droppedEvents = 0;
    bool m_failed = false;
};

// Opens /dev/null in place of a standard descriptor that the program was started without (as
// with `>&-`), before anything else opens a file: the descriptor number would otherwise go to
// the next file opened (an event descriptor, the history database) and the headless answers
// would be written into it. Each one found closed is logged.
void keepStandardDescriptorsOpen();

// Turns SIGINT and SIGTERM into a Qt signal on the event loop (a self-pipe: the handler only
// writes one byte).
class TerminationWatcher : public QObject
{
    Q_OBJECT

public:
    explicit TerminationWatcher(QObject *parent = nullptr);
    ~TerminationWatcher() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace ryvo
