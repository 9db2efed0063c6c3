#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <optional>

namespace ryvo {

// One offered file: its full path on this device and the address of the peer it was offered to.
struct OfferedFile
{
    QString path;
    QString peerAddress;
};

// The program's list of offered files (listDownloads). main owns the one instance and hands it
// by reference to the home state, which appends, and to the file offer server, which reads.
// Entries are only ever appended: never removed, reordered or checked against the file system,
// and the same path may stand in it more than once. Lives on the event loop thread.
class ListDownloads
{
public:
    void append(const QString &path, const QString &peerAddress);
    const QList<OfferedFile> &entries() const { return m_entries; }

    // The first entry whose base name is exactly `name` (case counts) and that was offered to
    // `requester`. Addresses compare as addresses, so an IPv4-mapped IPv6 requester matches the
    // dotted IPv4 peer it stands for.
    std::optional<OfferedFile> match(const QString &name, const QHostAddress &requester) const;

private:
    QList<OfferedFile> m_entries;
};

} // namespace ryvo
