#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ryvo {

// What a copy says about a folder it offers, before the peer fetches any file of it: every
// regular file with its path relative to the folder ('/' between components), its size in bytes
// and its modification time (milliseconds since the epoch), and every folder under it, so that
// empty ones arrive too. Symbolic links, devices and FIFOs are left out and never followed.
//
// On the wire it is one JSON object, {"files":[{"path","size","mtime"}…],"folders":[path…]},
// served over the secure file channel under the folder's offered name followed by '/'; each file
// is then fetched under that name followed by its path.
struct FolderManifest
{
    struct File
    {
        QString path;
        qint64 size = 0;
        qint64 mtimeMs = 0;
    };

    QList<File> files;
    QStringList folders;

    // The limits both sides keep: a copy offers no larger list, and refuses a larger one.
    static constexpr qsizetype kMaxEntries = 100'000;
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;
    static constexpr int kMaxDepth = 32;

    qint64 totalSize() const;
    QByteArray toJson() const;
};

// Walks the folder at `root` (links not followed). Fails when it cannot be read or holds more
// than kMaxEntries entries or deeper than kMaxDepth. Reads the file system: runs where waiting
// for the disk is allowed.
Result<FolderManifest> buildFolderManifest(const QString &root);

} // namespace ryvo
