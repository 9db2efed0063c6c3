#include "app/stdio.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <utility>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFront, "ryvo.headless")

namespace ryvo {

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    const int saved = errno;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

LineReader::LineReader(int fd, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
{
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LineReader::onReadable);
}

void LineReader::onReadable()
{
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n > 0) {
            m_buffer.append(chunk, n);
            emitCompleteLines();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // End of input (or an unusable descriptor): stop watching, keep running. A last line
        // without its line break still counts.
        m_notifier->setEnabled(false);
        if (!m_buffer.isEmpty() && !m_discarding)
            emit lineRead(std::exchange(m_buffer, QByteArray()));
        emit inputEnded();
        return;
    }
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
    if (m_buffer.size() > kMaxLineLength) {
        qCWarning(lcFront) << "dropping an input line longer than" << kMaxLineLength << "bytes";
        m_buffer.clear();
        m_discarding = true;
        emit lineTooLong();
    }
}

void LineWriter::writeLine(const QByteArray &line)
{
    if (m_failed)
        return;
    QByteArray data = line;
    data.append('\n');
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            ::usleep(1000);
            continue;
        }
        if (n <= 0) {
            m_failed = true;
            qCWarning(lcFront).noquote() << "standard output is closed, further output is dropped:"
                                         << QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        p += n;
        left -= n;
    }
}

TerminationWatcher::TerminationWatcher(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) {
        qCWarning(lcFront) << "cannot watch for termination signals:" << std::strerror(errno);
        return;
    }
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
    while (::read(g_signalPipe[0], &byte, 1) == 1)
        emit terminationRequested(int(byte));
}

} // namespace ryvo
