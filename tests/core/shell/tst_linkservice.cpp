/*
 * Exercises the site link of a HomeState over loopback endpoints: parsing the broker URL, starting
 * off, what turning on keeps or refuses, and a sealed message carried through a test broker. Homes
 * are built over a temporary data folder, and initState is what puts kept settings into effect, so
 * tests call it before relying on the link. The preferences belong to the process, not to the data
 * folder, so what one test keeps is visible to the next. For that reason the restart test turns
 * its link off at the end, and the test with three homes, which never does, runs last.
 */
#include "common/preferences.h"
#include "security/identity.h"
#include "sitelink/sealedpayload.h"
#include "sitelink/sitelink.h"
#include "support/consolecapture.h"
#include "testbroker.h"
#include "transport/wireformat.h"
#include "offer/listdownloads.h"
#include "shell/homestate.h"
#include "support/freeport.h"
#include "support/loopbackendpoints.h"
#include "support/testenvironment.h"

#include <QDateTime>
#include <QDirIterator>
#include <QJsonObject>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ryvo;

class TestLinkService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parseBroker_data();
    void parseBroker();
    void offUntilTurnedOn();
    void keptAcrossRestartsButNotThePassword();
    void refusedSettingsChangeNothing_data();
    void refusedSettingsChangeNothing();
    // Qt Test runs the slots in the order declared. This one leaves links turned on, while
    // offUntilTurnedOn and refusedSettingsChangeNothing expect an empty kept broker, so it has to
    // stay behind them.
    void carriedToAPinnedPeerOnceAndNothingElse();

private:
    std::unique_ptr<HomeState> makeHome(const QString &folder);

    // Lives as long as the test object, since its root is searched for the password after a home
    // has come and gone.
    std::unique_ptr<test::TestEnvironment> m_environment;
    // One list handed to every home, also to the three that run side by side. As a member it
    // outlives them, because the homes are locals of the tests.
    ListDownloads m_downloads;
};

// The environment comes first, then the two names from which Qt derives its default settings and
// standard paths, all before any home is built.
void TestLinkService::initTestCase()
{
    m_environment = std::make_unique<test::TestEnvironment>();
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
}

// Two calls with the same folder make a restart, provided the first home is gone by then. The
// loopback endpoints are filled in first and the two ports overridden after, so the order matters.
std::unique_ptr<HomeState> TestLinkService::makeHome(const QString &folder)
{
    HomeState::Endpoints endpoints = test::loopbackEndpoints(folder);
    endpoints.securePort = 0;
    endpoints.fileSecurePort = 0;
    return std::make_unique<HomeState>(m_downloads, endpoints);
}

// Rows with valid false carry an empty host and port 0 only to fill the columns: parseBroker
// compares them only when a broker came back.
void TestLinkService::parseBroker_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("host and port") << "mqtts://broker.example.org:1883" << true << "broker.example.org" << 1883;
    // Without a port in the URL the result must be 8883; the other valid rows name their own, so
    // only this one covers the default.
    QTest::newRow("no port") << "mqtts://10.0.0.5" << true << "10.0.0.5" << 8883;
    QTest::newRow("trailing slash") << "mqtts://h:8884/" << true << "h" << 8884;
    QTest::newRow("plain mqtt") << "mqtt://h:1883" << false << "" << 0;
    QTest::newRow("no scheme") << "h:8883" << false << "" << 0;
    QTest::newRow("no host") << "mqtts://:8883" << false << "" << 0;
    // A user name or password inside the URL refuses the whole URL; turnOn takes both as arguments
    // of their own.
    QTest::newRow("user info") << "mqtts://user:secret@h:8883" << false << "" << 0;
    QTest::newRow("path") << "mqtts://h:8883/topic" << false << "" << 0;
    QTest::newRow("query") << "mqtts://h:8883?x=1" << false << "" << 0;
    // 70000 does not fit the 16 bits of a TCP port (at most 65535), and must be refused rather
    // than wrapped to 4464.
    QTest::newRow("port too large") << "mqtts://h:70000" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
}

void TestLinkService::parseBroker()
{
    QFETCH(QString, url);
    QFETCH(bool, valid);
    QFETCH(QString, host);
    QFETCH(int, port);
    const std::optional<LinkService::Broker> broker = LinkService::parseBroker(url);
    QCOMPARE(broker.has_value(), valid);
    if (broker) {
        QCOMPARE(broker->host, host);
        // The column is an int and QCOMPARE wants the same type on both sides, hence the
        // conversion.
        QCOMPARE(int(broker->port), port);
    }
}

