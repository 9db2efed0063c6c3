// Offers saved without a click: a real file offer server and Downloader on loopback, the trust
// of the receiving side in memory, and offers arriving as the history hands them over.

#include "download/offersizeprobe.h"
#include "shell/autoaccept.h"
#include "shell/peertrust.h"
#include "store/message.h"
#include "support/consolecapture.h"
#include "support/servedfolder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <optional>

using namespace ryvo;

namespace {

const QString kPeer = test::ServedFolder::loopbackPeer();
// Two digits repeated 32 times give 64, the length of a SHA-256 fingerprint in hex. No certificate
// stands behind these values; they are just compared.
const QString kPinned = QStringLiteral("ab").repeated(32);
const QString kOther = QStringLiteral("cd").repeated(32);

// Builds an offer as it looks on the receiving side. With `unverified` set it stands for one that
// did not come over the secure channel.
Message offer(const QString &name, bool unverified = false)
{
    Message message = Message::received(kPeer, QString::fromLatin1(Message::kFileOfferType), name);
    message.unverified = unverified;
    return message;
}

} // namespace

class TestAutoAccept : public QObject
{
    Q_OBJECT

private slots:
    // A download stopped midway leaves its sender writing to a closed socket. With the default
    // action SIGPIPE would end the test process; ignored, the write fails with an error instead.
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }
    void onlyVerifiedChosenPeersAreSavedFrom_data();
    void onlyVerifiedChosenPeersAreSavedFrom();
    void theLimitHoldsForTheSizeAskedAndTheSizeSent();
    void choicesAreKeptByFingerprint();
};

// Saving needs three things at once: a verified pin, a choice made for that same certificate, and
// an offer over the secure channel. Each row that is not saved from lacks one of them.
void TestAutoAccept::onlyVerifiedChosenPeersAreSavedFrom_data()
{
    QTest::addColumn<bool>("verified");      // the pin's code was compared
    QTest::addColumn<bool>("chooseFirst");   // setEnabled(on) before the offer
    QTest::addColumn<bool>("keptChoice");    // the pinned certificate was chosen in an earlier run
    QTest::addColumn<bool>("unverifiedMessage");
    QTest::addColumn<int>("afterChoice");    // 0 nothing, 1 verification taken back, 2 the pin changed and was trusted
    QTest::addColumn<bool>("saved");

    QTest::newRow("verified and chosen") << true << true << false << false << 0 << true;
    QTest::newRow("verified, chosen in an earlier run") << true << false << true << false << 0 << true;
    QTest::newRow("verified, not chosen") << true << false << false << false << 0 << false;
    QTest::newRow("merely pinned, chosen in an earlier run") << false << false << true << false << 0 << false;
    QTest::newRow("chosen, offer not over the secure channel") << true << true << false << true << 0 << false;
    QTest::newRow("chosen, then verification taken back") << true << true << false << false << 1 << false;
    QTest::newRow("chosen, then another identity trusted") << true << true << false << false << 2 << false;
}

