#include "pages/alerts/trayicon.h"

#include "pages/style/pagestyle.h"

#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace ryvo {

namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64};

// Where the program has no icon of its own (tests, a build without its resources): a disc in
// the theme's blue.
QIcon plainIcon()
{
    QIcon icon;
    for (const int size : kIconSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::kPrimaryColor);
        painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon TrayIcon::withUnreadDot(const QIcon &base)
{
    QIcon icon;
    for (const int size : kIconSizes) {
        QPixmap pixmap = base.pixmap(size, size);
        if (pixmap.isNull())
            continue;
        pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // A ring in the icon's surroundings keeps the dot apart from the icon beneath it.
        const qreal diameter = size * 0.5;
        const QRectF dot(size - diameter, 0, diameter, diameter);
        painter.setPen(QPen(Qt::white, qMax(1.0, size / 16.0)));
        painter.setBrush(style::kUnreadDotColor);
        painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

TrayIcon::TrayIcon(const QString &appName, const QIcon &base, QObject *parent)
    : QObject(parent)
    , m_appName(appName)
    , m_base(base.isNull() ? plainIcon() : base)
    , m_unread(withUnreadDot(m_base))
{
    m_menu = new QMenu;
    m_show = m_menu->addAction(tr("Show %1").arg(appName));
    m_menu->addSeparator();
    m_quit = m_menu->addAction(tr("Quit"));
    connect(m_show, &QAction::triggered, this, &TrayIcon::showRequested);
    connect(m_quit, &QAction::triggered, this, &TrayIcon::quitRequested);

    m_tray = new QSystemTrayIcon(m_base, this);
    m_tray->setContextMenu(m_menu);
    m_tray->setToolTip(m_appName);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit showRequested();
    });
    m_tray->show();
}

// The menu has no parent widget (a tray menu belongs to no window).
TrayIcon::~TrayIcon()
{
    delete m_menu;
}

void TrayIcon::setUnreadTotal(int total)
{
    if (total == m_total)
        return;
    m_total = total;
    m_tray->setIcon(total > 0 ? m_unread : m_base);
    if (total == 0)
        m_tray->setToolTip(m_appName);
    else
        m_tray->setToolTip(tr("%1: %n unread message(s)", nullptr, total).arg(m_appName));
}

} // namespace ryvo
