#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace ryvo::test {

// Where the renders of the pages go: <build folder>/screenshots.
inline QString screenshotPath(const QString &name)
{
    const QString dir = QStringLiteral(RYVO_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

inline bool saveRender(QWidget &widget, const QString &name)
{
    return widget.grab().save(screenshotPath(name));
}

} // namespace ryvo::test
