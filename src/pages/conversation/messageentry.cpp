/*
 * Builds the widget for one message and keeps it up to date while it is open. The constructor lays
 * out the time row, the body and the device icon once, and makes parts such as the ticks, the
 * fetch line or the group row only where the message has a use for them; the setters test for a
 * missing part and do nothing then. Status, waiting and seen all end in the ticks, from which the
 * send actions and the accessible name take their state. Requests leave as signals or go to the
 * downloads, the clipboard or the desktop. The static text helpers also serve MessageDelegate.
 */
#include "pages/conversation/messageentry.h"

#include "common/basename.h"
#include "common/graphemes.h"
#include "common/sizetext.h"
#include "download/downloader.h"
#include "download/offersizeprobe.h"
#include "offer/downloadaddress.h"
#include "pages/conversation/bubble.h"
#include "pages/conversation/bubbletext.h"
#include "pages/conversation/deliveryticks.h"
#include "pages/conversation/deviceiconlabel.h"
#include "pages/downloads/downloadactions.h"
#include "pages/downloads/downloadpanel.h"
#include "pages/style/controls.h"
#include "pages/style/icons.h"
#include "pages/conversation/messagelistview.h"
#include "pages/conversation/showtime.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "pages/style/plaintexttooltip.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace ryvo {

namespace {

// Small text that says less than the text around it, grey on the page's background.
void useSecondaryColour(QLabel *label)
{
    style::followPalette(label, [label] {
        // From the colours the label inherits, not from the grey it was given before.
        label->setPalette(QPalette());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, style::secondaryText(palette));
        label->setPalette(palette);
    });
}

