#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace ryvo {

// One message of a message set: the text for its key, given the message's arguments.
using MessageFunction = std::function<QString(const QVariantList &args)>;
using MessageMap = QHash<QString, MessageFunction>;

// The messages of one locale, looked up by key. Sets are program data: built once, never changed,
// alive for the whole run.
class MessageLookupByLibrary
{
public:
    virtual ~MessageLookupByLibrary() = default;
    virtual QString localeName() const = 0;
    virtual const MessageMap &messages() const = 0;

    // The entry for `name` called with `args`; `messageText` when the set has no such entry.
    QString lookupMessage(const QString &messageText, const QString &name, const QVariantList &args) const;
};

// Message sets by locale name, as registered one locale at a time.
class CompositeMessageLookup
{
public:
    using Finder = std::function<const MessageLookupByLibrary *(const QString &localeName)>;

    // The text for `name` in `locale`, accepting the locale name itself or its canonical or short
    // form; `messageText` when no registered set gives one.
    QString lookupMessage(const QString &messageText, const QString &locale, const QString &name,
                          const QVariantList &args) const;

    bool localeExists(const QString &localeName) const;

    // Registers the set that `finder` gives for the canonical form of `localeName`, under both the
    // name and that form. A name already held is left alone; a finder that gives nothing
    // registers nothing.
    void addLocale(const QString &localeName, const Finder &finder);

private:
    QHash<QString, const MessageLookupByLibrary *> m_availableMessages;
};

} // namespace ryvo
