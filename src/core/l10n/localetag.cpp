#include "l10n/localetag.h"

namespace ryvo {

LocaleTag LocaleTag::fromQLocale(const QLocale &locale)
{
    LocaleTag tag;
    tag.languageCode = QLocale::languageToCode(locale.language());
    // Qt fills in the likely script; it is part of the name only where it is not the one the
    // language and country imply, as in the short BCP 47 name (sr-Latn-RS, but en-US and zh-TW).
    const QString script = QLocale::scriptToCode(locale.script());
    if (!script.isEmpty() && locale.bcp47Name().split(QLatin1Char('-')).contains(script))
        tag.scriptCode = script;
    if (locale.territory() != QLocale::AnyTerritory)
        tag.countryCode = QLocale::territoryToCode(locale.territory());
    return tag;
}

QString LocaleTag::toString() const
{
    QString text = languageCode;
    for (const std::optional<QString> &subtag : {scriptCode, countryCode}) {
        if (subtag && !subtag->isEmpty())
            text += QLatin1Char('_') + *subtag;
    }
    return text;
}

QString LocaleTag::normalizedLanguageCode(const QString &code)
{
    const QLocale::Language language = QLocale::codeToLanguage(code.toLower());
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return code.toLower();
    return QLocale::languageToCode(language);
}

} // namespace ryvo
