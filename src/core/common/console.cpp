#include "common/console.h"

#include <QDebug>

#include <algorithm>

namespace ryvo {

namespace {

// A character a terminal or log viewer could act on instead of showing: controls (C0 and C1),
// format characters such as the bidirectional overrides, line and paragraph separators, lone
// surrogates, private-use and unassigned code points. The tab is harmless and kept.
bool needsEscape(char32_t c)
{
    if (c == U'\t')
        return false;
    if (c == 0x2028 || c == 0x2029)
        return true;
    return !QChar::isPrint(c);
}

void appendEscaped(QString &out, char32_t c)
{
    if (c == U'\n')
        out += QStringLiteral("\\n");
    else if (c == U'\r')
        out += QStringLiteral("\\r");
    else if (c <= 0xff)
        out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    else if (c <= 0xffff)
        out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    else
        out += QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
}

// Many lines end in a value a peer chose (a requested file name, a received text, a device
// name). Characters that are not printable are shown escaped, so a peer can neither break the
// line, forge lines of its own, nor reorder what a reader sees.
QString escapeUnprintable(const QString &line)
{
    // Most lines are plain printable ASCII and are shown as they are.
    if (std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; }))
        return line;
    QString escaped;
    escaped.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar unit = line.at(i);
        char32_t c = unit.unicode();
        qsizetype units = 1;
        if (unit.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, line.at(i + 1));
            units = 2;
        }
        // A lone surrogate is not printable either: QChar::isPrint() answers no for it.
        if (needsEscape(c))
            appendEscaped(escaped, c);
        else
            escaped.append(QStringView(line).sliced(i, units));
        i += units - 1;
    }
    return escaped;
}

} // namespace

void console(const QString &line)
{
    // The default category carries no prefix in Qt's message pattern, so the line appears as is;
    // QTest::ignoreMessage(QtInfoMsg, ...) can match it in tests. Handed to the message handler
    // directly, as qInfo() would after building a text stream for it: the server and the client
    // print a line for every message.
    static const QMessageLogContext context(nullptr, 0, nullptr, "default");
    qt_message_output(QtInfoMsg, context, escapeUnprintable(line));
}

} // namespace ryvo
