#pragma once

#include "pages/conversation/messagelistview.h"

#include <QDir>
#include <QImage>
#include <QPalette>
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

// Every row of a conversation's list as its entry widget, each opened now (a test's view of the
// whole list; the list itself opens only the few a person works in).
inline QList<MessageEntry *> allEntries(MessageListView &list)
{
    QList<MessageEntry *> entries;
    for (int row = 0; row < list.entryCount(); ++row)
        entries.append(list.entryAt(row));
    return entries;
}

inline bool saveRender(QWidget &widget, const QString &name)
{
    return widget.grab().save(screenshotPath(name));
}

// A dark colour scheme as desktops set it, for checking that the pages follow the palette.
inline QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    palette.setColor(QPalette::AlternateBase, QColor(0x2C, 0x2C, 0x2C));
    palette.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
    palette.setColor(QPalette::Highlight, QColor(0x42, 0x8B, 0xCA));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x99, 0x99, 0x99));
    return palette;
}

} // namespace ryvo::test
