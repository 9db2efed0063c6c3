/*
 * Shortens a stored date-time text to the parts a reader needs, by comparing its calendar fields
 * with those of the given moment.
 */
#include "pages/conversation/showtime.h"

#include "store/message.h"

#include <QLocale>

namespace ryvo {

QString getShowTime(const QString &stored, const QDateTime &now)
{
    const std::optional<QDateTime> parsed = parseDateTimeText(stored);
    if (!parsed)
        return stored;
    const QDate day = parsed->date();
    const QDate today = now.date();
    if (day.year() != today.year())
        return stored;
    // The C locale keeps the digits ASCII whatever the user's locale.
    const QLocale c = QLocale::c();
    // The year is known to match here, so month and day alone tell today from another day.
    if (day.month() != today.month() || day.day() != today.day())
        return c.toString(*parsed, QStringLiteral("M-d HH:mm:ss"));
    return c.toString(*parsed, QStringLiteral("HH:mm:ss"));
}

} // namespace ryvo
