#include "offer/listdownloads.h"

#include "common/basename.h"
#include "offer/logging.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace ryvo {

void ListDownloads::append(const QString &path, const QString &peerAddress)
{
    OfferedFile entry{path, peerAddress, QFileInfo(path).canonicalFilePath(), std::nullopt};
    struct stat info {};
    if (!entry.resolvedPath.isEmpty() && ::stat(QFile::encodeName(entry.resolvedPath).constData(), &info) == 0)
        entry.identity = FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
    else
        qCDebug(lcOffer) << "offered path names no file now:" << path;
    m_entries.append(std::move(entry));
}

std::optional<OfferedFile> ListDownloads::match(const QString &name, const QHostAddress &requester) const
{
    if (name.isEmpty() || requester.isNull())
        return std::nullopt;
    for (const OfferedFile &entry : m_entries) {
        if (baseName(entry.path) != name)
            continue;
        if (QHostAddress(entry.peerAddress).isEqual(requester, QHostAddress::TolerantConversion))
            return entry;
    }
    return std::nullopt;
}

} // namespace ryvo
