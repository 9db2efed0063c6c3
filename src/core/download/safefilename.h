#pragma once

#include <QSet>
#include <QString>

namespace ryvo {

// The longest file name written into the download folder, in UTF-8 bytes, before " (N)" and
// ".part" are added: file systems allow 255.
inline constexpr qsizetype kMaxFileNameBytes = 200;

// A name under which a file named by a peer can be stored in the download folder: its last
// path component only (after '/' or '\\'), without leading dots or the blanks and dots at its
// end, control and format characters and the characters Windows forbids replaced by '_', a
// device name of Windows (CON, NUL, COM1, ...) prefixed with '_', cut to kMaxFileNameBytes
// keeping a short extension. Never empty and never "." or "..".
QString safeFileName(const QString &offered);

// "name.ext", or "name (1).ext", "name (2).ext", ...: the first of these for which neither the
// file nor its partial file ("<name>.part") exists in `folder` and that is not in `taken`
// (names promised to downloads still under way).
QString unusedFileName(const QString &folder, const QString &name, const QSet<QString> &taken);

// The partial file of a download stored as `path`.
QString partialPath(const QString &path);

} // namespace ryvo
