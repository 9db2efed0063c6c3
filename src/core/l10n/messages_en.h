#pragma once

#include "l10n/messagelookup.h"

namespace ryvo::messages_en {

// The English texts, under the locale name "en".
class MessageLookup final : public MessageLookupByLibrary
{
public:
    QString localeName() const override;
    const MessageMap &messages() const override;

private:
    static MessageMap notInlinedMessages();
};

// The one English message set.
const MessageLookup &messages();

} // namespace ryvo::messages_en
