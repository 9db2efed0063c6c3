#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace ryvo {

// Whether discovery can reach anyone: it is listening, and an interface is up with an IPv4
// address other than loopback. Looked at every kNetworkCheckInterval while started
// (networkStateChanged tells a change); tests set the probe of the interfaces. Owned by the home
// state.
class NetworkCheck : public QObject
{
    Q_OBJECT

public:
    enum class NetworkState { Usable, NoNetwork, DiscoveryFailed };
    Q_ENUM(NetworkState)
    static constexpr std::chrono::seconds kNetworkCheckInterval{5};

    explicit NetworkCheck(QObject *parent = nullptr);

    NetworkState networkState() const { return m_networkState; }
    void setInterfaceProbe(std::function<bool()> probe);
    // Looks now, then every kNetworkCheckInterval until stop().
    void start();
    void stop();
    // Discovery tried to bind: a failure is kept for the run.
    void discoveryStarted(bool running);

signals:
    void networkStateChanged(ryvo::NetworkCheck::NetworkState state);

private:
    void check();

    QTimer m_timer;
    std::function<bool()> m_interfaceProbe;
    NetworkState m_networkState = NetworkState::Usable;
    bool m_discoveryFailed = false;
};

} // namespace ryvo
