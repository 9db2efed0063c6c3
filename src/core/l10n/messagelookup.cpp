/*
 * Finds a message in two steps: the composite picks the set for a locale, then the set picks the
 * function for a key and calls it. If either step finds nothing, the caller's messageText comes
 * back unchanged.
 */
#include "l10n/messagelookup.h"

#include "l10n/intl.h"

namespace ryvo {

QString MessageLookupByLibrary::lookupMessage(const QString &messageText, const QString &name,
                                              const QVariantList &args) const
{
    // value() gives a null function pointer for an unknown key, which the next line tests before
    // calling.
    const MessageFunction function = messages().value(name);
    return function ? function(args) : messageText;
}

QString CompositeMessageLookup::lookupMessage(const QString &messageText, const QString &locale,
                                              const QString &name, const QVariantList &args) const
{
    const std::optional<QString> verified =
        Intl::verifiedLocale(locale, [this](const QString &candidate) { return localeExists(candidate); });
    if (!verified)
        return messageText;
    // The pointer is not null here, because addLocale() stores no set when the finder gives none.
    return m_availableMessages.value(*verified)->lookupMessage(messageText, name, args);
}

bool CompositeMessageLookup::localeExists(const QString &localeName) const
{
    return m_availableMessages.contains(localeName);
}

void CompositeMessageLookup::addLocale(const QString &localeName, const Finder &finder)
{
    if (localeExists(localeName))
        return;
    const QString canonical = Intl::canonicalizedLocale(localeName);
    const MessageLookupByLibrary *messages = finder(canonical);
    if (!messages)
        return;
    // The sets are not owned, so they must outlive this object. For "en" both names are equal and
    // the second insert changes nothing.
    m_availableMessages.insert(localeName, messages);
    m_availableMessages.insert(canonical, messages);
}

} // namespace ryvo
