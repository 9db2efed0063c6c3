#include "support/consolecapture.h"

#include <QMutex>

#include <algorithm>

namespace ryvo::test {

namespace {

// Lines come from every thread that logs (a library's network thread too).
QMutex s_mutex;
QStringList s_lines;
QtMessageHandler s_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &line)
{
    {
        const QMutexLocker lock(&s_mutex);
        s_lines.append(line);
    }
    if (s_previous)
        s_previous(type, context, line);
}

} // namespace

ConsoleCapture::ConsoleCapture()
{
    {
        const QMutexLocker lock(&s_mutex);
        s_lines.clear();
    }
    s_previous = qInstallMessageHandler(&capture);
}

ConsoleCapture::~ConsoleCapture()
{
    qInstallMessageHandler(s_previous);
    s_previous = nullptr;
}

qsizetype ConsoleCapture::count(const QString &start) const
{
    const QMutexLocker lock(&s_mutex);
    return std::count_if(s_lines.cbegin(), s_lines.cend(), [&](const QString &line) { return line.startsWith(start); });
}

} // namespace ryvo::test
