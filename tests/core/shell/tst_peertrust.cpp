/*
 * Drives a PeerTrust object directly, without sockets, and checks how its state, route, refusal
 * text and saved pins follow from the certificates seen, the downgrades noted and the decisions of
 * the person. The tests get their object from trust(), which gives it a save callback that records
 * pins in m_saved, or fails on request, and a clock that reads m_now, so time passes only when a
 * test moves it. Most tests first make a secure contact, which pins the peer, and then build on
 * that pin, so the order of calls within a test matters.
 */
#include "shell/peertrust.h"
#include "security/fingerprint.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace ryvo;

namespace {

const QString kOwn = QString(64, QLatin1Char('0'));
// Valid hex digits at full length, because a pin whose fingerprint cannot be read is ignored, as
// pinsOutliveRestarts() shows.
const QString kPinned = QString(64, QLatin1Char('a'));
const QString kOther = QString(64, QLatin1Char('b'));
const QString kPeer = QStringLiteral("10.0.0.2");

using State = PeerTrust::State;
using Route = PeerTrust::Route;

// Lets one info line pass without showing it in the test log. Qt fails a test in which an ignored
// message never comes, so call this only where a line will be printed: unverifiedMessages() calls
// it just for the rows that pin.
void ignoreConsole()
{
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(".*")));
}

} // namespace

class TestPeerTrust : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void firstSecureContactPins();
    void changedCertificateIsRefusedUntilTrusted();
    void thePinnedCertificateAgainEndsTheChange();
    void downgradeIsRefusedUntilAccepted();
    void plainOnlyPeersAreRememberedForAWhile();
    void withoutAnIdentityOfOurOwn_data();
    void withoutAnIdentityOfOurOwn();
    void unverifiedMessages_data();
    void unverifiedMessages();
    void verifiedIsKeptAndCleared();
    void pinsOutliveRestarts();
    void nothingToTrustIsAFailure();
    void trustNamesTheComparedCertificate_data();
    void trustNamesTheComparedCertificate();
    void aDowngradeIsTrustedWithoutACode();
    void aCertificateAtEveryHandshakeWarnsOnce();
    void unreadablePinsPinNothing();

private:
    // Builds the object under test in m_trust. A second call destroys the first object, and with
    // it what earlier references point to.
    PeerTrust &trust(const QString &own = kOwn, const QList<PeerPin> &pins = {});

    std::unique_ptr<PeerTrust> m_trust;
    // The pins saved so far, oldest first, so last() is what a restart would load for the peer.
    QList<PeerPin> m_saved;
    // The time PeerTrust sees, in place of the real clock.
    std::chrono::steady_clock::time_point m_now;
    // Makes the save callback report a failure, as a full disk would.
    bool m_saveFails = false;
};

void TestPeerTrust::init()
{
    // Dropped before the members below are reset, because its callbacks reach into them.
    m_trust.reset();
    m_saved.clear();
    m_now = std::chrono::steady_clock::time_point(std::chrono::hours(1));
    m_saveFails = false;
}

PeerTrust &TestPeerTrust::trust(const QString &own, const QList<PeerPin> &pins)
{
    // The callback ignores its second argument. It appends only when it succeeds, so the size of
    // m_saved is the number of successful saves.
    m_trust = std::make_unique<PeerTrust>(own, pins, [this](const PeerPin &pin, bool) -> Result<void> {
        if (m_saveFails)
            return failure(QStringLiteral("disk full"));
        m_saved.append(pin);
        return {};
    });
    // The clock reads the member at each call, so a test can move time on after the object is
    // built.
    m_trust->setClock([this] { return m_now; });
    return *m_trust;
}

