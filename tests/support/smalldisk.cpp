/*
 * Mounts a size-limited tmpfs inside a mount namespace private to the calling thread. Both
 * skipReason and the constructor enter that namespace, and the first failure is kept as text, an
 * empty text meaning success. Create and destroy a disk on the same thread, since another thread
 * may not see its mount.
 */
#include "support/smalldisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace ryvo::test {

namespace {

QString systemError(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Once per thread: a mount namespace of its own in which nothing propagates back.
QString enterPrivateMounts()
{
    // The initialiser runs on a thread's first call only; later calls return the same result, a
    // failure included.
    thread_local QString error = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return systemError("unshare(CLONE_NEWNS)");
        // A new namespace can inherit shared propagation, which would carry the tmpfs back to the
        // original one.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return systemError("making the mounts private");
        return QString();
    }();
    return error;
}

} // namespace

QString SmallDisk::skipReason()
{
    if (::geteuid() != 0)
        return QStringLiteral("mounting a tmpfs needs root");
    return enterPrivateMounts();
}

SmallDisk::SmallDisk(const QString &folder, qint64 bytes)
    : m_folder(folder)
{
    m_error = enterPrivateMounts();
    if (!m_error.isEmpty())
        return;
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot make ") + folder;
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0)
        m_error = systemError("mounting a tmpfs");
}

SmallDisk::~SmallDisk()
{
    // Unmounts only what was mounted; MNT_DETACH lets this succeed even while files on it are
    // open.
    if (m_error.isEmpty())
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

} // namespace ryvo::test
