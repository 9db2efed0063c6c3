#pragma once

#include "common/result.h"

#include <QString>

namespace ryvo {

// Starting the program at login, hidden in the tray: an XDG autostart entry, ryvo.desktop in the
// autostart folder of the user's configuration ($XDG_CONFIG_HOME/autostart, ~/.config/autostart
// by default). The entry is the setting: it is on while the file is there.
class Autostart
{
public:
    static QString entryPath();
    static bool isEnabled();
    // Writes the entry to start `program` with --hidden, or removes it. Fails with the reason.
    static Result<void> setEnabled(bool enabled, const QString &program);
    // The entry's text for `program`.
    static QByteArray entry(const QString &program);
};

} // namespace ryvo
