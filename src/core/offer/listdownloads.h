#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <optional>

namespace ryvo {

// Which file an offered path named when it was offered: a file put in its place later (renamed
// over it, or a symbolic link) is a different file and is not served.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// One offered file: its full path on this device as offered, the address of the peer it was
// offered to, and, when the file existed at offer time, the path with every symbolic link
// resolved and the file's identity then; `messageId` is the history row of the offer (0 when
// not known).
struct OfferedFile
{
    QString path;
    QString peerAddress;
    QString resolvedPath;
    std::optional<FileIdentity> identity;
    qint64 messageId = 0;
    // The file's size and modification time (nanoseconds since the epoch) when it was offered.
    qint64 size = -1;
    qint64 mtimeNs = 0;
    // Offered before this run: served only while its size and modification time are unchanged.
    bool kept = false;
};

// The program's list of offered files (listDownloads). main owns the one instance and hands it
// by reference to the home state, which appends, and to the file offer server, which reads.
// Entries are only ever appended: never removed or reordered, and the same path may stand in it
// more than once. The file system is looked at once per append, to record which file the path
// names. Lives on the event loop thread.
class ListDownloads
{
public:
    void append(const QString &path, const QString &peerAddress, qint64 messageId = 0);
    // An offer of an earlier run, as it was recorded then (kept is set).
    void appendKept(OfferedFile entry);
    const QList<OfferedFile> &entries() const { return m_entries; }

    // The first entry whose base name is exactly `name` (case counts) and that was offered to
    // `requester`. Addresses compare as addresses, so an IPv4-mapped IPv6 requester matches the
    // dotted IPv4 peer it stands for.
    std::optional<OfferedFile> match(const QString &name, const QHostAddress &requester) const;
    // The last entry offered to `requester` under the base name `name`: the offer its peer saw
    // last, to which a fetch of that name is credited.
    std::optional<OfferedFile> newestMatch(const QString &name, const QHostAddress &requester) const;

private:
    QList<OfferedFile> m_entries;
};

} // namespace ryvo