QLabel *timeLabel(const QString &datetime, int width, bool own, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("timeLabel"));
    label->setTextFormat(Qt::PlainText);
    // The small font has to be set before the text is fitted, since the elision measures with the
    // label's own metrics.
    label->setFont(scaledFont(label->font(), MessageEntry::kSmallTextScale));
    useSecondaryColour(label);
    const QString shown = getShowTime(datetime);
    label->setText(label->fontMetrics().elidedText(shown, Qt::ElideRight, width));
    label->setToolTip(shown);
    label->setFixedWidth(width);
    label->setAlignment((own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return label;
}

// The mark after the time of a message that did not come from the identity pinned for its sender.
QLabel *unverifiedMark(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("unverifiedMark"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(scaledFont(label->font(), MessageEntry::kSmallTextScale));
    label->setText(MessageEntry::tr("not verified"));
    label->setToolTip(MessageEntry::tr("This message did not come over the secure channel from the identity this "
                                       "device knows for its sender: it may not be from them."));
    label->setAccessibleName(label->toolTip());
    style::followPalette(label, [label] {
        label->setPalette(QPalette());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, style::pick(palette, style::kIdentityWarningColour));
        label->setPalette(palette);
    });
    return label;
}

// The mark under the time of a message that came through a site's broker rather than the LAN.
QLabel *viaMark(const QString &via, int width, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("viaMark"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(scaledFont(label->font(), MessageEntry::kSmallTextScale));
    useSecondaryColour(label);
    const QString shown = MessageEntry::tr("via %1").arg(via);
    // Shortened in the middle, so both the start and the end of the broker's name stay readable;
    // the accessible name keeps it whole.
    label->setText(label->fontMetrics().elidedText(shown, Qt::ElideMiddle, width));
    label->setFixedWidth(width);
    label->setToolTip(MessageEntry::tr("This message came through the site link's broker, sealed for this device"));
    label->setAccessibleName(shown);
    return label;
}

} // namespace

// Without download actions a peer's file shows its button and name but no panel.
// MessageDelegate::fileHeight measures such an entry.
MessageEntry::MessageEntry(const Message &message, const DeviceInfo &peer, const EntryGeometry &geometry,
                           QWidget *parent)
    : MessageEntry(message, peer, geometry, nullptr, parent)
{
}

// The message and the peer's name and address are copied, as later updates need them; `peer` and
// `geometry` are read only while building. `downloads` is kept as a pointer, so it must outlive
// the entry.
MessageEntry::MessageEntry(const Message &message, const DeviceInfo &peer, const EntryGeometry &geometry,
                           DownloadActions *downloads, QWidget *parent)
    : QWidget(parent)
    , m_message(message)
{
    const bool own = isOwn();
    const bool text = message.type == QLatin1String(Message::kTextType);
    setObjectName(text ? QStringLiteral("textEntry") : QStringLiteral("fileEntry"));
    m_peerName = peer.deviceName;
    m_peerAddress = peer.ipAddress;
    m_downloads = downloads;

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const Qt::Alignment side = own ? Qt::AlignRight : Qt::AlignLeft;
    if (own) {
        // The two actions and the ticks are created together, for own entries only, which is why
        // updateSendAgain may use m_ticks once either action exists. The signals carry m_message
        // with the status last set.
        m_sendAgain = new QAction(tr("Send again"), this);
        m_sendAgain->setObjectName(QStringLiteral("sendAgainAction"));
        connect(m_sendAgain, &QAction::triggered, this, [this] { emit sendAgainRequested(m_message); });
        m_cancelSending = new QAction(tr("Cancel sending"), this);
        m_cancelSending->setObjectName(QStringLiteral("cancelSendingAction"));
        m_cancelSending->setVisible(false);
        connect(m_cancelSending, &QAction::triggered, this, [this] { emit cancelSendingRequested(m_message); });
        // The ticks take their room from the time label's box, so the entry keeps its width.
        m_ticks = new DeliveryTicks(DeliveryTicks::stateOf(message.status), this);
        connect(m_ticks, &DeliveryTicks::sendAgainRequested, m_sendAgain, &QAction::trigger);
        auto *timeRow = new QHBoxLayout;
        timeRow->setContentsMargins(0, 0, 0, 0);
        timeRow->setSpacing(style::kDeliveryTicksGap);
        // With a label width of 300, ticks of 16 and a gap of 4, the time gets 280, and 280 + 4 +
        // 16 is 300 again.
        timeRow->addWidget(timeLabel(message.datetime, geometry.labelWidth - m_ticks->width() - style::kDeliveryTicksGap, own, this));
        timeRow->addWidget(m_ticks, 0, Qt::AlignVCenter);
        column->addLayout(timeRow);
    } else if (message.unverified) {
        // The mark follows the time closely; both stay inside the time label's box.
        QLabel *mark = unverifiedMark(this);
        // The warning is measured first and the time gets the rest: of 300, with a mark of 80 and
        // a gap of 4, at most 300 - 80 - 8 = 212. The time label is then narrowed to its text, say
        // 62, so the mark starts at 70 and not far off to the right.
        const int markWidth = mark->fontMetrics().horizontalAdvance(mark->text()) + 2;
        mark->setFixedWidth(markWidth);
        QLabel *time = timeLabel(message.datetime, geometry.labelWidth - markWidth - style::kDeliveryTicksGap * 2, own, this);
        time->setFixedWidth(qMin(time->width(), time->fontMetrics().horizontalAdvance(time->text()) + 2));
        auto *timeRow = new QHBoxLayout;
        timeRow->setContentsMargins(0, 0, 0, 0);
        timeRow->setSpacing(style::kDeliveryTicksGap * 2);
        timeRow->addWidget(time);
        timeRow->addWidget(mark);
        timeRow->addStretch(1);
        column->addLayout(timeRow);
    } else if (!message.via.isEmpty()) {
        // The broker follows the time on its line, as the list paints it.
        QLabel *time = timeLabel(message.datetime, geometry.labelWidth, own, this);
        const int timeWidth = qMin(geometry.labelWidth, time->fontMetrics().horizontalAdvance(time->text()) + 2);
        time->setFixedWidth(timeWidth);
        auto *timeRow = new QHBoxLayout;
        timeRow->setContentsMargins(0, 0, 0, 0);
        timeRow->setSpacing(style::kDeliveryTicksGap * 2);
        timeRow->addWidget(time);
        timeRow->addWidget(viaMark(message.via, std::max(1, geometry.labelWidth - timeWidth - style::kDeliveryTicksGap * 2), this));
        timeRow->addStretch(1);
        column->addLayout(timeRow);
    } else {
        column->addWidget(timeLabel(message.datetime, geometry.labelWidth, own, this), 0, side);
    }
    QWidget *body = text ? textBody(geometry) : fileBody(peer);
    // A peer's file gets the panel on its right, an own file the fetch line on its left. Both put
    // the file into a wider box, and that box becomes m_body, from which menuPosition measures.
    if (!text && !own && downloads)
        body = withDownloadPanel(body, peer, geometry, *downloads);
    else if (!text && own)
        body = withFetchedLabel(body, peer, geometry);
    m_body = body;
    column->addWidget(body, 0, side);

    // The peer's device icon on its side; our own entries keep an empty place of the same size.
    QLabel *icon = own ? new QLabel(this) : new DeviceIconLabel(peer.type, this);
    icon->setObjectName(own ? QStringLiteral("iconPlaceholder") : QStringLiteral("deviceIcon"));
    icon->setFixedSize(geometry.deviceIconSize, geometry.deviceIconSize);

    auto *row = new QHBoxLayout(this);
    // MessageDelegate keeps the same margins and spacings as constants; if the two differ, a row
    // jumps when its widget opens over the painting.
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    if (own) {
        row->addStretch(1);
        row->addLayout(column);
        row->addWidget(icon, 0, Qt::AlignTop);
    } else {
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addLayout(column);
        row->addStretch(1);
    }
    // Last, since both read the state of the ticks made above.
    updateSendAgain();
    updateAccessibleText();
}

void MessageEntry::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

// The status is stored in any case, but while the entry waits a sent status leaves the ticks
// alone, so they go on showing the wait. The actions and the accessible name follow from the ticks
// and are refreshed after them.
void MessageEntry::setStatus(const QString &status)
{
    m_message.status = status;
    if (m_ticks && !(isWaiting() && status == QLatin1String(Message::kSentStatus)))
        m_ticks->setState(DeliveryTicks::stateOf(status));
    updateSendAgain();
    updateAccessibleText();
}

// Works only once the stored status is delivered, so setStatus has to come first. It goes both
// ways: false puts the ticks back to delivered.
void MessageEntry::setSeen(bool seen)
{
    if (!m_ticks || m_message.status != QLatin1String(Message::kDeliveredStatus))
        return;
    m_ticks->setState(seen ? DeliveryTicks::State::Seen : DeliveryTicks::State::Delivered);
    updateAccessibleText();
}

// Waiting is a state of the ticks and not of the stored status, so the actions are refreshed here
// too: a waiting entry offers to cancel.
void MessageEntry::setWaitingSince(const QDateTime &since)
{
    if (!m_ticks)
        return;
    m_ticks->setWaitingSince(since);
    updateSendAgain();
    updateAccessibleText();
}

QString MessageEntry::accessibleText() const
{
    return describe(m_message, m_peerName, m_ticks ? m_ticks->accessibleName() : QString());
}

// Static, so a row without a widget can be described as well. For a peer's message the warning
// replaces `ticks`, and it goes before the broker when both apply. A peer named Laptop with the
// text "Hi", a time shown as 10:30 and the unverified flag gives "Laptop, 10:30: Hi, not
// verified"; with no mark the last part is left out together with its comma.
QString MessageEntry::describe(const Message &message, const QString &peerName, const QString &ticks)
{
    const bool own = message.ipAddress.isEmpty();
    const QString who = own ? tr("You") : peerName;
    const QString what = message.type == QLatin1String(Message::kTextType)
                             ? shownText(message.content)
                             : tr("file %1").arg(message.content);
    const QString shownTime = getShowTime(message.datetime);
    QString mark = ticks;
    if (!own && message.unverified)
        mark = tr("not verified");
    else if (!own && !message.via.isEmpty())
        mark = tr("via %1").arg(message.via);
    // One pass of arg(): a peer's text that holds "%1" stays as it is.
    if (mark.isEmpty())
        return tr("%1, %2: %3", "who, when: what").arg(who, shownTime, what);
    return tr("%1, %2: %3, %4", "who, when: what, mark").arg(who, shownTime, what, mark);
}

void MessageEntry::updateAccessibleText()
{
    setAccessibleName(accessibleText());
}

// The ticks hold one state at a time, so at most one of the two actions is visible. openMenu goes
// by that visibility when it picks what to list.
void MessageEntry::updateSendAgain()
{
    if (m_sendAgain)
        m_sendAgain->setVisible(m_ticks->state() == DeliveryTicks::State::NotDelivered);
    if (m_cancelSending)
        m_cancelSending->setVisible(m_ticks->state() == DeliveryTicks::State::Waiting);
}

QWidget *MessageEntry::textBody(const EntryGeometry &geometry)
{
    const QString shown = shownText(m_message.content);
    auto *bubble = new Bubble(isOwn() ? style::kOwnBubbleColour : style::kPeerBubbleColour, this);
    bubble->setObjectName(QStringLiteral("bubble"));
    auto *layout = new QVBoxLayout(bubble);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // These are the bounds MessageDelegate::textShape clamps to, so that widget and painting wrap
    // the text at the same width.
    auto *text = new BubbleText(shown, style::kBubbleMinWidth, geometry.labelWidth, bubble);
    layout->addWidget(text);
    if (shown.size() == m_message.content.size())
        return bubble;

    auto *more = new QHBoxLayout;
    // The half padding below the buttons is what textShape adds to the button's height for the
    // fold; change both together.
    more->setContentsMargins(BubbleText::kPadding, 0, BubbleText::kPadding, BubbleText::kPadding / 2);
    auto *showAll = new QPushButton(tr("Show all (%n characters)", nullptr, int(m_message.content.size())), bubble);
    showAll->setObjectName(QStringLiteral("showAllButton"));
    showAll->setFlat(true);
    showAll->setFocusPolicy(Qt::NoFocus);
    connect(showAll, &QPushButton::clicked, this, &MessageEntry::showWholeText);
    auto *copyAll = new QPushButton(tr("Copy all"), bubble);
    copyAll->setObjectName(QStringLiteral("copyAllButton"));
    copyAll->setFlat(true);
    copyAll->setFocusPolicy(Qt::NoFocus);
    // Copies the stored content in full, not the shortened text in the bubble.
    connect(copyAll, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_message.content); });
    more->addWidget(showAll);
    more->addWidget(copyAll);
    more->addStretch(1);
    layout->addLayout(more);
    return bubble;
}

