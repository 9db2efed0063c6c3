/*
 * Shows the verification code two people compare and lets the person mark the peer's identity as
 * verified or take that back. The constructor builds the widgets once and leaves the changing
 * texts to refresh, which reads PeerTrust and runs again on trustChanged for this peer. The
 * fingerprint behind the code on show is remembered and passed along with the mark, so the mark is
 * meant for what was compared. A changed identity can be compared here, but it is accepted in the
 * conversation, so its mark button is hidden.
 */
#include "pages/trust/verifydialog.h"

#include "pages/style/controls.h"
#include "pages/style/formmessage.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "pages/trust/trustmark.h"
#include "security/fingerprint.h"
#include "shell/autoaccept.h"
#include "shell/peertrust.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ryvo {

namespace {

// The widest the dialog's texts are drawn, in pixels; a peer's name in them is cut to half of it.
constexpr int kTextWidth = 440;
// Narrower on a narrow window (a phone), down to this: the dialog stays on the screen.
constexpr int kMinTextWidth = 260;
constexpr int kSideMargin = 24;

// Plain text, so that a peer's name that looks like markup is shown as it is. Word wrap also
// matters to the constructor, which gives a fixed width to the labels that have it.
QLabel *plainLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setText(text);
    label->setFont(scaledFont(label->font(), 0.9));
    style::followPalette(label, [label] {
        // Back to the inherited palette first: the WindowText colour set last time would otherwise
        // stay on the label when the scheme switches.
        label->setPalette(QPalette());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, style::secondaryText(palette));
        label->setPalette(palette);
    });
    return label;
}

// Digits and hexadecimal a person reads group by group: monospace, selectable with the mouse and
// the keyboard.
QLabel *groupedText(const QString &objectName, qreal scale, QWidget *parent)
{
    QLabel *label = plainLabel(objectName, parent);
    // A group must not be split at the end of a line; it also keeps the label out of the
    // constructor's fixed widths.
    label->setWordWrap(false);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Scaled from the parent's font, because the system's fixed font has a size of its own: 10 pt
    // at 0.95 gives 9.5 pt.
    font.setPointSizeF(parent->font().pointSizeF() * scale);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Set after the interaction flags, since setting those chooses a focus policy too. Strong
    // focus lets the Tab key reach the text, which selecting by keyboard needs.
    label->setFocusPolicy(Qt::StrongFocus);
    return label;
}

// A code read aloud is easier with a little more room between its groups.
QString spacedCode(const QString &code)
{
    // Works on a copy, as replace edits in place: "123 456" comes back with two spaces in the
    // middle. VerifyDialog::shownCode undoes this.
    return QString(code).replace(QLatin1Char(' '), QStringLiteral("  "));
}

} // namespace

// Makes one paragraph of the problem and the way out of it. A problem without a full stop gets
// one, then the hint about the option follows after a space.
QString identityProblemAdvice(const QString &problem)
{
    QString advice = sentence(problem);
    if (!advice.isEmpty() && !advice.endsWith(QLatin1Char('.')))
        advice += QLatin1Char('.');
    // A problem that names the option already gives the advice itself, so it is not said twice.
    // The test reads `problem`, before the invisible joiner is put into the option's name.
    if (!problem.contains(QLatin1String("--new-identity")))
        advice += QLatin1Char(' ')
            + VerifyDialog::tr("Start the program once with --new-identity to make a new identity (the old file is "
                               "kept as identity.pem.old).");
    // The option is read as one word: a line is never broken after its dashes.
    advice.replace(QLatin1String("--new-identity"), QStringLiteral("--\u2060new-identity"));
    // With an empty problem the text would begin with the space put before the hint.
    return advice.trimmed();
}

