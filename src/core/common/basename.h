#pragma once

#include <QString>

namespace ryvo {

enum class TrailingSeparators {
    Count,   // "photos/" ends in an empty component
    Ignored, // "photos/" is "photos"
};

// The last component of `path` by this system's path rules: the text after its last separator
// ('/', and '\\' where that is the native separator), or the whole text when it has none. With
// trailing separators ignored, separators at the end are dropped first, all but a path's first
// character ("/" alone still has the empty component). The text is not looked up on disk.
QString baseName(const QString &path, TrailingSeparators trailing = TrailingSeparators::Count);

// The last component of a name that may come from a peer on any system: the text after its last
// '/' or '\\', whichever system's separator the peer used.
QString baseNameOnAnySystem(const QString &name);

} // namespace ryvo
