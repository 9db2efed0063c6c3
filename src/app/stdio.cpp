/*
 * Moves lines between file descriptors and the Qt event loop, and turns termination signals into
 * Qt signals. Input collects in a buffer until a line break completes it. Output is tried at once
 * where possible; what the descriptor refuses joins a queue that a write notifier drains, and
 * while something is queued later lines go behind it, so order holds. The first hard write error
 * ends output for good. Signal handlers share a file-level descriptor pair with the watcher that
 * reads it. The standard descriptors must be filled in before other code opens files.
 */
#include "app/stdio.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <utility>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFront, "ryvo.headless")

namespace ryvo {

namespace {

// The handler writes to index 1 and the event loop reads from index 0; -1 marks that no pair is
// open. It sits at file level because a plain signal handler receives no object pointer, so there
// can be only one watcher at a time.
int g_signalPipe[2] = {-1, -1};

void onSignal(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    // The handler may interrupt code that has just failed a system call and not yet looked at
    // errno, so the write must not leave its own value there.
    const int saved = errno;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void keepStandardDescriptorsOpen()
{
    static constexpr const char *kNames[] = {"standard input", "standard output", "standard error"};
    // Going upwards matters: with 0 and 2 closed, 0 is filled first, so the open for 2 cannot land
    // on 0.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // open() takes the lowest free number, which is this one.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd)
            ::close(opened);
        if (fd == STDOUT_FILENO)
            qCWarning(lcFront) << "standard output is closed, further output is dropped";
        else
            qCWarning(lcFront) << kNames[fd] << "is closed; /dev/null stands in for it";
    }
}

LineReader::LineReader(int fd, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
{
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LineReader::onReadable);
}

void LineReader::onReadable()
{
    // Input beyond these 16 KiB stays in the kernel and triggers the notifier again, so a long
    // input is taken in steps with the event loop running in between.
    char chunk[16384];
    ssize_t n;
    do {
        n = ::read(m_fd, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        m_buffer.append(chunk, n);
        emitCompleteLines();
        return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    // End of input (or an unusable descriptor): stop watching, keep running. A last line
    // without its line break still counts.
    m_notifier->setEnabled(false);
    // The tail of an overlong line is not handed out as if it were a line. The exchange empties
    // the buffer before any slot runs.
    if (!m_buffer.isEmpty() && !m_discarding)
        emit lineRead(std::exchange(m_buffer, QByteArray()));
}

void LineReader::emitCompleteLines()
{
    if (m_discarding) {
        // The rest of a line that was too long: skip it up to its line break.
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0) {
            m_buffer.clear();
            return;
        }
        m_buffer.remove(0, end + 1);
        m_discarding = false;
    }
    // Lines are cut by moving an offset, and the buffer is shifted once at the end: "ab\ncd\nef"
    // emits "ab" and "cd", start reaches 6, and "ef" stays for the next read.
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', start);
        if (end < 0)
            break;
        const QByteArray line = m_buffer.mid(start, end - start);
        start = end + 1;
        emit lineRead(line);
    }
    m_buffer.remove(0, start);
    // Only the unfinished rest is measured, after complete lines have left the buffer. A rest of
    // exactly 1048576 bytes is still kept; one byte more drops it and skips input up to the next
    // line break.
    if (m_buffer.size() > kMaxLineLength) {
        qCWarning(lcFront) << "dropping an input line longer than" << kMaxLineLength << "bytes";
        m_buffer.clear();
        m_discarding = true;
        emit lineTooLong();
    }
}

LineWriter::LineWriter(int fd, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
{
    struct stat status {};
    // If the output is no pipe, or opening it again fails, m_nonBlocking stays negative and
    // writeQueued() takes its poll-and-write path on m_fd.
    if (::fstat(m_fd, &status) == 0 && S_ISFIFO(status.st_mode)) {
        // Opening the descriptor's /proc entry opens the pipe itself again, not a copy of the
        // descriptor: the new description's O_NONBLOCK is this writer's alone.
        const QByteArray path = "/proc/self/fd/" + QByteArray::number(m_fd);
        m_nonBlocking = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    }
}

LineWriter::~LineWriter()
{
    // The notifier must go before the descriptor it watches is closed; left to the QObject parent,
    // it would be deleted only after the close.
    delete m_notifier;
    if (m_nonBlocking >= 0)
        ::close(m_nonBlocking);
}

void LineWriter::writeLine(const QByteArray &line)
{
    if (m_failed)
        return;
    // Every line of the front is a compact object with its keys in a fixed order, so an event
    // is known by its first key.
    // The reader is behind only once the output waiting has reached the bound: an event larger
    // than the bound still goes out to a reader that reads.
    const bool isEvent = line.startsWith(QByteArrayLiteral("{\"event\":"));
    if (isEvent && m_queuedBytes >= kMaxQueuedBytes) {
        // The count doubles as the warning's switch: only the first drop logs, and writeQueued()
        // reports the total and resets it once the queue is empty.
        if (m_droppedEvents++ == 0)
            qCWarning(lcFront) << "standard output is not being read; dropping events until it is";
        return;
    }
    // An enabled notifier means the output was full at the last try, so the line is only queued
    // and the notifier's next activation sends it.
    const bool waiting = m_notifier && m_notifier->isEnabled();
    if (m_nonBlocking >= 0 && !waiting && m_queue.isEmpty()) {
        // The usual case: the line and its break in one write, nothing copied.
        char newline = '\n';
        const iovec parts[] = {{const_cast<char *>(line.constData()), size_t(line.size())}, {&newline, 1}};
        ssize_t n;
        do {
            n = ::writev(m_nonBlocking, parts, 2);
        } while (n < 0 && errno == EINTR);
        if (n == line.size() + 1)
            return;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            fail(errno);
            return;
        }
        // The reader is behind: the rest waits for the pipe to take it.
        m_queue.append(line + '\n');
        // A refused write gives -1, which counts as 0 sent. For a 99-byte line with 40 bytes
        // taken, m_sentOfFirst becomes 40 and m_queuedBytes grows by 60.
        m_sentOfFirst = std::max<qsizetype>(n, 0);
        m_queuedBytes += line.size() + 1 - m_sentOfFirst;
        onWritable();
        return;
    }
    m_queue.append(line + '\n');
    m_queuedBytes += line.size() + 1;
    if (!waiting)
        onWritable();
}

void LineWriter::flush(std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!m_failed && !m_queue.isEmpty() && !deadline.hasExpired()) {
        pollfd watched{target(), POLLOUT, 0};
        // The remaining time is computed anew each round, so interruptions and partial writes
        // cannot stretch the total: after 1500 of 2000 ms, poll waits at most 500.
        const int ready = ::poll(&watched, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0)
            writeQueued();
    }
    if (!m_failed && !m_queue.isEmpty())
        qCWarning(lcFront) << "standard output is not being read;" << m_queuedBytes << "bytes of output are lost";
}

LineWriter::Progress LineWriter::writeQueuedNonBlocking()
{
    while (!m_queue.isEmpty()) {
        // The queued lines in one write, as many as one call takes.
        iovec parts[64];
        int count = 0;
        for (qsizetype i = 0; i < m_queue.size() && count < int(std::size(parts)); ++i, ++count) {
            // Only the first queued line can be partly sent, so only it starts at an offset.
            const qsizetype skip = i == 0 ? m_sentOfFirst : 0;
            parts[count] = {const_cast<char *>(m_queue.at(i).constData()) + skip, size_t(m_queue.at(i).size() - skip)};
        }
        const ssize_t n = ::writev(m_nonBlocking, parts, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Progress::Waiting;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            return Progress::Failed;
        }
        m_queuedBytes -= n;
        qsizetype written = n;
        // Spreads the written count over the queue. With lines of 10 and 20 bytes, 4 already sent
        // and 16 written now, 6 finish the first line, which is removed, and the other 10 become
        // the new m_sentOfFirst.
        while (written > 0) {
            const qsizetype rest = m_queue.first().size() - m_sentOfFirst;
            if (written < rest) {
                m_sentOfFirst += written;
                break;
            }
            written -= rest;
            m_queue.removeFirst();
            m_sentOfFirst = 0;
        }
    }
    return Progress::Drained;
}

LineWriter::Progress LineWriter::writeQueued()
{
    if (m_nonBlocking >= 0) {
        const Progress progress = writeQueuedNonBlocking();
        if (progress == Progress::Drained && m_droppedEvents > 0) {
            qCWarning(lcFront) << "standard output is read again;" << m_droppedEvents << "events were dropped";
            m_droppedEvents = 0;
        }
        return progress;
    }
    while (!m_queue.isEmpty()) {
        // This descriptor may block, so each write is preceded by a poll with zero timeout that
        // asks for room without waiting.
        pollfd watched{m_fd, POLLOUT, 0};
        const int ready = ::poll(&watched, 1, 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return Progress::Waiting;
        if (ready < 0 || (watched.revents & POLLNVAL)) {
            fail(ready < 0 ? errno : EBADF);
            return Progress::Failed;
        }
        // POLLERR and POLLHUP fall through: the write reports what went wrong.
        const QByteArray &first = m_queue.first();
        // A 10000-byte line goes out in pieces of 4096, 4096 and 1808 bytes where PIPE_BUF is
        // 4096, with a new poll before each.
        const size_t count = size_t(std::min<qsizetype>(first.size() - m_sentOfFirst, PIPE_BUF));
        const ssize_t n = ::write(m_fd, first.constData() + m_sentOfFirst, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Progress::Waiting;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            return Progress::Failed;
        }
        m_sentOfFirst += n;
        m_queuedBytes -= n;
        if (m_sentOfFirst == first.size()) {
            m_queue.removeFirst();
            m_sentOfFirst = 0;
        }
    }
    if (m_droppedEvents > 0) {
        qCWarning(lcFront) << "standard output is read again;" << m_droppedEvents << "events were dropped";
        m_droppedEvents = 0;
    }
    return Progress::Drained;
}

void LineWriter::onWritable()
{
    // A write notifier fires for as long as there is room, so leaving it enabled with nothing
    // queued would keep the event loop spinning.
    if (writeQueued() != Progress::Waiting) {
        if (m_notifier)
            m_notifier->setEnabled(false);
        return;
    }
    if (!m_notifier) {
        m_notifier = new QSocketNotifier(qintptr(target()), QSocketNotifier::Write, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &LineWriter::onWritable);
    }
    m_notifier->setEnabled(true);
}

// Empties the queue, so callers return right after it and must not use references into the queue
// any more. With m_failed set, writeLine() and flush() do nothing further.
void LineWriter::fail(int error)
{
    m_failed = true;
    m_queue.clear();
    m_queuedBytes = 0;
    m_sentOfFirst = 0;
    qCWarning(lcFront).noquote() << "standard output is closed, further output is dropped:"
                                 << QString::fromLocal8Bit(std::strerror(error));
}

TerminationWatcher::TerminationWatcher(QObject *parent)
    : QObject(parent)
{
    // Both ends are non-blocking: the handler cannot hang on a full socket, and the loop in
    // onReadable() ends once nothing is left to read. On failure the signals keep their previous
    // handling.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) {
        qCWarning(lcFront) << "cannot watch for termination signals:" << std::strerror(errno);
        return;
    }
    // The pair and its notifier exist before the handlers are installed, so a signal arriving
    // right away already has somewhere to go.
    m_notifier = new QSocketNotifier(qintptr(g_signalPipe[0]), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatcher::onReadable);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminationWatcher::~TerminationWatcher()
{
    // Default handling is restored before the descriptors close; in the other order a late signal
    // could write into a closed or reused number.
    if (g_signalPipe[0] < 0)
        return;
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

void TerminationWatcher::onReadable()
{
    char byte = 0;
    // Each byte is one signal number, so SIGTERM arrives as 15, and several waiting signals are
    // all emitted in one activation.
    while (::read(g_signalPipe[0], &byte, 1) == 1)
        emit terminationRequested(int(byte));
}

} // namespace ryvo
