#pragma once

#include <QLocale>
#include <QString>

#include <utility>

namespace ryvo {

// The one way a size in bytes is shown to a person, in the window and in the console lines alike:
// binary units (KiB, MiB, GiB, … as 1024-fold steps), one decimal, in the given locale's
// digits; below 1 KiB the exact number of bytes. A value that would round to 1024 of a unit is
// shown in the next unit, so no text reads "1024.0 KiB". A negative size reads as 0 bytes.
QString sizeText(qint64 bytes, const QLocale &locale = QLocale(), int decimals = 1);

// Two sizes that a person compares ("needed" and "free", "this message" and "the most a peer
// takes"): as sizeText, with as many more decimals (up to three) as it takes for two different
// sizes to read differently, and in exact bytes when even that is not enough.
std::pair<QString, QString> distinctSizeTexts(qint64 first, qint64 second, const QLocale &locale = QLocale());

} // namespace ryvo
