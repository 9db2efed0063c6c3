#include "offer/listdownloads.h"

#include <QFileInfo>

namespace ryvo {

void ListDownloads::append(const QString &path, const QString &peerAddress)
{
    m_entries.append(OfferedFile{path, peerAddress});
}

std::optional<OfferedFile> ListDownloads::match(const QString &name, const QHostAddress &requester) const
{
    if (name.isEmpty() || requester.isNull())
        return std::nullopt;
    for (const OfferedFile &entry : m_entries) {
        if (QFileInfo(entry.path).fileName() != name)
            continue;
        if (QHostAddress(entry.peerAddress).isEqual(requester, QHostAddress::TolerantConversion))
            return entry;
    }
    return std::nullopt;
}

} // namespace ryvo
