#pragma once

#include <QString>

namespace ryvo::graphemes {

// Where `text` may be cut so that at most `units` UTF-16 units stay, never inside a character
// as a reader sees it (an emoji, an accented letter): the last boundary at or before `units`.
qsizetype boundaryWithin(const QString &text, qsizetype units);

// The position just after the first `count` characters as a reader sees them, or the text's
// size when it has no more than that.
qsizetype boundaryAfter(const QString &text, qsizetype count);

} // namespace ryvo::graphemes
