// DNS-SD through a real Avahi daemon on a private network: this device's service as a client no
// one here wrote (avahi-browse) sees it, another one's (avahi-publish) as this side finds it and
// sees it go, and a daemon that goes and comes back.

#include "discovery/dnssd.h"
#include "support/avahidaemon.h"
#include "support/consolecapture.h"
#include "support/testnetwork.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

#include <memory>

using ryvo::DnsSd;
using ryvo::test::AvahiDaemon;
using ryvo::test::TestNetwork;

namespace {

// Published by both sides, so the test looks for the same 64 digits in the far listing and in the
// records found here.
const QString kFingerprint = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

} // namespace

// Two hosts on a network of their own, each with its daemon: DnsSd under test talks to the near
// one, the Avahi tools run against the far one. What one side publishes thus has to cross the
// network to be seen.
class TestDnsSd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips all the tests, so a machine that lacks what is needed
        // reports a reason instead of failures.
        if (const QString reason = TestNetwork::skipReason(); !reason.isEmpty())
            QSKIP(qPrintable(reason));
        if (const QString reason = AvahiDaemon::skipReason(); !reason.isEmpty())
            QSKIP(qPrintable(reason));
        m_network = std::make_unique<TestNetwork>(2);
        QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
        m_near = std::make_unique<AvahiDaemon>(m_network->hostNamespace(0), QStringLiteral("ryvo-near"));
        QVERIFY2(m_near->isReady(), qPrintable(m_near->error()));
        m_far = std::make_unique<AvahiDaemon>(m_network->hostNamespace(1), QStringLiteral("ryvo-far"));
        QVERIFY2(m_far->isReady(), qPrintable(m_far->error()));
        // The client library reads the bus address once per process.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_near->busAddress().toUtf8());
    }

    void cleanupTestCase()
    {
        // The daemons go before the network whose namespaces they run in. After a skip the
        // pointers are still null and the resets do nothing.
        m_far.reset();
        m_near.reset();
        m_network.reset();
    }

    void publishesFindsAndForgets()
    {
        DnsSd dnssd;
        QSignalSpy found(&dnssd, &DnsSd::serviceFound);
        QSignalSpy removed(&dnssd, &DnsSd::serviceRemoved);
        dnssd.start({QStringLiteral("Desk"), QStringLiteral("04"), 2025, 2026, kFingerprint});
        QTRY_VERIFY_WITH_TIMEOUT(dnssd.isRunning(), 10000);

        // What the far side's own tools see of this device.
        QString browsed;
        // Each try runs the tool again, since the service may take a while to appear. The
        // assignment keeps the last listing for the checks below, so they all look at one and the
        // same output.
        QTRY_VERIFY_WITH_TIMEOUT((browsed = browse()).contains(QStringLiteral("10.201.0.1;2023;")), 20000);
        QVERIFY2(browsed.contains(QStringLiteral("\"name=Desk\"")), qPrintable(browsed));
        QVERIFY(browsed.contains(QStringLiteral("\"type=04\"")));
        // The two numbers given to start() travel as text records, secure and files, while the
        // service itself is announced on port 2023.
        QVERIFY(browsed.contains(QStringLiteral("\"secure=2025\"")));
        QVERIFY(browsed.contains(QStringLiteral("\"files=2026\"")));
        QVERIFY(browsed.contains(QStringLiteral("\"fp=") + kFingerprint + QLatin1Char('"')));

        QProcess publisher;
        // The environment of the far daemon makes the tool register there and not with the near
        // one.
        publisher.setProcessEnvironment(m_far->environment());
        publisher.start(QStringLiteral("avahi-publish"),
                        {QStringLiteral("-s"), QStringLiteral("Phone of someone"), QString::fromLatin1(DnsSd::kServiceType),
                         QStringLiteral("2023"), QStringLiteral("name=Phone \u00e9"), QStringLiteral("type=01"),
                         QStringLiteral("fp=") + kFingerprint});
        // Exactly one service is expected although two are on the network: the one this device
        // publishes must not be reported back to it.
        QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, 20000);
        QCOMPARE(found.first().at(0).toString(), QStringLiteral("10.201.0.2"));
        // The accented letter shows that the record is read as UTF-8. The name is the one in the
        // name record, not the service name Phone of someone.
        QCOMPARE(found.first().at(1).toString(), QStringLiteral("Phone \u00e9"));
        QCOMPARE(found.first().at(2).toString(), QStringLiteral("01"));
        const auto txt = found.first().at(3).value<QMap<QString, QString>>();
        QCOMPARE(txt.value(QStringLiteral("fp")), kFingerprint);
        QCOMPARE(dnssd.foundAddresses(), QStringList{QStringLiteral("10.201.0.2")});

        // A new name reaches the records without a new service.
        dnssd.update({QStringLiteral("Desk"), QStringLiteral("04"), 2025, 2030, kFingerprint});
        // Only the last number differs from the first call, 2030 for 2026, so seeing it proves
        // that the records were replaced.
        QTRY_VERIFY_WITH_TIMEOUT(browse().contains(QStringLiteral("\"files=2030\"")), 20000);

        // The service lives as long as the tool that registered it, so ending the process
        // withdraws it.
        publisher.terminate();
        QVERIFY(publisher.waitForFinished(5000));
        QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, 20000);
        QCOMPARE(removed.first().first().toString(), QStringLiteral("10.201.0.2"));
        QVERIFY(dnssd.foundAddresses().isEmpty());
        // Still one: neither the update of the own records nor the removal was reported as a new
        // find.
        QCOMPARE(found.size(), 1);
    }

    void followsTheDaemon()
    {
        // Set up before DnsSd starts, so that nothing it logs is missed.
        ryvo::test::ConsoleCapture console;
        DnsSd dnssd;
        dnssd.start({QStringLiteral("Desk"), QStringLiteral("04"), 2025, 2026, kFingerprint});
        QTRY_VERIFY_WITH_TIMEOUT(dnssd.isRunning(), 10000);
        m_near->stopDaemon();
        QTRY_VERIFY_WITH_TIMEOUT(!dnssd.isRunning(), 10000);
        // The running state alone would not tell a user why devices are no longer found, so the
        // message is required too.
        QTRY_VERIFY(console.contains(QStringLiteral("service discovery is off: ")));
        QVERIFY2(m_near->startDaemon(), qPrintable(m_near->error()));
        // start() is not called a second time: the same object has to notice the returned daemon
        // and reconnect by itself.
        QTRY_VERIFY_WITH_TIMEOUT(dnssd.isRunning(), 20000);
        // Being connected is not enough. The service must also be registered anew, which only a
        // look from the far host can show.
        QTRY_VERIFY_WITH_TIMEOUT(browse().contains(QStringLiteral("\"name=Desk\"")), 20000);
    }

private:
    // What avahi-browse on the far host lists, resolved, one service a line.
    QString browse()
    {
        // With these options the tool resolves each service, prints lines that are easy to parse
        // and ends after the first listing. A call blocks this thread meanwhile, for up to 15
        // seconds.
        QProcess browser;
        browser.setProcessEnvironment(m_far->environment());
        browser.start(QStringLiteral("avahi-browse"), {QStringLiteral("-rtp"), QString::fromLatin1(DnsSd::kServiceType)});
        if (!browser.waitForFinished(15000))
            browser.kill();
        // After a kill this is whatever had been printed so far, perhaps nothing. The callers ask
        // again until the expected text appears, so a short listing costs only another try.
        return QString::fromUtf8(browser.readAllStandardOutput());
    }

    // Declared before the daemons and so destroyed after them, which keeps the order right even
    // without cleanupTestCase.
    std::unique_ptr<TestNetwork> m_network;
    std::unique_ptr<AvahiDaemon> m_near;
    std::unique_ptr<AvahiDaemon> m_far;
};

QTEST_GUILESS_MAIN(TestDnsSd)
#include "tst_dnssd.moc"