VerifyDialog::VerifyDialog(PeerTrust &trust, const DeviceInfo &peer, const QString &identityProblem, QWidget *parent)
    : QDialog(parent)
    , m_trust(trust)
    , m_peer(peer)
    , m_identityProblem(identityProblem)
{
    setObjectName(QStringLiteral("verifyDialog"));
    // The margins on both sides and 16 pixels more are taken off the window's width: 800 leaves
    // 736 and is capped at 440, 400 gives 336, 300 leaves 236 and is raised to 260. This comes
    // before the first call of name(), which cuts the name by this width.
    if (parent)
        m_textWidth = qBound(kMinTextWidth, parent->window()->width() - 2 * kSideMargin - 16, kTextWidth);
    // The dialog deletes itself when closed, so it has to be created with new, and a plain pointer
    // to it is not valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    QString title = peer.deviceName;
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    setWindowTitle(tr("Verify %1").arg(title));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSideMargin, 20, kSideMargin, 16);
    layout->setSpacing(10);
    // The dialog follows its texts' height as they change (a state line of one line or two).
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_heading = plainLabel(QStringLiteral("verifyHeading"), this);
    QFont headingFont = scaledFont(m_heading->font(), 1.2);
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    m_heading->setText(tr("Verify %1").arg(name()));
    layout->addWidget(m_heading);

    auto *stateRow = new QHBoxLayout;
    stateRow->setSpacing(8);
    m_stateIcon = new QLabel(this);
    m_stateIcon->setFixedSize(20, 20);
    m_state = plainLabel(QStringLiteral("verifyState"), this);
    stateRow->addWidget(m_stateIcon, 0, Qt::AlignTop);
    stateRow->addWidget(m_state, 1);
    layout->addLayout(stateRow);

    m_codeBox = new QWidget(this);
    auto *codeColumn = new QVBoxLayout(m_codeBox);
    codeColumn->setContentsMargins(0, 8, 0, 8);
    codeColumn->setSpacing(4);
    QLabel *codeCaption = caption(tr("Verification code"), m_codeBox);
    codeCaption->setAlignment(Qt::AlignHCenter);
    codeColumn->addWidget(codeCaption, 0, Qt::AlignHCenter);
    m_code = groupedText(QStringLiteral("verificationCode"), style::kVerificationCodeScale, m_codeBox);
    QFont codeFont = m_code->font();
    codeFont.setBold(true);
    m_code->setFont(codeFont);
    m_code->setAlignment(Qt::AlignCenter);
    codeColumn->addWidget(m_code, 0, Qt::AlignHCenter);
    layout->addWidget(m_codeBox);

    m_howTo = plainLabel(QStringLiteral("verifyHowTo"), this);
    layout->addWidget(m_howTo);

    m_peerCaption = caption(QString(), this);
    layout->addSpacing(4);
    layout->addWidget(m_peerCaption);
    m_peerFingerprint = groupedText(QStringLiteral("peerFingerprint"), 0.95, this);
    layout->addWidget(m_peerFingerprint);
    layout->addWidget(caption(tr("Fingerprint of this device"), this));
    m_ownFingerprint = groupedText(QStringLiteral("ownFingerprint"), 0.95, this);
    layout->addWidget(m_ownFingerprint);

    m_autoSave = new QCheckBox(tr("Save files from this peer automatically"), this);
    m_autoSave->setObjectName(QStringLiteral("autoSaveBox"));
    // Stays hidden until setAutoAccept provides the object that holds the setting.
    m_autoSave->setVisible(false);
    // Connected to clicked, not toggled: refresh sets the tick from the stored setting, and
    // toggled would send that back as if the person had changed it.
    connect(m_autoSave, &QCheckBox::clicked, this, &VerifyDialog::toggleAutoSave);
    layout->addWidget(m_autoSave);

    m_error = formMessageLabel(QStringLiteral("verifyError"), this);
    layout->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 10, 0, 0);
    m_verify = new QPushButton(this);
    m_verify->setObjectName(QStringLiteral("verifyButton"));
    m_verify->setAutoDefault(false);
    connect(m_verify, &QPushButton::clicked, this, &VerifyDialog::toggleVerified);
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    // Enter closes the dialog; marking an identity as verified takes a press of its own button.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(m_verify);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // Runs after all labels exist, those inside the code box included. The state text shares its
    // row with the icon, so it gives up 28 pixels, 20 for the icon and 8 for the spacing: 412 of
    // 440.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->wordWrap())
            label->setFixedWidth(label == m_state ? m_textWidth - 28 : m_textWidth);
    }
    connect(&m_trust, &PeerTrust::trustChanged, this, [this](const QString &address) {
        if (address == m_peer.ipAddress)
            refresh();
    });
    refresh();
    // The code and the fingerprints can take the focus as well, so it is put on the button
    // explicitly.
    close->setFocus();
}

