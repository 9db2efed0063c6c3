#include "common/console.h"

#include <QDebug>

#include <algorithm>

namespace ryvo {

namespace {

// Many lines end in a value a peer chose (a requested file name, a received text). Control
// characters in it are shown escaped, so a peer cannot break the line or forge lines of its own.
QString escapeControls(const QString &line)
{
    QString escaped;
    escaped.reserve(line.size());
    for (const QChar c : line) {
        if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            escaped += c;
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

bool hasControls(const QString &line)
{
    return std::any_of(line.cbegin(), line.cend(), [](QChar c) {
        return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f;
    });
}

} // namespace

void console(const QString &line)
{
    // The default category carries no prefix in Qt's message pattern, so the line appears as is;
    // QTest::ignoreMessage(QtInfoMsg, ...) can match it in tests.
    if (hasControls(line))
        qInfo().noquote() << escapeControls(line);
    else
        qInfo().noquote() << line;
}

} // namespace ryvo
