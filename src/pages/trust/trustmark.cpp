/*
 * Turns a trust state into an icon, a colour and words, without keeping any state of its own. The
 * icon is put together from the name and the colour, so a state without a name has no mark
 * whatever its colour. The switches have no default label, which lets a compiler that checks enum
 * switches point out a state they leave out; the states that break share the return after the
 * switch.
 */
#include "pages/trust/trustmark.h"

#include "pages/style/icons.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"

namespace ryvo {

QString TrustMark::iconName(PeerTrust::State state)
{
    switch (state) {
    case PeerTrust::State::Secure:
        return QStringLiteral("lock");
    case PeerTrust::State::Verified:
        return QStringLiteral("verified_user");
    case PeerTrust::State::Changed:
    case PeerTrust::State::Downgraded:
        return QStringLiteral("warning");
    case PeerTrust::State::Unknown:
    case PeerTrust::State::PlainAccepted:
        break;
    }
    return {};
}

// Secure has an icon and still takes `quiet`; for the two states without an icon the colour goes
// unused by icon().
QColor TrustMark::colour(PeerTrust::State state, const QPalette &palette, const QColor &quiet)
{
    switch (state) {
    case PeerTrust::State::Verified:
        return style::pick(palette, style::kVerifiedColour);
    case PeerTrust::State::Changed:
    case PeerTrust::State::Downgraded:
        return style::pick(palette, style::kIdentityWarningColour);
    case PeerTrust::State::Secure:
    case PeerTrust::State::Unknown:
    case PeerTrust::State::PlainAccepted:
        break;
    }
    return quiet;
}

QIcon TrustMark::icon(PeerTrust::State state, const QPalette &palette, const QColor &quiet)
{
    const QString name = iconName(state);
    // The name is tested first, so materialIcon is never asked for an empty one.
    return name.isEmpty() ? QIcon() : materialIcon(name, colour(state, palette, quiet));
}

QString TrustMark::description(PeerTrust::State state)
{
    switch (state) {
    case PeerTrust::State::Secure:
        return tr("Encrypted. Not verified yet: compare the verification code to be sure.");
    case PeerTrust::State::Verified:
        return tr("Encrypted and verified: you compared the verification code.");
    case PeerTrust::State::Changed:
        return tr("Identity changed: nothing is sent until you trust the new identity.");
    case PeerTrust::State::Downgraded:
        return tr("No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.");
    // Has words although it has no icon, so a description does not imply a mark.
    case PeerTrust::State::PlainAccepted:
        return tr("Not encrypted: you allowed an unencrypted connection.");
    case PeerTrust::State::Unknown:
        break;
    }
    return {};
}

QString TrustMark::summary(PeerTrust::State state)
{
    switch (state) {
    case PeerTrust::State::Secure:
        return tr("Encrypted, not verified");
    case PeerTrust::State::Verified:
        return tr("Encrypted and verified");
    case PeerTrust::State::Changed:
        return tr("Identity changed");
    case PeerTrust::State::Downgraded:
        return tr("No longer encrypted");
    case PeerTrust::State::PlainAccepted:
    case PeerTrust::State::Unknown:
        break;
    }
    // Unlike description, never empty: an accepted plain connection and a peer not yet known read
    // the same here.
    return tr("Not encrypted");
}

// Decides whether IdentityWarning shows. Its refresh treats a warning other than Changed as the
// unencrypted case, so a further state here needs a branch there.
bool TrustMark::isWarning(PeerTrust::State state)
{
    return state == PeerTrust::State::Changed || state == PeerTrust::State::Downgraded;
}

} // namespace ryvo