QWidget *MessageEntry::fileBody(const DeviceInfo &peer)
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Only the last part of a path is shown, while the download address below is built from the
    // whole content.
    const QString name = baseNameOnAnySystem(m_message.content);
    const QSize iconSize(style::kFileIconSize, style::kFileIconSize);
    if (isOwn()) {
        auto *share = new QLabel(box);
        share->setObjectName(QStringLiteral("shareSymbol"));
        share->setPixmap(materialIcon(QStringLiteral("share"), style::kShareSymbolColour).pixmap(iconSize));
        share->setFixedSize(iconSize);
        share->setAccessibleName(tr("Offered file %1").arg(name));
        column->addWidget(share, 0, Qt::AlignHCenter);
    } else {
        const QString label = tr("Download %1").arg(name);
        QToolButton *download = iconButton(materialIcon(QStringLiteral("file_download"), style::pick(palette(), style::kDownloadColour)),
                                           style::kFileIconSize, plainTextToolTip(label), box, label);
        download->setObjectName(QStringLiteral("downloadButton"));
        download->setFixedSize(iconSize);
        // Reached from the keyboard through the entry's menu.
        download->setFocusPolicy(Qt::NoFocus);
        // The icon is made for one colour, so a new palette needs a new icon.
        style::followPalette(download, [download] {
            download->setIcon(materialIcon(QStringLiteral("file_download"), style::pick(download->palette(), style::kDownloadColour)));
        });
        // Worked out now and captured by value, because `peer` is a reference that need not be
        // there any more when the button is clicked.
        const QUrl address = downloadAddress(peer.ipAddress, m_message.content);
        connect(download, &QToolButton::clicked, this, [address] {
            // The opener's answer is not looked at: with no application for the address, nothing happens.
            QDesktopServices::openUrl(address);
        });
        column->addWidget(download, 0, Qt::AlignHCenter);
    }
    auto *label = new QLabel(box);
    label->setObjectName(QStringLiteral("fileName"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(scaledFont(label->font(), MessageEntry::kSmallTextScale));
    // The break is worked out with the label's font, which must be set by now, and for the width
    // the label is fixed to below.
    label->setText(twoLines(name, label->font(), style::kFileNameWidth));
    label->setToolTip(plainTextToolTip(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFixedWidth(style::kFileNameWidth);
    column->addWidget(label, 0, Qt::AlignHCenter);
    return box;
}

QWidget *MessageEntry::withDownloadPanel(QWidget *fileColumn, const DeviceInfo &peer, const EntryGeometry &geometry,
                                         DownloadActions &downloads)
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(style::kDownloadPanelSpacing);
    fileColumn->setParent(box);
    row->addWidget(fileColumn, 0, Qt::AlignTop);
    // What the name's column leaves of the label width, up to a maximum. With a name of 120, a
    // spacing of 8 and a maximum of 300, a label width of 500 gives 300 and one of 360 gives 232.
    const int width = std::min(style::kDownloadPanelMaxWidth,
                               geometry.labelWidth - style::kFileNameWidth - style::kDownloadPanelSpacing);
    auto *panelColumn = new QVBoxLayout;
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(2);
    m_downloadPanel = new DownloadPanel(downloads, peer.ipAddress, m_message.content, width, box);
    panelColumn->addWidget(m_downloadPanel, 0, Qt::AlignTop);
    m_group = new QWidget(box);
    m_group->setObjectName(QStringLiteral("offerGroup"));
    auto *groupRow = new QHBoxLayout(m_group);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setSpacing(style::kDownloadPanelSpacing);
    auto *saveAll = new QPushButton(tr("Save all"), m_group);
    saveAll->setObjectName(QStringLiteral("saveAllButton"));
    connect(saveAll, &QPushButton::clicked, this, &MessageEntry::saveAll);
    groupRow->addWidget(saveAll);
    m_groupLabel = new QLabel(m_group);
    m_groupLabel->setObjectName(QStringLiteral("groupSizeLabel"));
    m_groupLabel->setTextFormat(Qt::PlainText);
    m_groupLabel->setFont(scaledFont(m_groupLabel->font(), MessageEntry::kSmallTextScale));
    useSecondaryColour(m_groupLabel);
    groupRow->addWidget(m_groupLabel, 1);
    m_group->setFixedWidth(width);
    // Stays hidden until setGroup brings two names or more.
    m_group->hide();
    panelColumn->addWidget(m_group, 0, Qt::AlignTop);
    panelColumn->addStretch(1);
    row->addLayout(panelColumn);
    // The probe is shared, so reports about other peers or names are passed over. With `this` as
    // the context, the connection ends when the entry is deleted.
    connect(&downloads.sizes(), &OfferSizeProbe::sizeKnown, this, [this](const QString &peerAddress, const QString &name) {
        if (peerAddress == m_peerAddress && m_groupNames.contains(name))
            updateGroupText();
    });
    return box;
}

// The line stands to the left of the file, as own entries keep to the right edge. Its width is
// fixed from the start, but it stays hidden until updateFetchLine has something to say.
QWidget *MessageEntry::withFetchedLabel(QWidget *fileColumn, const DeviceInfo &peer, const EntryGeometry &geometry)
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(style::kDownloadPanelSpacing);
    m_fetchedWidth = std::min(style::kDownloadPanelMaxWidth,
                              geometry.labelWidth - style::kFileNameWidth - style::kDownloadPanelSpacing);
    m_peerName = peer.deviceName;
    m_fetched = new QLabel(box);
    m_fetched->setObjectName(QStringLiteral("fetchedLabel"));
    m_fetched->setTextFormat(Qt::PlainText);
    m_fetched->setFont(scaledFont(m_fetched->font(), MessageEntry::kSmallTextScale));
    m_fetched->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fetched->setFixedWidth(m_fetchedWidth);
    m_fetched->hide();
    useSecondaryColour(m_fetched);
    row->addWidget(m_fetched, 0, Qt::AlignVCenter);
    fileColumn->setParent(box);
    row->addWidget(fileColumn, 0, Qt::AlignTop);
    return box;
}

void MessageEntry::setFetched(const QString &fetchedAt)
{
    if (!m_fetched || fetchedAt == m_fetchedAt)
        return;
    m_fetchedAt = fetchedAt;
    updateFetchLine();
}

void MessageEntry::setSending(int percent)
{
    if (!m_fetched || percent == m_sendingPercent)
        return;
    m_sendingPercent = percent;
    updateFetchLine();
}

void MessageEntry::updateFetchLine()
{
    // A fetch under way says how far it has got, even over an earlier "Fetched by": the peer is
    // fetching the file again. Its end says nothing more until the fetch is recorded.
    const bool sending = m_sendingPercent >= 0 && (m_sendingPercent < 100 || m_fetchedAt.isEmpty());
    // Some cases: 40 percent reads "Sending" whether or not a time is recorded; 100 without a time
    // stays at "Sending", so the line does not vanish before the fetch is recorded; 100 or a
    // negative percent with a time reads "Fetched by"; a negative percent without a time hides the
    // line.
    if (!sending && m_fetchedAt.isEmpty()) {
        m_fetched->hide();
        return;
    }
    const QString text = sending ? tr("Sending to %1: %2 %").arg(m_peerName).arg(m_sendingPercent)
                                 : tr("Fetched by %1 at %2").arg(m_peerName, getShowTime(m_fetchedAt));
    // One label serves both texts; fetchedText and sendingText tell by this property which of them
    // it holds.
    m_fetched->setProperty("sending", sending);
    m_fetched->setText(elidedLines(text, m_fetched->font(), m_fetchedWidth, 2));
    m_fetched->setToolTip(plainTextToolTip(text));
    // The label may show a shortened text, so the whole one is kept here, and fetchedText and
    // sendingText return it.
    m_fetched->setAccessibleName(text);
    m_fetched->show();
}

// isVisibleTo asks whether the label is hidden within the entry, so the answer holds even while
// the entry itself is not on screen.
QString MessageEntry::fetchedText() const
{
    return m_fetched && m_fetched->isVisibleTo(this) && !m_fetched->property("sending").toBool()
               ? m_fetched->accessibleName()
               : QString();
}

// Fewer than two names make no group: the list is emptied and the row hidden. Otherwise each size
// is asked for and the text set at once with what is known; later answers come through the
// sizeKnown connection. m_group is made only in withDownloadPanel, so m_downloads is set whenever
// it exists.
void MessageEntry::setGroup(const QStringList &names)
{
    if (!m_group || names == m_groupNames)
        return;
    m_groupNames = names.size() >= 2 ? names : QStringList();
    if (m_groupNames.isEmpty()) {
        m_group->hide();
        return;
    }
    for (const QString &name : std::as_const(m_groupNames))
        m_downloads->sizes().ask(m_peerAddress, name);
    updateGroupText();
    m_group->show();
}

// The total appears only when all sizes are known, since a partial sum would read as the whole.
// Three files with one size missing read "Files: 3"; the sum follows when the last size arrives.
void MessageEntry::updateGroupText()
{
    qint64 total = 0;
    bool known = true;
    for (const QString &name : std::as_const(m_groupNames)) {
        const std::optional<qint64> size = m_downloads->sizes().size(m_peerAddress, name);
        if (!size) {
            known = false;
            break;
        }
        total += *size;
    }
    const QString count = QString::number(m_groupNames.size());
    const QString text = known ? tr("Files: %1 · %2").arg(count, sizeText(total)) : tr("Files: %1").arg(count);
    m_groupLabel->setText(text);
    m_groupLabel->setAccessibleName(text);
}

QString MessageEntry::groupText() const
{
    return m_group && m_group->isVisibleTo(this) ? m_groupLabel->text() : QString();
}

// Starts what is neither running nor done for this peer; a download in another state is asked for
// again. In a group of a, b and c with a done and b running, only c is started. The busy names are
// gathered first, so nothing starts while views() is being walked.
void MessageEntry::saveAll()
{
    if (!m_downloads || m_groupNames.isEmpty())
        return;
    Downloader &downloader = m_downloads->downloader();
    QSet<QString> busy;
    for (const DownloadView &view : downloader.views()) {
        if (view.peerAddress() == m_peerAddress
            && (view.state() == DownloadTask::State::Running || view.state() == DownloadTask::State::Done))
            busy.insert(view.offeredName());
    }
    for (const QString &name : std::as_const(m_groupNames)) {
        if (!busy.contains(name))
            downloader.download(m_peerAddress, name);
    }
}

QString MessageEntry::sendingText() const
{
    return m_fetched && m_fetched->isVisibleTo(this) && m_fetched->property("sending").toBool()
               ? m_fetched->accessibleName()
               : QString();
}

void MessageEntry::setCurrent(bool shown)
{
    if (shown == m_currentShown)
        return;
    m_currentShown = shown;
    update();
}

QPoint MessageEntry::menuPosition() const
{
    // Below the start of the bubble or the file, where the eye is.
    const QWidget *body = m_body ? m_body : this;
    // Half the body's width, but at most 24 pixels in: a body 30 wide gives 15, one 300 wide gives
    // 24.
    return body->mapToGlobal(QPoint(std::min(body->width() / 2, 24), body->height()));
}

// An entry with a download panel shows the panel's menu, and nothing below is built. The menu made
// here deletes itself when closed, so the returned pointer is good only until then; popup does not
// wait for a choice.
QMenu *MessageEntry::openMenu(const QPoint &globalPosition)
{
    if (m_downloadPanel)
        return m_downloadPanel->showMenu(globalPosition);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("entryMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_sendAgain && m_sendAgain->isVisible()) {
        // The action still belongs to the entry and outlives the menu, which only lists it.
        menu->addAction(m_sendAgain);
        menu->addSeparator();
    }
    if (m_cancelSending && m_cancelSending->isVisible()) {
        menu->addAction(m_cancelSending);
        menu->addSeparator();
    }
    const QString content = m_message.content;
    if (m_message.type == QLatin1String(Message::kTextType)) {
        menu->addAction(tr("Copy text"), this, [content] { QApplication::clipboard()->setText(content); });
        if (auto *text = findChild<BubbleText *>()) {
            if (text->textCursor().hasSelection())
                menu->addAction(BubbleText::tr("Copy"), text, &QTextEdit::copy);
            menu->addAction(BubbleText::tr("Select All"), text, &QTextEdit::selectAll);
        }
    } else if (isOwn()) {
        const QString name = baseNameOnAnySystem(content);
        menu->addAction(tr("Copy file name"), this, [name] { QApplication::clipboard()->setText(name); });
    } else if (auto *download = findChild<QToolButton *>(QStringLiteral("downloadButton"))) {
        // Goes through the button's click, so menu and button open the same address.
        menu->addAction(tr("Download"), download, &QToolButton::click);
    }
    menu->popup(globalPosition);
    return menu;
}

void MessageEntry::copyText() const
{
    if (m_message.type == QLatin1String(Message::kTextType))
        QApplication::clipboard()->setText(m_message.content);
}

void MessageEntry::contextMenuEvent(QContextMenuEvent *event)
{
    // Without the mouse the event's position need not be near the content, so the menu is placed
    // by the body instead.
    openMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : menuPosition());
    event->accept();
}