// Even after initState nothing starts, because no broker is kept yet. This needs the preferences
// to be empty when the test begins.
void TestLinkService::offUntilTurnedOn()
{
    QTemporaryDir data;
    std::unique_ptr<HomeState> home = makeHome(data.path());
    home->initState();
    QCOMPARE(home->link().state(), LinkService::State::Off);
    QVERIFY(home->link().broker().isEmpty());
    QCOMPARE(home->link().summary(), QStringLiteral("Site link: off"));
}

void TestLinkService::keptAcrossRestartsButNotThePassword()
{
    // The process id makes the text unique to this run, for example pw-4242-never-kept, so a hit
    // in the file search below can only come from this password.
    const QString password = QStringLiteral("pw-%1").arg(QCoreApplication::applicationPid()) + QStringLiteral("-never-kept");
    // Nothing listens there: the link stays connecting, which is all this needs.
    const QString url = QStringLiteral("mqtts://127.0.0.1:%1").arg(test::freeTcpPort());
    QTemporaryDir data;
    {
        // The inner scope destroys the first home before the second opens the same data folder.
        std::unique_ptr<HomeState> home = makeHome(data.path());
        home->initState();
        // Watching starts before turnOn, and the count is read right after it without waiting, so
        // the change has to be signalled during the call.
        QSignalSpy changed(&home->link(), &LinkService::stateChanged);
        const Result<void> on = home->link().turnOn(url, {}, {}, QStringLiteral("site-user"), password);
        // The message argument may be evaluated on success too, so error() is asked for only when
        // there is one.
        QVERIFY2(on, on ? "" : qPrintable(on.error()));
        QVERIFY(changed.count() >= 1);
        QCOMPARE(home->link().state(), LinkService::State::Connecting);
        QCOMPARE(home->link().broker(), url);
        QVERIFY(home->link().hasSessionPassword());
        // Closed without turnOff: the link has to remain in the preferences for the second home to
        // find.
        home->closeHandler();
    }
    // Read past the service, straight from the preferences, to see what was really kept.
    const Result<Preferences::Link> stored = Preferences::link();
    QVERIFY(stored);
    QCOMPARE(stored->broker, url);
    QCOMPARE(stored->userName, QStringLiteral("site-user"));
    // In no file of the settings or the data folder.
    for (const QString &root : {m_environment->root(), data.path()}) {
        QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(password.toUtf8()), qPrintable(file.fileName()));
        }
    }

    std::unique_ptr<HomeState> again = makeHome(data.path());
    // Construction alone does not start the kept link; the change to Connecting comes with
    // initState.
    QCOMPARE(again->link().state(), LinkService::State::Off);
    again->initState();
    QCOMPARE(again->link().state(), LinkService::State::Connecting);
    QCOMPARE(again->link().broker(), url);
    // The broker came back but the password did not: it lived only in the first home.
    QVERIFY(!again->link().hasSessionPassword());

    // Turning off clears the kept broker and user name, which also leaves the preferences empty
    // for the tests that follow.
    QVERIFY(again->link().turnOff());
    QCOMPARE(again->link().state(), LinkService::State::Off);
    const Result<Preferences::Link> cleared = Preferences::link();
    QVERIFY(cleared);
    QVERIFY(cleared->broker.isEmpty());
    QVERIFY(cleared->userName.isEmpty());
}

// Each row has one reason to be refused. The last two use a well-formed mqtts URL, so only the
// named file can be the cause.
void TestLinkService::refusedSettingsChangeNothing_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("caFile");
    QTest::addColumn<QString>("certificateFile");
    QTest::newRow("not mqtts") << "http://127.0.0.1:1" << "" << "";
    QTest::newRow("missing CA file") << "mqtts://127.0.0.1:1" << "/nonexistent/ca.crt" << "";
    QTest::newRow("missing certificate") << "mqtts://127.0.0.1:1" << "" << "/nonexistent/me.crt";
}

void TestLinkService::refusedSettingsChangeNothing()
{
    QFETCH(QString, url);
    QFETCH(QString, caFile);
    QFETCH(QString, certificateFile);
    QTemporaryDir data;
    std::unique_ptr<HomeState> home = makeHome(data.path());
    home->initState();
    const Result<void> on = home->link().turnOn(url, caFile, certificateFile);
    QVERIFY(!on);
    QVERIFY(!on.error().isEmpty());
    QCOMPARE(home->link().state(), LinkService::State::Off);
    // A refusal must come before anything is kept, otherwise the next start would take up settings
    // that were never accepted.
    const Result<Preferences::Link> stored = Preferences::link();
    QVERIFY(stored);
    QVERIFY(stored->broker.isEmpty());
}

