#include "pages/alerts/notificationsink.h"

#include "common/graphemes.h"
#include "store/message.h"

namespace ryvo {

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x0B) || c == QChar(0x0C)
           || c == QChar(0x85) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QString Notification::firstLine(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text.at(end)))
            ++end;
        const QString line = text.mid(start, end - start).trimmed();
        if (!line.isEmpty())
            return line;
        start = end + 1;
    }
    return {};
}

QString Notification::shortened(const QString &text, qsizetype maxCharacters)
{
    if (maxCharacters < 1)
        return {};
    // Cut between characters as a reader sees them, never inside an emoji or an accented letter.
    if (graphemes::boundaryAfter(text, maxCharacters) == text.size())
        return text;
    return text.left(graphemes::boundaryAfter(text, maxCharacters - 1)) + QChar(0x2026);
}

Notification Notification::forMessage(const Message &message, const QString &peerName)
{
    const QString line = message.type == QLatin1String(Message::kTextType) ? firstLine(message.content)
                                                                            : message.preview();
    QString title = firstLine(peerName);
    if (title.isEmpty())
        title = message.ipAddress;
    return {message.ipAddress, shortened(title, kMaxTitleCharacters), shortened(line, kMaxBodyCharacters)};
}

} // namespace ryvo
