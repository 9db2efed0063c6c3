#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ryvo {

class HomeState;

// "Add by address…": one field for the IPv4 address of a peer that discovery does not reach
// (another subnet, a VLAN, guest Wi-Fi), the addresses added so far and a way to forget one.
// Adding sends the search datagram to the address at once; the peer is listed through the usual
// path when it answers, and is searched again from then on (DeviceSearch::addAddress). Anything but
// a dotted IPv4 address of one host is refused with the reason under the field. Modal over the
// window, opened without blocking; it deletes itself when closed.
class AddressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddressDialog(HomeState &home, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QListWidget *addedList() const { return m_list; }
    // The line under the field: the reason of a refusal, or what adding did.
    QLabel *messageLabel() const { return m_message; }

    void add();
    void forgetSelected();

private:
    void reloadList();
    void showMessage(const QString &text, bool error);

    HomeState &m_home;
    QLineEdit *m_field = nullptr;
    QPushButton *m_addButton = nullptr;
    QLabel *m_message = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_forgetButton = nullptr;
};

} // namespace ryvo
