/*
 * Builds the device list page and funnels what happens to it into one counter. Peer table signals,
 * refreshes and choices end in addChange(), whose signal runs redrawListArea(); that picks the
 * progress indicator or the list and passes the selected address to the model. The rows themselves
 * come from DeviceListModel, which the page only feeds with the table, the trust and the counts.
 * The add hint runs beside this on its own timer, and is judged anew when that timer ends, the
 * number of rows changes or the network state changes. Choices and refreshes leave the page
 * through the two callbacks.
 */
#include "pages/devicelist/devicewidget.h"

#include "pages/devicelist/devicedelegate.h"
#include "pages/devicelist/devicelistmodel.h"
#include "pages/devicelist/devicelistview.h"
#include "pages/style/controls.h"
#include "pages/style/icons.h"
#include "pages/style/pagestyle.h"
#include "pages/devicelist/progressindicator.h"
#include "shell/tools.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QLoggingCategory>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcDeviceList, "ryvo.pages.devicelist")

namespace ryvo {

DeviceWidget::DeviceWidget(SelectCallback selectCallback, RefreshCallback refreshCallback, QWidget *parent)
    : QWidget(parent)
    , m_selectCallback(std::move(selectCallback))
    , m_refreshCallback(std::move(refreshCallback))
{
    setObjectName(QStringLiteral("devicePage"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    m_listArea = new QStackedWidget(this);
    m_progress = new ProgressIndicator(m_listArea);
    m_progress->setObjectName(QStringLiteral("progressIndicator"));
    m_view = new DeviceListView(m_listArea);
    m_view->setObjectName(QStringLiteral("deviceList"));
    m_view->setAccessibleName(tr("Devices"));
    m_model = new DeviceListModel(this);
    m_delegate = new DeviceDelegate(this);
    // The view takes ownership of neither the model nor the delegate; both are children of the
    // page and go with it.
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    // A stacked widget shows the first page added to it until told otherwise, so the indicator
    // goes in before the list.
    m_listArea->addWidget(m_progress);
    m_listArea->addWidget(m_view);

    m_refreshButton = iconButton(materialIcon(QStringLiteral("refresh")), style::kToolIconSize,
                                 tr("Search the network again (F5)"), this, tr("Refresh"));
    m_refreshButton->setObjectName(QStringLiteral("refreshStrip"));
    m_refreshButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_refreshButton->setFixedHeight(style::kRefreshStripHeight);

    m_settingsButton = iconButton(materialIcon(QStringLiteral("settings")), style::kToolIconSize - 4, tr("Settings"), this);
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    m_settingsButton->setFixedSize(style::kSettingsButtonSize, style::kSettingsButtonSize);

    m_addAddressButton = iconButton(materialIcon(QStringLiteral("person_add")), style::kToolIconSize - 4,
                                    tr("Add by address… (Ctrl+N)"), this, tr("Add by address…"));
    m_addAddressButton->setObjectName(QStringLiteral("addAddressButton"));
    m_addAddressButton->setFixedSize(style::kSettingsButtonSize, style::kSettingsButtonSize);

    m_networkLine = new QLabel(this);
    m_networkLine->setObjectName(QStringLiteral("networkLine"));
    m_networkLine->setTextFormat(Qt::PlainText);
    m_networkLine->setWordWrap(true);
    m_networkLine->setAlignment(Qt::AlignCenter);
    m_networkLine->setContentsMargins(12, 12, 12, 4);
    m_networkLine->hide();

    m_addHint = new QWidget(this);
    m_addHint->setObjectName(QStringLiteral("addHint"));
    auto *hintText = new QLabel(tr("No device found yet. One on another network can be added by its address."), m_addHint);
    hintText->setTextFormat(Qt::PlainText);
    hintText->setWordWrap(true);
    hintText->setAlignment(Qt::AlignCenter);
    auto *hintButton = new QPushButton(tr("Add by address…"), m_addHint);
    hintButton->setObjectName(QStringLiteral("addHintButton"));
    hintButton->setAutoDefault(false);
    auto *hintLayout = new QVBoxLayout(m_addHint);
    hintLayout->setContentsMargins(12, 12, 12, 4);
    hintLayout->addWidget(hintText);
    hintLayout->addWidget(hintButton, 0, Qt::AlignHCenter);
    m_addHint->hide();
    connect(hintButton, &QPushButton::clicked, this, &DeviceWidget::addAddressRequested);
    // A single-shot timer is no longer active when its timeout is delivered, and updateAddHint()
    // relies on that: a repeating timer would still count as running and the hint would stay
    // hidden.
    m_addHintTimer.setSingleShot(true);
    m_addHintTimer.setInterval(kAddHintDelay);
    connect(&m_addHintTimer, &QTimer::timeout, this, &DeviceWidget::updateAddHint);
    // These three signals cover the ways the number of rows can change. With the delay of 10
    // seconds, a list that empties after 4 seconds shows no hint until the timer ends; one that
    // empties after 15 seconds shows it at once.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DeviceWidget::updateAddHint);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DeviceWidget::updateAddHint);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DeviceWidget::updateAddHint);
    m_addHintTimer.start();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_networkLine);
    layout->addWidget(m_addHint);
    layout->addWidget(m_listArea, 1);
    // A hairline in the palette's own colour sets the strip apart from the list.
    auto *line = new QWidget(this);
    line->setFixedHeight(1);
    line->setBackgroundRole(QPalette::Midlight);
    line->setAutoFillBackground(true);
    layout->addWidget(line);
    layout->addWidget(m_refreshButton);
    auto *settingsRow = new QHBoxLayout;
    settingsRow->setContentsMargins(0, 0, 0, 4);
    settingsRow->addStretch();
    settingsRow->addWidget(m_addAddressButton);
    settingsRow->addWidget(m_settingsButton);
    settingsRow->addStretch();
    layout->addLayout(settingsRow);

    auto *refreshAction = new QAction(tr("Refresh"), this);
    refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    refreshAction->setShortcutContext(Qt::WindowShortcut);
    // An action's shortcut works only once the action belongs to a widget; with the window context
    // it then answers wherever the focus is in this window.
    addAction(refreshAction);

    auto *addAddressAction = new QAction(tr("Add by address…"), this);
    addAddressAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addAddressAction->setShortcutContext(Qt::WindowShortcut);
    addAction(addAddressAction);

    connect(refreshAction, &QAction::triggered, this, &DeviceWidget::refresh);
    connect(addAddressAction, &QAction::triggered, this, &DeviceWidget::addAddressRequested);
    connect(m_addAddressButton, &QToolButton::clicked, this, &DeviceWidget::addAddressRequested);
    connect(m_refreshButton, &QToolButton::clicked, this, &DeviceWidget::refresh);
    connect(m_view, &DeviceListView::pullRefreshRequested, this, &DeviceWidget::refresh);
    connect(m_view, &DeviceListView::rowChosen, this, &DeviceWidget::choose);
    connect(m_settingsButton, &QToolButton::clicked, this, &DeviceWidget::settingsRequested);
    // The page listens to its own signal. The call is direct, so the list area has been redrawn by
    // the time addChange() returns.
    connect(this, &DeviceWidget::changeCounterChanged, this, &DeviceWidget::redrawListArea);

    // Must come after the widgets, the model and the delegate exist, since build() uses them
    // without checking.
    build();
}

DeviceWidget::~DeviceWidget() = default;

// Can run again at any time: it forgets the selection but keeps the change counter, so a page that
// already showed its list does not fall back to the progress indicator.
void DeviceWidget::build()
{
    m_phone = Tools::isPhone();
    m_selectedIP.clear();
    m_delegate->setIconSize(m_phone ? style::kDeviceIconPhone : style::kDeviceIconDesktop);
    m_view->setIconSize(QSize(m_delegate->iconSize(), m_delegate->iconSize()));
    m_settingsButton->setVisible(!m_phone);
    m_model->setHighlightedAddress({});
    // A new row height must be measured again.
    m_view->reset();
    redrawListArea();
}

// The counter goes up before the signal, so redrawListArea() already sees 1 on the first change
// and switches from the indicator to the list.
void DeviceWidget::addChange()
{
    ++m_changeCounter;
    emit changeCounterChanged(m_changeCounter);
}

void DeviceWidget::redrawListArea()
{
    // With no network to search there is nothing to wait for: the line above says so instead.
    if (m_changeCounter < 1 && m_networkState == NetworkCheck::NetworkState::Usable) {
        m_listArea->setCurrentWidget(m_progress);
        return;
    }
    // A phone draws no row as selected, though m_selectedIP still holds the last choice.
    m_model->setHighlightedAddress(m_phone ? QString() : m_selectedIP);
    m_listArea->setCurrentWidget(m_view);
    // The text is put together only when someone reads it. At most ten rows are listed, while the
    // count in front gives them all.
    if (lcDeviceList().isDebugEnabled()) {
        QStringList rows;
        for (int row = 0; row < m_model->rowCount() && row < 10; ++row) {
            const QModelIndex index = m_model->index(row);
            QString entry = QStringLiteral("\"%1\" %2").arg(m_model->device(row)->deviceName, m_model->device(row)->ipAddress);
            if (const int unread = index.data(DeviceListModel::UnreadRole).toInt(); unread > 0)
                entry += QStringLiteral(" unread %1").arg(unread);
            rows.append(entry);
        }
        qCDebug(lcDeviceList).noquote() << QStringLiteral("rows: %1:").arg(m_model->rowCount()) << rows.join(QStringLiteral(", "));
    }
}

void DeviceWidget::updateDevices(const PeerTable &table)
{
    // Called for every peer added, so the signals are connected only when the table is a new one;
    // connecting each time would count one change several times. The addition itself is counted by
    // the addChange() below, which is why peerAdded is not among the signals.
    if (m_model->table() != &table) {
        m_model->setTable(&table);
        // Each of these changes what a row shows: the list area is drawn anew at once.
        connect(&table, &PeerTable::peerRemoved, this, &DeviceWidget::addChange);
        connect(&table, &PeerTable::peerChanged, this, &DeviceWidget::addChange);
        connect(&table, &PeerTable::presenceChanged, this, &DeviceWidget::addChange);
    }
    addChange();
}

void DeviceWidget::setTrust(const PeerTrust &trust)
{
    m_model->setTrust(&trust);
}

// The timer is started before the hint is judged, so a hint already on show disappears until the
// new delay has passed.
void DeviceWidget::setAddHintDelay(std::chrono::milliseconds delay)
{
    m_addHintTimer.setInterval(delay);
    m_addHintTimer.start();
    updateAddHint();
}

// The settings button is listed even when build() has hidden it for a phone; Tab passes over
// hidden widgets.
QList<QWidget *> DeviceWidget::tabStops() const
{
    return {m_view, m_refreshButton, m_addAddressButton, m_settingsButton};
}

void DeviceWidget::setNetworkState(NetworkCheck::NetworkState state)
{
    // Stored first, because both updates at the end read it. They are both needed: the state
    // decides whether the hint may show and, before the first change, whether the indicator or the
    // empty list does.
    m_networkState = state;
    switch (state) {
    case NetworkCheck::NetworkState::Usable:
        m_networkLine->hide();
        break;
    case NetworkCheck::NetworkState::NoNetwork:
        m_networkLine->setText(tr("No network connection: other devices cannot be found."));
        m_networkLine->show();
        break;
    case NetworkCheck::NetworkState::DiscoveryFailed:
        m_networkLine->setText(tr("The search for devices could not start: its network port is in use."));
        m_networkLine->show();
        break;
    }
    updateAddHint();
    redrawListArea();
}

void DeviceWidget::updateAddHint()
{
    // Only once the search has had its time, only while nobody is listed, and only where adding
    // an address could help.
    m_addHint->setVisible(!m_addHintTimer.isActive() && m_model->rowCount() == 0
                          && m_networkState == NetworkCheck::NetworkState::Usable);
}

// A record without a row is not counted, so a preview for a peer that is not listed cannot end the
// progress indicator.
void DeviceWidget::previewChanged(const DeviceInfoPtr &device)
{
    if (m_model->rowOf(device) >= 0)
        addChange();
}

void DeviceWidget::updateLastMessage()
{
    addChange();
}

void DeviceWidget::refresh()
{
    // The timer has to run before the callback empties the table: the model's reset calls
    // updateAddHint(), which would otherwise find an empty list and show the hint at the very
    // start of the search.
    m_addHintTimer.start();
    m_addHint->hide();
    // The home state empties the peer table before it searches again; the rows follow it.
    if (m_refreshCallback)
        m_refreshCallback(true);
    // Counts even if no callback is set. A refresh before any peer was found therefore replaces
    // the progress indicator with the empty list.
    addChange();
}

void DeviceWidget::choose(int row)
{
    const DeviceInfoPtr device = m_model->device(row);
    if (!device)
        return;
    // Set before addChange(), whose redraw hands this address to the model, so the row is
    // highlighted by the time the callback runs. It stays set when the peer leaves the list, until
    // another choice or build().
    m_selectedIP = device->ipAddress;
    addChange();
    if (m_selectCallback)
        m_selectCallback(device);
}

// Addresses are compared as exact text and the first match wins. The choice goes through choose(),
// so the selection, the counter and the callback behave as they do for a click.
bool DeviceWidget::chooseAddress(const QString &address)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->device(row)->ipAddress == address) {
            choose(row);
            return true;
        }
    }
    return false;
}

// Goes to the model alone and is not counted as a change, so a count set for a peer before it is
// listed leaves the progress indicator in place. setWaitingCount() works the same way.
void DeviceWidget::setUnreadCount(const QString &address, int count)
{
    m_model->setUnreadCount(address, count);
}

void DeviceWidget::setWaitingCount(const QString &address, int count)
{
    m_model->setWaitingCount(address, count);
}

} // namespace ryvo
