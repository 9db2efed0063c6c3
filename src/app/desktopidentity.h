#pragma once

class QGuiApplication;

namespace ryvo {

// Gives the desktop mode the identity the installed desktop entry has: its file name (task bars
// and Wayland compositors match windows to entries by it) and the application icon, taken from
// the sizes embedded as Qt resources so that the window has it even when run from the build tree.
void applyDesktopIdentity(QGuiApplication &app);

} // namespace ryvo
