/*
 * Shows the conversation with one peer at a time, or a welcome view on the desktop when no named
 * peer is chosen, and turns what the person does there into sends, page loads and dialogs. The
 * conversation says which peer is open, the model holds the window of stored messages on screen,
 * and build() brings the widgets in line with the peer and schedules a reload. A send waits for
 * the connection, goes through the conversation and comes back as an outcome that either shows the
 * stored message or opens a dialog. Signals of the shared home state are matched by address
 * against the open peer. A run number, raised whenever the window of messages is replaced, makes
 * page loads still queued from before do nothing.
 */
#include "pages/conversation/communicatewidget.h"

#include "common/console.h"
#include "l10n/l10n.h"
#include "pages/common/announcer.h"
#include "pages/common/appbar.h"
#include "pages/conversation/composerfield.h"
#include "pages/conversation/conversationdialog.h"
#include "pages/conversation/conversationmodel.h"
#include "pages/style/controls.h"
#include "pages/style/icons.h"
#include "pages/style/plaintexttooltip.h"
#include "pages/conversation/messagelistview.h"
#include "pages/conversation/showtime.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "pages/trust/identitywarning.h"
#include "pages/trust/trustmark.h"
#include "pages/trust/verifydialog.h"
#include "pages/conversation/welcomeview.h"
#include "shell/conversation.h"
#include "shell/homestate.h"
#include "shell/tools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

// Logging rules address these messages by this name. loadFetchedOffers() also asks whether the
// debug level is on before it builds its lines.
Q_LOGGING_CATEGORY(lcConversationPage, "ryvo.pages.conversation")

namespace ryvo {

namespace {

// The widest the text of a refused offer is drawn, in pixels: a path is not wrapped but loses its
// middle.
constexpr int kRefusalTextWidth = ConversationDialog::kTextWidth;

// A horizontal line one pixel high. A width of 0 leaves the width to the layout, as the phone's
// page wants it; the desktop page passes a fixed one.
QFrame *line(QWidget *parent, int width)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Plain);
    frame->setFixedHeight(1);
    if (width > 0)
        frame->setFixedWidth(width);
    style::followPalette(frame, [frame] {
        QPalette palette = frame->palette();
        // A plain frame is drawn in the palette's WindowText colour, so changing this one role is
        // enough to recolour the line.
        palette.setColor(QPalette::WindowText, style::pick(palette, style::kTalkLineColour));
        frame->setPalette(palette);
    });
    return frame;
}

} // namespace

// The order matters: the model is opened before the talk view connects to its signals, the talk
// view needs the model, and build() needs every widget of the talk view. The handlers connected to
// the home state use those widgets too, but run only when a signal arrives.
CommunicateWidget::CommunicateWidget(HomeState &home, std::optional<DeviceInfo> device, QWidget *parent)
    : QWidget(parent)
    , m_home(home)
    , m_conversation(std::make_unique<Conversation>(home))
    , m_phone(Tools::isPhone())
    , m_model(new ConversationModel(&home.chatHistory(), this))
{
    setObjectName(QStringLiteral("communicatePage"));
    // A sent message answered or given up, whichever conversation sent it: its row, by its id.
    connect(&home.chatHistory(), &ChatHistory::statusChanged, m_model, &ConversationModel::setStatus);
    // Each start of a running timer begins its wait anew, so a build, a show and a row of resizes
    // close together end in one read, kReloadDelay after the last of them.
    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(kReloadDelay);
    connect(&m_reloadTimer, &QTimer::timeout, this, &CommunicateWidget::getDBMessages);
    // No interval is set here because scheduleJump() gives one with each start. The timeout is
    // connected in buildTalkWidget(), where the list is made.
    m_jumpTimer.setSingleShot(true);

    if (device) {
        m_conversation->upDateConnect(*device);
        m_model->open(device->ipAddress);
    }
    // What waits for the open peer shows the clock; the outboxes hold that state.
    connect(&home.outboxes(), &Outboxes::waitingChanged, this, [this](const QString &address) {
        if (address == m_conversation->device().ipAddress)
            showWaiting();
    });
    // The open peer renamed itself: the header, the chooser's title and the entries say so.
    connect(&home.devices(), &PeerTable::peerChanged, this, [this](const DeviceInfoPtr &device) {
        const DeviceInfo open = m_conversation->device();
        // The empty address is turned away by itself: with no peer open, the page's own address is
        // empty too and the comparison alone would take the two for the same peer. A change that
        // touches neither name nor type redraws nothing.
        if (device->ipAddress.isEmpty() || device->ipAddress != open.ipAddress
            || (device->deviceName == open.deviceName && device->type == open.type))
            return;
        // Only the name and the type are taken over; everything else stays as the conversation has
        // it.
        DeviceInfo renamed = open;
        renamed.deviceName = device->deviceName;
        renamed.type = device->type;
        // The address is unchanged, so the model is not opened again and keeps its rows until the
        // reload that build() schedules.
        m_conversation->open(renamed);
        build();
    });
    connect(&home.seenNotices(), &SeenNotices::seen, this, [this](const QString &address) {
        if (address == m_conversation->device().ipAddress)
            showSeen();
    });
    connect(&home.chatHistory(), &ChatHistory::offerFetched, this, [this](const QString &peerAddress) {
        if (peerAddress == m_conversation->device().ipAddress)
            loadFetchedOffers();
    });
    connect(&home.offers(), &OfferedFiles::sendingProgressed, this,
            [this](const QString &peerAddress, const QString &, qint64 messageId, qint64 position, qint64 size) {
                if (messageId > 0 && peerAddress == m_conversation->device().ipAddress)
                    m_model->setSendingProgress(messageId, position, size);
            });
    connect(&home.trust(), &PeerTrust::trustChanged, this, [this](const QString &address) {
        if (address == m_conversation->device().ipAddress)
            showTrust();
    });

    // Which of the two views is current also decides whether scheduleReload() and reportShown() do
    // anything.
    m_stack = new QStackedLayout(this);
    m_welcome = new WelcomeView(S().appName(), this);
    m_talk = buildTalkWidget(m_phone);
    m_stack->addWidget(m_welcome);
    m_stack->addWidget(m_talk);

    // The version arrives later, as it would from the platform's package information.
    QMetaObject::invokeMethod(this, &CommunicateWidget::getVersion, Qt::QueuedConnection);
    build();
}

