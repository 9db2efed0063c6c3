#include "offer/offerrequesthandler.h"

#include "common/console.h"
#include "offer/byterange.h"
#include "offer/foldermanifest.h"
#include "offer/listdownloads.h"
#include "offer/logging.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace ryvo {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The offered file is no longer there (deleted, or another file or a link put in its place),
// or is empty: the peer can do nothing about it, unlike a 403, which says that the name is not
// offered to it.
constexpr int kGone = 404;

// Names that could reach outside the offered file itself are refused before the list is
// searched; "\\" matters because it separates folders for peers on Windows.
bool isPlainFileName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

// The answer for the regular file `file` (whose status is `info`) offered as `name`: 404 when it
// is empty, else 200, 206 or 416 by the range asked for.
OfferAnswer withFile(OfferAnswer result, UniqueFd file, const struct stat &info, const QString &name,
                     const QString &resolvedPath, const std::optional<QByteArray> &range,
                     const std::optional<QByteArray> &ifRange)
{
    if (info.st_size == 0) {
        result.status = kGone;
        return result;
    }
    result.size = info.st_size;
    result.name = name;
    result.resolvedPath = resolvedPath;
    result.lastModified = httpDate(QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec, QTimeZone::utc()));
    const ByteRange asked = range && (!ifRange || ifRangeMatches(*ifRange, result.lastModified))
        ? parseByteRange(*range, result.size)
        : ByteRange{};
    switch (asked.kind) {
    case ByteRange::Kind::Ignored:
        result.status = 200;
        result.length = result.size;
        break;
    case ByteRange::Kind::Satisfiable:
        result.status = 206;
        result.first = asked.first;
        result.length = asked.length();
        break;
    case ByteRange::Kind::Unsatisfiable:
        result.status = 416;
        return result;
    }
    result.file = std::move(file);
    return result;
}

} // namespace

std::optional<QString> OfferRequestHandler::requestedName(QByteArrayView target)
{
    // A request in absolute form ("http://host:port/name", as sent to proxies) names the same
    // resource as its path.
    if (!target.startsWith('/')) {
        const qsizetype scheme = target.indexOf("://");
        if (scheme > 0) {
            const qsizetype path = target.indexOf('/', scheme + 3);
            target = path < 0 ? QByteArrayView("/") : target.sliced(path);
        }
    }
    if (target.isEmpty())
        return QString();
    const QByteArrayView encoded = target.sliced(1);
    QByteArray bytes;
    bytes.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c != '%') {
            bytes.append(c);
            continue;
        }
        if (i + 2 >= encoded.size())
            return std::nullopt;
        const int high = hexValue(encoded[i + 1]);
        const int low = hexValue(encoded[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    // A name that starts with U+FEFF keeps it: the downloader encodes the offered name whole, so
    // dropping it as a byte order mark would ask for another name.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString name = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return name;
}

OfferAnswer OfferRequestHandler::answer(QByteArrayView target, const QHostAddress &requester,
                                        const std::optional<QByteArray> &range,
                                        const std::optional<QByteArray> &ifRange, bool secure) const
{
    OfferAnswer result;
    const std::optional<QString> name = requestedName(target);
    console(QStringLiteral("get file ")
            + (name ? *name : QString::fromUtf8(target.isEmpty() ? target : target.sliced(1))));
    if (name && secure && name->contains(QLatin1Char('/')) && !name->startsWith(QLatin1Char('/')))
        return answerInFolder(*name, requester, range, ifRange);
    if (!name || !isPlainFileName(*name)) {
        qCDebug(lcOffer) << "refused request target" << target.toByteArray() << "from" << requester;
        return result;
    }

    const std::optional<OfferedFile> offered = m_downloads.match(*name, requester);
    if (!offered)
        return result;
    for (const OfferedFile &entry : m_downloads.entries())
        console(QStringLiteral("list downloads ") + entry.path);

    if (!offered->identity) {
        qCDebug(lcOffer) << "offered path named no file when it was offered:" << offered->path;
        return result;
    }
    // O_NONBLOCK keeps a FIFO put in the file's place from blocking the event loop on open;
    // O_NOFOLLOW and the identity check keep a file put in its place from being served.
    const QByteArray nativePath = QFile::encodeName(offered->resolvedPath);
    UniqueFd file(::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!file.isValid()) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            qCDebug(lcOffer) << "offered file is gone:" << offered->path;
            result.status = kGone;
        } else if (error == ELOOP) {
            qCWarning(lcOffer) << "offered file was replaced by a symbolic link:" << offered->path;
            result.status = kGone;
        } else {
            qCWarning(lcOffer) << "cannot open offered file" << offered->path << std::strerror(error);
        }
        return result;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        qCWarning(lcOffer) << "offered path is not a readable regular file:" << offered->path;
        return result;
    }
    if (FileIdentity{quint64(info.st_dev), quint64(info.st_ino)} != *offered->identity) {
        qCWarning(lcOffer) << "offered file was replaced by another file:" << offered->path;
        result.status = kGone;
        return result;
    }
    if (offered->kept
        && (info.st_size != offered->size
            || qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec != offered->mtimeNs)) {
        qCInfo(lcOffer) << "offered file changed since it was offered before the restart:" << offered->path;
        result.status = kGone;
        return result;
    }
    return withFile(std::move(result), std::move(file), info, *name, offered->resolvedPath, range, ifRange);
}


