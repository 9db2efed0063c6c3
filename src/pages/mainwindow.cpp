/*
 * The first close request runs the home state's close handler and starts the delay; m_closing
 * makes later requests do nothing more than be accepted, so pageClosed is emitted once.
 */
#include "pages/mainwindow.h"

#include "l10n/l10n.h"
#include "shell/homestate.h"

#include <QCloseEvent>
#include <QTimer>

namespace ryvo {

MainWindow::MainWindow(HomeState &home, const S &texts, QWidget *parent)
    : QWidget(parent)
    , m_home(home)
{
    setWindowTitle(texts.appName());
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
    QTimer::singleShot(kPageCloseDelay, this, &MainWindow::pageClosed);
}

} // namespace ryvo
