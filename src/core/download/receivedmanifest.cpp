/*
 * Turns the bytes of a peer's folder list into a ReceivedManifest or the reason for refusing it.
 * parseFolderManifest() checks byte size, JSON shape and entry count first, then passes each path
 * through safePath() and each number through wholeNumber(). Folders and files claim their
 * case-folded paths in one shared set, and clashes between files and needed folders are looked for
 * once every entry is in, so the order of the list does not matter. The first problem ends the
 * parse, and nothing partial is returned.
 */
#include "download/receivedmanifest.h"

#include "download/safefilename.h"
#include "offer/foldermanifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace ryvo {

namespace {

// Integers a JSON double carries exactly.
constexpr double kMaxExactInteger = 9007199254740992.0;

// A path after checking and cleaning. `local` is the components joined by '/'; they are kept apart
// as well so that the path of each parent can be built from them.
struct SafePath
{
    QString local;
    QStringList components;
};

Result<SafePath> safePath(const QJsonValue &value)
{
    if (!value.isString())
        return failure(QStringLiteral("an entry's path is not a text"));
    const QString remote = value.toString();
    if (remote.isEmpty())
        return failure(QStringLiteral("an entry's path is empty"));
    if (remote.startsWith(QLatin1Char('/')))
        return failure(QStringLiteral("absolute path: ") + remote);
    // split() keeps empty parts, so "a//b" and "a/" each give one and are refused in the loop. The
    // last name counts as a level too: "docs/a.txt" has two.
    const QStringList parts = remote.split(QLatin1Char('/'));
    if (parts.size() > FolderManifest::kMaxDepth)
        return failure(QStringLiteral("path nests deeper than %1 levels: %2").arg(FolderManifest::kMaxDepth).arg(remote));
    SafePath result;
    for (const QString &part : parts) {
        // Tested on the part as sent, because safeFileName() would hide the problem: it strips the
        // dots of ".." and returns "download".
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return failure(QStringLiteral("path leaves its folder or has an empty part: ") + remote);
        if (part.contains(QChar(0)))
            return failure(QStringLiteral("path holds a NUL character: ") + remote);
        // safeFileName() keeps only what follows the last backslash, so "a\b" would shrink to "b"
        // and could clash with a real "b". Replaced first, it becomes "a_b".
        QString keptInside = part;
        keptInside.replace(QLatin1Char('\\'), QLatin1Char('_'));
        result.components.append(safeFileName(keptInside));
    }
    result.local = result.components.join(QLatin1Char('/'));
    // Measured after cleaning, which can change the length, and in bytes, since one character may
    // take several.
    if (result.local.toUtf8().size() > ReceivedManifest::kMaxPathBytes)
        return failure(QStringLiteral("path is too long: ") + remote);
    return result;
}

Result<qint64> wholeNumber(const QJsonValue &value, const QString &path, bool required)
{
    // Only an absent value counts as 0; a null or a text is refused below even when the number is
    // optional.
    if (value.isUndefined() && !required)
        return 0;
    const double number = value.toDouble(-1);
    // The range is tested before the cast, so the cast cannot overflow. The cast drops a fraction:
    // 1.5 becomes 1, which differs from 1.5 and is refused.
    if (!value.isDouble() || number < 0 || number > kMaxExactInteger || number != double(qint64(number)))
        return failure(QStringLiteral("size or time is not a whole number of at least 0: ") + path);
    return qint64(number);
}

} // namespace