CommunicateWidget::~CommunicateWidget()
{
    // Done in the destructor's body, while the members still exist.
    m_conversation->disconnect();
}

// Makes the widgets both layouts share, then arranges them. The phone's branch returns early with
// an app bar and a list that stretches; the desktop's builds a header row and gives the list a
// fixed size, which fitList adjusts.
QWidget *CommunicateWidget::buildTalkWidget(bool phone)
{
    auto *talk = new QWidget(this);
    talk->setObjectName(QStringLiteral("talkWidget"));
    auto *column = new QVBoxLayout(talk);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_peerName = new QLabel(talk);
    m_peerName->setObjectName(QStringLiteral("peerName"));
    m_peerName->setTextFormat(Qt::PlainText);
    QFont bold = m_peerName->font();
    bold.setBold(true);
    m_peerName->setFont(bold);
    QToolButton *bin = iconButton(materialIcon(QStringLiteral("delete")), 26, tr("Delete all chat history"), talk);
    bin->setObjectName(QStringLiteral("deleteButton"));
    bin->setFixedSize(44, 44);
    m_deleteButton = bin;
    connect(bin, &QToolButton::clicked, this, &CommunicateWidget::showDeleteDialog);

    // One menu for both layouts: each of them hangs it on its own m_menuButton.
    m_headerMenu = new QMenu(talk);
    m_headerMenu->setObjectName(QStringLiteral("headerMenu"));
    m_trustState = m_headerMenu->addAction(QString());
    m_trustState->setObjectName(QStringLiteral("trustStateAction"));
    // Disabled because it is a line to read, not a command; showTrust() fills in its text, icon
    // and tool tip.
    m_trustState->setEnabled(false);
    m_headerMenu->addSeparator();
    QAction *verify = m_headerMenu->addAction(tr("Verify…"), this, &CommunicateWidget::showVerifyDialog);
    verify->setObjectName(QStringLiteral("verifyAction"));
    m_trustMark = new QLabel(talk);
    m_trustMark->setObjectName(QStringLiteral("peerTrustMark"));
    m_trustMark->setFixedSize(style::kTrustMarkSize, style::kTrustMarkSize);
    m_identityWarning = new IdentityWarning(m_home.trust(), talk);

    m_list = new MessageListView(phone, talk);
    m_list->setModel(m_model);
    // After the list's own: the entries of the rows are there.
    connect(m_model, &QAbstractItemModel::modelReset, this, &CommunicateWidget::showSeen);
    // These four connections cover resets, insertions, removals and changed data, so rows that are
    // new to the window get their waiting state and are reported as shown without the loading code
    // asking for it.
    connect(m_model, &QAbstractItemModel::modelReset, this, &CommunicateWidget::changed);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &CommunicateWidget::changed);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &CommunicateWidget::changed);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CommunicateWidget::changed);
    m_announcer = new Announcer(this);
    connect(&m_jumpTimer, &QTimer::timeout, m_list, &MessageListView::jumpToEnd);
    connect(m_list, &MessageListView::reachedTop, this, [this] { requestPage(true); });
    connect(m_list, &MessageListView::reachedBottom, this, [this] { requestPage(false); });
    connect(m_list, &MessageListView::filesDropped, this,
            [this](const QStringList &paths) { sendFiles(paths, FileSource::Drop); });
    connect(m_list, &MessageListView::dropRefused, this, &CommunicateWidget::showDragErrorDialog);
    connect(m_list, &MessageListView::sendAgainRequested, this, &CommunicateWidget::sendAgain);
    connect(m_list, &MessageListView::cancelSendingRequested, this, [this](const Message &message) {
        // Looked up when the request comes, not when the entry was drawn: a message that no longer
        // waits has no row in the outbox, and the request then does nothing.
        if (const std::optional<Outboxes::Waiting> waiting = m_home.outboxes().waitingOf(message))
            (void)m_home.outboxes().cancel(waiting->rowId);
    });
    m_input = new InputRow(phone, talk);
    connect(m_input, &InputRow::textSubmitted, this, &CommunicateWidget::sendText);
    connect(m_input, &InputRow::filesChosen, this, [this](const QStringList &paths) { sendFiles(paths); });

    if (phone) {
        auto *bar = new AppBar(m_conversation->device().deviceName, style::kPrimaryColor, style::kOnPrimaryColor, talk);
        bar->setObjectName(QStringLiteral("topBar"));
        m_topBar = bar;
        bar->addBackButton(tr("Back to the device list (Esc)"));
        connect(bar, &AppBar::backRequested, this, &CommunicateWidget::backRequested);
        QToolButton *barBin = bar->addAction(QStringLiteral("delete"), tr("Delete all chat history"));
        barBin->setObjectName(QStringLiteral("deleteButton"));
        // Replaces the pointer to the header's button, which is deleted below; tabStops() hands
        // this one out.
        m_deleteButton = barBin;
        connect(barBin, &QToolButton::clicked, this, &CommunicateWidget::showDeleteDialog);
        m_menuButton = bar->addAction(QStringLiteral("more_vert"), tr("More"));
        m_menuButton->setObjectName(QStringLiteral("headerMenuButton"));
        m_menuButton->setMenu(m_headerMenu);
        m_menuButton->setPopupMode(QToolButton::InstantPopup);
        // The button made above has no place in this layout and would otherwise stay as a loose
        // child of the talk widget. The desktop branch is the one that uses it.
        delete bin;
        // The bar's title carries the name here. Label and mark stay alive but hidden, because
        // build() and showTrust() write to them in both layouts.
        m_peerName->hide();
        m_trustMark->hide();
        column->addWidget(bar);
        column->addWidget(m_identityWarning);
        // The only stretching item, so the layout itself takes the room for the warning and a
        // taller field from the list; fitList is not needed here.
        column->addWidget(m_list, 1);
        column->addWidget(line(talk, 0));
        column->addWidget(m_input);
        setTabOrder(m_list, m_input->field());
        setTabOrder(m_input->field(), m_input->sendButton());
        setTabOrder(m_input->sendButton(), m_input->fileButton());
        return talk;
    }

    auto *header = new QWidget(talk);
    header->setObjectName(QStringLiteral("talkHeader"));
    header->setFixedSize(style::kTalkBlockWidth, style::kTalkHeaderHeight);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 4, 0);
    headerRow->setSpacing(0);
    headerRow->addStretch(1);
    // The name centred in its box, its trust mark right after it.
    auto *nameBox = new QWidget(header);
    // build() cuts the name to this width less the mark and its spacing, so the two have to be
    // changed together.
    nameBox->setFixedWidth(style::kTalkNameWidth);
    auto *nameRow = new QHBoxLayout(nameBox);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(style::kTrustMarkSpacing);
    // Equal stretches on both sides keep name and mark together in the middle of the box.
    nameRow->addStretch(1);
    nameRow->addWidget(m_peerName);
    nameRow->addWidget(m_trustMark);
    nameRow->addStretch(1);
    headerRow->addWidget(nameBox);
    m_menuButton = iconButton(materialIcon(QStringLiteral("more_vert")), 24, tr("More"), header);
    m_menuButton->setObjectName(QStringLiteral("headerMenuButton"));
    m_menuButton->setFixedSize(44, 44);
    m_menuButton->setMenu(m_headerMenu);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    // The three dots say "menu" already.
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    headerRow->addWidget(m_menuButton);
    headerRow->addWidget(bin);

    m_list->setFixedSize(style::kTalkBlockWidth, style::kTalkListHeight);
    m_identityWarning->setFixedWidth(style::kTalkBlockWidth);
    // The warning and a field grown over several lines take their room from the list, so the
    // page keeps its height.
    const auto fitList = [this] {
        // A flag is used rather than isVisible(), which is false for every child while the page
        // itself is hidden and would give the list too much height.
        const int warning = m_warningShown ? m_identityWarning->heightFor(style::kTalkBlockWidth) : 0;
        // A list showing its newest messages goes on showing them in its new height.
        const bool atEnd = m_list->isAtEnd();
        m_identityWarning->setFixedHeight(m_identityWarning->heightFor(style::kTalkBlockWidth));
        // Never below zero: a row lower than kInputRowHeight does not make the list higher than
        // its normal height.
        const int grown = std::max(0, m_input->height() - style::kInputRowHeight);
        // With a warning 40 pixels high and a field grown by 20, the list loses 60 pixels and the
        // three together are as high as before.
        m_list->setFixedHeight(style::kTalkListHeight - warning - grown);
        if (atEnd)
            QTimer::singleShot(0, m_list, &MessageListView::jumpToEnd);
    };
    connect(m_identityWarning, &IdentityWarning::shownChanged, this, [this, fitList](bool shown) {
        // Set before the call, because fitList reads it.
        m_warningShown = shown;
        fitList();
    });
    connect(m_input, &InputRow::heightChanged, this, fitList);
    column->addWidget(header);
    column->addWidget(line(talk, style::kTalkUpperLineWidth));
    column->addWidget(m_identityWarning);
    column->addWidget(m_list);
    column->addWidget(line(talk, style::kTalkLowerLineWidth));
    column->addWidget(m_input);
    column->addStretch(1);
    m_input->setFixedWidth(style::kTalkLowerLineWidth);
    // The list, then the field, then the file button: what a person goes back and forth between.
    setTabOrder(m_list, m_input->field());
    setTabOrder(m_input->field(), m_input->sendButton());
    setTabOrder(m_input->sendButton(), m_input->fileButton());
    // The desktop's header buttons come last in the tab order although they stand above the list.
    setTabOrder(m_input->fileButton(), m_menuButton);
    setTabOrder(m_menuButton, bin);
    return talk;
}

