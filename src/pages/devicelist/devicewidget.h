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
class ProgressIndicator;

// The device list page: one row per known peer (icon of its type, name, preview of the last
// message), the refresh strip, and on desktops the button to the settings page. Long-lived: the
// home page builds it once and reaches it through its key; build() lays it out again for the
// form factor. The peers and their previews are the core's (the peer table keeps each listed
// peer's preview current); the page only shows them. `changeCounter` counts the changes the rows
// must show: every change redraws the list area, and nothing else.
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

    // The peer table after a peer was added: from now on the rows are this very list, which must
    // outlive the page (the home state's table does).
    void updateDevices(const DeviceList &list);
    // A listed peer's preview changed in the table (a message received, sent or deleted): the
    // core sets it from the message itself, without reading the store; the page redraws.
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
    const DeviceList &deviceList() const { return *m_deviceList; }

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
    DeviceList m_ownList;                   // the rows until the first updateDevices
    const DeviceList *m_deviceList = &m_ownList;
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
