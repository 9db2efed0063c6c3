#include "store/message.h"

#include "common/basename.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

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

// Column names in the order of MessageRowReader::m_columns.
constexpr const char *kReadColumns[] = {"sourceName", "ipAddress", "destIP", "type", "content", "status", "datetime"};

template<typename Row>
std::optional<Message> readRow(const Row &row, const std::array<int, 7> &columns)
{
    for (const int index : columns) {
        if (index < 0 || row.isNull(index))
            return std::nullopt;
    }
    return Message{row.value(columns[0]).toString(), row.value(columns[1]).toString(),
                   row.value(columns[2]).toString(), row.value(columns[3]).toString(),
                   row.value(columns[4]).toString(), row.value(columns[5]).toString(),
                   row.value(columns[6]).toString()};
}

// dateTimeText of the current local time.
QString currentDateTimeText()
{
    // Each conversion to local time asks the C library, which looks at /etc/localtime again every
    // time; a received message needs the text twice (its record, then its insert). The text
    // changes only with the second, so it is made once per second of wall time on each thread.
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local QString text;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 thisSecond = now >= 0 ? now / 1000 : (now - 999) / 1000;
    if (thisSecond != second) {
        text = dateTimeText(QDateTime::fromMSecsSinceEpoch(thisSecond * 1000));
        second = thisSecond;
    }
    return text;
}

} // namespace

Message Message::received(const QString &senderAddress, const QString &type, const QString &content)
{
    Message message;
    message.ipAddress = senderAddress;
    message.type = type;
    message.content = content;
    message.datetime = currentDateTimeText();
    if (type == QLatin1String(kFileOfferType))
        message.sourceName = baseName(content);
    message.status = QStringLiteral("0");
    return message;
}

Message Message::sent(const QString &peerAddress, const QString &type, const QString &content)
{
    Message message;
    message.content = content;
    message.type = type;
    message.status = QStringLiteral("0");
    message.destIP = peerAddress;
    message.datetime = currentDateTimeText();
    return message;
}

QString Message::preview() const
{
    if (type == QLatin1String(kTextType))
        return content;
    return QStringLiteral("File ") + baseName(content, TrailingSeparators::Ignored);
}

ColumnValues Message::toMapForInsert() const
{
    return {
        {QStringLiteral("sourceName"), nonNull(sourceName)},
        {QStringLiteral("ipAddress"), nonNull(ipAddress)},
        {QStringLiteral("datetime"), currentDateTimeText()},
        {QStringLiteral("content"), nonNull(content)},
        {QStringLiteral("type"), nonNull(type)},
        {QStringLiteral("status"), nonNull(status)},
        {QStringLiteral("destIP"), nonNull(destIP)},
    };
}

std::optional<Message> Message::fromRecord(const QSqlRecord &record)
{
    return MessageRowReader(record).read(record);
}

MessageRowReader::MessageRowReader(const QSqlRecord &columns)
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i] = columns.indexOf(QLatin1String(kReadColumns[i]));
}

std::optional<Message> MessageRowReader::read(const QSqlQuery &row) const
{
    return readRow(row, m_columns);
}

std::optional<Message> MessageRowReader::read(const QSqlRecord &row) const
{
    return readRow(row, m_columns);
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
