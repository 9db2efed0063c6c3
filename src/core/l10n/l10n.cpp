/*
 * Supplies the interface texts and picks the locale they are read in. S::load() turns a LocaleTag
 * into a canonical name, readies its messages and makes it the default in Intl, which each text
 * method asks by key with its English text as fallback. As the choice lives in Intl, a load also
 * changes what existing S objects return.
 */
#include "l10n/l10n.h"

#include "l10n/intl.h"
#include "l10n/messages_all.h"
#include "l10n/messages_translated.h"

namespace ryvo {

S S::load(const LocaleTag &locale)
{
    // An empty country code, unlike an absent one, drops the script too: "sr" with "Latn" gives
    // "sr" when the country is empty, "sr_Latn" when it is absent.
    const QString name = locale.countryCode && locale.countryCode->isEmpty() ? locale.languageCode
                                                                             : locale.toString();
    const QString localeName = Intl::canonicalizedLocale(name);
    initializeMessages(localeName);
    Intl::setDefaultLocale(localeName);
    return S();
}

QString S::appName() const
{
    return Intl::message(QStringLiteral("RYVO"), QStringLiteral("appName"));
}

QString S::about() const
{
    return Intl::message(QStringLiteral("About"), QStringLiteral("about"));
}

QString S::share() const
{
    return Intl::message(QStringLiteral("Share App"), QStringLiteral("share"));
}

QString S::rate() const
{
    return Intl::message(QStringLiteral("Rate App"), QStringLiteral("rate"));
}

QString S::sharereason() const
{
    return Intl::message(QStringLiteral("Devices could communicate with each other, includes computer, phones"),
                         QStringLiteral("sharereason"));
}

QList<LocaleTag> AppLocalizationDelegate::supportedLocales()
{
    QList<LocaleTag> locales{LocaleTag{QStringLiteral("en"), std::nullopt, std::nullopt}};
    for (const QString &name : messages_translated::localeNames()) {
        const QString language = name.section(QLatin1Char('_'), 0, 0);
        const QString country = name.section(QLatin1Char('_'), 1, 1);
        // "pt_BR" gives "pt" and "BR"; a name without "_" gets an absent country, not an empty
        // one.
        locales.append(LocaleTag{language, std::nullopt, country.isEmpty() ? std::nullopt : std::optional<QString>(country)});
    }
    return locales;
}

bool AppLocalizationDelegate::isSupported(const LocaleTag &locale) const
{
    // Both sides are normalized, so "eng" matches "en".
    const QString language = LocaleTag::normalizedLanguageCode(locale.languageCode);
    for (const LocaleTag &supported : supportedLocales()) {
        if (LocaleTag::normalizedLanguageCode(supported.languageCode) == language)
            return true;
    }
    return false;
}

S AppLocalizationDelegate::load(const LocaleTag &locale) const
{
    return S::load(locale);
}

bool AppLocalizationDelegate::shouldReload(const AppLocalizationDelegate &) const
{
    return false;
}

} // namespace ryvo
