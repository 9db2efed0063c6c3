/*
 * Arranges the device list, the search panel and the conversation as one page, and turns a chosen
 * peer or search hit into an open conversation. On desktops the conversation is a pane beside the
 * list, with a welcome view in its place at first; on phones each conversation is a page pushed on
 * the stack. Both ways of opening one meet in selectCallback, after which m_communicateKey points
 * to the conversation in use. Changes in the home state reach the widgets through signals
 * connected once in the constructor, while build() can run again and replace only the layout
 * around them.
 */
#include "pages/window/myhomepage.h"

#include "common/console.h"
#include "pages/devicelist/addressdialog.h"
#include "pages/common/appbar.h"
#include "pages/conversation/communicatewidget.h"
#include "pages/conversation/welcomeview.h"
#include "pages/devicelist/devicewidget.h"
#include "pages/window/pagestack.h"
#include "pages/style/formmessage.h"
#include "pages/style/pagestyle.h"
#include "pages/window/panedivider.h"
#include "pages/search/searchpanel.h"
#include "pages/downloads/downloadactions.h"
#include "pages/settings/netcheckpage.h"
#include "pages/settings/settingswidget.h"
#include "pages/trust/verifydialog.h"
#include "shell/homestate.h"
#include "shell/peertrust.h"
#include "shell/tools.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace ryvo {

MyHomePage::MyHomePage(HomeState &home, const S &texts, PageStack &pages, DownloadActions *downloads,
                       QWidget *parent)
    : QWidget(parent)
    , m_home(home)
    , m_texts(texts)
    , m_pages(pages)
    , m_downloads(downloads)
{
    setObjectName(QStringLiteral("homePage"));
    m_deviceKey = new DeviceWidget([this](const DeviceInfoPtr &peer) { selectCallback(peer); },
                                   [this](bool flag) { refreshCallback(flag); }, this);
    connect(m_deviceKey, &DeviceWidget::settingsRequested, this, &MyHomePage::openSettings);
    connect(m_deviceKey, &DeviceWidget::addAddressRequested, this, &MyHomePage::openAddressDialog);

    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &MyHomePage::openSearch);

    connect(&m_home.devices(), &PeerTable::peerAdded, this, [this] {
        if (m_deviceKey)
            m_deviceKey->updateDevices(m_home.devices());
    });
    // The table already carries a received message's preview (previewChanged below).
    connect(&m_home.chatHistory(), &ChatHistory::messageReceived, this, [this](const Message &message) {
        // The member is read rather than communicateKey(), so a message that comes in does not
        // build the desktop pane.
        if (m_communicateKey)
            m_communicateKey->upDateMessage(message);
    });
    connect(&m_home.devices(), &PeerTable::previewChanged, this, [this](const DeviceInfoPtr &device) {
        if (m_deviceKey)
            m_deviceKey->previewChanged(device);
    });
    // The count of what waits for each peer follows its outbox.
    connect(&m_home.outboxes(), &Outboxes::waitingChanged, this, [this](const QString &address) {
        if (m_deviceKey)
            m_deviceKey->setWaitingCount(address, m_home.outboxes().waitingCount(address));
    });
    m_deviceKey->setTrust(m_home.trust());
    m_deviceKey->setNetworkState(m_home.network().networkState());
    connect(&m_home.network(), &NetworkCheck::networkStateChanged, this, [this](NetworkCheck::NetworkState state) {
        if (m_deviceKey)
            m_deviceKey->setNetworkState(state);
    });

    build();
    // Told once, when the window comes up: without an identity nothing goes encrypted, and
    // without the pins no peer's identity is checked. One notice after the other.
    if (!m_home.identity().identityProblem().isEmpty())
        QMetaObject::invokeMethod(this, &MyHomePage::showIdentityProblem, Qt::QueuedConnection);
    else if (!m_home.trust().pinsProblem().isEmpty())
        QMetaObject::invokeMethod(this, &MyHomePage::showPinsProblem, Qt::QueuedConnection);
}

