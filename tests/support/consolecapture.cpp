/*
 * Installs a Qt message handler that records each line and forwards it. The handler is a plain
 * function without an object, so the lines and the previous handler are file-wide statics.
 */
#include "support/consolecapture.h"

#include <algorithm>

namespace ryvo::test {

namespace {

QStringList s_lines;
QtMessageHandler s_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &line)
{
    s_lines.append(line);
    if (s_previous)
        s_previous(type, context, line);
}

} // namespace

ConsoleCapture::ConsoleCapture()
{
    // Lines outlive the capture that recorded them, so each new one starts by dropping them.
    s_lines.clear();
    s_previous = qInstallMessageHandler(&capture);
}

ConsoleCapture::~ConsoleCapture()
{
    qInstallMessageHandler(s_previous);
    s_previous = nullptr;
}

qsizetype ConsoleCapture::count(const QString &start) const
{
    return std::count_if(s_lines.cbegin(), s_lines.cend(), [&](const QString &line) { return line.startsWith(start); });
}

} // namespace ryvo::test
