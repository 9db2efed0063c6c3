/*
 * Paints a warning banner over a conversation and keeps its words, code and button in step with
 * the trust state of one peer. A new peer, a refused send and PeerTrust::trustChanged all end in
 * refresh, which reads the state anew and rebuilds what is shown. The fingerprint that refresh
 * stores is the one a click on the button hands back to PeerTrust::trust, so the person accepts
 * what was on show. Listeners learn through shownChanged that the height may differ and can ask
 * heightFor for it.
 */
#include "pages/trust/identitywarning.h"

#include "pages/style/formmessage.h"
#include "pages/style/icons.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "pages/trust/trustmark.h"
#include "shell/peertrust.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ryvo {

namespace {

constexpr int kIconSize = 24;
// A peer's name in the banner's sentences is cut to this many pixels.
constexpr int kNameWidth = 200;

// A hidden widget's texts change without telling its layouts, which keep the hints they had.
void invalidateAll(QLayout *layout)
{
    layout->invalidate();
    // Items that hold a widget or a space return null for layout(), so the descent goes from the
    // row to the column and from there to the buttons' row.
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout *inner = layout->itemAt(i)->layout())
            invalidateAll(inner);
    }
}

} // namespace

IdentityWarning::IdentityWarning(PeerTrust &trust, QWidget *parent)
    : QWidget(parent)
    , m_trust(trust)
{
    setObjectName(QStringLiteral("identityWarning"));
    // paintEvent fills the whole banner itself, so no style sheet background is wanted beneath it.
    setAttribute(Qt::WA_StyledBackground, false);
    auto *row = new QHBoxLayout(this);
    const int padding = style::kWarningBannerPadding;
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(padding);

    m_icon = new QLabel(this);
    m_icon->setFixedSize(kIconSize, kIconSize);
    row->addWidget(m_icon, 0, Qt::AlignTop);

    // Made without a parent: addLayout below hands it to the row, which belongs to the banner.
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("identityWarningText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("identityWarningCode"));
    m_code->setTextFormat(Qt::PlainText);
    QFont codeFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The fixed font brings its own size, so the banner's is taken as the base: 10 pt gives 11.5
    // pt.
    codeFont.setPointSizeF(font().pointSizeF() * 1.15);
    codeFont.setBold(true);
    m_code->setFont(codeFont);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_code);
    m_error = formMessageLabel(QStringLiteral("identityWarningError"), this);
    column->addWidget(m_error);
    auto *buttons = new QHBoxLayout;
    m_trustButton = new QPushButton(this);
    m_trustButton->setObjectName(QStringLiteral("trustButton"));
    m_trustButton->setAutoDefault(false);
    connect(m_trustButton, &QPushButton::clicked, this, &IdentityWarning::onTrustClicked);
    buttons->addWidget(m_trustButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    row->addLayout(column, 1);

    // The banner's text colour is its own: dark on the pale amber, the palette's on the dark one.
    style::followPalette(this, [this] {
        for (QLabel *label : {m_text, m_code}) {
            // An empty palette first, so that the label inherits again: the dark text set for a
            // light scheme would otherwise stay after a switch to a dark one, and isDark would not
            // judge the inherited colours.
            label->setPalette(QPalette());
            QPalette palette = label->palette();
            if (!style::isDark(palette))
                palette.setColor(QPalette::WindowText, style::kWarningBannerText);
            label->setPalette(palette);
        }
        // The size is in logical pixels: at a device pixel ratio of 2 the icon is asked for 48 by
        // 48 device pixels and still fills the 24 pixel label.
        m_icon->setPixmap(materialIcon(QStringLiteral("warning"), style::pick(palette(), style::kIdentityWarningColour))
                              .pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
    });
    connect(&m_trust, &PeerTrust::trustChanged, this, [this](const QString &address) {
        if (address == m_peer.ipAddress)
            refresh();
    });
    // An explicit hide keeps the banner away when its parent is shown; from here on refresh
    // decides.
    hide();
}

void IdentityWarning::setPeer(const DeviceInfo &peer)
{
    // The same address may come again with other details, such as a new name: the note about the
    // unsent message and the fingerprint on show then survive.
    if (peer.ipAddress != m_peer.ipAddress) {
        m_notSent = false;
        m_shownFingerprint.clear();
    }
    m_peer = peer;
    // An error belongs to an earlier click, so it goes even when the peer stays the same.
    showFormMessage(*m_error, QString(), true);
    m_error->setVisible(!m_error->text().isEmpty());
    refresh();
}

void IdentityWarning::noteNotSent()
{
    // Lasts only while there is a warning: in any other state refresh drops it at once.
    m_notSent = true;
    refresh();
}

// Rebuilds everything from the current state, so it may be called at any time and repeatedly. The
// early return near the end uses isVisibleTo, which also counts a banner that is due to show on a
// page that is itself hidden.
void IdentityWarning::refresh()
{
    const PeerTrust::State state = m_peer.ipAddress.isEmpty() ? PeerTrust::State::Unknown : m_trust.state(m_peer.ipAddress);
    const bool shown = TrustMark::isWarning(state);
    // Forgotten with the banner, so that a later warning starts afresh and is not announced as a
    // second change.
    if (!shown) {
        m_notSent = false;
        m_shownFingerprint.clear();
        m_error->hide();
    }
    if (shown) {
        QString name = m_peer.deviceName;
        name.replace(QLatin1Char('\n'), QLatin1Char(' '));
        name = fontMetrics().elidedText(name, Qt::ElideRight, kNameWidth);
        // A message just refused is said first: it is what the person was doing.
        QString text = m_notSent ? tr("Your message was not sent.") + QLatin1Char(' ') : QString();
        if (state == PeerTrust::State::Changed) {
            const std::optional<PeerPin> pin = m_trust.pin(m_peer.ipAddress);
            const QString pending = pin ? pin->changedTo : QString();
            // Another certificate replaced the one whose code was on show: the person may have
            // compared the old code, so this is said before the new one is offered.
            const bool again = !m_shownFingerprint.isEmpty() && pending != m_shownFingerprint;
            // Stored after the comparison. With nothing shown before, certificate A gets the first
            // wording; if B then replaces A, the text says the identity changed again; a further
            // refresh with B finds them equal and uses the first wording.
            m_shownFingerprint = pending;
            if (again) {
                text += tr("The identity of %1 changed again while this was shown: the code below is new. Compare "
                           "it with the one %1 shows in its Verify… dialog before you trust it:")
                            .arg(name);
            } else {
                text += tr("The identity of %1 has changed: nothing is sent to it until you trust the new identity. "
                           "Before you do, compare this code with the one %1 shows in its Verify… dialog:")
                            .arg(name);
            }
            // The true asks for the code of the pending identity, the one whose fingerprint was
            // just stored, rather than of the pinned one.
            m_code->setText(m_trust.code(m_peer.ipAddress, true));
            m_trustButton->setText(tr("Trust the new identity"));
        } else {
            text += tr("%1 spoke securely before and now offers only an unencrypted connection: nothing is sent "
                       "to it unless you allow that.")
                        .arg(name);
            m_code->clear();
            // There is no new certificate to accept in this case, so the click passes an empty
            // fingerprint to PeerTrust::trust.
            m_shownFingerprint.clear();
            m_trustButton->setText(tr("Allow unencrypted"));
        }
        m_text->setText(text);
        m_code->setVisible(!m_code->text().isEmpty());
        m_code->setAccessibleName(tr("Verification code of the new identity %1").arg(m_code->text()));
    }
    // Also when shown already: its text may have grown by a line.
    if (!shown && !isVisibleTo(parentWidget()))
        return;
    // The room is made before the banner takes it, so the window does not grow meanwhile.
    if (shown) {
        emit shownChanged(true);
        show();
    } else {
        // The reverse order on the way out: the banner is gone before listeners are told.
        hide();
        emit shownChanged(false);
    }
}

// Asks the layout rather than the widget's geometry, which is why it answers for a hidden banner
// too; the padding is included.
int IdentityWarning::heightFor(int width) const
{
    invalidateAll(layout());
    return layout()->totalHeightForWidth(width);
}

void IdentityWarning::onTrustClicked()
{
    // The certificate whose code is on show, not whichever the address presented last.
    const Result<void> trusted = m_trust.trust(m_peer.ipAddress, m_shownFingerprint);
    // Written after trust returns: a trustChanged during that call runs refresh, which hides the
    // error label once the warning is over.
    showFormMessage(*m_error, trusted ? QString() : sentence(trusted.error()), true);
    m_error->setVisible(!m_error->text().isEmpty());
    // The error adds a line to a banner already on show, so its height is announced again.
    if (!trusted && isVisible())
        emit shownChanged(true);
}

void IdentityWarning::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), style::pick(palette(), style::kWarningBannerColour));
    // Drawn second, since the first fill covers the whole banner: a stripe 4 pixels wide down the
    // left edge.
    painter.fillRect(QRect(0, 0, 4, height()), style::pick(palette(), style::kIdentityWarningColour));
}

} // namespace ryvo