MyHomePage::~MyHomePage() = default;

// Makes the panel on first use and returns the same one after that. It is a child of the page, so
// a rebuild keeps it with its text; buildDesktop and buildPhone put it into the new layout
// themselves.
SearchPanel &MyHomePage::ensureSearchPanel()
{
    if (m_searchPanel)
        return *m_searchPanel;
    m_searchPanel = new SearchPanel(m_home, this);
    m_searchPanel->hide();
    connect(m_searchPanel, &SearchPanel::resultChosen, this, &MyHomePage::openSearchResult);
    connect(m_searchPanel, &SearchPanel::closeRequested, this, &MyHomePage::closeSearch);
    // The results take the device list's place while there are words to look for.
    connect(m_searchPanel->field(), &QLineEdit::textChanged, this, [this](const QString &text) {
        // Blanks alone are no search and leave the device list showing. While searching, the panel
        // expands into the hidden list's room; otherwise it grows no taller than its size hint.
        const bool searching = !text.trimmed().isEmpty();
        m_searchPanel->setSizePolicy(QSizePolicy::Preferred, searching ? QSizePolicy::Expanding : QSizePolicy::Maximum);
        if (m_deviceKey)
            m_deviceKey->setVisible(!searching);
    });
    m_searchPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    if (Tools::isPhone()) {
        m_searchPanel->setMinimumWidth(0);
        m_searchPanel->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_searchPanel->setFixedWidth(style::kDeviceListWidth);
    }
    // The slot's index is 0 on desktops, above the list, and 1 on phones, below the app bar.
    if (m_searchSlot)
        m_searchSlot->insertWidget(m_searchSlotIndex, m_searchPanel);
    return *m_searchPanel;
}

SearchPanel *MyHomePage::searchPanel()
{
    return &ensureSearchPanel();
}

// Gives the current conversation, building the desktop pane first if only the welcome view stands
// there. On phones it may be null, as nothing is made until a peer is chosen.
CommunicateWidget *MyHomePage::communicateKey()
{
    if (!Tools::isPhone() && !m_desktopPane && m_welcome)
        buildDesktopPane();
    return m_communicateKey;
}

