#pragma once

#include "common/result.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace ryvo {

// A peer's list of the folder it offers (FolderManifest on its side), checked and made safe to
// write under a folder of this device: every path is relative, has between one and
// FolderManifest::kMaxDepth components, none of them empty, "." or ".." or holding a NUL, and
// each component is made a safe file name (safeFileName, with '\\' kept inside it as '_'). Two
// entries that would land on the same name (case not counted, for file systems that ignore it),
// a file that would stand where another entry needs a folder, and a file whose partial file
// ("<path>.part") would stand on another entry are refused, as are sizes that are negative or
// add up past kMaxTotalBytes. `remote` is what the peer is asked for; `local` the path written.
struct ReceivedManifest
{
    struct File
    {
        QString remote;
        QString local;
        qint64 size = 0;
        qint64 mtimeMs = 0;
    };

    // Far above any disk: a list that claims more lies, and its sum could overflow.
    static constexpr qint64 kMaxTotalBytes = qint64(1) << 50;
    // What one path may take in UTF-8 bytes once made safe, below the system's 4096.
    static constexpr qsizetype kMaxPathBytes = 3000;

    QList<File> files;
    // Made safe too, each listed before anything under it.
    QStringList folders;
    qint64 totalSize = 0;
};

// A pure function of the bytes: the reason, for a person, when they are refused.
Result<ReceivedManifest> parseFolderManifest(QByteArrayView bytes);

} // namespace ryvo
