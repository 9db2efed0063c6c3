#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ryvo {

class LinkService;

// The site link on the settings page: its state in words (connected, connecting and why, refused
// and why), kept current from LinkService::stateChanged; the broker ("mqtts://host:port"), the
// CA file that checks its certificate (empty: the certificate is pinned at the first
// connection), the certificate the site issued for this device, a user name and a password, and
// the buttons that connect with them and turn the link off. The password is kept for this run
// only and never shown again. A setting that is refused is said so under the fields.
class LinkEditor : public QWidget
{
    Q_OBJECT

public:
    explicit LinkEditor(LinkService &link, QWidget *parent = nullptr);

    QLabel *stateLabel() const { return m_state; }
    QLineEdit *brokerField() const { return m_broker; }
    QLineEdit *caField() const { return m_ca; }
    QLineEdit *certificateField() const { return m_certificate; }
    QLineEdit *userField() const { return m_user; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *connectButton() const { return m_connect; }
    QPushButton *offButton() const { return m_off; }
    QLabel *messageLabel() const { return m_message; }

    void connectLink();
    void turnOff();

private:
    void showState();

    LinkService &m_link;
    QLabel *m_state = nullptr;
    QLineEdit *m_broker = nullptr;
    QLineEdit *m_ca = nullptr;
    QLineEdit *m_certificate = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_connect = nullptr;
    QPushButton *m_off = nullptr;
    QLabel *m_message = nullptr;
};

} // namespace ryvo