QString VerifyDialog::name() const
{
    QString oneLine = m_peer.deviceName;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The line break is replaced before measuring, so the name stays on one line; at the full text
    // width of 440 it is cut to 220 pixels.
    return fontMetrics().elidedText(oneLine, Qt::ElideRight, m_textWidth / 2);
}

// isVisibleTo looks only at whether the box is hidden within the dialog, so the answer is right
// before the dialog itself is on screen. The text is a copy; the label keeps its double spaces.
QString VerifyDialog::shownCode() const
{
    return m_codeBox->isVisibleTo(this) ? m_code->text().replace(QStringLiteral("  "), QStringLiteral(" ")) : QString();
}

// Sets every changing part on each run, so nothing is left over from the state before. The error
// label is not touched: the two toggle methods write it after their calls.
void VerifyDialog::refresh()
{
    const PeerTrust::State state = m_trust.state(m_peer.ipAddress);
    const std::optional<PeerPin> pin = m_trust.pin(m_peer.ipAddress);
    const bool changed = state == PeerTrust::State::Changed;
    // For a changed identity this is the code of the pending certificate, otherwise that of the
    // pinned one. Without an identity of this device there is nothing to compute it with.
    const QString code = m_trust.ownFingerprint().isEmpty() ? QString() : m_trust.code(m_peer.ipAddress, changed);
    const QString who = name();

    QString stateText;
    switch (state) {
    case PeerTrust::State::Unknown:
        stateText = tr("%1 has not been reached over the secure channel yet, so there is no code to compare. "
                       "Once a message has gone to it encrypted, its code shows here.")
                        .arg(who);
        break;
    case PeerTrust::State::Secure:
        stateText = tr("Messages with %1 are encrypted. You have not verified its identity yet.").arg(who);
        break;
    case PeerTrust::State::Verified:
        stateText = tr("Verified: you compared this code with %1.").arg(who);
        break;
    case PeerTrust::State::Changed:
        stateText = tr("The identity of %1 has changed. This is the code of its new identity: compare it before "
                       "you choose \"Trust the new identity\" in the conversation.")
                        .arg(who);
        break;
    case PeerTrust::State::Downgraded:
        stateText = tr("%1 spoke securely before and now offers only an unencrypted connection. This is the code "
                       "of the identity it had.")
                        .arg(who);
        break;
    case PeerTrust::State::PlainAccepted:
        stateText = tr("You allowed an unencrypted connection with %1. This is the code of the identity it had "
                       "when it last spoke securely.")
                        .arg(who);
        break;
    }
    // Overrides the text of whatever state the peer is in, and the icon below is dropped for the
    // same reason.
    if (m_trust.ownFingerprint().isEmpty()) {
        stateText = tr("This device has no identity for the secure channel, so there is no code to compare.");
        if (!m_identityProblem.isEmpty())
            stateText += QLatin1Char(' ') + identityProblemAdvice(m_identityProblem);
    }
    m_state->setText(stateText);
    const QIcon icon = m_trust.ownFingerprint().isEmpty() ? QIcon() : TrustMark::icon(state, palette(), palette().color(QPalette::WindowText));
    m_stateIcon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(QSize(20, 20), devicePixelRatioF()));
    m_stateIcon->setVisible(!icon.isNull());
    // Without an icon the text starts where the others do.
    m_state->setFixedWidth(icon.isNull() ? m_textWidth : m_textWidth - 28);

    // Both are needed: the code to compare and the pin whose fingerprint goes with it. This one
    // flag governs the code box, the instructions, the peer's fingerprint and the buttons.
    const bool hasCode = !code.isEmpty() && pin;
    m_codeBox->setVisible(hasCode);
    m_code->setText(spacedCode(code));
    m_code->setAccessibleName(tr("Verification code %1").arg(code));
    m_howTo->setVisible(hasCode);
    m_howTo->setText(tr("Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call "
                        "where you know the voice. If both show the same digits, your messages go between your two "
                        "devices and nobody in between. Do not compare it in a message sent through RYVO itself.")
                         .arg(who));

    // Has to choose the same identity as the code above, pending or pinned, or the fingerprint
    // shown and remembered would not belong to the code.
    const QString theirs = pin ? (changed ? pin->changedTo : pin->fingerprint) : QString();
    m_shownFingerprint = hasCode ? theirs : QString();
    m_peerCaption->setText(changed ? tr("Fingerprint of the new identity of %1").arg(who) : tr("Fingerprint of %1").arg(who));
    m_peerCaption->setVisible(hasCode);
    m_peerFingerprint->setVisible(hasCode);
    m_peerFingerprint->setText(groupedFingerprint(theirs));
    m_ownFingerprint->setText(m_trust.ownFingerprint().isEmpty() ? tr("None") : groupedFingerprint(m_trust.ownFingerprint()));

    // The flag in the pin was earned by the old certificate, so it does not count while another
    // one is pending.
    const bool verified = pin && pin->verified && !changed;
    m_verify->setText(verified ? tr("Mark as not verified") : tr("Mark as verified"));
    // Only a pinned identity that is still the peer's can be vouched for.
    m_verify->setVisible(hasCode && !changed);
    // Offered only for a peer whose pinned identity still stands, and enabled below only once that
    // is verified: for a peer that is merely encrypted the box is visible but greyed out.
    m_autoSave->setVisible(m_autoAccept && hasCode && !changed);
    m_autoSave->setEnabled(verified);
    m_autoSave->setChecked(m_autoAccept && m_autoAccept->isEnabled(m_peer.ipAddress));
    adjustSize();
}

