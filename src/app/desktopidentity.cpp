#include "app/desktopidentity.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace ryvo {

void applyDesktopIdentity(QGuiApplication &app)
{
    const QString appId = QStringLiteral(RYVO_APP_ID);
    QGuiApplication::setDesktopFileName(appId);

    // The sizes are PNG files of our own resources, read as PNG: left to find the format, the reader
    // would first load every image format plugin to ask each whether it reads PNG, all before the
    // window's first frame. As with QIcon::addFile, a file that cannot be read adds nothing.
    QIcon icon;
    const QDir theme(QStringLiteral(":/icons/hicolor"));
    for (const QString &size : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = theme.filePath(size + QStringLiteral("/apps/") + appId + QStringLiteral(".png"));
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        QImage image;
        while (reader.read(&image))
            icon.addPixmap(QPixmap::fromImage(image));
    }
    app.setWindowIcon(icon);
}

} // namespace ryvo
