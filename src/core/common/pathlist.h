#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ryvo {

// The paths named on one command line, after the command and its address:
// - With a double quote anywhere, the text is a list of words parted by blanks; a word in double
//   quotes may hold blanks, and inside the quotes \" stands for a quote and \\ for a backslash.
//   An unclosed quote, or a closing quote not followed by a blank or the end, is no list (nullopt).
// - Without one, the whole text is one path when something exists there (`exists`), as a single
//   path with blanks was always written; otherwise it is split at its blanks into several paths.
// No paths (an empty text, or blanks alone) is no list either.
std::optional<QStringList> splitPathList(const QString &text, const std::function<bool(const QString &)> &exists);

} // namespace ryvo
