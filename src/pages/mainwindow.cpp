#include "app/mainwindow.h"

#include "shell/homestate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

namespace ryvo {

MainWindow::MainWindow(HomeState &home, QWidget *parent)
    : QWidget(parent)
    , m_home(home)
{
    setWindowTitle(QStringLiteral("RYVO"));
    setMinimumSize(kSize);
    setMaximumSize(kSize);
    resize(kSize);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    m_home.closeHandler();
    QTimer::singleShot(kPageCloseDelay, qApp, [] { QCoreApplication::quit(); });
}

} // namespace ryvo