// Brings trust and choice into the state of the row, hands over one offer and looks for a saved
// file. Where none may come, the lacking condition is then met and a second offer is sent as a
// control.
void TestAutoAccept::onlyVerifiedChosenPeersAreSavedFrom()
{
    QFETCH(bool, verified);
    QFETCH(bool, chooseFirst);
    QFETCH(bool, keptChoice);
    QFETCH(bool, unverifiedMessage);
    QFETCH(int, afterChoice);
    QFETCH(bool, saved);

    test::ServedFolder served;
    QVERIFY(served.isValid());
    QVERIFY(served.serve(QStringLiteral("first.txt"), "the first offer"));
    QVERIFY(served.serve(QStringLiteral("control.txt"), "the control offer"));
    QVERIFY(served.startServer());
    // No pins to start with, and a callback that stores nothing and reports success, so that the
    // trust of this test lasts as long as the object.
    PeerTrust trust(QStringLiteral("ee").repeated(32), {}, [](const PeerPin &, bool) -> Result<void> { return {}; });
    QCOMPARE(trust.secureContact(kPeer, kPinned), PeerTrust::Contact::FirstContact);
    if (verified)
        QVERIFY(trust.setVerified(kPeer, true, kPinned));
    OfferSizeProbe sizes(served.port());
    QStringList kept;
    // An earlier run is imitated by passing the fingerprint as an already kept choice; the
    // callback takes the list as it stands after a change.
    AutoAccept accept(trust, served.downloader(), sizes, keptChoice ? QStringList{kPinned} : QStringList(),
                      [&kept](const QStringList &fingerprints) -> Result<void> {
                          kept = fingerprints;
                          return {};
                      });
    if (chooseFirst)
        QVERIFY(accept.setEnabled(kPeer, true));
    // Holds in the row with a kept choice too: having been chosen before does not make up for a
    // missing verification.
    if (!verified)
        QCOMPARE(accept.setEnabled(kPeer, true).error(),
                 QStringLiteral("files are saved without a click only from a verified peer; 127.0.0.1 is not verified"));
    if (afterChoice == 1)
        QVERIFY(trust.setVerified(kPeer, false));
    // The new certificate is trusted and verified like the first, but the choice was made for
    // kPinned. It must not pass over to kOther just because the address is the same.
    if (afterChoice == 2) {
        QCOMPARE(trust.secureContact(kPeer, kOther), PeerTrust::Contact::Changed);
        QVERIFY(trust.trust(kPeer, kOther));
        QVERIFY(trust.setVerified(kPeer, true, kOther));
    }

    QSignalSpy savedSpy(&accept, &AutoAccept::saved);
    // Capturing starts before the offer, so a request for first.txt would be seen at the end.
    test::ConsoleCapture console;
    accept.messageReceived(offer(QStringLiteral("first.txt"), unverifiedMessage));
    if (saved) {
        QTRY_COMPARE_WITH_TIMEOUT(savedSpy.size(), 1, 30'000);
        QCOMPARE(savedSpy.first().at(1).toString(), QStringLiteral("first.txt"));
        QFile file(savedSpy.first().at(2).toString());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the first offer"));
        // The control below is needed only where nothing was saved.
        return;
    }
    // Then the peer is chosen as it must be, and a later offer is saved: the first one never was
    // asked for, not even its size.
    if (afterChoice == 2 || !verified)
        QVERIFY(trust.setVerified(kPeer, true, afterChoice == 2 ? kOther : kPinned));
    else if (afterChoice == 1)
        QVERIFY(trust.setVerified(kPeer, true, kPinned));
    QVERIFY(accept.setEnabled(kPeer, true));
    accept.messageReceived(offer(QStringLiteral("control.txt")));
    // That something does not happen cannot be waited for. The first offer was handed over
    // earlier, so once control.txt is saved, it had at least as much time to cause a request or a
    // task.
    QTRY_COMPARE_WITH_TIMEOUT(savedSpy.size(), 1, 30'000);
    QCOMPARE(savedSpy.first().at(1).toString(), QStringLiteral("control.txt"));
    QVERIFY(!console.contains(QStringLiteral("get file first.txt")));
    // The single task is that of control.txt.
    QCOMPARE(served.downloader().tasks().size(), 1);
}

// The limit is checked at two moments: against the size the peer gives when asked, and against the
// bytes that really come. With a limit of 100, 100 bytes pass and 101 do not.
void TestAutoAccept::theLimitHoldsForTheSizeAskedAndTheSizeSent()
{
    test::ServedFolder served;
    QVERIFY(served.isValid());
    QVERIFY(served.serve(QStringLiteral("small.bin"), QByteArray(100, 's')));
    QVERIFY(served.serve(QStringLiteral("large.bin"), QByteArray(101, 'l')));
    QVERIFY(served.startServer());
    PeerTrust trust(QStringLiteral("ee").repeated(32), {}, [](const PeerPin &, bool) -> Result<void> { return {}; });
    QCOMPARE(trust.secureContact(kPeer, kPinned), PeerTrust::Contact::FirstContact);
    QVERIFY(trust.setVerified(kPeer, true, kPinned));
    OfferSizeProbe sizes(served.port());
    // No kept choices, an empty callback for keeping them, and 100 bytes as the limit.
    AutoAccept accept(trust, served.downloader(), sizes, {}, {}, 100);
    QVERIFY(accept.setEnabled(kPeer, true));
    QSignalSpy savedSpy(&accept, &AutoAccept::saved);
    QSignalSpy refusedSpy(&accept, &AutoAccept::refused);

    accept.messageReceived(offer(QStringLiteral("large.bin")));
    QTRY_COMPARE_WITH_TIMEOUT(refusedSpy.size(), 1, 30'000);
    QCOMPARE(refusedSpy.first().at(2).toString(), QStringLiteral("larger than 100 bytes, the limit for saving without a click"));
    // Refused by its size alone: no download was started.
    QVERIFY(served.downloader().tasks().isEmpty());

    // The size asked was within the limit, the size sent is not: the download is stopped.
    QVERIFY(served.serve(QStringLiteral("grows.bin"), QByteArray(50, 'g')));
    std::optional<qint64> asked;
    connect(&sizes, &OfferSizeProbe::sizeKnown, this, [&](const QString &, const QString &name, qint64 size) {
        if (name == QLatin1String("grows.bin"))
            asked = size;
    });
    sizes.ask(kPeer, QStringLiteral("grows.bin"));
    // The answer has to be in before the file is exchanged, or the probe could be told 5000 and
    // the offer would be refused without a download.
    QTRY_VERIFY_WITH_TIMEOUT(asked.has_value(), 30'000);
    QVERIFY(served.serve(QStringLiteral("grows.bin"), QByteArray(5000, 'g')));
    accept.messageReceived(offer(QStringLiteral("grows.bin")));
    QTRY_COMPARE_WITH_TIMEOUT(refusedSpy.size(), 2, 30'000);
    QCOMPARE(refusedSpy.at(1).at(1).toString(), QStringLiteral("grows.bin"));
    // One task, where large.bin made none: the 50 bytes known beforehand let this download start,
    // and its 5000 bytes then ended it.
    QCOMPARE(served.downloader().tasks().size(), 1);
    // Stopped on the way, or removed when it came whole at once: not in the download folder.
    QVERIFY2(!served.downloadFolderEntries().contains(QStringLiteral("grows.bin")),
             qPrintable(served.downloadFolderEntries().join(QLatin1Char(' '))));

    // Exactly 100 bytes, the largest size still accepted, and sent after two refusals, which must
    // not have switched the peer off.
    accept.messageReceived(offer(QStringLiteral("small.bin")));
    QTRY_COMPARE_WITH_TIMEOUT(savedSpy.size(), 1, 30'000);
    QCOMPARE(savedSpy.first().at(1).toString(), QStringLiteral("small.bin"));
}

// Follows the list handed to the keeping callback. No offer is made, so the file server is not
// started.
void TestAutoAccept::choicesAreKeptByFingerprint()
{
    test::ServedFolder served;
    PeerTrust trust(QStringLiteral("ee").repeated(32), {}, [](const PeerPin &, bool) -> Result<void> { return {}; });
    QCOMPARE(trust.secureContact(kPeer, kPinned), PeerTrust::Contact::FirstContact);
    QVERIFY(trust.setVerified(kPeer, true, kPinned));
    OfferSizeProbe sizes(served.port());
    // A choice that belongs to another certificate. It has to be in the list after each change,
    // since the callback gets the whole list and not just the difference.
    QStringList kept{QStringLiteral("ff").repeated(32)};
    bool failing = false;
    // While `failing` is set nothing is stored, and the error text must come back unchanged from
    // setEnabled().
    AutoAccept accept(trust, served.downloader(), sizes, kept, [&](const QStringList &fingerprints) -> Result<void> {
        if (failing)
            return failure(QStringLiteral("settings file is read-only"));
        kept = fingerprints;
        return {};
    });
    QVERIFY(accept.setEnabled(kPeer, true));
    QCOMPARE(kept, (QStringList{kPinned, QStringLiteral("ff").repeated(32)}));
    QVERIFY(accept.isEnabled(kPeer));
    failing = true;
    QCOMPARE(accept.setEnabled(kPeer, false).error(), QStringLiteral("settings file is read-only"));
    // A choice that could not be kept is not taken.
    QVERIFY(accept.isEnabled(kPeer));
    failing = false;
    QVERIFY(accept.setEnabled(kPeer, false));
    // Switching off takes out the fingerprint of this peer and leaves the other.
    QCOMPARE(kept, QStringList{QStringLiteral("ff").repeated(32)});
    QVERIFY(!accept.isEnabled(kPeer));
}

QTEST_GUILESS_MAIN(TestAutoAccept)
#include "tst_autoaccept.moc"
