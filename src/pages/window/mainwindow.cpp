#include "pages/window/mainwindow.h"

#include "l10n/l10n.h"
#include "pages/alerts/dbusnotificationsink.h"
#include "pages/alerts/messagealerts.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/downloads/downloadactions.h"
#include "pages/window/myhomepage.h"
#include "pages/window/pagestack.h"
#include "shell/homestate.h"
#include "shell/tools.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace ryvo {

MainWindow::MainWindow(HomeState &home, const S &texts, Downloader *downloader, QWidget *parent)
    : QWidget(parent)
    , m_home(home)
    , m_downloads(downloader ? std::make_unique<DownloadActions>(*downloader) : nullptr)
{
    setWindowTitle(texts.appName());
    const QSize size = Tools::isPhone() ? style::kPhoneWindowSize : style::kDesktopWindowSize;
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);

    m_pages = new PageStack(this);
    m_homePage = new MyHomePage(home, texts, *m_pages, m_downloads.get());
    m_pages->setRoot(m_homePage);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    m_alerts = new MessageAlerts(home, *this, std::make_unique<DBusNotificationSink>(texts.appName()), this);
    connect(m_homePage, &MyHomePage::peerSelected, m_alerts,
            [alerts = m_alerts](const DeviceInfoPtr &peer) { alerts->markSeen(peer->ipAddress); });
    // A page closed over a conversation shows it again.
    connect(m_pages, &PageStack::pagePopped, m_alerts, &MessageAlerts::clearShownConversation);
    connect(m_pages, &PageStack::pagePushed, m_alerts, &MessageAlerts::clearShownConversation);
    connect(m_alerts, &MessageAlerts::quitRequested, this, &QWidget::close);
}

MainWindow::~MainWindow()
{
    // It watches the pages and the window's activation: it goes before the pages do.
    delete m_alerts;
}

QString MainWindow::shownConversationAddress() const
{
    return m_homePage->openConversationAddress();
}

bool MainWindow::showConversation(const QString &peerAddress)
{
    return m_homePage->openConversation(peerAddress);
}

void MainWindow::showUnreadCount(const QString &peerAddress, int count)
{
    if (DeviceWidget *list = m_homePage->deviceKey())
        list->setUnreadCount(peerAddress, count);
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
