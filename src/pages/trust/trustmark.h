#pragma once

#include "shell/peertrust.h"

#include <QColor>
#include <QCoreApplication>
#include <QIcon>
#include <QPalette>
#include <QString>

namespace ryvo {

// How the window shows what this device trusts of a peer's identity (PeerTrust::State), the same
// in the device list and in the conversation header: a lock for a peer reached over the secure
// channel, a shield with a tick for a verified one, a warning for one whose identity changed or
// that offers only an unencrypted connection now, nothing for a peer never reached securely or
// one the person allowed to speak unencrypted. Each mark comes with the words that say it, for
// its tool tip and for screen readers.
class TrustMark
{
    Q_DECLARE_TR_FUNCTIONS(TrustMark)

public:
    // The icon's name (materialIcon); "" for no mark.
    static QString iconName(PeerTrust::State state);
    // The mark's colour on `palette`; `quiet` is the colour of the text the mark stands beside
    // when it says less (the lock takes it: a secure peer is the normal case).
    static QColor colour(PeerTrust::State state, const QPalette &palette, const QColor &quiet);
    // The icon in that colour; a null icon for no mark.
    static QIcon icon(PeerTrust::State state, const QPalette &palette, const QColor &quiet);
    // What the mark says, as a short sentence; "" for a peer never reached securely.
    static QString description(PeerTrust::State state);
    // The same in a few words, for a menu line ("Not encrypted" for a peer never reached securely).
    static QString summary(PeerTrust::State state);
    // A warning that needs the person: the identity changed, or the encryption went away.
    static bool isWarning(PeerTrust::State state);
};

} // namespace ryvo