// The whole page drawn again: welcome view without a chosen peer, the conversation otherwise.
void CommunicateWidget::build()
{
    const DeviceInfo peer = m_conversation->device();
    // The name is tested, not the address: on the desktop a peer without a name gets the welcome
    // view, while the phone goes on to the talk view with whatever is there.
    if (peer.deviceName.isEmpty() && !m_phone) {
        m_stack->setCurrentWidget(m_welcome);
        return;
    }
    // One line, cut with an ellipsis to the name's box.
    QString name = peer.deviceName;
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Room for the trust mark is kept even while the mark is hidden, so the name is not cut anew
    // when the mark appears.
    m_peerName->setText(m_peerName->fontMetrics().elidedText(
        name, Qt::ElideRight, style::kTalkNameWidth - style::kTrustMarkSize - style::kTrustMarkSpacing));
    // The whole name, since the label may show only its beginning.
    m_peerName->setToolTip(plainTextToolTip(peer.deviceName));
    if (m_topBar)
        m_topBar->setTitle(peer.deviceName);
    m_input->setPeerName(peer.deviceName);
    m_identityWarning->setPeer(peer);
    showTrust();
    // Must come before scheduleReload(), which does nothing unless the talk view is the current
    // one.
    m_stack->setCurrentWidget(m_talk);
    m_list->setPeer(peer);
    scheduleReload();
}

