#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace ryvo {

// Reads standard input without blocking the event loop and hands out whole lines (without the
// line break). End of input only stops the reading: a program under a service manager may run
// with standard input closed.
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
    void inputEnded();

private:
    void onReadable();
    void emitCompleteLines();

    int m_fd;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_buffer;
    bool m_discarding = false;
};

// Writes one line per call on standard output. A closed output does not stop the program: SIGPIPE
// is ignored by main, and the first failed write is logged once; later lines are dropped.
class LineWriter
{
public:
    explicit LineWriter(int fd) : m_fd(fd) {}
    void writeLine(const QByteArray &line);

private:
    int m_fd;
    bool m_failed = false;
};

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
