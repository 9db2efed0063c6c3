#pragma once

#include <QtGlobal>
#include <QString>

#include <cstdio>

namespace ryvo::bench {

// The console lines are still built as in the program, but not printed: printing them would
// measure the terminal. Warnings and worse still reach standard error.
inline void dropInfoLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

inline void quietConsole()
{
    qInstallMessageHandler(dropInfoLines);
}

} // namespace ryvo::bench
