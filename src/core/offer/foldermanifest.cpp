/*
 * Turns a folder on disk into a list of its files and subfolders, and that list into compact JSON.
 * buildFolderManifest() walks the tree once and returns either the full list or a failure, not a
 * partial list. Its last step serializes the result with toJson(), so the byte limit is measured
 * on real output.
 */
#include "offer/foldermanifest.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ryvo {

qint64 FolderManifest::totalSize() const
{
    qint64 total = 0;
    for (const File &file : files)
        total += file.size;
    return total;
}

QByteArray FolderManifest::toJson() const
{
    QJsonArray fileArray;
    for (const File &file : files)
        fileArray.append(QJsonObject{{QStringLiteral("path"), file.path},
                                     {QStringLiteral("size"), file.size},
                                     {QStringLiteral("mtime"), file.mtimeMs}});
    return QJsonDocument(QJsonObject{{QStringLiteral("files"), fileArray},
                                     {QStringLiteral("folders"), QJsonArray::fromStringList(folders)}})
        .toJson(QJsonDocument::Compact);
}

Result<FolderManifest> buildFolderManifest(const QString &root)
{
    const QFileInfo rootInfo(root);
    // isDir() looks through a link, so a root that is itself a link to a folder needs the separate
    // isSymLink() test.
    if (!rootInfo.isDir() || rootInfo.isSymLink() || !rootInfo.isReadable())
        return failure(QStringLiteral("not a readable folder: ") + root);
    const QDir base(rootInfo.absoluteFilePath());
    FolderManifest manifest;
    // Without FollowSymlinks the walk does not descend into a linked folder, and NoSymLinks
    // leaves links out of the list altogether.
    QDirIterator walk(base.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo entry = walk.fileInfo();
        const QString relative = base.relativeFilePath(entry.absoluteFilePath());
        // Depth is the number of path components: "a/b/c" has two slashes and counts as 3. An
        // entry at 32 passes, one at 33 fails the whole walk.
        if (relative.count(QLatin1Char('/')) + 1 > FolderManifest::kMaxDepth)
            return failure(QStringLiteral("folder nests deeper than %1 levels: %2").arg(FolderManifest::kMaxDepth).arg(root));
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            manifest.folders.append(relative);
        else if (entry.isFile()) {
            // One unreadable file fails the whole folder, so the list has no silent gap.
            if (!entry.isReadable())
                return failure(QStringLiteral("not a readable regular file: ") + entry.absoluteFilePath());
            manifest.files.append({relative, entry.size(), entry.lastModified().toMSecsSinceEpoch()});
        }
        // Checked after each append, so the walk stops at entry 100,001 instead of growing the
        // lists further.
        if (manifest.files.size() + manifest.folders.size() > FolderManifest::kMaxEntries)
            return failure(QStringLiteral("folder holds more than %1 entries: %2").arg(FolderManifest::kMaxEntries).arg(root));
    }
    // The entry limit does not bound the bytes: 100,000 entries of 200 bytes make 20,000,000,
    // above the 16,777,216 allowed.
    const QByteArray bytes = manifest.toJson();
    if (bytes.size() > FolderManifest::kMaxBytes)
        return failure(QStringLiteral("folder's list of files is larger than %1 bytes: %2").arg(FolderManifest::kMaxBytes).arg(root));
    return manifest;
}

} // namespace ryvo