void VerifyDialog::setAutoAccept(AutoAccept *autoAccept)
{
    // With null the box stays hidden and toggleAutoSave does nothing.
    m_autoAccept = autoAccept;
    refresh();
}

void VerifyDialog::toggleAutoSave(bool on)
{
    if (!m_autoAccept)
        return;
    const Result<void> done = m_autoAccept->setEnabled(m_peer.ipAddress, on);
    // The click has already moved the tick. Reading the setting back puts it right when the change
    // was refused.
    refresh();
    showFormMessage(*m_error, done ? QString() : sentence(done.error()), true);
    m_error->setVisible(!m_error->text().isEmpty());
}

void VerifyDialog::toggleVerified()
{
    // The pin is read at the moment of the click, and the opposite of its flag is asked for;
    // without a pin that is to mark as verified. The fingerprint on show goes along, so that a pin
    // replaced meanwhile can be told from the one compared.
    const std::optional<PeerPin> pin = m_trust.pin(m_peer.ipAddress);
    const Result<void> done = m_trust.setVerified(m_peer.ipAddress, !(pin && pin->verified), m_shownFingerprint);
    // A refusal means the pin moved on under the dialog: show the one pinned now to compare.
    if (!done)
        refresh();
    // An empty message after a success also clears the error of an earlier attempt.
    showFormMessage(*m_error, done ? QString() : sentence(done.error()), true);
    m_error->setVisible(!m_error->text().isEmpty());
}

} // namespace ryvo
