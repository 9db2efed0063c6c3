#pragma once

#include "pages/alerts/alertswindow.h"
#include "pages/style/pagestyle.h"

#include <QWidget>

#include <chrono>
#include <memory>

namespace ryvo {

class DownloadActions;
class Downloader;
class HomeState;
class MessageAlerts;
class MyHomePage;
class PageStack;
class S;

// The program's window: the page stack with the home page at its bottom. On desktops it is fixed
// at 759 x 600 logical pixels; the phone layout previewed on a desktop gets a fixed portrait size.
// Where the desktop has a tray and the "keepintray" preference is on, closing the window hides it
// to the tray (the first time with a note saying so and how to quit) and the program goes on
// receiving. Quitting (the tray's Quit, Ctrl+Q, or closing where nothing keeps it in the tray)
// stops the home state's services at once; kPageCloseDelay later the home page is closed
// (pageClosed), which ends the program. Its MessageAlerts keep the unread counts, the
// notifications and the tray icon.
class MainWindow : public QWidget, public AlertsWindow
{
    Q_OBJECT

public:
    static constexpr QSize kSize = style::kDesktopWindowSize;
    static constexpr std::chrono::milliseconds kPageCloseDelay{200};

    // `downloader`: the program's one Downloader, with which conversations save a peer's files;
    // without it they offer only the download button.
    MainWindow(HomeState &home, const S &texts, Downloader *downloader = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    MyHomePage &homePage() const { return *m_homePage; }
    PageStack &pages() const { return *m_pages; }
    MessageAlerts &alerts() const { return *m_alerts; }
    DownloadActions *downloadActions() const { return m_downloads.get(); }

    QWidget &alertedWidget() override { return *this; }
    QString shownConversationAddress() const override;
    bool showConversation(const QString &peerAddress) override;
    void showUnreadCount(const QString &peerAddress, int count) override;

    // Closing the window now hides it to the tray rather than quitting.
    bool keepsRunningInTray() const;
    // Stops the services and ends the program (pageClosed), the window hidden at once.
    void quit();
    // Raises the window and lets the person choose the peer to offer `paths` to; the chosen
    // peer's conversation opens with the files offered in it.
    void offerFiles(const QStringList &paths);

signals:
    void pageClosed();
    // The window went to the tray.
    void hiddenToTray();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void hideToTray();

    HomeState &m_home;
    std::unique_ptr<DownloadActions> m_downloads;
    PageStack *m_pages = nullptr;
    MyHomePage *m_homePage = nullptr;
    MessageAlerts *m_alerts = nullptr;
    bool m_closing = false;
};

} // namespace ryvo
