#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace ryvo {

// A Material Design icon built into the program (":/icons/<name>.svg"), drawn from its vector
// shape at whatever size and device pixel ratio it is asked for, so it stays crisp on every screen.
// Without a colour it is tinted with the palette's text colour at the time it is drawn (the
// palette of the widget it is painted on, else the application's), so it follows a switch between
// light and dark palettes; a valid colour fixes the tint.
// An unknown name gives a null icon and a warning.
QIcon materialIcon(const QString &name, const QColor &color = {});

// The icon of a peer's device type code (DeviceInfo::type, compared exactly), the same in the
// device list and beside the peer's messages: android, computer (macOS), phone_iphone,
// desktop_windows, the sharp-style computer for the other computers' code, and the computer for
// an unknown or empty code.
QString deviceIconName(const QString &typeCode);
QIcon deviceIcon(const QString &typeCode, const QColor &color = {});

} // namespace ryvo
