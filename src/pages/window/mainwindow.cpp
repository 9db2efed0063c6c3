/*
 * Puts the page stack in a window of fixed size, joins the home page to the message alerts, and
 * decides whether closing hides or quits. The tray's request, Ctrl+Q and a close event that does
 * not go to the tray all end in quit(). m_closing marks that quitting has begun, which keeps
 * pageClosed to one emission and stops a later close event from hiding to the tray. The alerts get
 * this window as their AlertsWindow, whose methods here go through m_homePage, so they are made
 * after the pages and deleted before them.
 */
#include "pages/window/mainwindow.h"

#include "common/preferences.h"
#include "l10n/l10n.h"
#include "pages/alerts/dbusnotificationsink.h"
#include "pages/alerts/messagealerts.h"
#include "pages/alerts/trayicon.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/downloads/downloadactions.h"
#include "pages/window/myhomepage.h"
#include "pages/window/offerchooser.h"
#include "pages/window/pagestack.h"
#include "shell/homestate.h"
#include "shell/tools.h"

#include <QCloseEvent>
#include <QLoggingCategory>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcWindow, "ryvo.pages.window")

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
    // The peer is dereferenced unchecked: the home page's selectCallback returns on a null peer
    // before it emits.
    connect(m_homePage, &MyHomePage::peerSelected, m_alerts,
            [alerts = m_alerts](const DeviceInfoPtr &peer) { alerts->markSeen(peer->ipAddress); });
    // A page closed over a conversation shows it again.
    connect(m_pages, &PageStack::pagePopped, m_alerts, &MessageAlerts::clearShownConversation);
    connect(m_pages, &PageStack::pagePushed, m_alerts, &MessageAlerts::clearShownConversation);
    connect(m_alerts, &MessageAlerts::quitRequested, this, &MainWindow::quit);
    auto *quitKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quitKey->setContext(Qt::WindowShortcut);
    connect(quitKey, &QShortcut::activated, this, &MainWindow::quit);
}

// Left to QWidget's own deletion of children, the alerts would go only after this class's part of
// the window had ended.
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

// True needs a tray icon, the way back to a hidden window. A setting that cannot be read counts as
// on, so closing then hides the window.
bool MainWindow::keepsRunningInTray() const
{
    if (!m_alerts->trayIcon())
        return false;
    const auto keep = Preferences::keepInTray();
    if (!keep) {
        qCWarning(lcWindow).noquote() << "the tray setting could not be read, keeping the program in the tray:"
                                      << keep.error();
        return true;
    }
    return *keep;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closing && keepsRunningInTray()) {
        event->ignore();
        hideToTray();
        return;
    }
    event->accept();
    quit();
}

void MainWindow::hideToTray()
{
    hide();
    emit hiddenToTray();
    // A failed read counts as not yet hinted: the note may show again, but it is not lost.
    const auto hinted = Preferences::trayHinted();
    if (hinted && *hinted)
        return;
    if (TrayIcon *tray = m_alerts->trayIcon()) {
        tray->trayIcon()->showMessage(
            windowTitle(),
            tr("%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray "
               "icon's menu or press Ctrl+Q in the window.").arg(windowTitle()),
            QSystemTrayIcon::Information);
    }
    if (const auto saved = Preferences::setTrayHinted(); !saved)
        qCWarning(lcWindow).noquote() << "the tray note could not be recorded:" << saved.error();
}

void MainWindow::quit()
{
    if (m_closing)
        return;
    m_closing = true;
    hide();
    m_home.closeHandler();
    // The timer is bound to this window, so a window destroyed within the 200 ms emits nothing.
    QTimer::singleShot(kPageCloseDelay, this, &MainWindow::pageClosed);
}

void MainWindow::offerFiles(const QStringList &paths)
{
    m_alerts->raiseWindow();
    auto *chooser = new OfferChooser(m_home, paths, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda holds its own copy of the paths, as it runs after offerFiles has returned. The
    // peer may have left the list while the chooser was open, so openConversation can fail here,
    // and then nothing is sent.
    connect(chooser, &OfferChooser::peerChosen, this, [this, paths](const QString &address) {
        if (!m_homePage->openConversation(address)) {
            qCInfo(lcWindow).noquote() << "the peer chosen for the offer is no longer listed:" << address;
            return;
        }
        if (CommunicateWidget *conversation = m_homePage->communicateKey())
            conversation->sendFiles(paths);
    });
    chooser->open();
}

} // namespace ryvo