OfferAnswer OfferRequestHandler::answerInFolder(const QString &name, const QHostAddress &requester,
                                                const std::optional<QByteArray> &range,
                                                const std::optional<QByteArray> &ifRange) const
{
    OfferAnswer result;
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    const QString folderName = name.left(slash);
    const QString inside = name.sliced(slash + 1);
    const QStringList parts = inside.isEmpty() ? QStringList() : inside.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            qCWarning(lcOffer) << "refused folder request" << name << "from" << requester;
            return result;
        }
    }
    if (parts.size() > FolderManifest::kMaxDepth)
        return result;
    const std::optional<OfferedFile> offered = m_downloads.match(folderName, requester);
    if (!offered)
        return result;
    for (const OfferedFile &entry : m_downloads.entries())
        console(QStringLiteral("list downloads ") + entry.path);
    if (!offered->identity)
        return result;

    UniqueFd folder(::open(QFile::encodeName(offered->resolvedPath).constData(),
                           O_RDONLY | O_CLOEXEC | O_DIRECTORY | O_NOFOLLOW));
    struct stat info {};
    if (!folder.isValid() || ::fstat(folder.get(), &info) != 0
        || FileIdentity{quint64(info.st_dev), quint64(info.st_ino)} != *offered->identity) {
        qCWarning(lcOffer) << "offered folder is gone or was replaced:" << offered->path;
        result.status = kGone;
        return result;
    }

    if (parts.isEmpty()) {
        const Result<FolderManifest> manifest = buildFolderManifest(offered->resolvedPath);
        if (!manifest) {
            qCWarning(lcOffer) << "cannot list offered folder:" << manifest.error();
            return result;
        }
        const QByteArray bytes = manifest->toJson();
        // The list goes out the way a file does, from a descriptor, so that it is streamed and
        // bounded like any answer.
        UniqueFd list(::memfd_create("folder-list", MFD_CLOEXEC));
        if (!list.isValid() || ::write(list.get(), bytes.constData(), size_t(bytes.size())) != bytes.size()
            || ::fstat(list.get(), &info) != 0) {
            qCWarning(lcOffer) << "cannot hold the list of offered folder" << offered->path << std::strerror(errno);
            return result;
        }
        // A list is always sent whole: it is small, and asked for again in full after a cut.
        return withFile(std::move(result), std::move(list), info, name, offered->resolvedPath + QLatin1Char('/'),
                        std::nullopt, std::nullopt);
    }

    // One component at a time from the folder: a link anywhere on the way ends the walk.
    UniqueFd at = std::move(folder);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | (last ? O_NONBLOCK : O_DIRECTORY);
        UniqueFd next(::openat(at.get(), QFile::encodeName(parts.at(i)).constData(), flags));
        if (!next.isValid()) {
            const int error = errno;
            qCDebug(lcOffer) << "cannot open" << name << "in offered folder:" << std::strerror(error);
            if (error == ENOENT || error == ENOTDIR || error == ELOOP)
                result.status = kGone;
            return result;
        }
        at = std::move(next);
    }
    if (::fstat(at.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        qCDebug(lcOffer) << "not a regular file in offered folder:" << name;
        result.status = kGone;
        return result;
    }
    return withFile(std::move(result), std::move(at), info, name, offered->resolvedPath + QLatin1Char('/') + inside,
                    range, ifRange);
}

} // namespace ryvo
