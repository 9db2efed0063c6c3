#pragma once

#include "l10n/messagelookup.h"

#include <QStringList>

namespace ryvo::messages_translated {

// The texts in the languages besides English, one message set per locale name ("de", "pt_BR",
// "zh_CN"). Every set holds all five keys; "about", "share" and "rate" are distinct in each, as
// the home page's menu tells its entries apart by text.
class MessageLookup final : public MessageLookupByLibrary
{
public:
    MessageLookup(QString localeName, MessageMap messages);

    QString localeName() const override { return m_localeName; }
    const MessageMap &messages() const override { return m_messages; }

private:
    QString m_localeName;
    MessageMap m_messages;
};

// The locale names that have a set here.
QStringList localeNames();
// The set registered under exactly this name (case-sensitive); nullptr for any other name.
const MessageLookupByLibrary *findExact(const QString &localeName);

} // namespace ryvo::messages_translated
