/*
 * Remembers which certificate fingerprint belongs to which peer address and derives from it how
 * that peer may be reached. What happens on the wire comes in through secureContact(),
 * notePlainOnly() and noteDowngrade(); the user's decisions come in through trust() and
 * setVerified(). The state is not stored but worked out by state() from the pin and the downgrades
 * noted in memory, and route(), refusal() and the trust queries build on it. Observations take
 * effect in memory even when saving fails, while a user's decision takes effect only once it is
 * saved.
 */
#include "shell/peertrust.h"

#include "common/console.h"
#include "security/fingerprint.h"
#include "store/message.h"

#include <QDateTime>

namespace ryvo {

PeerTrust::PeerTrust(QString ownFingerprint, const QList<PeerPin> &pins, SavePin save, QObject *parent)
    : QObject(parent)
    , m_own(std::move(ownFingerprint))
    , m_save(std::move(save))
    , m_clock([] { return std::chrono::steady_clock::now(); })
{
    // An ignored pin leaves its address without one, so state() reports Unknown for it.
    for (const PeerPin &pin : pins) {
        if (isFingerprint(pin.fingerprint))
            m_pins.insert(pin.address, pin);
        else
            console(QStringLiteral("pinned identity of ") + pin.address + QStringLiteral(" is unreadable and ignored"));
    }
}

// The order of the checks is the rule: a changed certificate outranks an accepted plain wire,
// which outranks a downgrade, and the verified flag counts only when none of these holds. A
// verified pin with changedTo set is thus Changed, and Verified again once changedTo is cleared.
PeerTrust::State PeerTrust::state(const QString &address) const
{
    const auto found = m_pins.constFind(address);
    if (found == m_pins.cend())
        return State::Unknown;
    if (!found->changedTo.isEmpty())
        return State::Changed;
    if (found->plainAccepted)
        return State::PlainAccepted;
    if (m_downgraded.value(address))
        return State::Downgraded;
    return found->verified ? State::Verified : State::Secure;
}

std::optional<PeerPin> PeerTrust::pin(const QString &address) const
{
    const auto found = m_pins.constFind(address);
    if (found == m_pins.cend())
        return std::nullopt;
    return *found;
}

// Also true for Changed and Downgraded peers: a pinned peer in trouble does not make its files
// fall back to plain.
bool PeerTrust::filesGoSecurely(const QString &address) const
{
    return m_pins.contains(address) && state(address) != State::PlainAccepted;
}

// Without an identity of our own no secure connection can be made, so m_own decides in each case:
// peers that may be spoken to in plain get Plain, and pinned peers that may not get Refused.
PeerTrust::Route PeerTrust::route(const QString &address) const
{
    switch (state(address)) {
    case State::Unknown: {
        if (m_own.isEmpty())
            return Route::Plain;
        const auto until = m_plainOnlyUntil.constFind(address);
        // At the deadline itself the comparison is already false, so the secure port is tried
        // again from that moment. An expired entry does no harm and stays until it is overwritten
        // or the peer is pinned.
        return until != m_plainOnlyUntil.cend() && m_clock() < *until ? Route::Plain : Route::SecureOrPlain;
    }
    case State::PlainAccepted:
        // The plain-only memory is not asked here, since notePlainOnly() skips pinned addresses:
        // the secure port is tried first each time, which lets the pinned certificate end the
        // exception.
        return m_own.isEmpty() ? Route::Plain : Route::SecureOrPlain;
    case State::Secure:
    case State::Verified:
    // Asked again each time: the pinned certificate, should it answer again, is accepted; the
    // changed one or the plain wire are refused once more.
    case State::Changed:
    case State::Downgraded:
        return m_own.isEmpty() ? Route::Refused : Route::Secure;
    }
    return Route::Refused;
}

QString PeerTrust::refusal(const QString &address) const
{
    switch (state(address)) {
    case State::Changed:
        return QStringLiteral("the identity of %1 has changed: nothing is sent to it until you trust the new identity")
            .arg(address);
    case State::Downgraded:
        return QStringLiteral("%1 spoke securely before and now offers only an unencrypted connection: nothing is "
                              "sent to it until you trust it again")
            .arg(address);
    case State::Secure:
    case State::Verified:
        // Mirrors the Refused case of route(). Changed and Downgraded are answered above, so their
        // own reason is given even when this device has no identity.
        if (m_own.isEmpty())
            return QStringLiteral("this device has no identity for the secure channel, and %1 spoke securely "
                                  "before: nothing is sent to it (start the program with --new-identity to make one)")
                .arg(address);
        return QString();
    case State::Unknown:
    case State::PlainAccepted:
        return QString();
    }
    return QString();
}

// Judges a certificate presented by an address: the first is pinned, the pinned one clears earlier
// trouble, and a different one is recorded beside the pin without replacing it. Only trust() moves
// a changed fingerprint into the pin.
PeerTrust::Contact PeerTrust::secureContact(const QString &address, const QString &fingerprint)
{
    const auto found = m_pins.find(address);
    // While there is a problem with the pins, new addresses are not pinned, and the reason is
    // printed once per address. Addresses already pinned are judged as usual.
    if (found == m_pins.end() && !m_pinsProblem.isEmpty()) {
        if (!m_toldNotPinned.value(address)) {
            m_toldNotPinned.insert(address, true);
            console(QStringLiteral("identity of ") + address + QStringLiteral(" not pinned: ") + m_pinsProblem);
        }
        return Contact::NotPinned;
    }
    if (found == m_pins.end()) {
        PeerPin pin;
        pin.address = address;
        pin.fingerprint = fingerprint;
        pin.firstSeen = dateTimeText(QDateTime::currentDateTime());
        console(QStringLiteral("identity of ") + address + QStringLiteral(" pinned: ") + fingerprint);
        // Pinned for the run even when the file cannot keep it.
        m_pins.insert(address, pin);
        m_plainOnlyUntil.remove(address);
        (void)keep(pin);
        emit trustChanged(address);
        return Contact::FirstContact;
    }
    if (found->fingerprint == fingerprint) {
        // The pinned certificate again: what was seen meanwhile (another certificate, the plain
        // wire alone) is over, and the plain wire is no longer accepted.
        bool changed = m_downgraded.remove(address) > 0;
        // Only these two fields belong to the pin, so only they call for a save; the end of a
        // downgrade alone is signalled but not written. A routine handshake with the pinned
        // certificate does neither. The verified flag is untouched, as it was given to this very
        // certificate.
        if (found->plainAccepted || !found->changedTo.isEmpty()) {
            if (!found->changedTo.isEmpty())
                console(QStringLiteral("identity of ") + address + QStringLiteral(" is the pinned one again"));
            found->plainAccepted = false;
            found->changedTo.clear();
            m_laterChanges.remove(address);
            (void)keep(*found);
            changed = true;
        }
        if (changed)
            emit trustChanged(address);
        return Contact::Known;
    }
    if (found->changedTo.isEmpty()) {
        found->changedTo = fingerprint;
        console(QStringLiteral("identity of ") + address + QStringLiteral(" changed: ") + fingerprint
                + QStringLiteral(" instead of ") + found->fingerprint);
        // The report interval starts with the warning just printed, so further changes are counted
        // quietly until it has passed.
        m_laterChanges.insert(address, LaterChanges{0, 0, m_clock()});
        (void)keep(*found);
        emit identityChanged(address);
        emit trustChanged(address);
    } else if (found->changedTo != fingerprint) {
        // Only the newest is kept, and in memory: a peer presenting a fresh certificate at every
        // handshake must not write, or warn, at the rate of its handshakes.
        found->changedTo = fingerprint;
        // A change that was loaded with the pins has no entry yet; the lookup creates it.
        LaterChanges &later = m_laterChanges[address];
        ++later.count;
        ++later.total;
        // If five more certificates come within the interval and a sixth after it, a single line
        // says 6 times; count then restarts at 0 while total stays at 6.
        if (m_clock() - later.reportedAt >= kChangeReportInterval) {
            console(QStringLiteral("identity of ") + address + QStringLiteral(" changed again %1 times, now: ").arg(later.count)
                    + fingerprint);
            later.count = 0;
            later.reportedAt = m_clock();
        }
        emit trustChanged(address);
    }
    // Reached also when the same changed certificate is presented again, which saves, prints and
    // signals nothing.
    return Contact::Changed;
}

void PeerTrust::notePlainOnly(const QString &address)
{
    // A pinned peer must not gain a plain route from a failed secure attempt; for it only
    // noteDowngrade() applies.
    if (m_pins.contains(address))
        return;
    m_plainOnlyUntil.insert(address, m_clock() + kPlainOnlyMemory);
}

// Kept in memory only, never in the pin. It is also noted while a changed certificate is pending,
// though state() goes on reporting Changed; trust() clears both together.
void PeerTrust::noteDowngrade(const QString &address)
{
    const auto found = m_pins.constFind(address);
    if (found == m_pins.cend() || found->plainAccepted || m_downgraded.value(address))
        return;
    console(address + QStringLiteral(" spoke securely before and now answers only unencrypted"));
    m_downgraded.insert(address, true);
    emit trustChanged(address);
}

// Compares with the pinned fingerprint and does not look at the verified flag. For a pinned
// address an empty fingerprint counts as unverified; for an unpinned one the answer is true only
// if pinning has a problem and a fingerprint was given.
bool PeerTrust::isUnverified(const QString &address, const QString &fingerprint) const
{
    const auto found = m_pins.constFind(address);
    if (found == m_pins.cend())
        return !m_pinsProblem.isEmpty() && !fingerprint.isEmpty();
    return fingerprint.isEmpty() || fingerprint != found->fingerprint;
}

Result<void> PeerTrust::trust(const QString &address, const QString &shown)
{
    const auto found = m_pins.constFind(address);
    if (found == m_pins.cend())
        return failure(QStringLiteral("%1 has no identity to trust: it was never reached securely").arg(address));
    // The decision is made on a copy, so a refusal or a failed save leaves the pin in force as it
    // was.
    PeerPin pin = *found;
    switch (state(address)) {
    case State::Changed:
        if (shown.isEmpty())
            return failure(QStringLiteral("the identity of %1 has changed: compare its new code and trust it with "
                                          "that code (trust %1 <code>)")
                               .arg(address));
        // The code must name the certificate presented now: if it changed from B to C while the
        // user was comparing B, the code of B is refused instead of accepting C unseen.
        if (!names(shown, pin.changedTo)) {
            if (names(shown, pin.fingerprint))
                return failure(QStringLiteral("%2 is the code of the identity pinned for %1, not of its new one: "
                                              "its new code is %3")
                                   .arg(address, shown.trimmed(), code(address, true)));
            return failure(QStringLiteral("the identity of %1 changed again: %2 is not the code of the identity it "
                                          "presents now, whose code is %3: compare that one before you trust it")
                               .arg(address, shown.trimmed(), code(address, true)));
        }
        pin.fingerprint = pin.changedTo;
        pin.changedTo.clear();
        // The mark was earned by the old certificate, so the new one starts as Secure until
        // setVerified() is called for it.
        pin.verified = false;
        pin.plainAccepted = false;
        break;
    case State::Downgraded:
        // There is no new certificate to compare; a code given must still be the pinned one's.
        if (!shown.isEmpty() && !names(shown, pin.fingerprint))
            return failure(QStringLiteral("%2 is not the code of the identity pinned for %1, whose code is %3")
                               .arg(address, shown.trimmed(), code(address)));
        // The fingerprint stays pinned, so the route becomes SecureOrPlain and secureContact()
        // withdraws this consent when that certificate answers again.
        pin.plainAccepted = true;
        break;
    default:
        return failure(QStringLiteral("the identity of %1 has not changed: there is nothing new to trust").arg(address));
    }
    // Saved before it is applied: on failure the caller gets the reason, and neither the pin nor
    // the route changes.
    if (const Result<void> kept = keep(pin, true); !kept)
        return kept;
    console(QStringLiteral("trust ") + address + QStringLiteral(": ") + pin.fingerprint
            + (pin.plainAccepted ? QStringLiteral(", unencrypted accepted") : QString()));
    m_pins.insert(address, pin);
    m_downgraded.remove(address);
    m_laterChanges.remove(address);
    emit trustChanged(address);
    return {};
}

// Accepts the full fingerprint in either letter case, or the exact verification code, with outer
// spaces ignored. Without the check for an empty fingerprint, empty input would match a missing
// one.
bool PeerTrust::names(const QString &shown, const QString &fingerprint) const
{
    if (fingerprint.isEmpty())
        return false;
    const QString given = shown.trimmed();
    return given.compare(fingerprint, Qt::CaseInsensitive) == 0 || given == verificationCode(m_own, fingerprint);
}

Result<void> PeerTrust::setVerified(const QString &address, bool verified, const QString &shown)
{
    const auto found = m_pins.constFind(address);
    // While a change is pending the mark can be neither set nor removed; trust() has to settle it
    // first.
    if (found == m_pins.cend() || !found->changedTo.isEmpty())
        return failure(QStringLiteral("%1 has no identity to verify").arg(address));
    // Checked before the test for an unchanged flag, so an outdated code fails even if the pin is
    // already verified. Removing the mark needs no code.
    if (verified && !names(shown, found->fingerprint))
        return failure(QStringLiteral("the identity pinned for %1 is no longer the one whose code was compared: "
                                      "its code is now %2, compare that one before you mark it verified")
                           .arg(address, code(address)));
    if (found->verified == verified)
        return {};
    PeerPin pin = *found;
    pin.verified = verified;
    if (const Result<void> kept = keep(pin, true); !kept)
        return kept;
    m_pins.insert(address, pin);
    emit trustChanged(address);
    return {};
}

// The code is derived from this device's fingerprint together with the peer's, so a new identity
// on either side calls for a new comparison.
QString PeerTrust::code(const QString &address, bool changed) const
{
    const auto found = m_pins.constFind(address);
    if (found == m_pins.cend())
        return QString();
    return verificationCode(m_own, changed ? found->changedTo : found->fingerprint);
}

QString PeerTrust::notKeptLine(const QString &address, const QString &reason)
{
    return QStringLiteral("the identity of ") + address + QStringLiteral(" cannot be kept: ") + reason;
}

// Without a save function this succeeds and pins last only for the run. Failures are printed here,
// so callers that drop the result still leave a trace on the console.
Result<void> PeerTrust::keep(const PeerPin &pin, bool wait)
{
    if (!m_save)
        return {};
    const Result<void> kept = m_save(pin, wait);
    if (!kept)
        console(notKeptLine(pin.address, kept.error()));
    return kept;
}

QStringList PeerTrust::trustedAddresses() const
{
    QStringList addresses;
    for (auto it = m_pins.cbegin(); it != m_pins.cend(); ++it) {
        const State current = state(it.key());
        if (current == State::Secure || current == State::Verified)
            addresses.append(it.key());
    }
    // Sorted so that the result does not depend on the order of the pin container.
    addresses.sort();
    return addresses;
}

// One good address is enough: a certificate pinned for two addresses, one Downgraded and one
// Secure, is trusted. A fingerprint that is only in changedTo never matches.
bool PeerTrust::isTrustedFingerprint(const QString &fingerprint) const
{
    if (fingerprint.isEmpty())
        return false;
    for (auto it = m_pins.cbegin(); it != m_pins.cend(); ++it) {
        const State current = state(it.key());
        if (it->fingerprint == fingerprint && (current == State::Secure || current == State::Verified))
            return true;
    }
    return false;
}

} // namespace ryvo
