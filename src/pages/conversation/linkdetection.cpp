/*
 * Cuts a message's text into plain and linked pieces with one regular expression and turns those
 * pieces into HTML. detectLinks walks the matches from left to right and fills the gaps between
 * them with plain pieces, so the pieces joined in order give the text back. linksToHtml takes that
 * list and keeps no state.
 */
#include "pages/conversation/linkdetection.h"

#include <QRegularExpression>

namespace ryvo {

QList<TextSpan> detectLinks(const QString &text)
{
    static const QRegularExpression links(
        QStringLiteral(R"((?<web>(?:https?|ftp)://[^\s<>"]+|www\.[^\s<>"]+))"
                       R"(|(?<mail>[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QString trailing = QStringLiteral(".,;:!?)");

    QList<TextSpan> spans;
    qsizetype plainFrom = 0;
    for (auto it = links.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const bool web = match.capturedStart(u"web") >= 0;
        QString link = match.captured(0);
        while (!link.isEmpty() && trailing.contains(link.back()))
            link.chop(1);
        if (link.isEmpty())
            continue;
        const qsizetype start = match.capturedStart(0);
        if (start > plainFrom)
            spans.append({text.mid(plainFrom, start - plainFrom), QString()});
        QString target = link;
        if (!web)
            target = QStringLiteral("mailto:") + link;
        else if (link.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            target = QStringLiteral("https://") + link;
        spans.append({link, target});
        plainFrom = start + link.size();
    }
    if (plainFrom < text.size())
        spans.append({text.mid(plainFrom), QString()});
    return spans;
}

QString linksToHtml(const QList<TextSpan> &spans, const QColor &linkColour)
{
    const QString colour = linkColour.isValid() ? QStringLiteral(" style=\"color:%1\"").arg(linkColour.name()) : QString();
    QString html;
    for (const TextSpan &span : spans) {
        QString shown = span.text.toHtmlEscaped();
        // After the escaping, or the tag itself would be escaped.
        shown.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
        if (span.target.isEmpty())
            html += shown;
        else
            html += QStringLiteral("<a href=\"%1\"%2>%3</a>").arg(span.target.toHtmlEscaped(), colour, shown);
    }
    return html;
}

} // namespace ryvo
