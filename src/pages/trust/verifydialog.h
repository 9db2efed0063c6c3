#pragma once

#include "shell/deviceinfo.h"

#include <QDialog>
#include <QString>

class QLabel;
class QCheckBox;
class QPushButton;

namespace ryvo {

class AutoAccept;
class PeerTrust;

// What the window says of a damaged identity: the core's reason, and the way to a new one
// (--new-identity), which the reason does not always name.
QString identityProblemAdvice(const QString &problem);

// "Verify…" of a conversation: the verification code of this device and the open peer, large and
// in groups, both fingerprints (grouped, selectable, monospace), how to compare them, and the
// button that marks the peer verified or takes that back, and for a verified peer whether its
// files are saved without a click (AutoAccept). A peer never reached securely, or this
// device without an identity, has no code: the dialog says so instead. For a peer whose identity
// changed it shows the new identity's code and fingerprint, to compare before trusting it in the
// conversation; it does not trust it itself. It follows the peer's trust while it is open.
// Window-modal, opened without blocking, deleted when closed; the trust must outlive it.
class VerifyDialog : public QDialog
{
    Q_OBJECT

public:
    // `identityProblem`: why this device has no identity (DeviceIdentity::identityProblem()), if so.
    VerifyDialog(PeerTrust &trust, const DeviceInfo &peer, const QString &identityProblem, QWidget *parent);

    // The code shown; "" when there is none to compare.
    QString shownCode() const;
    QLabel *stateLine() const { return m_state; }
    QPushButton *verifyButton() const { return m_verify; }
    // With `autoAccept` (null: none), the dialog offers "Save files from this peer automatically",
    // which can be turned on only while the peer is verified. It must outlive the dialog.
    void setAutoAccept(AutoAccept *autoAccept);
    QCheckBox *autoSaveBox() const { return m_autoSave; }

private:
    void refresh();
    void toggleVerified();
    void toggleAutoSave(bool on);
    // The peer's name as a text may hold it: one line, cut to a dialog's width.
    QString name() const;

    PeerTrust &m_trust;
    DeviceInfo m_peer;
    QString m_identityProblem;
    // The peer's certificate whose code is on show: the one "Mark as verified" vouches for.
    QString m_shownFingerprint;
    int m_textWidth = 440; // the widest its texts are drawn, fitted to the window it opens over
    QLabel *m_heading = nullptr;
    QLabel *m_stateIcon = nullptr;
    QLabel *m_state = nullptr;
    QWidget *m_codeBox = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_howTo = nullptr;
    QLabel *m_peerCaption = nullptr;
    QLabel *m_peerFingerprint = nullptr;
    QLabel *m_ownFingerprint = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_verify = nullptr;
    AutoAccept *m_autoAccept = nullptr;
    QCheckBox *m_autoSave = nullptr;
};

} // namespace ryvo