void TestPeerTrust::firstSecureContactPins()
{
    PeerTrust &t = trust();
    QCOMPARE(t.state(kPeer), State::Unknown);
    // Before any contact both wires are open; the contact below narrows the route to the secure
    // one.
    QCOMPARE(t.route(kPeer), Route::SecureOrPlain);
    QSignalSpy changes(&t, &PeerTrust::trustChanged);
    ignoreConsole();
    QCOMPARE(t.secureContact(kPeer, kPinned), PeerTrust::Contact::FirstContact);
    QCOMPARE(t.state(kPeer), State::Secure);
    QCOMPARE(t.route(kPeer), Route::Secure);
    QCOMPARE(t.pin(kPeer)->fingerprint, kPinned);
    QCOMPARE(m_saved.size(), 1);
    QCOMPARE(changes.size(), 1);
    // The same certificate again is no news: it is neither saved nor signalled, so both counts
    // stay at 1.
    QCOMPARE(t.secureContact(kPeer, kPinned), PeerTrust::Contact::Known);
    QCOMPARE(m_saved.size(), 1);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(t.code(kPeer), verificationCode(kOwn, kPinned));
    QCOMPARE(t.refusal(kPeer), QString());
}

void TestPeerTrust::changedCertificateIsRefusedUntilTrusted()
{
    PeerTrust &t = trust();
    ignoreConsole();
    t.secureContact(kPeer, kPinned);
    // Connected after the first contact, so that it counts changes of identity alone.
    QSignalSpy changed(&t, &PeerTrust::identityChanged);
    QCOMPARE(t.secureContact(kPeer, kOther), PeerTrust::Contact::Changed);
    QCOMPARE(t.secureContact(kPeer, kOther), PeerTrust::Contact::Changed);
    // Told once, however often it answers.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(t.state(kPeer), State::Changed);
    QCOMPARE(t.pin(kPeer)->fingerprint, kPinned);
    QVERIFY(t.refusal(kPeer).contains(kPeer));
    // With true the code is that of the certificate that answered last; without it, as in
    // firstSecureContactPins(), that of the pinned one.
    QCOMPARE(t.code(kPeer, true), verificationCode(kOwn, kOther));
    // The pinned certificate is still asked for: the changed one is refused at every attempt.
    QCOMPARE(t.route(kPeer), Route::Secure);

    // Trusting moves the pin from kPinned to kOther and clears changedTo in the saved row, so
    // kOther is a known certificate from here on.
    QVERIFY(t.trust(kPeer, verificationCode(kOwn, kOther)));
    QCOMPARE(t.state(kPeer), State::Secure);
    QCOMPARE(t.pin(kPeer)->fingerprint, kOther);
    QCOMPARE(m_saved.last().fingerprint, kOther);
    QCOMPARE(m_saved.last().changedTo, QString());
    QCOMPARE(t.secureContact(kPeer, kOther), PeerTrust::Contact::Known);
}

// A change ends without any decision of the person once the pinned certificate answers again, both
// in the state and in the row saved last.
void TestPeerTrust::thePinnedCertificateAgainEndsTheChange()
{
    PeerTrust &t = trust();
    ignoreConsole();
    t.secureContact(kPeer, kPinned);
    t.secureContact(kPeer, kOther);
    QCOMPARE(t.state(kPeer), State::Changed);
    QCOMPARE(t.secureContact(kPeer, kPinned), PeerTrust::Contact::Known);
    QCOMPARE(t.state(kPeer), State::Secure);
    QCOMPARE(m_saved.last().changedTo, QString());
}

void TestPeerTrust::downgradeIsRefusedUntilAccepted()
{
    PeerTrust &t = trust();
    ignoreConsole();
    t.secureContact(kPeer, kPinned);
    // A downgrade does not open the plain wire by itself: the route stays secure and the refusal
    // tells why, until the person accepts.
    t.noteDowngrade(kPeer);
    QCOMPARE(t.state(kPeer), State::Downgraded);
    QCOMPARE(t.route(kPeer), Route::Secure);
    QVERIFY(t.refusal(kPeer).contains(QStringLiteral("unencrypted")));

    QVERIFY(t.trust(kPeer));
    QCOMPARE(t.state(kPeer), State::PlainAccepted);
    // Accepting the plain wire still leaves the secure one in the route, which is how the peer can
    // return to it below.
    QCOMPARE(t.route(kPeer), Route::SecureOrPlain);
    QCOMPARE(t.refusal(kPeer), QString());
    QVERIFY(m_saved.last().plainAccepted);
    // Secure again with the pinned certificate: the plain wire is no longer accepted.
    t.secureContact(kPeer, kPinned);
    QCOMPARE(t.state(kPeer), State::Secure);
    QVERIFY(!m_saved.last().plainAccepted);
}

