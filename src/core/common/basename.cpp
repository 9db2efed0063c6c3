/*
 * Cuts a path or name after its last separator; without one, lastIndexOf() gives -1 and the cut
 * starts at 0, keeping the whole text.
 */
#include "common/basename.h"

#include <QDir>

#include <algorithm>

namespace ryvo {

QString baseName(const QString &path, TrailingSeparators trailing)
{
    QString portable = QDir::fromNativeSeparators(path);
    if (trailing == TrailingSeparators::Ignored) {
        while (portable.size() > 1 && portable.endsWith(QLatin1Char('/')))
            portable.chop(1);
    }
    return portable.mid(portable.lastIndexOf(QLatin1Char('/')) + 1);
}

QString baseNameOnAnySystem(const QString &name)
{
    // The later separator wins: "a/b\\c" gives "c".
    return name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
}

} // namespace ryvo
