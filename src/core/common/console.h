#pragma once

#include <QString>

namespace ryvo {

// Writes one of the program's specified console lines ("get file x", "connection done", ...)
// exactly as given, on standard error. Diagnostics go through the modules' logging categories
// instead; these lines are part of the program's behaviour and tests match them verbatim.
void console(const QString &line);

} // namespace ryvo
