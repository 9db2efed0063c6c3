#include "testbroker.h"

#include "security/fingerprint.h"
#include "security/identity.h"
#include "sitelink/replayguard.h"
#include "sitelink/sealedpayload.h"
#include "sitelink/sitelink.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo;
using ryvo::test::TestBroker;

namespace {

constexpr int kWait = 20'000;

// One copy's end of the link as the program will hold it: its identity, what it pinned, and
// the messages it opened and admitted, each once.
struct Copy
{
    Identity identity;
    PinnedCertificates pinned;
    std::unique_ptr<SiteLink> link;
    ReplayGuard guard;
    QList<SealedContent> received;
    int refused = 0;
    int repeated = 0; // delivered again by the broker, not taken a second time

    QString certificateFile; // issued by the site's authority for this identity

    explicit Copy(Identity id) : identity(std::move(id)) {}

    void connect(const SiteLinkSettings &settings)
    {
        link = std::make_unique<SiteLink>(identity, nullptr, 2);
        QObject::connect(link.get(), &SiteLink::inboxReceived, link.get(), [this](const QByteArray &payload) {
            const sealed::Opened opened = sealed::open(payload, identity, pinned);
            if (opened.status != sealed::Opened::Status::Opened) {
                ++refused;
                return;
            }
            const ReplayGuard::Verdict verdict =
                guard.admit(opened.signer, opened.content.id, opened.content.sentAt, QDateTime::currentMSecsSinceEpoch());
            // QoS 1 delivers at least once: a broker may hand the same message on again (after
            // its restart, say), which is taken once and is no refusal.
            if (verdict == ReplayGuard::Verdict::Replayed) {
                ++repeated;
                return;
            }
            if (verdict != ReplayGuard::Verdict::Fresh) {
                ++refused;
                return;
            }
            received.append(opened.content);
        });
        SiteLinkSettings mine = settings;
        mine.certificateFile = certificateFile;
        const Result<void> started = link->start(mine);
        QVERIFY2(started.has_value(), started ? "" : qPrintable(started.error()));
    }

    QByteArray certificateDer() const { return identity.certificate().toDer(); }
};

QString hexOf(const QList<SealedContent> &contents)
{
    QStringList ids;
    for (const SealedContent &content : contents)
        ids.append(content.id);
    return ids.join(QLatin1Char(','));
}

} // namespace

