#pragma once

#include "l10n/l10n.h"
#include "offer/listdownloads.h"
#include "pages/window/mainwindow.h"
#include "shell/homestate.h"
#include "support/testenvironment.h"

#include <QHostAddress>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <memory>

namespace ryvo::test {

// A peer on loopback: a UDP socket bound to 127.0.0.<n> at the discovery port that sends real
// discovery datagrams to the home state. Bound to its own address, it also takes what the home
// state sends to that address, which would otherwise reach the home state's own wildcard socket
// and make it hear itself.
class LoopbackPeer
{
public:
    LoopbackPeer(int n, quint16 discoveryPort);

    QString address() const { return m_address.toString(); }
    bool announce(const QString &deviceName, const QString &type);
    bool leave();

private:
    bool send(const QByteArray &datagram);

    QHostAddress m_address;
    quint16 m_discoveryPort;
    QUdpSocket m_socket;
};

// The real core for page tests: a HomeState on free loopback ports with a data folder of its own
// (real SQLite file), started, and no device name stored. Searches it sends to the "broadcast
// address" 127.0.0.3 are heard by searchListener. QSettings keeps the folder of the preference
// file it first used for the whole process, so a test program makes one PagesEnvironment before
// anything else and keeps it to the end.
class PagesEnvironment
{
public:
    PagesEnvironment();

private:
    TestEnvironment m_environment;
};

class PagesFixture
{
public:
    // A fixture starts as a first start, without the preferences another window kept, unless
    // it stands for a restart.
    enum Start { FirstStart, KeepPreferences };
    explicit PagesFixture(Start start = FirstStart);
    ~PagesFixture();

    HomeState &home() { return *m_home; }
    quint16 discoveryPort() const { return m_endpoints.discoveryPort; }
    QUdpSocket &searchListener() { return m_searchListener; }
    // How many searches searchListener has heard so far.
    int searchesHeard();

    // Waits until discovery has sent its first search (it starts 400 ms after initState).
    bool waitForDiscovery();
    // Announces `peer` until the home state lists it.
    bool list(LoopbackPeer &peer, const QString &deviceName, const QString &type);
    // Stores a received chat message from `address` through the message routing.
    bool receive(const QString &address, const QString &type, const QString &content);

    // The texts as the program loads them for an English locale.
    static S texts();
    // The window over home() in the phone or the desktop layout (the form factor stays set),
    // shown and exposed; null when the platform did not expose it.
    std::unique_ptr<MainWindow> openWindow(bool phone = false);

private:
    QTemporaryDir m_data;
    ListDownloads m_downloads;
    HomeState::Endpoints m_endpoints;
    QUdpSocket m_searchListener;
    QUdpSocket m_groupListener;
    int m_searches = 0;
    std::unique_ptr<HomeState> m_home;
};

} // namespace ryvo::test
