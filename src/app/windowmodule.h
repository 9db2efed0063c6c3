#pragma once

#include "app/windowfront.h"

#include <QLibrary>
#include <QString>

#include <optional>

namespace ryvo {

// The window front's module, found at a fixed path relative to the program's folder (the build
// gives it as RYVO_WINDOW_MODULE; it holds in the build folder and once installed) and loaded with
// all its symbols resolved at once, so that a module that does not fit the program fails here, with the
// loader's reason, rather than later. Stays loaded until the process ends.
class WindowModule
{
public:
    // `programPath` is the program's own file (argv[0] when /proc/self/exe cannot be read).
    static std::optional<WindowModule> load(const char *programPath, QString &error);

    RyvoCreateApplication *createApplication = nullptr;
    RyvoRunWindow *runWindow = nullptr;
};

} // namespace ryvo
