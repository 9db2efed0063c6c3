#include "pagesfixture.h"

#include "common/preferences.h"
#include "shell/tools.h"
#include "support/freeport.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkDatagram>
#include <QSettings>
#include <QTest>

namespace ryvo::test {

LoopbackPeer::LoopbackPeer(int n, quint16 discoveryPort)
    : m_address(QStringLiteral("127.0.0.%1").arg(n))
    , m_discoveryPort(discoveryPort)
{
    // Peers, listeners and the home state share one discovery port, hence the sharing flags. A
    // failed bind is logged and the object still exists, so a test notices it later, when a wait
    // runs out.
    if (!m_socket.bind(m_address, discoveryPort, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        qWarning() << "cannot bind a peer socket to" << m_address << m_socket.errorString();
}

bool LoopbackPeer::send(const QByteArray &datagram)
{
    // The datagram leaves from the bound address, and that is the address under which the home
    // state lists the peer. An error returns -1, which equals no size and so gives false.
    return m_socket.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), m_discoveryPort) == datagram.size();
}

bool LoopbackPeer::announce(const QString &deviceName, const QString &type)
{
    const QJsonObject object{{QStringLiteral("deviceName"), deviceName},
                             {QStringLiteral("type"), type},
                             {QStringLiteral("version"), QStringLiteral("1.0")}};
    return send(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool LoopbackPeer::leave()
{
    return send(QByteArrayLiteral(R"({"action":"leave","type":"100"})"));
}


PagesEnvironment::PagesEnvironment()
{
    // As the program names itself, so the preference file is where the program keeps it.
    QCoreApplication::setOrganizationName(QStringLiteral("RYVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ryvo"));
}

PagesFixture::PagesFixture(Start start)
{
    // Opened by the organization and application names that PagesEnvironment has set.
    QSettings settings;
    // Each fixture is a first start: nothing kept from the window of another test.
    for (const char *key : {Preferences::kDeviceNameKey, Preferences::kUnreadKey, Preferences::kTrayHintedKey,
                            Preferences::kKeepInTrayKey, Preferences::kNotificationTextKey,
                            Preferences::kDownloadFolderKey}) {
        if (start == FirstStart)
            settings.remove(QLatin1String(key));
    }
    // Written out before the home state is made, so that it starts from the cleared store.
    settings.sync();

    m_endpoints.messagePort = freeTcpPort();
    m_endpoints.messageAddress = QHostAddress(QHostAddress::LocalHost);
    m_endpoints.discoveryPort = freeUdpPort();
    m_endpoints.multicastAddress = QHostAddress(QStringLiteral("127.0.0.2"));
    m_endpoints.broadcastAddress = QHostAddress(QStringLiteral("127.0.0.3"));
    m_endpoints.dataFolder = m_data.path();
    // The plain wire only: the secure channel is tested on its own.
    m_endpoints.securePort = 0;
    m_endpoints.peerSecurePort = 0;
    // Bound before the home state starts, so its first search waits in the socket until a test
    // reads it.
    if (!m_searchListener.bind(m_endpoints.broadcastAddress, m_endpoints.discoveryPort,
                               QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        qWarning() << "cannot bind the search listener" << m_searchListener.errorString();
    // The multicast group stands at a loopback address too; what is sent there goes nowhere.
    if (!m_groupListener.bind(m_endpoints.multicastAddress, m_endpoints.discoveryPort,
                              QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        qWarning() << "cannot bind the group listener" << m_groupListener.errorString();
    m_home = std::make_unique<HomeState>(m_downloads, m_endpoints);
    m_home->initState();
}

PagesFixture::~PagesFixture()
{
    // Ended first, while the data folder, the ports and the listeners are still there.
    m_home.reset();
}

int PagesFixture::searchesHeard()
{
    // Empties the socket and adds to a running total: with two searches waiting, the first call
    // returns 2 and a second call with nothing new returns 2 again. A datagram that is not a JSON
    // object gives an empty one and is not counted.
    while (m_searchListener.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_searchListener.receiveDatagram();
        const QJsonObject object = QJsonDocument::fromJson(datagram.data()).object();
        if (object.value(QStringLiteral("type")).toString() == QStringLiteral("0"))
            ++m_searches;
    }
    return m_searches;
}

bool PagesFixture::waitForDiscovery()
{
    // Discovery searches 480 ms after it has bound its socket.
    return QTest::qWaitFor([&] { return searchesHeard() > 0; }, 5000);
}

bool PagesFixture::list(LoopbackPeer &peer, const QString &deviceName, const QString &type)
{
    return QTest::qWaitFor([&] {
        // Looked up before announcing, so a peer already listed gets no further datagram. Between
        // two tries qWaitFor runs the event loop, in which the home state can take the datagram.
        if (m_home->devices().find(peer.address()))
            return true;
        // Discovery binds its socket only 400 ms after the start: announce until it hears.
        peer.announce(deviceName, type);
        return false;
    }, 5000);
}

bool PagesFixture::receive(const QString &address, const QString &type, const QString &content)
{
    const QJsonObject object{{QStringLiteral("type"), type}, {QStringLiteral("content"), content}};
    // Hands the message straight to the home state, with no TCP connection, so the sender's
    // address is whatever the test passes.
    const auto taken = m_home->tcpServerResult(2, address, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    if (!taken)
        qWarning().noquote() << "message not taken:" << taken.error();
    return bool(taken);
}

S PagesFixture::texts()
{
    return S::load(LocaleTag::fromQLocale(QLocale(QStringLiteral("en_US"))));
}

std::unique_ptr<MainWindow> PagesFixture::openWindow(bool phone)
{
    // Set before the window is built, so the window is laid out for this form factor from the
    // start.
    Tools::setPhoneForTesting(phone);
    auto window = std::make_unique<MainWindow>(*m_home, texts());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

} // namespace ryvo::test
