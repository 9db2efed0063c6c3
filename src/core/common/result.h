#pragma once

#include <QString>

#include <expected>

namespace ryvo {

// How the core reports a failure: the value, or the reason as one line of text that names what
// failed and the value concerned (the path, the address, the SQL error). The place where the
// failure happened has already printed or logged it; callers decide what else to do with it.
template<typename T>
using Result = std::expected<T, QString>;

// The failed form of any Result: `return failure(QStringLiteral("..."));`
inline std::unexpected<QString> failure(QString reason)
{
    return std::unexpected<QString>(std::move(reason));
}

} // namespace ryvo
