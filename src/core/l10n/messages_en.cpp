#include "l10n/messages_en.h"

namespace ryvo::messages_en {

QString MessageLookup::localeName() const
{
    return QStringLiteral("en");
}

const MessageMap &MessageLookup::messages() const
{
    static const MessageMap table = notInlinedMessages();
    return table;
}

MessageMap MessageLookup::notInlinedMessages()
{
    // The home page tells its menu entries apart by these texts: about, share and rate must stay
    // distinct in every language.
    return {
        {QStringLiteral("about"), [](const QVariantList &) { return QStringLiteral("About"); }},
        {QStringLiteral("appName"), [](const QVariantList &) { return QStringLiteral("RYVO"); }},
        {QStringLiteral("rate"), [](const QVariantList &) { return QStringLiteral("Rate App"); }},
        {QStringLiteral("share"), [](const QVariantList &) { return QStringLiteral("Share App"); }},
        {QStringLiteral("sharereason"), [](const QVariantList &) {
             return QStringLiteral("Devices could communicate with each other, includes computer, phones");
         }},
    };
}

const MessageLookup &messages()
{
    static const MessageLookup instance;
    return instance;
}

} // namespace ryvo::messages_en