// Two copies joined by a real Mosquitto (Debian's), TLS and client certificates required,
// persistence on: what one sends the other opens, whether the other was there or not, whether
// the broker restarted or not; what the broker carries is CMS and nothing else.
class TestSiteLink : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    std::unique_ptr<TestBroker> m_broker;
    std::unique_ptr<Copy> m_alice, m_bob;
    std::optional<Identity> m_monitor;
    QString m_monitorCertificate;

    SiteLinkSettings settings() const
    {
        SiteLinkSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = m_broker->port();
        settings.caFile = m_broker->caFile();
        return settings;
    }

    bool send(Copy &from, Copy &to, const QString &id, const QString &text)
    {
        const SealedContent content{from.identity.fingerprint(), to.identity.fingerprint(), id,
                                    QDateTime::currentMSecsSinceEpoch(), QJsonObject{{QStringLiteral("text"), text}}};
        const Result<QByteArray> payload = sealed::seal(from.identity, to.certificateDer(), content);
        if (!payload) {
            qWarning("seal: %s", qPrintable(payload.error()));
            return false;
        }
        const Result<int> number = from.link->sendToInbox(to.identity.fingerprint(), *payload);
        if (!number)
            qWarning("send: %s", qPrintable(number.error()));
        return number.has_value();
    }

    static Identity newIdentity()
    {
        Result<Identity> made = Identity::generate();
        if (!made)
            qFatal("cannot make an identity: %s", qPrintable(made.error()));
        return *made;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_alice = std::make_unique<Copy>(newIdentity());
        m_bob = std::make_unique<Copy>(newIdentity());
        m_monitor = newIdentity();
        m_alice->pinned.insert(m_bob->identity.fingerprint(), m_bob->certificateDer());
        m_bob->pinned.insert(m_alice->identity.fingerprint(), m_alice->certificateDer());
        m_broker = std::make_unique<TestBroker>(m_folder.path());
        QVERIFY2(m_broker->prepare(), qPrintable(m_broker->error()));
        for (Copy *copy : {m_alice.get(), m_bob.get()}) {
            copy->certificateFile = m_broker->issueClient(copy->identity.pem(), copy->identity.fingerprint());
            QVERIFY2(!copy->certificateFile.isEmpty(), qPrintable(m_broker->error()));
        }
        m_monitorCertificate = m_broker->issueClient(m_monitor->pem(), m_monitor->fingerprint());
        QVERIFY2(!m_monitorCertificate.isEmpty(), qPrintable(m_broker->error()));
        QVERIFY2(m_broker->start(), qPrintable(m_broker->error()));
    }

    void init()
    {
        m_alice->connect(settings());
        m_bob->connect(settings());
        QTRY_COMPARE_WITH_TIMEOUT(m_alice->link->state(), SiteLink::State::Connected, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(m_bob->link->state(), SiteLink::State::Connected, kWait);
        m_alice->received.clear();
        m_bob->received.clear();
    }

    void cleanup()
    {
        m_alice->link.reset();
        m_bob->link.reset();
        QCOMPARE(m_alice->refused, 0);
        QCOMPARE(m_bob->refused, 0);
    }

    void messagesBothWays()
    {
        QVERIFY(send(*m_alice, *m_bob, QStringLiteral("a-1"), QStringLiteral("hello Bob")));
        QTRY_COMPARE_WITH_TIMEOUT(m_bob->received.size(), 1, kWait);
        QCOMPARE(m_bob->received.first().body.value(QStringLiteral("text")).toString(), QStringLiteral("hello Bob"));
        QCOMPARE(m_bob->received.first().from, m_alice->identity.fingerprint());
        QVERIFY(send(*m_bob, *m_alice, QStringLiteral("b-1"), QStringLiteral("hello Alice")));
        QTRY_COMPARE_WITH_TIMEOUT(m_alice->received.size(), 1, kWait);
        QCOMPARE(m_alice->received.first().body.value(QStringLiteral("text")).toString(), QStringLiteral("hello Alice"));
    }

    // Bob's session outlives his connection: what Alice sent meanwhile arrives once he is back,
    // each message once (a marker sent after them arrives after them).
    void offlineRecipientGetsWhatWasSentOnce()
    {
        m_bob->link.reset();
        QSignalSpy accepted(m_alice->link.get(), &SiteLink::accepted);
        QVERIFY(send(*m_alice, *m_bob, QStringLiteral("a-2"), QStringLiteral("while you were away")));
        QVERIFY(send(*m_alice, *m_bob, QStringLiteral("a-3"), QStringLiteral("and this too")));
        QTRY_COMPARE_WITH_TIMEOUT(accepted.size(), 2, kWait);
        QCOMPARE(m_bob->received.size(), 0);
        m_bob->connect(settings());
        QTRY_COMPARE_WITH_TIMEOUT(m_bob->received.size(), 2, kWait);
        QVERIFY(send(*m_alice, *m_bob, QStringLiteral("a-4"), QStringLiteral("marker")));
        QTRY_COMPARE_WITH_TIMEOUT(m_bob->received.size(), 3, kWait);
        QCOMPARE(hexOf(m_bob->received), QStringLiteral("a-2,a-3,a-4"));
    }

    // The broker is stopped and started with Bob away: what it had taken, and what Alice sent
    // while it was down, reaches Bob.
    void brokerRestartLosesNothing()
    {
        m_bob->link.reset();
        QSignalSpy accepted(m_alice->link.get(), &SiteLink::accepted);
        QVERIFY(send(*m_alice, *m_bob, QStringLiteral("a-5"), QStringLiteral("before the restart")));
        QTRY_COMPARE_WITH_TIMEOUT(accepted.size(), 1, kWait);
        m_broker->stop();
        QTRY_COMPARE_WITH_TIMEOUT(m_alice->link->state(), SiteLink::State::Connecting, kWait);
        QVERIFY(!m_alice->link->reason().isEmpty());
        QVERIFY(send(*m_alice, *m_bob, QStringLiteral("a-6"), QStringLiteral("during the restart")));
        QVERIFY2(m_broker->start(), qPrintable(m_broker->error()));
        QTRY_COMPARE_WITH_TIMEOUT(m_alice->link->state(), SiteLink::State::Connected, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(accepted.size(), 2, kWait);
        m_bob->connect(settings());
        QTRY_COMPARE_WITH_TIMEOUT(m_bob->received.size(), 2, kWait);
        QCOMPARE(hexOf(m_bob->received), QStringLiteral("a-5,a-6"));
    }

    // A client no one here wrote reads Bob's inbox: it sees a CMS envelope, which the openssl
    // tool reads as such, and no word of the message.
    void theBrokerCarriesOnlyCms()
    {
        QTemporaryDir files;
        const QString keyPath = files.filePath(QStringLiteral("monitor.key")), certificatePath = m_monitorCertificate;
        QFile key(keyPath);
        QVERIFY(key.open(QIODevice::WriteOnly) && key.write(m_monitor->pem()) > 0);
        key.close();
        QProcess sub;
        // Line-buffered, so that its report of the subscription arrives before any message.
        sub.start(QStringLiteral("stdbuf"),
                  {QStringLiteral("-oL"), QStringLiteral("mosquitto_sub"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_broker->port()),
                   QStringLiteral("--cafile"), m_broker->caFile(), QStringLiteral("--cert"), certificatePath, QStringLiteral("--key"),
                   keyPath, QStringLiteral("-t"), SiteLink::inboxTopic(m_bob->identity.fingerprint()), QStringLiteral("-q"),
                   QStringLiteral("1"), QStringLiteral("-C"), QStringLiteral("1"), QStringLiteral("-F"), QStringLiteral("%x"),
                   QStringLiteral("-d")});
        QVERIFY(sub.waitForStarted());
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += sub.readAllStandardOutput()).contains("SUBACK"), kWait);
        QVERIFY(send(*m_alice, *m_bob, QStringLiteral("a-7"), QStringLiteral("a secret for Bob")));
        QVERIFY(sub.waitForFinished(kWait));
        out += sub.readAllStandardOutput();
        QByteArray hex;
        for (const QByteArray &line : out.split('\n'))
            if (!line.startsWith("Client ") && !line.trimmed().isEmpty())
                hex = line.trimmed();
        const QByteArray payload = QByteArray::fromHex(hex);
        QVERIFY2(payload.size() > 100, out.constData());
        QVERIFY(!payload.contains("a secret for Bob"));
        QVERIFY(!payload.contains(m_alice->identity.fingerprint().toLatin1()));

        const QString path = files.filePath(QStringLiteral("seen.der"));
        QFile seen(path);
        QVERIFY(seen.open(QIODevice::WriteOnly) && seen.write(payload) == payload.size());
        seen.close();
        QProcess print;
        print.start(QStringLiteral("openssl"), {QStringLiteral("cms"), QStringLiteral("-cmsout"), QStringLiteral("-print"),
                                                 QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"), path});
        QVERIFY(print.waitForFinished(kWait));
        QCOMPARE(print.exitCode(), 0);
        const QByteArray structure = print.readAllStandardOutput();
        QVERIFY(structure.contains("contentType: id-smime-ct-authEnvelopedData"));
        QVERIFY(!structure.contains("a secret for Bob"));
        QTRY_COMPARE_WITH_TIMEOUT(m_bob->received.size(), 1, kWait);
    }

    // Without a CA file the broker's certificate is pinned at first use; another certificate
    // under that pin is refused, with the reason.
    void brokerPinnedAtFirstUse()
    {
        Copy carol(m_monitor.value());
        carol.certificateFile = m_monitorCertificate;
        SiteLinkSettings pinning = settings();
        pinning.caFile.clear();
        carol.connect(pinning);
        QSignalSpy pinned(carol.link.get(), &SiteLink::brokerPinned);
        QTRY_COMPARE_WITH_TIMEOUT(carol.link->state(), SiteLink::State::Connected, kWait);
        QCOMPARE(pinned.size(), 1);
        QFile server(m_folder.filePath(QStringLiteral("server.crt")));
        QVERIFY(server.open(QIODevice::ReadOnly));
        QCOMPARE(pinned.first().first().toString(), certificateFingerprint(QSslCertificate(server.readAll()).toDer()));

        pinning.brokerPin = QString(64, QLatin1Char('0'));
        carol.connect(pinning);
        QTRY_COMPARE_WITH_TIMEOUT(carol.link->state(), SiteLink::State::Refused, kWait);
        QVERIFY2(carol.link->reason().contains(QLatin1String("not the one pinned")), qPrintable(carol.link->reason()));
    }

    // A copy whose certificate the site's authority did not issue (its own self-signed one).
    void clientNotTrustedByTheBrokerIsRefused()
    {
        // Every state the link goes through: between its attempts it says "reaching" again, so
        // what it said of the broker's answer may stand only for a moment on a busy machine.
        // Declared before the link, which still reports its last state when it goes.
        QStringList told;
        bool connected = false;
        Copy stranger(newIdentity());
        stranger.connect(settings());
        QObject::connect(stranger.link.get(), &SiteLink::stateChanged, stranger.link.get(),
                         [&](SiteLink::State state, const QString &reason) {
                             connected = connected || state == SiteLink::State::Connected;
                             if (!reason.startsWith(QLatin1String("reaching ")))
                                 told.append(reason);
                         });
        // The broker's alert reaches the client either during the handshake or on its first read
        // after it (TLS 1.3): refused, or at least told why it is still connecting.
        QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty() || !stranger.link->reason().startsWith(QLatin1String("reaching ")),
                                 2 * kWait);
        QVERIFY(!connected);
        QVERIFY(stranger.link->state() == SiteLink::State::Refused || stranger.link->state() == SiteLink::State::Connecting);
        QVERIFY(!stranger.link->reason().isEmpty());
    }

    void presenceIsRetainedAndClearedOnLeaving()
    {
        QSignalSpy seen(m_bob->link.get(), &SiteLink::presenceReceived);
        m_alice->link->setPresence(QByteArrayLiteral("record"));
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty() && seen.last().at(1).toByteArray() == "record", kWait);
        QCOMPARE(seen.last().at(0).toString(), m_alice->identity.fingerprint());
        m_alice->link->stop();
        QTRY_VERIFY_WITH_TIMEOUT(seen.last().at(1).toByteArray().isEmpty(), kWait);
    }
};

QTEST_GUILESS_MAIN(TestSiteLink)
#include "tst_sitelink.moc"