QList<QWidget *> CommunicateWidget::tabStops() const
{
    return {m_list, m_input->field(), m_input->fileButton(), m_menuButton, m_deleteButton};
}

DeviceInfo CommunicateWidget::device() const
{
    return m_conversation->device();
}

void CommunicateWidget::setFileChooser(InputRow::FileChooser chooser)
{
    m_input->setFileChooser(std::move(chooser));
}

void CommunicateWidget::setDownloadActions(DownloadActions *downloads)
{
    m_list->setDownloadActions(downloads);
}

// Switches the page to a peer. Without an address the model is left as it is and only the page is
// drawn again.
void CommunicateWidget::upDateConnect(const DeviceInfo &peer)
{
    m_conversation->upDateConnect(peer);
    if (!peer.ipAddress.isEmpty()) {
        // Page loads still queued for the peer before carry the old run number and are skipped,
        // and neither its pending jump nor its highlight reaches the new peer's list.
        resetRun();
        m_model->open(peer.ipAddress);
    }
    build();
}

QList<Message> CommunicateWidget::messages() const
{
    QList<Message> messages;
    messages.reserve(m_model->rowCount());
    for (const StoredMessage &row : m_model->rows())
        messages.append(row.message);
    return messages;
}

bool CommunicateWidget::reachesStart() const
{
    return m_model->reachesStart();
}

bool CommunicateWidget::reachesEnd() const
{
    return m_model->reachesEnd();
}

// Passes the success on, so a caller can log a failed read and leave in one condition. `what` is
// written in front of the error.
bool CommunicateWidget::logged(const Result<void> &read, const char *what)
{
    if (!read)
        qCWarning(lcConversationPage).noquote() << what << read.error();
    return bool(read);
}

// Shows a message that has just come in. It must be stored before this is called: appendStored()
// is not handed the message and has only the store to take it from.
void CommunicateWidget::upDateMessage(const Message &message)
{
    if (!m_conversation->acceptsIncoming(message))
        return;
    // Stored: it comes with the newer pages when the list does not reach the newest messages.
    if (!m_model->reachesEnd())
        return;
    // Someone reading further up is not pulled away.
    const bool follow = m_list->isAtEnd();
    if (!logged(m_model->appendStored(), "received message not shown:"))
        return;
    // For a peer named Ann, the text "hi" is announced as "Ann: hi" and a file a.txt as "Ann: file
    // a.txt".
    const QString what = message.type == QLatin1String(Message::kTextType) ? message.content
                                                                           : tr("file %1").arg(message.content);
    // Both values go into one arg() call, which replaces in a single pass: a "%2" inside a peer's
    // name is left alone instead of being filled with the message.
    m_announcer->announce(tr("%1: %2", "new message read aloud: who: what").arg(device().deviceName, what));
    if (follow)
        scheduleJump(kJumpAfterNewEntry);
}

