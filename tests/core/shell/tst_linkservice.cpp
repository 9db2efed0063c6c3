#include "common/preferences.h"
#include "offer/listdownloads.h"
#include "shell/homestate.h"
#include "support/freeport.h"
#include "support/loopbackendpoints.h"
#include "support/testenvironment.h"

#include <QDirIterator>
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

private:
    std::unique_ptr<HomeState> makeHome(const QString &folder);

    std::unique_ptr<test::TestEnvironment> m_environment;
    ListDownloads m_downloads;
};

void TestLinkService::initTestCase()
{
    m_environment = std::make_unique<test::TestEnvironment>();
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
}

std::unique_ptr<HomeState> TestLinkService::makeHome(const QString &folder)
{
    HomeState::Endpoints endpoints = test::loopbackEndpoints(folder);
    endpoints.securePort = 0;
    endpoints.fileSecurePort = 0;
    return std::make_unique<HomeState>(m_downloads, endpoints);
}

void TestLinkService::parseBroker_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("host and port") << "mqtts://broker.example.org:1883" << true << "broker.example.org" << 1883;
    QTest::newRow("no port") << "mqtts://10.0.0.5" << true << "10.0.0.5" << 8883;
    QTest::newRow("trailing slash") << "mqtts://h:8884/" << true << "h" << 8884;
    QTest::newRow("plain mqtt") << "mqtt://h:1883" << false << "" << 0;
    QTest::newRow("no scheme") << "h:8883" << false << "" << 0;
    QTest::newRow("no host") << "mqtts://:8883" << false << "" << 0;
    QTest::newRow("user info") << "mqtts://user:secret@h:8883" << false << "" << 0;
    QTest::newRow("path") << "mqtts://h:8883/topic" << false << "" << 0;
    QTest::newRow("query") << "mqtts://h:8883?x=1" << false << "" << 0;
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
        QCOMPARE(int(broker->port), port);
    }
}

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
    const QString password = QStringLiteral("pw-%1").arg(QCoreApplication::applicationPid()) + QStringLiteral("-never-kept");
    // Nothing listens there: the link stays connecting, which is all this needs.
    const QString url = QStringLiteral("mqtts://127.0.0.1:%1").arg(test::freeTcpPort());
    QTemporaryDir data;
    {
        std::unique_ptr<HomeState> home = makeHome(data.path());
        home->initState();
        QSignalSpy changed(&home->link(), &LinkService::stateChanged);
        const Result<void> on = home->link().turnOn(url, {}, {}, QStringLiteral("site-user"), password);
        QVERIFY2(on, qPrintable(on.error()));
        QVERIFY(changed.count() >= 1);
        QCOMPARE(home->link().state(), LinkService::State::Connecting);
        QCOMPARE(home->link().broker(), url);
        QVERIFY(home->link().hasSessionPassword());
        home->closeHandler();
    }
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
    QCOMPARE(again->link().state(), LinkService::State::Off);
    again->initState();
    QCOMPARE(again->link().state(), LinkService::State::Connecting);
    QCOMPARE(again->link().broker(), url);
    QVERIFY(!again->link().hasSessionPassword());

    QVERIFY(again->link().turnOff());
    QCOMPARE(again->link().state(), LinkService::State::Off);
    const Result<Preferences::Link> cleared = Preferences::link();
    QVERIFY(cleared);
    QVERIFY(cleared->broker.isEmpty());
    QVERIFY(cleared->userName.isEmpty());
}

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
    const Result<Preferences::Link> stored = Preferences::link();
    QVERIFY(stored);
    QVERIFY(stored->broker.isEmpty());
}

QTEST_GUILESS_MAIN(TestLinkService)
#include "tst_linkservice.moc"
