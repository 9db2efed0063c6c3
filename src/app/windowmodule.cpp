#include "app/windowmodule.h"

#include <QFileInfo>

namespace ryvo {

std::optional<WindowModule> WindowModule::load(const char *programPath, QString &error)
{
    // No application object exists yet (the module makes it), so the program's folder is read
    // from the system rather than from QCoreApplication.
    QFileInfo program(QStringLiteral("/proc/self/exe"));
    if (!program.exists())
        program = QFileInfo(QString::fromLocal8Bit(programPath));
    const QString path = program.canonicalFilePath().section(QLatin1Char('/'), 0, -2) + QLatin1Char('/')
                         + QStringLiteral(RYVO_WINDOW_MODULE);
    QLibrary library(path);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        error = library.errorString();
        return std::nullopt;
    }
    WindowModule module;
    module.createApplication = reinterpret_cast<RyvoCreateApplication *>(library.resolve("ryvoCreateApplication"));
    module.runWindow = reinterpret_cast<RyvoRunWindow *>(library.resolve("ryvoRunWindow"));
    if (!module.createApplication || !module.runWindow) {
        error = path + QStringLiteral(": ") + library.errorString();
        return std::nullopt;
    }
    return module;
}

} // namespace ryvo
