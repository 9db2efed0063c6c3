/*
 * Builds the text of a desktop entry that launches a given program, and puts it into or takes it
 * out of the user's configuration folder. setEnabled() gets the content from entry(), which passes
 * the program's path through quotedArgument(). Nothing is cached, so isEnabled() looks at the disk
 * on each call.
 */
#include "common/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace ryvo {

namespace {

// The Exec key quotes an argument holding blanks or any of its reserved characters, and escapes
// within the quotes what the specification of desktop entries says must be.
QString quotedArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument counts as not plain, so it comes out as a pair of quotes instead of
    // vanishing from the command line.
    bool plain = !argument.isEmpty();
    for (const QChar c : argument)
        plain = plain && !reserved.contains(c);
    if (plain)
        return QString(argument).replace(QLatin1Char('%'), QStringLiteral("%%"));
    QString quoted;
    for (const QChar c : argument) {
        // A $ becomes \$ here and \\$ after the doubling below; a backslash ends up as four.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // A backslash is itself escaped once more by the entry's string rules.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString Autostart::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/ryvo.desktop");
}

bool Autostart::isEnabled()
{
    return QFileInfo(entryPath()).isFile();
}

QByteArray Autostart::entry(const QString &program)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=RYVO\n");
    text += QStringLiteral("Comment=Messages and files on the local network\n");
    // The option stays outside the quotes as an argument of its own: /opt/my app/ryvo gives
    // Exec="/opt/my app/ryvo" --hidden.
    text += QStringLiteral("Exec=") + quotedArgument(program) + QStringLiteral(" --hidden\n");
    text += QStringLiteral("Icon=ryvo\n");
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

Result<void> Autostart::setEnabled(bool enabled, const QString &program)
{
    const QString path = entryPath();
    if (!enabled) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return failure(QStringLiteral("cannot remove ") + path);
        return {};
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failure(QStringLiteral("cannot make the folder of ") + path);
    // QSaveFile writes to a temporary file that commit() renames into place, so a failure leaves
    // an earlier entry intact. commit() also fails after a failed write(), which is why the result
    // of write() is not looked at.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString() + QStringLiteral(": ") + path);
    file.write(entry(program));
    if (!file.commit())
        return failure(file.errorString() + QStringLiteral(": ") + path);
    return {};
}

} // namespace ryvo
