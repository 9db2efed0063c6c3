#pragma once

#include "shell/deviceinfo.h"
#include "shell/homestate.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace ryvo {

class DeviceDelegate;
class DeviceListModel;
class DeviceListView;
class PeerTable;
class PeerTrust;
class ProgressIndicator;

// The device list page: one row per known peer (icon of its type, name, preview of the last
// message), the refresh strip, and on desktops the buttons to the add-by-address dialog and the
// settings page. Long-lived: the home page builds it once and reaches it through its key; build()
// lays it out again for the form factor. The peers and their previews are the core's: from the
// first updateDevices() on, the rows follow the peer table's own signals (DeviceListModel), and
// the page only shows them. `changeCounter` counts the changes the page is told of (a peer added,
// renamed, away or back, or gone, a preview, a refresh, a choice); until the first one the list
// area shows the progress indicator, and each one redraws the list area.
//
// Above the list, one line says when the network cannot be searched (no network, or discovery
// could not start), in place of the progress indicator; and when kAddHintDelay after the start or
// a refresh nobody is listed, a hint offers "Add by address…" for a device the search does not
// reach.
class DeviceWidget : public QWidget
{
    Q_OBJECT

public:
    using SelectCallback = std::function<void(const DeviceInfoPtr &device)>;
    using RefreshCallback = std::function<void(bool)>;

    static constexpr std::chrono::seconds kAddHintDelay{10};

    DeviceWidget(SelectCallback selectCallback, RefreshCallback refreshCallback, QWidget *parent = nullptr);
    ~DeviceWidget() override;

    // A full build: layout for the current form factor, no row highlighted (selectedIP "").
    void build();

    // The peer table after a peer was added: from now on the rows are its peers, following its
    // changes. The table must outlive the page (the home state's does).
    void updateDevices(const PeerTable &table);
    // A listed peer's preview changed in the table (a message received, sent or deleted): the
    // core sets it from the message itself, without reading the store. The row shows it already
    // (the model follows the table); the page counts the change.
    void previewChanged(const DeviceInfoPtr &device);
    // The rows mark what `trust` holds of each peer's identity (a lock, verified, a warning) and
    // follow its changes row by row. It must outlive the page (the home state's does).
    void setTrust(const PeerTrust &trust);
    // Back from a conversation: show the previews as the table holds them now.
    void updateLastMessage();
    // The refresh strip, the pull gesture and F5: empty the list and search again.
    void refresh();
    // Chooses the row at `row`, as a click on it does.
    void choose(int row);
    // Chooses the row of the peer at `address`; false when it is not listed.
    bool chooseAddress(const QString &address);
    // The badge on the row of the peer at `address` (0: none).
    void setUnreadCount(const QString &address, int count);
    // The count of messages waiting for the peer at `address` (0: none).
    void setWaitingCount(const QString &address, int count);
    // Whether the network can be searched; the line above the list says why not.
    void setNetworkState(NetworkCheck::NetworkState state);
    // How long nobody listed waits for the hint (kAddHintDelay unless a test shortens it); the
    // wait starts again now.
    void setAddHintDelay(std::chrono::milliseconds delay);
    // The page's controls in the order Tab visits them: the list first.
    QList<QWidget *> tabStops() const;
    // The line about the network and the hint to add a device by address (for tests).
    QLabel *networkLine() const { return m_networkLine; }
    QWidget *addHint() const { return m_addHint; }

    int changeCounter() const { return m_changeCounter; }
    QString selectedIP() const { return m_selectedIP; }

signals:
    void changeCounterChanged(int changeCounter);
    void settingsRequested();
    // "Add by address…" was chosen.
    void addAddressRequested();

private:
    void addChange();
    void redrawListArea();
    void updateAddHint();

    SelectCallback m_selectCallback;
    RefreshCallback m_refreshCallback;
    int m_changeCounter = 0;
    QString m_selectedIP;
    bool m_phone = false;

    QStackedWidget *m_listArea = nullptr;
    ProgressIndicator *m_progress = nullptr;
    DeviceListView *m_view = nullptr;
    DeviceListModel *m_model = nullptr;
    DeviceDelegate *m_delegate = nullptr;
    QToolButton *m_refreshButton = nullptr;
    QToolButton *m_settingsButton = nullptr;
    QToolButton *m_addAddressButton = nullptr;
    QLabel *m_networkLine = nullptr;
    QWidget *m_addHint = nullptr;
    QTimer m_addHintTimer;
    NetworkCheck::NetworkState m_networkState = NetworkCheck::NetworkState::Usable;
};

} // namespace ryvo
