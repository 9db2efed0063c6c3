#pragma once

#include "l10n/messagelookup.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace ryvo {

// The program-wide side of message lookup: the default locale name and the composite lookup that
// every S property reads through, plus the locale name rules they share. This is the one place
// that keeps localization state for the whole process; it is used from the main thread only.
class Intl
{
public:
    Intl() = delete;

    // The locale name lookups use; "en_US" until setDefaultLocale is first called.
    static QString defaultLocale();
    static void setDefaultLocale(const QString &localeName);

    // The text for `name` in the default locale, or `messageText` when no registered set has one.
    static QString message(const QString &messageText, const QString &name, const QVariantList &args = {});

    // Nothing until the first locale with messages is loaded; from then on the same lookup.
    static CompositeMessageLookup *messageLookup();
    // Makes the lookup a composite with no sets if it is not one yet.
    static CompositeMessageLookup &initializeInternalMessageLookup();

    // `name` when `test` accepts it, else the first of its canonical and short forms that `test`
    // accepts, else nothing.
    static std::optional<QString> verifiedLocale(const QString &name, const std::function<bool(const QString &)> &test);
    // Language and country separated by "_", a two- or three-letter country code in upper case
    // ("en-us" gives "en_US"); a name shorter than five characters is returned unchanged.
    static QString canonicalizedLocale(const QString &name);
    // The first two characters in lower case ("en_US" gives "en").
    static QString shortLocale(const QString &name);
};

} // namespace ryvo
