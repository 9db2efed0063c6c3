/*
 * Escapes text into a paragraph that keeps its whitespace; empty text stays empty.
 */
#include "pages/style/plaintexttooltip.h"

namespace ryvo {

QString plainTextToolTip(const QString &text)
{
    if (text.isEmpty())
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace ryvo