void TestPeerTrust::plainOnlyPeersAreRememberedForAWhile()
{
    PeerTrust &t = trust();
    t.notePlainOnly(kPeer);
    QCOMPARE(t.route(kPeer), Route::Plain);
    QCOMPARE(t.state(kPeer), State::Unknown);
    // One second before the memory ends. The two seconds added below land one second past it, so
    // the two checks enclose the limit.
    m_now += PeerTrust::kPlainOnlyMemory - std::chrono::seconds(1);
    QCOMPARE(t.route(kPeer), Route::Plain);
    m_now += std::chrono::seconds(2);
    QCOMPARE(t.route(kPeer), Route::SecureOrPlain);
    // A pinned peer is never taken for a plain-only one.
    ignoreConsole();
    t.secureContact(kPeer, kPinned);
    t.notePlainOnly(kPeer);
    QCOMPARE(t.route(kPeer), Route::Secure);
}

void TestPeerTrust::withoutAnIdentityOfOurOwn_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<bool>("plainAccepted");
    QTest::addColumn<Route>("route");
    // Without an identity the secure wire is out of reach, so what is left is plain or nothing. A
    // pin rules out plain unless the person accepted it.
    QTest::newRow("never reached securely") << false << false << Route::Plain;
    QTest::newRow("pinned") << true << false << Route::Refused;
    QTest::newRow("pinned, plain accepted") << true << true << Route::Plain;
}

void TestPeerTrust::withoutAnIdentityOfOurOwn()
{
    QFETCH(bool, pinned);
    QFETCH(bool, plainAccepted);
    QFETCH(Route, route);
    QList<PeerPin> pins;
    if (pinned)
        pins.append({kPeer, kPinned, false, QString(), plainAccepted, QStringLiteral("2026-1-1 10:00:00")});
    // The pin comes in through the constructor, not through a secure contact, as it would after a
    // restart.
    PeerTrust &t = trust(QString(), pins);
    QCOMPARE(t.route(kPeer), route);
    // Text is expected for the refused route alone: the "pinned" row must give a reason, the two
    // plain rows must give none.
    QCOMPARE(t.refusal(kPeer).isEmpty(), route != Route::Refused);
    // The code is made from two fingerprints, so without our own there is none to show, pinned or
    // not.
    QCOMPARE(t.code(kPeer), QString());
}

void TestPeerTrust::unverifiedMessages_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<QString>("fingerprint");
    QTest::addColumn<bool>("unverified");
    QTest::newRow("plain, never reached securely") << false << QString() << false;
    QTest::newRow("plain, known to speak securely") << true << QString() << true;
    QTest::newRow("secure, the pinned certificate") << true << kPinned << false;
    QTest::newRow("secure, another certificate") << true << kOther << true;
}

// Once a peer is pinned, a message counts as verified only with the pinned fingerprint. A plain
// message carries no fingerprint, so it fails that test; from a peer never pinned it passes, as
// there is nothing to hold it against.
void TestPeerTrust::unverifiedMessages()
{
    QFETCH(bool, pinned);
    QFETCH(QString, fingerprint);
    QFETCH(bool, unverified);
    PeerTrust &t = trust();
    if (pinned) {
        ignoreConsole();
        t.secureContact(kPeer, kPinned);
    }
    QCOMPARE(t.isUnverified(kPeer, fingerprint), unverified);
}