Result<ReceivedManifest> parseFolderManifest(QByteArrayView bytes)
{
    if (bytes.size() > FolderManifest::kMaxBytes)
        return failure(QStringLiteral("the folder's list is larger than %1 bytes").arg(FolderManifest::kMaxBytes));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return failure(QStringLiteral("the folder's list is not a JSON object"));
    const QJsonObject object = document.object();
    const QJsonValue filesValue = object.value(QStringLiteral("files"));
    const QJsonValue foldersValue = object.value(QStringLiteral("folders"));
    // "folders" may be left out and then reads as an empty array, but with any other type the list
    // is refused.
    if (!filesValue.isArray() || !(foldersValue.isArray() || foldersValue.isUndefined()))
        return failure(QStringLiteral("the folder's list has no array of files"));
    const QJsonArray files = filesValue.toArray();
    const QJsonArray folders = foldersValue.toArray();
    if (files.size() + folders.size() > FolderManifest::kMaxEntries)
        return failure(QStringLiteral("the folder's list names more than %1 entries").arg(FolderManifest::kMaxEntries));

    ReceivedManifest manifest;
    // Every name taken, case folded; folders needed by some entry, and the files.
    QSet<QString> taken;
    QHash<QString, QString> neededFolders;
    QSet<QString> fileNames;
    QSet<QString> folderNames;
    // Claims a path and notes its parents: "a/b/c.txt" takes that one name and needs "a" and
    // "a/b". Parents do not go into `taken`, so files can share a folder, and a folder may be both
    // listed and needed.
    const auto take = [&](const SafePath &path, const QString &shown) -> Result<void> {
        const QString key = path.local.toCaseFolded();
        if (taken.contains(key))
            return failure(QStringLiteral("two entries of the folder's list land on one name: ") + shown);
        taken.insert(key);
        QString prefix;
        for (qsizetype i = 0; i + 1 < path.components.size(); ++i) {
            prefix += (i ? QStringLiteral("/") : QString()) + path.components.at(i);
            neededFolders.insert(prefix.toCaseFolded(), prefix);
        }
        return {};
    };

    for (const QJsonValue &value : folders) {
        const Result<SafePath> path = safePath(value);
        if (!path)
            return failure(path.error());
        if (const Result<void> ok = take(*path, value.toString()); !ok)
            return failure(ok.error());
        folderNames.insert(path->local.toCaseFolded());
        manifest.folders.append(path->local);
    }
    for (const QJsonValue &value : files) {
        // An entry that is not an object reads as an empty one, whose undefined path safePath()
        // refuses.
        const QJsonObject entry = value.toObject();
        const QJsonValue pathValue = entry.value(QStringLiteral("path"));
        const Result<SafePath> path = safePath(pathValue);
        if (!path)
            return failure(path.error());
        const QString remote = pathValue.toString();
        const Result<qint64> size = wholeNumber(entry.value(QStringLiteral("size")), remote, true);
        if (!size)
            return failure(size.error());
        const Result<qint64> mtime = wholeNumber(entry.value(QStringLiteral("mtime")), remote, false);
        if (!mtime)
            return failure(mtime.error());
        if (const Result<void> ok = take(*path, remote); !ok)
            return failure(ok.error());
        fileNames.insert(path->local.toCaseFolded());
        manifest.totalSize += *size;
        // Tested after each addition: the sum so far is at most 2^50 and one size at most 2^53, so
        // the addition cannot overflow a qint64.
        if (manifest.totalSize > ReceivedManifest::kMaxTotalBytes)
            return failure(QStringLiteral("the folder's list claims more than %1 bytes").arg(ReceivedManifest::kMaxTotalBytes));
        manifest.files.append({remote, path->local, *size, *mtime});
    }
    for (const QString &file : std::as_const(fileNames)) {
        // Files "a" and "a/b" meet here: the second needs "a" as a folder.
        if (neededFolders.contains(file))
            return failure(QStringLiteral("a file of the folder's list stands where a folder is needed: ") + file);
        // `file` is already case folded and ".part" is lower case, so the result can be looked up
        // in the folded sets as it is.
        const QString partial = file + QStringLiteral(".part");
        if (fileNames.contains(partial) || folderNames.contains(partial) || neededFolders.contains(partial))
            return failure(QStringLiteral("an entry of the folder's list stands on another's partial file: ") + partial);
    }
    // Parents first, so that each folder is made inside one that exists.
    for (auto needed = neededFolders.cbegin(); needed != neededFolders.cend(); ++needed) {
        // A folder both listed and needed is in the manifest already; adding it again would list
        // it twice.
        if (!folderNames.contains(needed.key()))
            manifest.folders.append(needed.value());
    }
    // The number of '/' is the depth: "a" has 0 and comes before "a/b" with 1. The order within
    // one depth is left open, as no folder there can hold another.
    std::sort(manifest.folders.begin(), manifest.folders.end(),
              [](const QString &a, const QString &b) { return a.count(QLatin1Char('/')) < b.count(QLatin1Char('/')); });
    return manifest;
}

} // namespace ryvo
