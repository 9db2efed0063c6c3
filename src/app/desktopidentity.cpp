/*
 * Sets the desktop file name to RYVO_APP_ID and adds one icon per size folder under
 * :/icons/hicolor, so the embedded PNG files must carry that same id.
 */
#include "app/desktopidentity.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>

namespace ryvo {

void applyDesktopIdentity(QGuiApplication &app)
{
    const QString appId = QStringLiteral(RYVO_APP_ID);
    QGuiApplication::setDesktopFileName(appId);

    QIcon icon;
    const QDir theme(QStringLiteral(":/icons/hicolor"));
    for (const QString &size : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        icon.addFile(theme.filePath(size + QStringLiteral("/apps/") + appId + QStringLiteral(".png")));
    app.setWindowIcon(icon);
}

} // namespace ryvo