void TestPeerTrust::verifiedIsKeptAndCleared()
{
    PeerTrust &t = trust();
    // Without a pin there is no certificate to vouch for, so this fails.
    QVERIFY(!t.setVerified(kPeer, true));
    ignoreConsole();
    t.secureContact(kPeer, kPinned);
    // The certificate compared is named along with the mark, either by its fingerprint, as here,
    // or by its code, as further down.
    QVERIFY(t.setVerified(kPeer, true, kPinned));
    QCOMPARE(t.state(kPeer), State::Verified);
    QVERIFY(m_saved.last().verified);
    // A new identity has not been compared.
    t.secureContact(kPeer, kOther);
    QVERIFY(t.trust(kPeer, kOther));
    QCOMPARE(t.state(kPeer), State::Secure);
    QVERIFY(!m_saved.last().verified);
    // Only the certificate pinned now is vouched for: not the one compared before, nor nothing.
    const qsizetype saves = m_saved.size();
    const Result<void> stale = t.setVerified(kPeer, true, kPinned);
    QVERIFY(!stale);
    // The refusal shows the code of the certificate pinned now, so that the person can compare
    // again.
    QVERIFY2(stale.error().contains(t.code(kPeer)), qPrintable(stale.error()));
    QVERIFY(!t.setVerified(kPeer, true));
    QCOMPARE(t.state(kPeer), State::Secure);
    QCOMPARE(m_saved.size(), saves);
    QVERIFY(t.setVerified(kPeer, true, t.code(kPeer)));
    QCOMPARE(t.state(kPeer), State::Verified);
    // Taking the mark back needs no certificate named, unlike setting it.
    QVERIFY(t.setVerified(kPeer, false));
    QCOMPARE(t.state(kPeer), State::Secure);
}

void TestPeerTrust::pinsOutliveRestarts()
{
    ignoreConsole();
    trust().secureContact(kPeer, kPinned);
    m_trust->setVerified(kPeer, true, kPinned);
    const QList<PeerPin> kept = {m_saved.last(),
                                 {QStringLiteral("10.0.0.9"), QStringLiteral("not hex"), false, {}, false, {}}};
    // Stands for a restart: the first object is destroyed here, and the new one knows only the
    // saved rows in `kept`.
    PeerTrust &again = trust(kOwn, kept);
    QCOMPARE(again.state(kPeer), State::Verified);
    // An unreadable row is ignored rather than trusted.
    QCOMPARE(again.state(QStringLiteral("10.0.0.9")), State::Unknown);
}

// Trusting needs something to decide on. A peer without a pin and a peer that answers with its
// pinned certificate both make it a failure.
void TestPeerTrust::nothingToTrustIsAFailure()
{
    PeerTrust &t = trust();
    QVERIFY(!t.trust(kPeer));
    ignoreConsole();
    t.secureContact(kPeer, kPinned);
    QVERIFY(!t.trust(kPeer));
    t.secureContact(kPeer, kOther);
    // A trust the file cannot keep is refused, not reported as done.
    m_saveFails = true;
    QVERIFY(!t.trust(kPeer));
    QCOMPARE(t.state(kPeer), State::Changed);
}

void TestPeerTrust::trustNamesTheComparedCertificate_data()
{
    const QString third = QString(64, QLatin1Char('c'));
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("said"); // part of the refusal

    QTest::newRow("the code shown, blanks included") << verificationCode(kOwn, third) << true << QString();
    QTest::newRow("the fingerprint") << third << true << QString();
    QTest::newRow("the fingerprint in capitals") << third.toUpper() << true << QString();
    QTest::newRow("nothing") << QString() << false << QStringLiteral("trust 10.0.0.2 <code>");
    // kOther did answer at the address, but the third certificate came after it, so its code no
    // longer names what would be trusted.
    QTest::newRow("the code of an identity it presented before")
        << verificationCode(kOwn, kOther) << false << QStringLiteral("changed again");
    QTest::newRow("the pinned identity's code") << verificationCode(kOwn, kPinned) << false
                                                << QStringLiteral("not of its new one");
    // A code must match with its blanks. Without them it is taken for some other identity's code,
    // hence the same answer as for kOther.
    QTest::newRow("the code without its blanks")
        << verificationCode(kOwn, third).remove(QLatin1Char(' ')) << false << QStringLiteral("changed again");
}

