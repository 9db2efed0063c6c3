/*
 * Keeps the offers in the order they were made and finds them by base name and requester. append()
 * records what the path names at that moment, while appendKept() takes over an earlier record;
 * both lookups scan the same list, from opposite ends, and return copies.
 */
#include "offer/listdownloads.h"

#include "common/basename.h"
#include "offer/logging.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace ryvo {

namespace {

// The name comes from the path as offered, not the resolved one, so a link is found under its own
// name.
bool offeredTo(const OfferedFile &entry, const QString &name, const QHostAddress &requester)
{
    return baseName(entry.path) == name
        && QHostAddress(entry.peerAddress).isEqual(requester, QHostAddress::TolerantConversion);
}

} // namespace

void ListDownloads::append(const QString &path, const QString &peerAddress, qint64 messageId)
{
    // canonicalFilePath() is empty when nothing exists at the path; the entry is still appended,
    // without identity and with size -1.
    OfferedFile entry{path, peerAddress, QFileInfo(path).canonicalFilePath(), std::nullopt, messageId};
    struct stat info {};
    if (!entry.resolvedPath.isEmpty() && ::stat(QFile::encodeName(entry.resolvedPath).constData(), &info) == 0) {
        entry.identity = FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
        entry.size = info.st_size;
        entry.mtimeNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    } else
        qCDebug(lcOffer) << "offered path names no file now:" << path;
    m_entries.append(std::move(entry));
}

void ListDownloads::appendKept(OfferedFile entry)
{
    entry.kept = true;
    m_entries.append(std::move(entry));
}

std::optional<OfferedFile> ListDownloads::match(const QString &name, const QHostAddress &requester) const
{
    // A peerAddress that does not parse becomes a null address, so a null requester is turned away
    // before any comparison.
    if (name.isEmpty() || requester.isNull())
        return std::nullopt;
    for (const OfferedFile &entry : m_entries) {
        if (offeredTo(entry, name, requester))
            return entry;
    }
    return std::nullopt;
}

std::optional<OfferedFile> ListDownloads::newestMatch(const QString &name, const QHostAddress &requester) const
{
    if (name.isEmpty() || requester.isNull())
        return std::nullopt;
    // After offers of /a/x.txt and then /b/x.txt to one peer, this finds /b/x.txt where match()
    // finds /a/x.txt.
    for (auto entry = m_entries.crbegin(); entry != m_entries.crend(); ++entry) {
        if (offeredTo(*entry, name, requester))
            return *entry;
    }
    return std::nullopt;
}

} // namespace ryvo
