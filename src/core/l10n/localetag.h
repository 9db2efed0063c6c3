#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace ryvo {

// A locale as the pages hand it to the texts: a language code and, when known, a script and a
// country code. Unlike QLocale it can say "English with no country" and tell an absent country
// code from an empty one, which the choice of the locale's name depends on.
struct LocaleTag
{
    QString languageCode;
    std::optional<QString> scriptCode;
    std::optional<QString> countryCode;

    // Language and country of a QLocale, and its script where that is not the one the language
    // and country imply.
    static LocaleTag fromQLocale(const QLocale &locale);

    // The non-empty subtags joined by "_": "en", "en_US", "sr_Latn_RS".
    QString toString() const;

    // The language code in its normal form: an ISO 639 code Qt knows (two-letter, three-letter or
    // legacy) as the code Qt writes for that language ("eng" and "EN" give "en"); other codes in
    // lower case.
    static QString normalizedLanguageCode(const QString &code);

    bool operator==(const LocaleTag &other) const = default;
};

} // namespace ryvo
