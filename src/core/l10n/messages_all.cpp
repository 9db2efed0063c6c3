/*
 * Finds the message set for a locale name and registers it with the process-wide lookup.
 * initializeMessages() tries the name and its canonical and short forms against the known names,
 * then hands findGeneratedMessagesFor() to addLocale() as the finder. That ends in findExact(),
 * which takes "en" from its own set and other names from the translated ones.
 */
#include "l10n/messages_all.h"

#include "l10n/intl.h"
#include "l10n/messages_en.h"
#include "l10n/messages_translated.h"

#include <QHash>

namespace ryvo {

namespace {

using LibraryLoader = void (*)();

// Locale name to the loader that readies its messages. Every set is compiled in, so the loaders
// have nothing to do.
const QHash<QString, LibraryLoader> &deferredLibraries()
{
    static const QHash<QString, LibraryLoader> libraries = [] {
        QHash<QString, LibraryLoader> table{{QStringLiteral("en"), [] {}}};
        for (const QString &name : messages_translated::localeNames())
            table.insert(name, [] {});
        return table;
    }();
    return libraries;
}

} // namespace

bool initializeMessages(const QString &localeName)
{
    const std::optional<QString> availableLocale = Intl::verifiedLocale(
        localeName, [](const QString &name) { return deferredLibraries().contains(name); });
    if (!availableLocale)
        return false;
    // The name was checked against this same table, so value() finds an entry; for a missing key
    // it would give a null pointer to call.
    deferredLibraries().value(*availableLocale)();
    Intl::initializeInternalMessageLookup().addLocale(*availableLocale, findGeneratedMessagesFor);
    return true;
}

const MessageLookupByLibrary *findGeneratedMessagesFor(const QString &locale)
{
    const std::optional<QString> actualLocale = Intl::verifiedLocale(locale, messagesExistFor);
    if (!actualLocale)
        return nullptr;
    return findExact(*actualLocale);
}

bool messagesExistFor(const QString &locale)
{
    return findExact(locale) != nullptr;
}

const MessageLookupByLibrary *findExact(const QString &localeName)
{
    if (localeName == QLatin1String("en"))
        return &messages_en::messages();
    return messages_translated::findExact(localeName);
}

} // namespace ryvo