namespace {

// Seals a chat message the way a peer would, for publishing by hand. The id is given twice by the
// callers, here and inside the wire bytes. A failed seal yields an empty array, which the caller
// has to check for.
QByteArray sealedFrom(const Identity &sender, const Identity &recipient, const QString &id, const QByteArray &wire)
{
    const SealedContent content{sender.fingerprint(), recipient.fingerprint(), id, QDateTime::currentMSecsSinceEpoch(),
                                QJsonObject{{QStringLiteral("type"), QStringLiteral("message")},
                                            {QStringLiteral("wire"), QString::fromUtf8(wire)}}};
    const Result<QByteArray> payload = sealed::seal(sender, recipient.certificate().toDer(), content);
    return payload ? *payload : QByteArray();
}

} // namespace

// Three copies on one broker: Alice and Bob pinned each other (at addresses where nothing answers,
// so the LAN never carries anything), Mallory is pinned by no one. What Alice sends reaches Bob
// once and is delivered once; what Mallory publishes into Bob's inbox, a payload of Alice's sent
// twice and one sealed for someone else, store nothing more.
void TestLinkService::carriedToAPinnedPeerOnceAndNothingElse()
{
    // Declared before the broker, so the folder is removed only after the broker object is
    // destroyed.
    QTemporaryDir brokerFolder;
    test::TestBroker broker(brokerFolder.path());
    QVERIFY2(broker.prepare(), qPrintable(broker.error()));
    QVERIFY2(broker.start(), qPrintable(broker.error()));
    const QString url = QStringLiteral("mqtts://127.0.0.1:%1").arg(broker.port());
    // The addresses are the names under which Alice and Bob know each other; nothing in this test
    // listens on them.
    const QString aliceAddress = QStringLiteral("127.0.0.51");
    const QString bobAddress = QStringLiteral("127.0.0.52");

    QTemporaryDir aliceData, bobData, malloryData;
    // Differs from makeHome in the ports on which peers are sought: both are freshly picked free
    // ones, so a direct connection finds nobody and only the broker is left.
    const auto makePeer = [this](const QString &folder) {
        HomeState::Endpoints endpoints = test::loopbackEndpoints(folder);
        endpoints.securePort = 0;
        endpoints.fileSecurePort = 0;
        endpoints.peerSecurePort = test::freeTcpPort();
        endpoints.peerMessagePort = test::freeTcpPort();
        return std::make_unique<HomeState>(m_downloads, endpoints);
    };
    std::unique_ptr<HomeState> alice = makePeer(aliceData.path());
    std::unique_ptr<HomeState> bob = makePeer(bobData.path());
    std::unique_ptr<HomeState> mallory = makePeer(malloryData.path());
    // References into the homes, which therefore have to live until the end of the test.
    const Identity &aliceId = *alice->identity().identity();
    const Identity &bobId = *bob->identity().identity();
    const Identity &malloryId = *mallory->identity().identity();
    // Each side records the other's fingerprint under the other's address. Mallory's appears in
    // neither.
    QCOMPARE(alice->trust().secureContact(bobAddress, bobId.fingerprint()), PeerTrust::Contact::FirstContact);
    QCOMPARE(bob->trust().secureContact(aliceAddress, aliceId.fingerprint()), PeerTrust::Contact::FirstContact);

    // Started before any link is kept: the preferences are this process's, shared by all three.
    for (HomeState *home : {alice.get(), bob.get(), mallory.get()})
        home->initState();
    int n = 0;
    for (HomeState *home : {alice.get(), bob.get(), mallory.get()}) {
        // The broker issues a certificate for the home's own identity, numbered 1 to 3, and turnOn
        // presents it.
        const QString certificate = broker.issueClient(home->identity().identity()->pem(), QString::number(++n));
        QVERIFY2(!certificate.isEmpty(), qPrintable(broker.error()));
        const Result<void> on = home->link().turnOn(url, broker.caFile(), certificate);
        QVERIFY2(on, on ? "" : qPrintable(on.error()));
        QTRY_COMPARE_WITH_TIMEOUT(home->link().state(), LinkService::State::Connected, 20000);
    }

    // Captured only from here on, so the counts below leave out whatever the connecting printed.
    test::ConsoleCapture console;
    QSignalSpy received(&bob->chatHistory(), &ChatHistory::messageReceived);
    QSignalSpy delivered(&alice->outboxes(), &Outboxes::messageDelivered);
    // The outer optional tells whether the callback ran, the inner Result whether storing worked.
    std::optional<Result<qint64>> row;
    alice->outboxes().storeAndQueue(Message::sent(bobAddress, QString::fromLatin1(Message::kTextType),
                                                  QStringLiteral("over the broker")),
                                    wire::textMessage(QStringLiteral("over the broker")), {}, this,
                                    [&row](Result<qint64> stored) { row = stored; });
    QTRY_VERIFY_WITH_TIMEOUT(row.has_value(), 10000);
    QVERIFY(row->has_value());
    QTRY_COMPARE_WITH_TIMEOUT(delivered.count(), 1, 30000);
    // No wait is needed: Alice counts the message as delivered only once Bob has answered, so he
    // has received it by now.
    QCOMPARE(received.count(), 1);
    const Message arrived = received.first().first().value<Message>();
    QCOMPARE(arrived.content, QStringLiteral("over the broker"));
    // The sender shows as the address Bob pinned, not as that of the broker, which is given in
    // via.
    QCOMPARE(arrived.ipAddress, aliceAddress);
    QCOMPARE(arrived.via, url);
    QVERIFY(!arrived.unverified);
    const Message answered = delivered.first().first().value<Message>();
    QCOMPARE(answered.status, QString::fromLatin1(Message::kDeliveredStatus));
    QCOMPARE(answered.via, url);
    QCOMPARE(alice->link().carriedCount(), 0);

    // Published by hand from Mallory's own connection.
    SiteLink raw(malloryId);
    SiteLinkSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = broker.port();
    settings.caFile = broker.caFile();
    settings.certificateFile = broker.issueClient(malloryId.pem(), QStringLiteral("raw"));
    // Mallory's service lets go first, so that the same identity is not connected twice.
    mallory->link().stop();
    QVERIFY(raw.start(settings));
    QTRY_COMPARE_WITH_TIMEOUT(raw.state(), SiteLink::State::Connected, 20000);
    const QString id = wire::newMessageId();
    const QByteArray replayed = sealedFrom(aliceId, bobId, id, wire::withMessageId(wire::textMessage(QStringLiteral("once")), id));
    const QString forgedId = wire::newMessageId();
    // Sealed correctly for Bob, but by an identity he has not pinned.
    const QByteArray forged = sealedFrom(malloryId, bobId, forgedId,
                                         wire::withMessageId(wire::textMessage(QStringLiteral("forged")), forgedId));
    const QString otherId = wire::newMessageId();
    // Sealed by Alice, whom Bob knows, but for Mallory, and then put into Bob's inbox.
    const QByteArray forSomeoneElse = sealedFrom(aliceId, malloryId, otherId,
                                                 wire::withMessageId(wire::textMessage(QStringLiteral("not for bob")), otherId));
    QVERIFY(!replayed.isEmpty() && !forged.isEmpty() && !forSomeoneElse.isEmpty());
    // Accepted although Mallory's connection publishes it: the seal decides who the sender is, not
    // the connection. The count goes from 1 to 2.
    QVERIFY(raw.sendToInbox(bobId.fingerprint(), replayed));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, 20000);
    QCOMPARE(received.last().first().value<Message>().content, QStringLiteral("once"));
    // The window's mark: the stored row is known to have come through the broker, for this run.
    const Result<std::optional<qint64>> onceRow = bob->chatHistory().store().receivedRowOf(id);
    // Two checks in one: the lookup succeeded, and it found a row. Only then may the value be
    // dereferenced twice.
    QVERIFY(onceRow && *onceRow);
    QCOMPARE(bob->chatHistory().viaOf(**onceRow), url);
    for (const QByteArray &payload : {replayed, forged, forSomeoneElse, QByteArray("not cms at all")})
        QVERIFY(raw.sendToInbox(bobId.fingerprint(), payload));
    // Four payloads, three drops: the forged one, the one for Mallory and the plain bytes. The
    // replayed one takes the other path, awaited next.
    QTRY_COMPARE_WITH_TIMEOUT(console.count(QStringLiteral("site link: payload dropped")), 3, 20000);
    // The copy that came again is answered, not stored: nothing more reaches the history.
    QTRY_VERIFY_WITH_TIMEOUT(console.contains(QStringLiteral("message from ") + aliceAddress + QStringLiteral(" received again")), 20000);
    // Read after both waits, when all four payloads have been dealt with; earlier, an unchanged
    // count would prove nothing.
    QCOMPARE(received.count(), 2);
    raw.stop();
}

QTEST_GUILESS_MAIN(TestLinkService)
#include "tst_linkservice.moc"
