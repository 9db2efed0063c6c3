#pragma once

#include "common/result.h"

#include <QString>

namespace ryvo {

// The person's data (history, settings, identity) is theirs alone, whatever the umask: folders
// 0700, files 0600.

// Makes `path` and any missing folder above it, each created 0700, and narrows `path` itself to
// 0700 when it exists wider. Fails with the reason when a folder cannot be made.
Result<void> makePrivateFolder(const QString &path);
// Creates `path` empty, 0600, when it does not exist; narrows it to 0600 when it exists wider.
// A name that is not a regular file is left alone. Fails with the reason.
Result<void> makePrivateFile(const QString &path);

} // namespace ryvo
