#pragma once

#include "l10n/messagelookup.h"

#include <QString>

namespace ryvo {

// The locales that have message sets, and their registration with Intl's lookup.

// Registers the message set for `localeName` (or its canonical or short form) with the
// process-wide lookup. False when no set exists for it; nothing is registered then and lookups
// keep giving the English texts.
bool initializeMessages(const QString &localeName);

// The set for a locale name or its canonical or short form; nullptr when there is none.
const MessageLookupByLibrary *findGeneratedMessagesFor(const QString &locale);
bool messagesExistFor(const QString &locale);
// The set registered under exactly this name (case-sensitive); nullptr for any other name.
const MessageLookupByLibrary *findExact(const QString &localeName);

} // namespace ryvo
