/*
 * Makes folders and files that only their owner can use. A folder path is built downwards from its
 * deepest existing ancestor, while a file is opened once and then examined and narrowed through
 * that descriptor. On something that already exists, permissions are only taken away, not added.
 */
#include "common/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ryvo {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

Result<void> makePrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return failure(QStringLiteral("no folder given"));
    QStringList missing;
    QString folder = QDir::cleanPath(QDir(path).absolutePath());
    // Collects the missing folders with the parent first, the order mkdir needs: if only /a
    // exists, /a/b/c gives /a/b, then /a/b/c. The walk ends at the root, which is its own parent.
    while (!QFileInfo::exists(folder)) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    // EEXIST is accepted because another process may have made the folder since the walk; the stat
    // below then finds out whether `path` is a folder.
    for (const QString &name : std::as_const(missing)) {
        // mkdir applies the umask, which can only narrow 0700.
        if (::mkdir(QFile::encodeName(name).constData(), 0700) != 0 && errno != EEXIST)
            return failure(QStringLiteral("cannot make the folder %1: %2").arg(name, systemError(errno)));
    }
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0)
        return failure(QStringLiteral("cannot make the folder %1: %2").arg(path, systemError(errno)));
    if (!S_ISDIR(info.st_mode))
        return failure(QStringLiteral("cannot make the folder %1: a file of that name is in the way").arg(path));
    // 0755 becomes 0700, while 0500 has no group or other bits and is left alone. Existing folders
    // above `path` keep their modes.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), info.st_mode & 0700) != 0)
        return failure(QStringLiteral("cannot make the folder %1 private: %2").arg(path, systemError(errno)));
    return {};
}

Result<void> makePrivateFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking and without following a link: a FIFO or a link put in the file's place is
    // neither waited on nor changed.
    const int fd = ::open(native.constData(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return failure(QStringLiteral("cannot open %1: %2").arg(path, systemError(errno)));
    struct stat info {};
    // Stays a success unless a check below fails. None of them returns early, so the descriptor is
    // closed on each path.
    Result<void> made;
    // The mode given to open() counts only for a new file, so an existing one is checked here:
    // 0644 becomes 0600. Going through the descriptor keeps both calls on the file that was
    // opened, even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0)
        made = failure(QStringLiteral("cannot read the mode of %1: %2").arg(path, systemError(errno)));
    else if (!S_ISREG(info.st_mode))
        made = failure(QStringLiteral("%1 is not a regular file").arg(path));
    else if ((info.st_mode & 077) != 0 && ::fchmod(fd, info.st_mode & 0600) != 0)
        made = failure(QStringLiteral("cannot make %1 private: %2").arg(path, systemError(errno)));
    ::close(fd);
    return made;
}

} // namespace ryvo