// Runs when the reload timer ends.
void CommunicateWidget::getDBMessages()
{
    // Whichever peer is open now, not the one open when the reload was scheduled.
    const QString ip = m_conversation->device().ipAddress;
    if (ip.isEmpty())
        return;
    if (m_model->peerAddress() != ip)
        m_model->open(ip);
    // Decided before the reload, which may change where the list stands. An empty list counts as
    // being at its end, so a conversation opened for the first time starts at its newest message.
    const bool follow = m_model->rowCount() == 0 || m_list->isAtEnd();
    // The window already shown is read again, with whatever was stored after it while it reaches
    // the newest message; nothing yet shown: the newest page.
    if (!logged(m_model->reload(), "history reload failed:"))
        return;
    // A window that stops short of the newest message is left where it is: its last row is just
    // the end of a page.
    if (follow && m_model->reachesEnd())
        scheduleJump(kJumpAfterReload);
    loadFetchedOffers();
}

// Reads all fetched offers of the open peer again and hands them to the model as a whole. It is
// called after each load of a new window, so that the rows just read get their time as well, and
// whenever an offer of this peer is fetched.
void CommunicateWidget::loadFetchedOffers()
{
    const QString peer = m_conversation->device().ipAddress;
    if (peer.isEmpty())
        return;
    const Result<QList<OfferFetch>> fetched = m_home.chatHistory().fetchedOffers(peer);
    if (!fetched) {
        qCWarning(lcConversationPage).noquote() << "fetched offers not read:" << fetched.error();
        return;
    }
    m_model->setFetchedOffers(*fetched);
    // The loop formats a line for each fetched row, so it is entered only when the debug level is
    // on.
    if (lcConversationPage().isDebugEnabled()) {
        const QString peerName = m_conversation->device().deviceName;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (!m_model->fetchedAt(row).isEmpty())
                qCDebug(lcConversationPage).noquote()
                    << m_model->at(row).message.content << "shows:"
                    << MessageEntry::tr("Fetched by %1 at %2").arg(peerName, getShowTime(m_model->fetchedAt(row)));
        }
    }
}

// Replaces the window with the newest page, without scrolling: a caller that wants the end in view
// schedules the jump itself. False without a peer or when the read fails.
bool CommunicateWidget::loadNewest()
{
    const QString ip = m_conversation->device().ipAddress;
    if (ip.isEmpty())
        return false;
    resetRun();
    m_model->open(ip);
    if (!logged(m_model->loadNewest(), "history reload failed:"))
        return false;
    loadFetchedOffers();
    return true;
}

// Shows the stored message with this row id, with its neighbours, and highlights it. When it
// cannot be loaded, the newest messages are shown instead and the result is false.
bool CommunicateWidget::showMessage(qint64 rowId)
{
    const QString ip = m_conversation->device().ipAddress;
    if (ip.isEmpty())
        return false;
    if (m_model->peerAddress() != ip)
        m_model->open(ip);
    if (const Result<void> around = m_model->loadAround(rowId, kAroundFound); !around) {
        qCInfo(lcConversationPage).noquote() << around.error();
        if (loadNewest())
            scheduleJump(kJumpAfterReload);
        return false;
    }
    // The window was replaced, so queued page loads must lapse. resetRun() is not used because it
    // would also clear the highlight, which is set just below.
    ++m_run;
    // A jump to the end still pending would scroll the found message out of view.
    m_jumpTimer.stop();
    loadFetchedOffers();
    // Asked for only after the load, since the row's index depends on the window around it.
    const int row = m_model->rowOf(rowId);
    m_list->highlightRow(row);
    // Once more when the list has its final size (a page just opened is laid out later).
    QTimer::singleShot(0, m_list, [list = m_list, row] {
        // By then another message may have been highlighted, or the highlight cleared; only the
        // one set here is repeated.
        if (list->highlightedRow() == row)
            list->highlightRow(row);
    });
    return true;
}

// A failed read leaves just a line in the log; requestPage() takes the loading indicator away in
// either case.
void CommunicateWidget::loadOlder()
{
    if (m_conversation->device().ipAddress.isEmpty())
        return;
    logged(m_model->fetchOlder(), "older messages not loaded:");
}

void CommunicateWidget::loadNewer()
{
    if (m_conversation->device().ipAddress.isEmpty())
        return;
    logged(m_model->fetchNewer(), "newer messages not loaded:");
}

// Loads one more page at the top or the bottom when the list is scrolled there.
void CommunicateWidget::requestPage(bool older)
{
    const MessageListView::Edge edge = older ? MessageListView::Edge::Top : MessageListView::Edge::Bottom;
    // Nothing is asked for when that end of the history is already in the window, or while a page
    // for the same edge is still loading, which would otherwise be requested twice.
    if ((older ? m_model->reachesStart() || m_model->rowCount() == 0 : m_model->reachesEnd()) || m_list->isLoading(edge))
        return;
    // Scrolled to the top: a jump to the end still pending would take the reader away from it.
    if (older)
        m_jumpTimer.stop();
    // The indicator is drawn first; the page is read on the next turn of the event loop.
    m_list->setLoading(edge, true);
    // The run number is captured as it is now. If it is 7 here and a change of peer makes it 8
    // before the call runs, the page is not read, but the indicator is still taken away.
    QMetaObject::invokeMethod(this, [this, older, edge, run = m_run] {
        if (run == m_run)
            older ? loadOlder() : loadNewer();
        m_list->setLoading(edge, false);
    }, Qt::QueuedConnection);
}

