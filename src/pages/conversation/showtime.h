#pragma once

#include <QDateTime>
#include <QString>

namespace ryvo {

// The time label of a conversation entry (getShowTime), from a stored date-time text
// ("y-M-d HH:mm:ss", local time): the text unchanged when its year is not the current one,
// "M-d HH:mm:ss" for another day of this year, "HH:mm:ss" for today. Calendar fields are
// compared, not elapsed time: 23:59 yesterday shows its day, 00:01 today does not. A text that
// does not parse is shown unchanged.
QString getShowTime(const QString &stored, const QDateTime &now = QDateTime::currentDateTime());

} // namespace ryvo
