/*
 * Holds the current locale name and the message lookup in one static State, and reads texts
 * through them. message() returns the caller's own text until initializeInternalMessageLookup()
 * has created the lookup, and afterwards passes the default locale along. The name helpers work on
 * strings alone and touch no state.
 */
#include "l10n/intl.h"

#include <QRegularExpression>

#include <optional>

namespace ryvo {

namespace {

struct State
{
    QString defaultLocale = QStringLiteral("en_US");
    std::optional<CompositeMessageLookup> lookup;
};

State &state()
{
    static State instance;
    return instance;
}

} // namespace

QString Intl::defaultLocale()
{
    return state().defaultLocale;
}

void Intl::setDefaultLocale(const QString &localeName)
{
    state().defaultLocale = localeName;
}

QString Intl::message(const QString &messageText, const QString &name, const QVariantList &args)
{
    const CompositeMessageLookup *lookup = messageLookup();
    if (!lookup)
        return messageText;
    return lookup->lookupMessage(messageText, defaultLocale(), name, args);
}

CompositeMessageLookup *Intl::messageLookup()
{
    // The lookup lives inside the static State and is created once, so the pointer given out stays
    // valid on later calls.
    std::optional<CompositeMessageLookup> &lookup = state().lookup;
    return lookup ? &*lookup : nullptr;
}

CompositeMessageLookup &Intl::initializeInternalMessageLookup()
{
    std::optional<CompositeMessageLookup> &lookup = state().lookup;
    if (!lookup)
        lookup.emplace();
    return *lookup;
}

std::optional<QString> Intl::verifiedLocale(const QString &name, const std::function<bool(const QString &)> &test)
{
    if (test(name))
        return name;
    // With a test that accepts just "en", the name "en-us" fails as given and as "en_US", then
    // matches as "en".
    for (const QString &candidate : {canonicalizedLocale(name), shortLocale(name)}) {
        if (test(candidate))
            return candidate;
    }
    return std::nullopt;
}

QString Intl::canonicalizedLocale(const QString &name)
{
    if (name.size() < 5)
        return name;
    static const QRegularExpression separator(QStringLiteral("[-_]"));
    QStringList parts = name.split(separator);
    // Starts at 1 to leave the language part as written. Four-letter parts such as a script are
    // also kept: "zh-Hans-cn" becomes "zh_Hans_CN".
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 2 || parts[i].size() == 3)
            parts[i] = parts[i].toUpper();
    }
    return parts.join(QLatin1Char('_'));
}

QString Intl::shortLocale(const QString &name)
{
    return name.left(2).toLower();
}

} // namespace ryvo
