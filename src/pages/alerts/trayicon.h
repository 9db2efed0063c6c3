#pragma once

#include <QIcon>
#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace ryvo {

// The program's icon in the desktop's tray, made by the window's alerts where the desktop has a
// tray: it shows whether anything is unread (a dot on the icon, the count in its tool tip), and
// its menu raises the window or quits. A click on the icon raises the window too. Quitting goes
// through the window's own close, so it stops the services exactly as closing the window does.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    // appName: the tool tip's first words; base: the program's icon (a plain one when null).
    TrayIcon(const QString &appName, const QIcon &base, QObject *parent = nullptr);
    ~TrayIcon() override;

    void setUnreadTotal(int total);
    int unreadTotal() const { return m_total; }

    QSystemTrayIcon *trayIcon() const { return m_tray; }
    QMenu *menu() const { return m_menu; }
    QAction *showAction() const { return m_show; }
    QAction *quitAction() const { return m_quit; }

    // The base icon with the unread dot on it.
    static QIcon withUnreadDot(const QIcon &base);

signals:
    void showRequested();
    void quitRequested();

private:
    QString m_appName;
    QIcon m_base;
    QIcon m_unread;
    int m_total = 0;
    QMenu *m_menu = nullptr;
    QAction *m_show = nullptr;
    QAction *m_quit = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
};

} // namespace ryvo
