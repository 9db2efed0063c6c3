/*
 * Turns the path part of a command line into a list of paths by one of two readings. A double
 * quote anywhere sends the text to a scanner that builds it word by word; without one, the
 * caller's `exists` decides whether blanks belong to a single path or part several. Both readings
 * answer nullopt rather than an empty list.
 */
#include "common/pathlist.h"

namespace ryvo {

namespace {

std::optional<QStringList> splitQuoted(const QString &text)
{
    QStringList paths;
    qsizetype at = 0;
    const qsizetype end = text.size();
    while (true) {
        while (at < end && text[at] == QLatin1Char(' '))
            ++at;
        if (at == end)
            break;
        QString word;
        if (text[at] == QLatin1Char('"')) {
            ++at;
            bool closed = false;
            while (at < end) {
                const QChar c = text[at++];
                if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                // Before any other character a backslash is kept: "a\b" stays a\b, while "a\"b"
                // gives a"b.
                if (c == QLatin1Char('\\') && at < end
                    && (text[at] == QLatin1Char('"') || text[at] == QLatin1Char('\\'))) {
                    word.append(text[at++]);
                    continue;
                }
                word.append(c);
            }
            if (!closed || (at < end && text[at] != QLatin1Char(' ')))
                return std::nullopt;
        } else {
            while (at < end && text[at] != QLatin1Char(' ')) {
                // A quote in the middle of a word is a typing slip, not a path.
                if (text[at] == QLatin1Char('"'))
                    return std::nullopt;
                word.append(text[at++]);
            }
        }
        // A bare "" arrives here as an empty word, so the list can hold an empty path.
        paths.append(word);
    }
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

} // namespace

std::optional<QStringList> splitPathList(const QString &text, const std::function<bool(const QString &)> &exists)
{
    if (text.contains(QLatin1Char('"')))
        return splitQuoted(text);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // `exists` is asked only when there is a blank to decide about, and sees the text untrimmed.
    if (!text.contains(QLatin1Char(' ')) || exists(text))
        return QStringList{text};
    const QStringList paths = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return paths;
}

} // namespace ryvo
