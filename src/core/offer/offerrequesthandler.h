#pragma once

#include "offer/uniquefd.h"

#include <QByteArrayView>
#include <QHostAddress>
#include <QString>

#include <optional>

namespace ryvo {

class ListDownloads;

// What the file offer server answers to one request. For status 200 and 206, `file` is open
// for reading and `size` is its length in bytes at the time it was opened; the body is the
// `length` bytes from `first` (the whole file for 200). For 416, `size` is the file's length.
// `lastModified` is the file's modification time as an HTTP date (200 and 206).
struct OfferAnswer
{
    int status = 403;
    UniqueFd file;
    qint64 size = 0;
    qint64 first = 0;
    qint64 length = 0;
    QByteArray lastModified;
    // The requested name and the offered file's path, symbolic links resolved (200, 206).
    QString name;
    QString resolvedPath;
};

// Decides the answer to a request for an offered file from its raw request target and the
// address it came from: 403 when the name is not offered to that address (or cannot be
// decoded, or names a folder) or the file cannot be read, 404 when the offered file is gone
// (deleted, or replaced by another file or a link) or empty, 200 with the opened file otherwise. A single byte range (`range`, the Range header's
// value) turns the 200 into 206 with those bytes, or into 416 when it starts past the end; a
// range the server does not handle, or an If-Range that names another version of the file,
// leaves the 200. Prints the "get file " and "list downloads "
// console lines. Reads the list only; runs on the event loop thread.
class OfferRequestHandler
{
public:
    explicit OfferRequestHandler(const ListDownloads &downloads) : m_downloads(downloads) {}

    // The requested name: the target's path and query without the leading '/', percent escapes
    // decoded as UTF-8, '+' kept as is. Empty when a percent escape is malformed or the bytes
    // are not UTF-8.
    static std::optional<QString> requestedName(QByteArrayView target);

    OfferAnswer answer(QByteArrayView target, const QHostAddress &requester,
                       const std::optional<QByteArray> &range = std::nullopt,
                       const std::optional<QByteArray> &ifRange = std::nullopt, bool secure = false) const;

private:
    // A name "<folder>/…" on the secure channel: "<folder>/" is the folder's list
    // (FolderManifest), "<folder>/<path>" a regular file under it, reached without following a
    // link at any step. Folders are never served on the plain port.
    OfferAnswer answerInFolder(const QString &name, const QHostAddress &requester,
                               const std::optional<QByteArray> &range, const std::optional<QByteArray> &ifRange) const;

    const ListDownloads &m_downloads;
};

} // namespace ryvo