// To be called whenever the window of messages is replaced or emptied: it lets queued page loads
// lapse, stops a pending jump and, with -1, removes the highlight.
void CommunicateWidget::resetRun()
{
    ++m_run;
    m_jumpTimer.stop();
    m_list->highlightRow(-1);
}

void CommunicateWidget::sendText(const QString &text)
{
    // True marks the text as typed in the field, which is then cleared once it is sent.
    sendTextFrom(text, true);
}

void CommunicateWidget::sendTextFrom(const QString &text, bool fromField)
{
    // Refused at once, the text left in the field.
    if (const std::optional<MessageSender::Result> refused = MessageSender::refusedText(text)) {
        // Only a text that is too large is explained; any other refusal ends without a word.
        if (refused->outcome == MessageSender::Outcome::TooLarge)
            showNotice(QStringLiteral("tooLargeDialog"), refused->error);
        return;
    }
    // Text and origin are captured by value, because the connection may be made long after this
    // call returns.
    m_conversation->whenConnected(Conversation::kReconnectLimit,
                                  [this, text, fromField] { showSentText(text, fromField); });
}

void CommunicateWidget::showSentText(const QString &text, bool fromField)
{
    m_conversation->sendText(text, [this, text, fromField](const MessageSender::Result &result) {
        showTextOutcome(result, text, fromField);
    });
}

// The field is cleared on Sent alone, so a text that failed for any other reason is still there to
// be tried again.
void CommunicateWidget::showTextOutcome(const MessageSender::Result &result, const QString &text, bool fromField)
{
    switch (result.outcome) {
    case MessageSender::Outcome::Sent:
        showSent(result.message);
        // What was typed while the connection was made stays.
        if (fromField && m_input->field()->text() == text)
            m_input->field()->clear();
        return;
    case MessageSender::Outcome::NotConnected:
        showConnectFailedDialog();
        return;
    case MessageSender::Outcome::StoreFailed:
        showNotice(QStringLiteral("notStoredDialog"),
                   tr("The message could not be saved in the history, so it was not sent."));
        return;
    case MessageSender::Outcome::TooLarge:
        showNotice(QStringLiteral("tooLargeDialog"), result.error);
        return;
    case MessageSender::Outcome::Refused:
        // Goes back to the start of the sending path, so the size check and the wait for the
        // connection are repeated.
        showIdentityRefusal(result, [this, text, fromField] { sendTextFrom(text, fromField); });
        return;
    case MessageSender::Outcome::Empty:
    case MessageSender::Outcome::NotRegularFile:
    case MessageSender::Outcome::NotReadable:
    case MessageSender::Outcome::FolderRefused:
        return;
    }
}

void CommunicateWidget::showSent(const Message &message)
{
    // Sent from further back in the conversation (a search result): to its newest messages, the
    // one just stored among them.
    Q_UNUSED(message);
    // A window that ends before the newest message cannot simply be extended by the new row
    // without a gap, so it is replaced.
    if (!m_model->reachesEnd())
        loadNewest();
    else
        logged(m_model->appendStored(), "sent message not shown:");
    scheduleJump(kJumpAfterNewEntry);
}

void CommunicateWidget::sendFile(const QString &path, FileSource source)
{
    sendFiles({path}, source);
}

// All paths are checked before the first is offered: one refused file among three means that none
// of them is sent.
void CommunicateWidget::sendFiles(const QStringList &paths, FileSource source)
{
    if (paths.isEmpty())
        return;
    // Refused at once rather than after waiting for the connection.
    for (const QString &path : paths) {
        if (const std::optional<MessageSender::Result> refused = m_conversation->refusedFile(path))
            return showOfferRefused(*refused, source);
    }
    m_conversation->whenConnected(Conversation::kReconnectLimit, [this, paths, source] { showSentFile(paths, 0, source); });
}

// Offers paths[index] and calls itself with the next index after a success. Three paths run
// through 0, 1 and 2, and 3 ends it. A failure stops the run there; the offers made before it
// stand.
void CommunicateWidget::showSentFile(const QStringList &paths, qsizetype index, FileSource source)
{
    if (index == paths.size())
        return;
    // One after the other: the next offer is made once the one before is stored.
    m_conversation->sendFile(paths[index], [this, paths, index, source](const MessageSender::Result &result) {
        if (showFileOutcome(result, paths, index, source))
            showSentFile(paths, index + 1, source);
    });
}

// Shows the outcome of one offer and returns whether the next file may follow.
bool CommunicateWidget::showFileOutcome(const MessageSender::Result &result, const QStringList &paths, qsizetype index,
                                        FileSource source)
{
    switch (result.outcome) {
    case MessageSender::Outcome::Sent:
        showSent(result.message);
        return true;
    case MessageSender::Outcome::NotConnected:
        showConnectFailedDialog();
        return false;
    case MessageSender::Outcome::StoreFailed:
        showNotice(QStringLiteral("notStoredDialog"),
                   tr("The offer of %1 could not be saved in the history, so it was not sent.")
                       .arg(fontMetrics().elidedText(result.message.content, Qt::ElideMiddle, kRefusalTextWidth / 2)));
        return false;
    case MessageSender::Outcome::NotRegularFile:
    case MessageSender::Outcome::NotReadable:
    case MessageSender::Outcome::FolderRefused:
        showOfferRefused(result, source);
        return false;
    case MessageSender::Outcome::Refused:
        // The rest starts with the refused file itself. If the third of five is refused, index is
        // 2 and the last three are sent again, while the first two are not offered twice.
        showIdentityRefusal(result, [this, rest = paths.mid(index), source] { sendFiles(rest, source); });
        return false;
    case MessageSender::Outcome::TooLarge:
    case MessageSender::Outcome::Empty:
        return false;
    }
    return false;
}