// A widget paints before its children, so the tint lies under the bubble. Shapes and numbers are
// those of MessageDelegate::paint, which draws the same marks for rows without a widget. An entry
// that is both found and current gets both.
void MessageEntry::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_highlighted && !m_currentShown)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The entry a search result opened: a tint beneath the bubble.
    if (m_highlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::isDark(palette()) ? style::kFoundEntryColourOnDark : style::kFoundEntryColour);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), style::kBubbleRadius, style::kBubbleRadius);
        if (!m_currentShown)
            return;
    }
    // The entry the keyboard is on: a frame in the highlight colour around it.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

// Lays out just the first line to find where it breaks, then shortens the rest to one line. If 18
// of 30 characters fit, the result is those 18, a line break and the other 12, with an ellipsis if
// they are too wide. A text that fits on the first line returns without an added break, and
// MessageDelegate::fileHeight tells one line from two by that.
QString MessageEntry::twoLines(const QString &text, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (!first.isValid()) {
        layout.endLayout();
        return text;
    }
    first.setLineWidth(width);
    const int firstLength = first.textLength();
    layout.endLayout();
    if (firstLength >= text.size())
        return text;
    // Line breaks in the rest become spaces, so it cannot open a third line.
    return text.left(firstLength) + QLatin1Char('\n')
        + metrics.elidedText(text.mid(firstLength).replace(QLatin1Char('\n'), QLatin1Char(' ')), Qt::ElideRight, width);
}

// Content up to kShownTextLength passes unchanged. Longer content is cut where
// graphemes::boundaryWithin says and not at the bare count, since a plain cut could split a
// surrogate pair or part a letter from its accent.
QString MessageEntry::shownText(const QString &content)
{
    if (content.size() <= kShownTextLength)
        return content;
    return content.left(graphemes::boundaryWithin(content, kShownTextLength)) + QChar(0x2026);
}

// open() returns at once, so the dialog deletes itself on closing. It holds its own copy of the
// text but is a child of the entry: if the entry is deleted while it is open, the dialog goes too.
void MessageEntry::showWholeText()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("wholeTextDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto *text = new QPlainTextEdit(dialog);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Set as plain text, so markup in a message is shown and not interpreted.
    text->setPlainText(m_message.content);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->resize(600, 500);
    dialog->open();
}

} // namespace ryvo
