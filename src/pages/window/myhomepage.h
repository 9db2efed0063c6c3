#pragma once

#include "l10n/l10n.h"
#include "pages/conversation/communicatewidget.h"
#include "pages/devicelist/devicewidget.h"
#include "shell/deviceinfo.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QBoxLayout;
class QMenu;

namespace ryvo {

class AppBar;
class DownloadActions;
class HomeState;
class PageStack;
class PaneDivider;
class SearchPanel;
class WelcomeView;

// The home page: the GUI front over the home state. It lays itself out by the form factor at each
// build (desktop: device list | divider | conversation pane; phone: app bar over the device list,
// a conversation opened as a page of its own), wires the pages to the home state and reaches them
// through its two keys, which are null while their page is not shown: every call through a null
// key is skipped. The page stack it opens pages on belongs to the window.
//
// What the first frame does not show is built when it is first needed. On desktops the
// conversation pane shows a welcome view of its own until it was painted once, and the
// conversation page takes its place on the next turn of the event loop, or at once when it is
// asked for (communicateKey(), a peer chosen); a window started hidden builds it when it is first
// shown. The search panel is built when it is opened or asked for.
class MyHomePage : public QWidget
{
    Q_OBJECT

public:
    // `downloads`: how conversations save a peer's files; null leaves only the download button.
    MyHomePage(HomeState &home, const S &texts, PageStack &pages, DownloadActions *downloads = nullptr,
               QWidget *parent = nullptr);
    ~MyHomePage() override;

    // The maker's page on a social network; ours to choose, under the project's own name.
    static QUrl socialPageUrl() { return QUrl(QStringLiteral("https://ryvo.example.org/social")); }

    // Lays the page out for Tools::isPhone(); the device list keeps its state but is built anew.
    void build();

    DeviceWidget *deviceKey() const { return m_deviceKey; }
    // Desktops: the pane, built now if it was not yet; phones: the conversation page on top, if any.
    CommunicateWidget *communicateKey();
    AppBar *appBar() const { return m_appBar; }
    QMenu *menu() const { return m_menu; }
    // Built (hidden) now if it was not yet.
    SearchPanel *searchPanel();

    // Ctrl+F: the search field above the device list, focused; while it holds words its results
    // take the device list's place. closeSearch() empties it and brings the device list back.
    void openSearch();
    void closeSearch();
    // Opens the conversation with the peer at `address` at its stored message `rowId`, marked.
    void openSearchResult(const QString &address, qint64 rowId);

    // The device list's callbacks.
    void selectCallback(const DeviceInfoPtr &peer);
    void refreshCallback(bool);
    // A pop-up menu entry, recognised by its text.
    void menuChosen(const QString &text);
    void openSettings();
    // The "Add by address…" dialog over the window.
    void openAddressDialog();
    // The one notice that this device's identity is damaged (DeviceIdentity::identityProblem()).
    void showIdentityProblem();
    // The one notice that the peers' pinned identities cannot be read (PeerTrust::pinsProblem()).
    void showPinsProblem();
    void openSocialPage();

    // The address of the peer whose conversation is on screen now (not covered by another
    // page); "" for none.
    QString openConversationAddress() const;
    // Brings the conversation with the listed peer at `address` on screen, closing the pages
    // above the home page; an open one is left as it is. False when the peer is not listed.
    bool openConversation(const QString &address);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A peer was chosen in the device list (also the one already open).
    void peerSelected(const ryvo::DeviceInfoPtr &peer);

private:
    void buildDesktop();
    void buildPhone();
    void clearLayout();
    // Desktops: the conversation page in the pane's place, once.
    void buildDesktopPane();
    void setDesktopTabOrder();
    SearchPanel &ensureSearchPanel();

    HomeState &m_home;
    S m_texts;
    PageStack &m_pages;
    DownloadActions *m_downloads;
    QPointer<DeviceWidget> m_deviceKey;
    QPointer<CommunicateWidget> m_communicateKey;
    CommunicateWidget *m_desktopPane = nullptr;
    // The pane until the conversation page is built.
    WelcomeView *m_welcome = nullptr;
    PaneDivider *m_divider = nullptr;
    AppBar *m_appBar = nullptr;
    QMenu *m_menu = nullptr;
    QPointer<SearchPanel> m_searchPanel;
    // Where the search panel goes when it is built: the layout of this build and the position.
    QBoxLayout *m_searchSlot = nullptr;
    int m_searchSlotIndex = 0;
};

} // namespace ryvo