void CommunicateWidget::sendAgain(const Message &message)
{
    // A peer reached over the secure channel stores a message it holds already only once: the
    // same row goes again, with its identifier. A plain peer gets a new message, as it always did.
    if (m_home.trust().route(message.destIP) == PeerTrust::Route::Secure && m_home.outboxes().sendAgain(message)) {
        Message given = message;
        given.status = QString::fromLatin1(Message::kNotDeliveredStatus);
        const QList<StoredMessage> &rows = m_model->rows();
        // The id needed by setStatus() is kept beside the message in the row, so the row is found
        // by comparing messages. The search runs from the end, so of several equal rows the newest
        // is marked.
        for (qsizetype row = rows.size() - 1; row >= 0; --row) {
            if (rows.at(row).message == given) {
                m_model->setStatus(rows.at(row).id, QString::fromLatin1(Message::kSentStatus));
                break;
            }
        }
        return;
    }
    // False leaves the field alone, even if the same text happens to stand in it.
    if (message.type == QLatin1String(Message::kTextType))
        return sendTextFrom(message.content, false);
    if (const std::optional<QString> path = m_conversation->offeredPath(message))
        return sendFile(*path);
    showNotice(QStringLiteral("offerRefusedDialog"),
               tr("%1 is not among the files offered from here: choose it again to offer it.")
                   .arg(fontMetrics().elidedText(message.content, Qt::ElideMiddle, kRefusalTextWidth / 2)));
}

void CommunicateWidget::showOfferRefused(const MessageSender::Result &refusal, FileSource source)
{
    // A dropped item that is no regular file gets the same dialog as a drop the list itself
    // refuses.
    if (source == FileSource::Drop && refusal.outcome == MessageSender::Outcome::NotRegularFile)
        return showDragErrorDialog();
    // A long path loses its middle, so the dialog keeps a window's width and the name shows.
    showNotice(QStringLiteral("offerRefusedDialog"),
               fontMetrics().elidedText(refusal.error, Qt::ElideMiddle, kRefusalTextWidth));
}

// Only a peer in the Downgraded state is given the choice to send all the same; in any other state
// the refusal is just reported. `resend` repeats the refused send and runs only after the peer has
// been trusted.
void CommunicateWidget::showIdentityRefusal(const MessageSender::Result &refusal, std::function<void()> resend)
{
    m_identityWarning->noteNotSent();
    const QString address = m_conversation->device().ipAddress;
    if (m_home.trust().state(address) != PeerTrust::State::Downgraded) {
        showNotice(QStringLiteral("notSentDialog"), tr("Not sent: %1.").arg(refusal.error));
        return;
    }
    QString name = m_conversation->device().deviceName;
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Half a line at most, since the name stands twice in the text: the single arg() fills both
    // places of %1.
    name = fontMetrics().elidedText(name, Qt::ElideRight, ConversationDialog::kTextWidth / 2);
    auto *dialog = new ConversationDialog(
        QStringLiteral("downgradeDialog"), tr("Send unencrypted?"),
        tr("%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. "
           "Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.")
            .arg(name),
        // Enter must not give the encryption away: not sending is the default.
        {{tr("Don't send"), {}, true},
         {tr("Send unencrypted"),
          [this, address, resend = std::move(resend)] {
              // Another peer may have been opened while the dialog was up. The resend goes to
              // whichever is open, so without this check the message could reach the wrong one.
              if (address != m_conversation->device().ipAddress)
                  return;
              // Has to succeed before the resend, which would otherwise run into the same refusal
              // and ask again.
              if (const Result<void> trusted = m_home.trust().trust(address); !trusted) {
                  showNotice(QStringLiteral("notSentDialog"), tr("Not sent: %1.").arg(trusted.error()));
                  return;
              }
              resend();
          }}},
        this);
    dialog->open();
}

// Brings the header's mark and the menu's line up to date with the open peer's trust state.
// Without an address the state is Unknown.
void CommunicateWidget::showTrust()
{
    const QString address = m_conversation->device().ipAddress;
    const PeerTrust::State state = address.isEmpty() ? PeerTrust::State::Unknown : m_home.trust().state(address);
    const QIcon mark = TrustMark::icon(state, palette(), style::secondaryText(palette()));
    // Drawn for the screen's pixel ratio so that it stays sharp. A null icon sets an empty pixmap,
    // which removes the mark of the state before.
    m_trustMark->setPixmap(mark.isNull() ? QPixmap() : mark.pixmap(QSize(style::kTrustMarkSize, style::kTrustMarkSize), devicePixelRatioF()));
    QString description = TrustMark::description(state);
    if (description.isEmpty())
        description = tr("Not encrypted: not reached over the secure channel yet.");
    m_trustMark->setToolTip(description);
    m_trustMark->setAccessibleName(description);
    m_trustMark->setVisible(!m_phone && !mark.isNull());
    // The menu's line is short; its tool tip says the rest.
    m_trustState->setText(TrustMark::summary(state));
    m_trustState->setToolTip(description);
    m_trustState->setIcon(mark);
}

