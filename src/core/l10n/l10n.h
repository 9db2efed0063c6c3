#pragma once

#include "l10n/localetag.h"

#include <QList>
#include <QString>

namespace ryvo {

// The localized texts of the user interface. An S holds no data: every property reads the
// process-wide lookup (Intl) in its current default locale, and falls back to the English text
// written here, so no read ever fails. S::load picks the locale.
class S
{
public:
    // Readies the messages for `locale`, makes its name the default locale of the lookup and
    // gives a new S. Completes at once; a locale without messages leaves the texts English.
    static S load(const LocaleTag &locale);

    QString appName() const;
    QString about() const;
    QString share() const;
    QString rate() const;
    QString sharereason() const;
};

// What the pages' localization asks about the texts: which locales they serve, and an S for one.
// Holds no data.
class AppLocalizationDelegate
{
public:
    // The locales the program declares: the language "en" with no country or script, then each
    // language of the translated sets, with the country its set names ("pt" "BR", "zh" "CN").
    static QList<LocaleTag> supportedLocales();

    // True when `locale` has the language of a supported locale; script and country do not matter.
    bool isSupported(const LocaleTag &locale) const;
    S load(const LocaleTag &locale) const;
    // Never: the texts do not depend on the delegate instance.
    bool shouldReload(const AppLocalizationDelegate &old) const;
};

} // namespace ryvo