bool MyHomePage::eventFilter(QObject *watched, QEvent *event)
{
    // Once the welcome view reached the screen, the page behind it is built on the next turn.
    if (watched == m_welcome && event->type() == QEvent::Paint) {
        m_welcome->removeEventFilter(this);
        // Queued because buildDesktopPane deletes the welcome view, which is still receiving this
        // paint event. communicateKey() may build the pane before the queued call runs, hence the
        // second look at both pointers.
        QMetaObject::invokeMethod(this, [this] {
            if (m_welcome && !m_desktopPane)
                buildDesktopPane();
        }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void MyHomePage::showIdentityProblem()
{
    // window() is asked for here, in the queued call: while the constructor runs, MainWindow has
    // not yet put the page on the stack, and window() would give the page itself.
    auto *box = new QMessageBox(QMessageBox::Warning, tr("No secure channel"),
                                tr("This device's identity for the secure channel cannot be used, so messages and "
                                   "files go unencrypted, and peers that spoke securely with it before are not "
                                   "written to."),
                                QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("identityProblemBox"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(identityProblemAdvice(m_home.identity().identityProblem()));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The constructor queues only one notice, so this one leads on to the other once it is closed.
    if (!m_home.trust().pinsProblem().isEmpty())
        connect(box, &QMessageBox::finished, this, &MyHomePage::showPinsProblem);
    box->open();
}

void MyHomePage::showPinsProblem()
{
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Peers' identities not checked"),
                                tr("The identities pinned for your peers cannot be read, so no peer's identity is "
                                   "checked in this run: a peer you verified before is not recognised, what it sends "
                                   "securely is marked not verified, and no new identity is pinned."),
                                QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("pinsProblemBox"));
    box->setTextFormat(Qt::PlainText);
    QString problem = sentence(m_home.trust().pinsProblem());
    if (!problem.endsWith(QLatin1Char('.')))
        problem += QLatin1Char('.');
    box->setInformativeText(problem);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Takes the page's layout apart so that build() can set a new one, as a widget holds only one
// layout at a time. Deleting a layout leaves its widgets alone, so the list, the pane and the
// search panel stay; the bar and the divider are made anew by each build and have to be deleted
// here. The search slot belonged to the deleted layout and the menu was a child of the bar, so
// their pointers are cleared too.
void MyHomePage::clearLayout()
{
    delete layout();
    m_searchSlot = nullptr;
    delete m_appBar;
    m_appBar = nullptr;
    m_menu = nullptr;
    delete m_divider;
    m_divider = nullptr;
}

void MyHomePage::build()
{
    clearLayout();
    if (Tools::isPhone())
        buildPhone();
    else
        buildDesktop();
    m_deviceKey->build();
}

void MyHomePage::buildDesktop()
{
    // The welcome view is made only while there is no conversation pane; a rebuild puts an
    // existing pane back with its conversation.
    if (!m_desktopPane && !m_welcome) {
        // It looks as the conversation page's own welcome view does once the version is known.
        m_welcome = new WelcomeView(S().appName(), this);
        m_welcome->setVersion(QCoreApplication::applicationVersion());
        m_welcome->installEventFilter(this);
    }
    QWidget *pane = m_desktopPane ? static_cast<QWidget *>(m_desktopPane) : m_welcome;
    m_deviceKey->setFixedWidth(style::kDeviceListWidth);
    m_divider = new PaneDivider(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *listColumn = new QVBoxLayout;
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_searchSlot = listColumn;
    m_searchSlotIndex = 0;
    if (m_searchPanel) {
        m_searchPanel->setFixedWidth(style::kDeviceListWidth);
        listColumn->addWidget(m_searchPanel);
    }
    listColumn->addWidget(m_deviceKey, 1);
    layout->addLayout(listColumn);
    layout->addWidget(m_divider);
    layout->addWidget(pane, 1);
    pane->show();
    setDesktopTabOrder();
}

// Swaps the welcome view for the real conversation widget, in the same place of the layout.
// Callers check first that no pane exists yet.
void MyHomePage::buildDesktopPane()
{
    m_desktopPane = new CommunicateWidget(m_home, std::nullopt, this);
    m_desktopPane->setDownloadActions(m_downloads);
    m_communicateKey = m_desktopPane;
    if (QLayout *pageLayout = layout()) {
        // replaceWidget hands back the layout item of the old widget, which the caller has to
        // delete; the widget itself is deleted below.
        delete pageLayout->replaceWidget(m_welcome, m_desktopPane);
        m_desktopPane->show();
        // Lays the page out at once, so that a caller of communicateKey() gets a pane that already
        // has its size.
        pageLayout->activate();
    }
    delete m_welcome;
    m_welcome = nullptr;
    setDesktopTabOrder();
}

// Runs again once the pane is built, since its stops do not exist while the welcome view shows.
void MyHomePage::setDesktopTabOrder()
{
    // The device list, then the conversation (its list, field, file button and bin), then the
    // controls under the device list.
    QList<QWidget *> stops = m_deviceKey->tabStops();
    const QList<QWidget *> conversation = m_desktopPane ? m_desktopPane->tabStops() : QList<QWidget *>();
    // With list stops [list, a, b] and conversation stops [x, y] this gives [list, x, y, a, b].
    // Without a pane the middle part is empty and the list's own order stays.
    stops = stops.mid(0, 1) + conversation + stops.mid(1);
    for (qsizetype i = 1; i < stops.size(); ++i)
        setTabOrder(stops.at(i - 1), stops.at(i));
}

void MyHomePage::buildPhone()
{
    // A phone has no conversation pane: a conversation is a page of its own.
    delete m_desktopPane;
    m_desktopPane = nullptr;
    delete m_welcome;
    m_welcome = nullptr;

    // setFixedWidth on the desktop pins both the minimum and the maximum width, so both are
    // released here to let the list fill the phone's width.
    m_deviceKey->setMinimumWidth(0);
    m_deviceKey->setMaximumWidth(QWIDGETSIZE_MAX);
    m_appBar = new AppBar(m_texts.appName(), style::kPrimaryColor, style::kOnPrimaryColor, this);
    m_appBar->setObjectName(QStringLiteral("homeAppBar"));
    QToolButton *social = m_appBar->addAction(QStringLiteral("groups"), tr("%1 on social media").arg(m_texts.appName()));
    social->setObjectName(QStringLiteral("socialButton"));
    connect(social, &QToolButton::clicked, this, &MyHomePage::openSocialPage);
    QToolButton *help = m_appBar->addAction(QStringLiteral("help_outline"), tr("Help"));
    help->setObjectName(QStringLiteral("helpButton"));
    QToolButton *more = m_appBar->addAction(QStringLiteral("more_vert"), tr("More options"));
    more->setObjectName(QStringLiteral("menuButton"));
    m_menu = new QMenu(m_appBar);
    for (const QString &entry : {m_texts.rate(), m_texts.share(), m_texts.about()}) {
        QAction *action = m_menu->addAction(entry);
        // Menu texts take '&' as a shortcut marker; the entries are shown and compared literally.
        action->setText(QString(entry).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The untouched text goes along as data, because menuChosen compares with the texts
        // themselves: "A & B" is stored as it is, while the menu holds "A && B".
        action->setData(entry);
    }
    connect(m_menu, &QMenu::triggered, this, [this](QAction *action) { menuChosen(action->data().toString()); });
    more->setMenu(m_menu);
    more->setPopupMode(QToolButton::InstantPopup);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    m_searchSlot = layout;
    m_searchSlotIndex = 1;
    if (m_searchPanel) {
        m_searchPanel->setMinimumWidth(0);
        m_searchPanel->setMaximumWidth(QWIDGETSIZE_MAX);
        layout->addWidget(m_searchPanel);
    }
    layout->addWidget(m_deviceKey, 1);
}

// Opens a conversation with the peer whether or not the device table lists it: openSearchResult
// passes a peer put together from a stored message. The signal goes out before anything opens, so
// the alerts mark the peer seen first.
void MyHomePage::selectCallback(const DeviceInfoPtr &peer)
{
    if (!peer)
        return;
    emit peerSelected(peer);
    if (!Tools::isPhone()) {
        // Also for the peer already open: the connection is dropped and made anew.
        if (CommunicateWidget *pane = communicateKey())
            pane->upDateConnect(*peer);
        return;
    }
    auto *page = new CommunicateWidget(m_home, *peer);
    page->setDownloadActions(m_downloads);
    m_communicateKey = page;
    connect(page, &CommunicateWidget::backRequested, &m_pages, &PageStack::pop);
    m_pages.push(page, [this] {
        if (m_deviceKey)
            m_deviceKey->updateLastMessage();
    });
}

// Gives the address only while the conversation is in view. With the settings pushed over the
// desktop pane, the top of the stack is not this page, so the result is empty although the pane
// still holds a peer.
QString MyHomePage::openConversationAddress() const
{
    if (!m_communicateKey)
        return {};
    // Desktops: the pane of the home page; phones: the conversation page on top.
    const QWidget *shown = Tools::isPhone() ? static_cast<const QWidget *>(m_communicateKey.data()) : this;
    if (m_pages.top() != shown)
        return {};
    return m_communicateKey->device().ipAddress;
}

// Returns false for an empty or unlisted address and then leaves the pages as they are, because
// the peer is looked up before a page is closed.
bool MyHomePage::openConversation(const QString &address)
{
    if (address.isEmpty())
        return false;
    // A conversation already in view is left alone: on desktops, going on to selectCallback would
    // drop its connection and make it anew.
    if (openConversationAddress() == address)
        return true;
    const DeviceInfoPtr peer = m_home.devices().find(address);
    if (!peer)
        return false;
    // At depth 1 only the home page is left; with the settings and the network check above it,
    // that takes two pops.
    while (m_pages.depth() > 1)
        m_pages.pop();
    if (!m_deviceKey || !m_deviceKey->chooseAddress(address))
        selectCallback(peer);
    return true;
}

void MyHomePage::openSearch()
{
    // From a page opened above the home page (a conversation on phones, the settings) as well.
    while (m_pages.depth() > 1)
        m_pages.pop();
    SearchPanel &panel = ensureSearchPanel();
    // Shown before it gets the focus, which a hidden field could not take at once. Selecting the
    // old words lets the next typing replace them.
    panel.show();
    panel.field()->setFocus(Qt::ShortcutFocusReason);
    panel.field()->selectAll();
}

void MyHomePage::closeSearch()
{
    if (m_searchPanel) {
        m_searchPanel->clear();
        m_searchPanel->hide();
    }
    if (m_deviceKey) {
        m_deviceKey->show();
        m_deviceKey->setFocus(Qt::OtherFocusReason);
    }
}

void MyHomePage::openSearchResult(const QString &address, qint64 rowId)
{
    if (!openConversation(address)) {
        // A peer no longer listed: its stored conversation opens all the same.
        auto peer = std::make_shared<DeviceInfo>();
        peer->ipAddress = address;
        // The name comes from the hit with this row id, and only if its message carries an
        // address; failing that, the address serves as the name.
        for (const SearchHit &hit : ensureSearchPanel().hits()) {
            if (hit.stored.id == rowId && !hit.stored.message.ipAddress.isEmpty())
                peer->deviceName = hit.stored.message.sourceName;
        }
        if (peer->deviceName.isEmpty())
            peer->deviceName = address;
        selectCallback(peer);
    }
    // The row belongs to this address's conversation, so it is shown only if that conversation did
    // open.
    if (m_communicateKey && m_communicateKey->device().ipAddress == address)
        m_communicateKey->showMessage(rowId);
}

void MyHomePage::refreshCallback(bool)
{
    m_home.deviceSearch().refresh();
}

void MyHomePage::menuChosen(const QString &text)
{
    if (text == m_texts.rate()) {
        // Only the phone platforms have a store page to rate the program on.
        console(QStringLiteral("rate: no store page on this platform"));
    } else if (text == m_texts.share()) {
        console(QStringLiteral("share: no share sheet on this platform: ") + m_texts.sharereason());
    } else {
        auto *box = new QMessageBox(QMessageBox::NoIcon, m_texts.about(),
                                    m_texts.appName() + QLatin1Char(' ') + QStringLiteral(RYVO_VERSION),
                                    QMessageBox::Ok, window());
        box->setObjectName(QStringLiteral("aboutBox"));
        box->setTextFormat(Qt::PlainText);
        box->setInformativeText(tr("A messenger for the local network."));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}

void MyHomePage::openSettings()
{
    auto *settings = new SettingsWidget(m_home, m_downloads ? &m_downloads->downloader() : nullptr);
    connect(settings, &SettingsWidget::backRequested, &m_pages, &PageStack::pop);
    connect(settings, &SettingsWidget::networkCheckRequested, this, [this] {
        auto *check = new NetCheckPage(m_home.wideSearch(), &m_home.link());
        connect(check, &NetCheckPage::backRequested, &m_pages, &PageStack::pop);
        // The check lies on top of the settings, so going back from it leads to them.
        m_pages.push(check);
    });
    m_pages.push(settings);
}

void MyHomePage::openAddressDialog()
{
    auto *dialog = new AddressDialog(m_home, window());
    dialog->open();
}

void MyHomePage::openSocialPage()
{
    const QUrl url = socialPageUrl();
    if (!QDesktopServices::openUrl(url))
        console(QStringLiteral("could not open ") + url.toString());
}

} // namespace ryvo