void CommunicateWidget::showVerifyDialog()
{
    const DeviceInfo peer = m_conversation->device();
    if (peer.ipAddress.isEmpty())
        return;
    auto *dialog = new VerifyDialog(m_home.trust(), peer, m_home.identity().identityProblem(), this);
    dialog->setAutoAccept(m_home.autoAccept());
    dialog->open();
}

void CommunicateWidget::showNotice(const QString &name, const QString &text)
{
    auto *dialog = new ConversationDialog(name, QString(), text, {{tr("OK"), {}}}, this);
    dialog->open();
}

void CommunicateWidget::showConnectFailedDialog()
{
    // Reconnect does not send again what failed: a typed text is still in the field and can be
    // submitted once more.
    auto *dialog = new ConversationDialog(
        QStringLiteral("connectFailedDialog"), QString(), Conversation::connectionFailedText(),
        {{tr("Cancel"), {}}, {tr("Reconnect"), [this] { m_conversation->reconnect(); }}}, this);
    dialog->open();
}

void CommunicateWidget::showDeleteDialog()
{
    auto *dialog = new ConversationDialog(QStringLiteral("deleteDialog"), tr("Notice"),
                                          tr("Delete all chat history?"),
                                          // Enter must not wipe a conversation: Cancel is the default.
                                          {{tr("Cancel"), {}, true},
                                           {tr("Delete"),
                                            [this] {
                                                m_conversation->deleteHistory();
                                                // Raised before the rows go, so a page load queued
                                                // earlier does not run against the emptied
                                                // conversation.
                                                resetRun();
                                                m_model->clear();
                                            }}},
                                          this);
    dialog->open();
}

void CommunicateWidget::showDragErrorDialog()
{
    auto *dialog = new ConversationDialog(QStringLiteral("dragErrorDialog"), QString(),
                                          tr("Only support single file"), {{tr("OK"), {}}}, this);
    dialog->open();
}

void CommunicateWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page may have been hidden for a while, so the window is read again each time it is
    // shown.
    if (m_stack->currentWidget() == m_talk)
        scheduleReload();
}

void CommunicateWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Messages that came while another window was active were not reported by changed(); this
    // catches up when the window becomes active.
    if (event->type() == QEvent::ActivationChange)
        reportShown();
}

void CommunicateWidget::reportShown()
{
    // Seen only when the person can see it: the conversation on screen in the active window.
    if (isVisible() && isActiveWindow() && m_stack->currentWidget() == m_talk)
        m_conversation->markShown();
}

void CommunicateWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_input->setScreenWidth(width());
    // A window being dragged sends many of these; the timer starts anew each time, and only the
    // last one leads to a read.
    scheduleReload();
}

void CommunicateWidget::getVersion()
{
    m_version = QCoreApplication::applicationVersion();
    console(QStringLiteral("version = ") + m_version);
    m_welcome->setVersion(m_version);
}

// Follows every change of the model's rows.
void CommunicateWidget::changed()
{
    ++m_changeCounter;
    showWaiting();
    reportShown();
}

void CommunicateWidget::showSeen()
{
    // Read once per conversation and per notice: the model marks every row it holds or reads later
    // from the records, so a page read while scrolling asks nothing of the store.
    const Result<QSet<std::pair<QString, QString>>> seen =
        m_home.chatHistory().store().seenRecordsOf(m_conversation->device().ipAddress);
    // When the read fails, the model keeps the records it had.
    if (seen)
        m_model->setSeenRecords(*seen);
    else
        qCWarning(lcConversationPage).noquote() << "seen records not read:" << seen.error();
}

// Goes through all rows in the window and gives each the time since when it waits in the outbox,
// or a null time.
void CommunicateWidget::showWaiting()
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const Message &message = m_model->at(row).message;
        // The outbox is asked only about rows with an empty ipAddress and the status kSentStatus.
        // The others get a null time, which also clears a clock left from before their status
        // changed.
        if (!message.ipAddress.isEmpty() || message.status != QLatin1String(Message::kSentStatus)) {
            m_model->setWaitingSince(m_model->at(row).id, QDateTime());
            continue;
        }
        const std::optional<Outboxes::Waiting> waiting = m_home.outboxes().waitingOf(message);
        m_model->setWaitingSince(m_model->at(row).id, waiting ? waiting->since : QDateTime());
    }
}

// A running timer starts anew with the new delay, so several requests close together end in a
// single jump.
void CommunicateWidget::scheduleJump(std::chrono::milliseconds delay)
{
    m_jumpTimer.start(delay);
}

// Does nothing on the welcome view, so build() must make the talk view current first.
void CommunicateWidget::scheduleReload()
{
    if (m_stack->currentWidget() == m_talk)
        m_reloadTimer.start();
}

} // namespace ryvo
