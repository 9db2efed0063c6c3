/*
 * Finds cut positions in UTF-16 text that never split a grapheme, using Qt's boundary finder.
 */
#include "common/graphemes.h"

#include <QTextBoundaryFinder>

namespace ryvo::graphemes {

qsizetype boundaryWithin(const QString &text, qsizetype units)
{
    if (text.size() <= units)
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // For "a" followed by a two-unit emoji and units 2, position 2 lies inside the emoji, so the
    // result is 1.
    finder.setPosition(units);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    return qMax<qsizetype>(finder.position(), 0);
}

qsizetype boundaryAfter(const QString &text, qsizetype count)
{
    if (count <= 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype boundary = 0;
    while ((boundary = finder.toNextBoundary()) > 0) {
        if (++seen == count)
            return boundary;
    }
    return text.size();
}

} // namespace ryvo::graphemes
