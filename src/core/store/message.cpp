#include "store/message.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

namespace ryvo {

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}


// Qt SQL binds a null QString as SQL NULL; every column but id must hold a text, even an empty one.
QString nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

ColumnValues Message::toMapForInsert() const
{
    return {
        {QStringLiteral("sourceName"), nonNull(sourceName)},
        {QStringLiteral("ipAddress"), nonNull(ipAddress)},
        {QStringLiteral("datetime"), dateTimeText(QDateTime::currentDateTime())},
        {QStringLiteral("content"), nonNull(content)},
        {QStringLiteral("type"), nonNull(type)},
        {QStringLiteral("status"), nonNull(status)},
        {QStringLiteral("destIP"), nonNull(destIP)},
    };
}

std::optional<Message> Message::fromRecord(const QSqlRecord &record)
{
    Message message;
    const std::pair<const char *, QString *> columns[] = {
        {"ipAddress", &message.ipAddress}, {"sourceName", &message.sourceName},
        {"content", &message.content},     {"type", &message.type},
        {"datetime", &message.datetime},   {"status", &message.status},
        {"destIP", &message.destIP},
    };
    for (const auto &[name, field] : columns) {
        const int index = record.indexOf(QLatin1String(name));
        if (index < 0 || record.isNull(index))
            return std::nullopt;
        *field = record.value(index).toString();
    }
    return message;
}

QString dateTimeText(const QDateTime &dt)
{
    // Built by hand: Qt's "yyyy" pads the year to four digits, and the text must not follow the
    // user's locale.
    const QDateTime local = dt.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return QString::number(date.year()) + QLatin1Char('-') + QString::number(date.month())
           + QLatin1Char('-') + QString::number(date.day()) + QLatin1Char(' ')
           + twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute())
           + QLatin1Char(':') + twoDigits(time.second());
}

std::optional<QDateTime> parseDateTimeText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "\\A([0-9]{1,9})-([0-9]{1,2})-([0-9]{1,2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})\\z"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime result(date, time, Qt::LocalTime);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace ryvo