void TestPeerTrust::trustNamesTheComparedCertificate()
{
    QFETCH(QString, shown);
    QFETCH(bool, trusted);
    QFETCH(QString, said);
    const QString third = QString(64, QLatin1Char('c'));
    PeerTrust &t = trust();
    ignoreConsole();
    t.secureContact(kPeer, kPinned);
    // The person read the code of kOther; kThird answered at the address after that.
    t.secureContact(kPeer, kOther);
    t.secureContact(kPeer, third);
    // Taken after both changes, so that only a save made by trust() itself can raise the count.
    const qsizetype saves = m_saved.size();
    const Result<void> done = t.trust(kPeer, shown);
    QCOMPARE(bool(done), trusted);
    if (trusted) {
        QCOMPARE(t.pin(kPeer)->fingerprint, third);
        QCOMPARE(t.state(kPeer), State::Secure);
        return;
    }
    QVERIFY2(done.error().contains(said), qPrintable(done.error()));
    // What to compare now is said too.
    if (!shown.isEmpty())
        QVERIFY2(done.error().contains(verificationCode(kOwn, third)), qPrintable(done.error()));
    // A refused trust leaves things as they were: the change stays open, the old pin holds and
    // nothing is saved.
    QCOMPARE(t.state(kPeer), State::Changed);
    QCOMPARE(t.pin(kPeer)->fingerprint, kPinned);
    QCOMPARE(m_saved.size(), saves);
}

void TestPeerTrust::aDowngradeIsTrustedWithoutACode()
{
    PeerTrust &t = trust();
    ignoreConsole();
    t.secureContact(kPeer, kPinned);
    t.noteDowngrade(kPeer);
    // A code that names some certificate is refused here, since a downgrade has none to compare.
    // The call without a code is the one that accepts the plain wire.
    QVERIFY(!t.trust(kPeer, verificationCode(kOwn, kOther)));
    QCOMPARE(t.state(kPeer), State::Downgraded);
    QVERIFY(t.trust(kPeer));
    QCOMPARE(t.state(kPeer), State::PlainAccepted);
}

void TestPeerTrust::aCertificateAtEveryHandshakeWarnsOnce()
{
    PeerTrust &t = trust();
    ignoreConsole();
    t.secureContact(kPeer, kPinned);
    QSignalSpy warned(&t, &PeerTrust::identityChanged);
    QSignalSpy refreshed(&t, &PeerTrust::trustChanged);
    const qsizetype saves = m_saved.size();
    constexpr int kHandshakes = 5000;
    QString latest;
    for (int i = 0; i < kHandshakes; ++i) {
        // The counter in hex, padded with zeros to 64 digits, so each handshake brings a new
        // fingerprint: the last, 4999, ends in 1387.
        latest = QStringLiteral("%1").arg(i, 64, 16, QLatin1Char('0'));
        QCOMPARE(t.secureContact(kPeer, latest), PeerTrust::Contact::Changed);
    }
    QCOMPARE(warned.size(), 1);
    // Written once, for the change; the rest are counted.
    QCOMPARE(m_saved.size(), saves + 1);
    // The first of the 5000 handshakes is the change itself, the other 4999 are later ones.
    QCOMPARE(t.laterChanges(kPeer), kHandshakes - 1);
    // The newest is the one offered to compare and trust, and the banner is told of each.
    QCOMPARE(t.code(kPeer, true), verificationCode(kOwn, latest));
    QCOMPARE(refreshed.size(), kHandshakes);
    QVERIFY(t.trust(kPeer, latest));
    QCOMPARE(t.laterChanges(kPeer), 0);
    // One save for the change and one for the trust, none for the handshakes between them.
    QCOMPARE(m_saved.size(), saves + 2);
    // A change after the trust is a new one, and told again.
    t.secureContact(kPeer, kOther);
    QCOMPARE(warned.size(), 2);
}

void TestPeerTrust::unreadablePinsPinNothing()
{
    PeerTrust &t = trust();
    t.setPinsProblem(QStringLiteral("pins.json is damaged"));
    ignoreConsole();
    // While the pins cannot be read, a contact makes no new pin. One made now could hide that a
    // different certificate was pinned before.
    QCOMPARE(t.secureContact(kPeer, kOther), PeerTrust::Contact::NotPinned);
    QCOMPARE(t.state(kPeer), State::Unknown);
    QVERIFY(!t.pin(kPeer));
    QVERIFY(m_saved.isEmpty());
    // Whoever answers there may be the peer whose pin was lost, or not.
    QVERIFY(t.isUnverified(kPeer, kOther));
    // Naming the right fingerprint does not help, as there is no pin whose change could be
    // trusted.
    QVERIFY(!t.trust(kPeer, kOther));
}

QTEST_GUILESS_MAIN(TestPeerTrust)
#include "tst_peertrust.moc"
