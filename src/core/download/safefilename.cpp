#include "download/safefilename.h"

#include "common/basename.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ryvo {

namespace {

constexpr qsizetype kMaxExtensionChars = 16;

bool isForbidden(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    return QStringView(u"<>:\"/\\|?*").contains(c);
}

// Cuts `text` to at most `bytes` UTF-8 bytes without splitting a character.
QString cutToUtf8Bytes(const QString &text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const qsizetype size = text.mid(i, units).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        i += units;
    }
    return text.left(i);
}

QString trimmedEnd(QString text)
{
    while (!text.isEmpty() && (text.back() == QLatin1Char('.') || text.back().isSpace()))
        text.chop(1);
    return text;
}

// `name` cut to kMaxFileNameBytes, keeping a short extension.
QString cutToLimit(const QString &name)
{
    if (name.toUtf8().size() <= kMaxFileNameBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 && name.size() - dot <= kMaxExtensionChars ? name.mid(dot) : QString();
    const QString stem = name.left(name.size() - extension.size());
    return trimmedEnd(cutToUtf8Bytes(stem, kMaxFileNameBytes - extension.toUtf8().size())) + extension;
}

bool isDeviceName(const QString &name)
{
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

} // namespace

QString safeFileName(const QString &offered)
{
    QString name = baseNameOnAnySystem(offered);

    QString cleaned;
    cleaned.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, name.at(i + 1));
            const QChar::Category category = QChar::category(code);
            if (category == QChar::Other_Format || category == QChar::Other_NotAssigned
                || category == QChar::Other_PrivateUse) {
                cleaned += QLatin1Char('_');
            } else {
                cleaned += c;
                cleaned += name.at(i + 1);
            }
            ++i;
            continue;
        }
        cleaned += isForbidden(c) ? QLatin1Char('_') : c;
    }
    name = cleaned;
    // Leading dots would hide the file (or name "." and ".."); a leading blank is easy to miss.
    while (!name.isEmpty() && (name.front() == QLatin1Char('.') || name.front().isSpace()))
        name.remove(0, 1);
    name = trimmedEnd(name);

    // The cut comes first: it drops the blanks and dots it leaves at the end, which can leave a
    // device name ("CON" followed by blanks). The mark may need a second cut, after which the
    // name starts with it and can no longer be one.
    name = cutToLimit(name);
    if (isDeviceName(name))
        name = cutToLimit(QLatin1Char('_') + name);
    if (name.isEmpty() || name.front() == QLatin1Char('.'))
        name.prepend(QStringLiteral("download"));
    return name;
}

QString unusedFileName(const QString &folder, const QString &name, const QSet<QString> &taken)
{
    const QDir dir(folder);
    const auto isFree = [&](const QString &candidate) {
        // exists() follows links: a dangling link still holds the name.
        const QFileInfo file(dir.filePath(candidate));
        const QFileInfo partial(partialPath(dir.filePath(candidate)));
        return !taken.contains(candidate) && !file.exists() && !file.isSymLink() && !partial.exists()
            && !partial.isSymLink();
    };
    if (isFree(name))
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const QString stem = name.left(name.size() - extension.size());
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
        if (isFree(candidate))
            return candidate;
    }
}

QString partialPath(const QString &path)
{
    return path + QStringLiteral(".part");
}

} // namespace ryvo
