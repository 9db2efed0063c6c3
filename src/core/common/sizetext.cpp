/*
 * Turns byte counts into text: exact bytes below 1024, otherwise a value scaled to a binary unit.
 * sizeText() formats one size at a given precision; distinctSizeTexts() calls it with rising
 * precision until two sizes read differently, and falls back on exact bytes.
 */
#include "common/sizetext.h"

#include <array>
#include <cmath>

namespace ryvo {

namespace {

constexpr std::array<const char *, 6> kUnits{"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
constexpr int kMaxDecimals = 3;

QString bytesText(qint64 bytes, const QLocale &locale)
{
    // Qt's own text below a KiB, where it stays in bytes, so the word follows Qt's translation.
    if (bytes < 1024)
        return locale.formattedDataSize(bytes, 0, QLocale::DataSizeIecFormat);
    return locale.toString(bytes) + QStringLiteral(" bytes");
}

} // namespace

QString sizeText(qint64 bytes, const QLocale &locale, int decimals)
{
    if (bytes < 1024)
        return bytesText(std::max<qint64>(0, bytes), locale);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const double step = std::pow(10.0, decimals);
    double value = double(bytes);
    std::size_t unit = 0;
    value /= 1024.0;
    // The rounded value decides: 1048575 bytes is 1023.999 KiB, which one decimal would show as
    // 1024.0, so it moves on to 1.0 MiB.
    while (unit + 1 < kUnits.size() && std::round(value * step) / step >= 1024.0) {
        value /= 1024.0;
        ++unit;
    }
    return locale.toString(value, 'f', decimals) + QLatin1Char(' ') + QLatin1String(kUnits[unit]);
}

std::pair<QString, QString> distinctSizeTexts(qint64 first, qint64 second, const QLocale &locale)
{
    if (first == second)
        return {sizeText(first, locale), sizeText(second, locale)};
    std::pair<QString, QString> texts;
    // For example, 1572864 and 1576960 both read 1.5 MiB; three decimals part them as 1.500 and
    // 1.504.
    for (int decimals = 1; decimals <= kMaxDecimals && texts.first == texts.second; ++decimals)
        texts = {sizeText(first, locale, decimals), sizeText(second, locale, decimals)};
    if (texts.first == texts.second)
        texts = {bytesText(first, locale), bytesText(second, locale)};
    return texts;
}

} // namespace ryvo
