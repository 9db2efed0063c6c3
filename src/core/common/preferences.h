#pragma once

#include "common/result.h"

#include <QString>

#include <optional>

namespace ryvo {

// The one stored preference: the device name under the key "devicename", kept with QSettings
// (on Linux in ~/.config/RYVO/ryvo.conf, honouring XDG_CONFIG_HOME). Discovery reads it before
// every announcement refresh; the settings page and the headless `name` command write it.
class Preferences
{
public:
    static constexpr const char *kDeviceNameKey = "devicename";

    // The stored name, or nothing when none was ever stored. The empty text counts as stored.
    // Fails with the reason when the store cannot be read.
    static Result<std::optional<QString>> deviceName();

    // Stores `name` exactly as given and waits until it is on disk.
    static Result<void> setDeviceName(const QString &name);
};

} // namespace ryvo
