#pragma once

#include "common/result.h"
#include "store/message.h"

#include <QList>
#include <QStringList>

namespace ryvo::test {

// The contents of a history, or the reason it failed, so a failure shows in the comparison.
inline QStringList contents(const Result<QList<Message>> &messages)
{
    if (!messages)
        return {QStringLiteral("<failed: ") + messages.error() + QLatin1Char('>')};
    QStringList result;
    for (const Message &m : *messages)
        result << m.content;
    return result;
}

} // namespace ryvo::test
