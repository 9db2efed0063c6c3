#pragma once

#include "shell/deviceinfo.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace ryvo {

class PeerTrust;

// The warning above a conversation whose peer cannot be written to for its identity: its
// certificate changed (the new identity's verification code, to compare, and "Trust the new
// identity"), or it spoke securely before and now offers only the plain wire ("Allow unencrypted").
// Either button calls PeerTrust::trust, "Trust the new identity" with the fingerprint whose code
// is on show; nothing else here decides anything. The banner follows the
// open peer's trust: it shows while the peer is Changed or Downgraded and hides as soon as the
// pinned certificate answers again or the person trusted it, and shows the newest pending
// certificate's code, saying so when it replaced the one on show. Owned by the conversation page; the
// trust must outlive it.
class IdentityWarning : public QWidget
{
    Q_OBJECT

public:
    IdentityWarning(PeerTrust &trust, QWidget *parent);

    // The peer the conversation shows; an empty address shows nothing.
    void setPeer(const DeviceInfo &peer);
    // A send was refused: the banner says that this message was not sent. Cleared with the banner.
    void noteNotSent();

    // How high the banner is at `width` with what it says now, shown or not.
    int heightFor(int width) const;

    QLabel *text() const { return m_text; }
    QLabel *code() const { return m_code; }
    QPushButton *trustButton() const { return m_trustButton; }

signals:
    // The banner was shown, hidden, or its text changed while shown (the page gives the list
    // the room).
    void shownChanged(bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void onTrustClicked();

    PeerTrust &m_trust;
    DeviceInfo m_peer;
    bool m_notSent = false;
    QString m_shownFingerprint; // the changed certificate whose code is on show
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_trustButton = nullptr;
};

} // namespace ryvo
