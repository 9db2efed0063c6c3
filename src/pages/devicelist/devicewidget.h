#pragma once

#include "shell/deviceinfo.h"

#include <QWidget>

#include <functional>

class QStackedWidget;
class QToolButton;

namespace ryvo {

class DeviceDelegate;
class DeviceListModel;
class DeviceListView;
class PeerTable;
class ProgressIndicator;

// The device list page: one row per known peer (icon of its type, name, preview of the last
// message), the refresh strip, and on desktops the buttons to the add-by-address dialog and the
// settings page. Long-lived: the home page builds it once and reaches it through its key; build()
// lays it out again for the form factor. The peers and their previews are the core's: from the
// first updateDevices() on, the rows follow the peer table's own signals (DeviceListModel), and
// the page only shows them. `changeCounter` counts the changes the page is told of; until the
// first one the list area shows the progress indicator, and each one redraws the list area.
class DeviceWidget : public QWidget
{
    Q_OBJECT

public:
    using SelectCallback = std::function<void(const DeviceInfoPtr &device)>;
    using RefreshCallback = std::function<void(bool)>;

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
};

} // namespace ryvo
