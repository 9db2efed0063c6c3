#pragma once

#include "common/consolelimiter.h"
#include "common/result.h"
#include "common/typedobject.h"

#include "discovery/localaddresses.h"
#include "discovery/searchanswerbudget.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

class QUdpSocket;

namespace ryvo {

// The discovery service: one UDP socket on every IPv4 address at `port`, through which this
// device announces itself (to the multicast group and the limited broadcast address), searches
// for the other copies, answers their searches (within SearchAnswerBudget; a search over the
// budget is answered once at the end of its source's interval if the budget allows) and passes every other
// datagram from a foreign address on by datagramHeard().
//
// Owned by the home state and used on its event loop thread only; everything it does is
// synchronous, so a datagram is always handled with the identity of that moment. A service is
// started at most once; after stop() it stays closed. Failures (bind, send, join, leave, a bad
// datagram) are logged with the address concerned and never stop the rest of the program; the
// lines about dropped datagrams, which a peer can cause one per datagram, go through a
// ConsoleLimiter by source address, on the clock given to setClock().
class ssdp : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kFirstAnnouncementDelay{480};
    static constexpr std::chrono::milliseconds kRefreshInterval{60000};
    static constexpr int kMulticastTtl = 32;
    // Anything on the network can send from any address; past this many senders, the one heard
    // least recently is forgotten to make room for a new one.
    static constexpr qsizetype kMaxDeviceAddresses = 4096;
    static constexpr std::chrono::minutes kFullNoticeInterval{1};
    // Searches answered late at once at most: see deferAnswer().
    static constexpr qsizetype kMaxDeferredAnswers = 64;
    // Searches from one source this close to its last answer are copies of the search answered.
    static constexpr std::chrono::seconds kSameSearchWindow{1};

    explicit ssdp(quint16 port = 2023,
                  QHostAddress multicastAddress = QHostAddress(QStringLiteral("239.101.101.101")),
                  QHostAddress broadcastAddress = QHostAddress(QHostAddress::Broadcast),
                  QObject *parent = nullptr);
    ~ssdp() override;

    // Reads the identity and the own addresses, binds, joins the group on every interface and,
    // kFirstAnnouncementDelay later, announces and searches; then refreshes the announcement
    // every refresh interval. Emits bound() or bindFailed() before it returns.
    void start();
    // The receiver of datagramHeard() found the datagram from `address` unusable: a console line
    // with the reason, bounded by source address like every line about dropped datagrams.
    void datagramDropped(const QString &address, const QString &reason);
    // Sends the search datagram to the group, the broadcast address and the directed broadcast
    // address of every IPv4 interface address. Does nothing while no socket is bound.
    void search();
    // The peers added by address: each gets the search datagram by unicast with every search
    // (the first one included) and every periodic refresh, so peers that group and broadcast
    // datagrams do not reach stay listed.
    void setAddedAddresses(const QStringList &addresses) { m_addedAddresses = addresses; }
    QStringList addedAddresses() const { return m_addedAddresses; }
    // Sends the search datagram to `address` (dotted IPv4) now. Fails with the reason when no
    // socket is bound or the system refused the datagram.
    Result<void> searchAddress(const QString &address);
    // True until start() has run: the socket may still come.
    bool isStarting() const { return m_state == State::Created; }
    // Cancels the timers, sends the leave datagram to the group, leaves the group and closes the
    // socket. Harmless when repeated or when the service never bound.
    void stop();

    // The protocol's refresh interval is kRefreshInterval; tests shorten it. Call before start().
    void setRefreshInterval(std::chrono::milliseconds interval) { m_refreshInterval = interval; }
    // The clock that the answer budget (SearchAnswerBudget) reads; tests move it by hand.
    using Clock = std::function<SearchAnswerBudget::Clock::time_point()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }

    QString deviceName() const { return m_deviceName; }
    // The name this device announces when no name is stored: the platform's name for it (the
    // host name where the platform has no other); empty when it cannot be read.
    static QString platformDeviceName();
    QString deviceType() const { return m_deviceType; }
    // The announcement as sent; empty until the first identity refresh succeeded.
    QString selfInfo() const { return m_selfInfo; }
    // This device's own IPv4 addresses (link-local included, loopback excluded), as last read
    // successfully: a failed read of the interface list keeps them.
    QStringList localIPs() const { return m_localIPs; }
    // The foreign senders heard, in the order first heard; each got one unicast search when it
    // was recorded. At most kMaxDeviceAddresses: when full, the sender heard least recently (by
    // any datagram) makes room, and is recorded and searched anew when it is heard again. A peer
    // announcing itself every refresh therefore always gets in, while one-shot sources age out.
    QStringList deviceAddresses() const { return m_deviceAddresses; }
    bool isBound() const;
    // The interfaces on which the multicast group was joined, by name; empty before the bind,
    // after stop() or when the first join failed.
    QStringList joinedInterfaces() const { return m_joinedInterfaces; }

signals:
    // Every non-empty datagram from a foreign sender, before it is acted on: what it was
    // ("announcement", "search", "leave", "malformed datagram"). For the network check.
    void heard(const QString &address, const QString &what);
    // A datagram passed on, already read as a JSON object with a text "type" (its bytes decoded
    // as UTF-8, malformed sequences replaced), and the sender's dotted IPv4 address. A receiver
    // that cannot use it says so with datagramDropped().
    void datagramHeard(const ryvo::TypedObject &datagram, const QString &address);
    void bound();
    void bindFailed(const QString &reason);
    void stopped();

private:
    enum class State { Created, Running, BindFailed, Closed };

    bool getHostName();
    QList<InterfaceAddresses> interfaces(AddressFilter filter);
    void recordLocalIP();
    void broadcastSelf();
    void join();
    void leave();
    void refresh();
    void onReadyRead();
    void processComing(const QByteArray &data, const QHostAddress &sender);
    // Answers a search refused by the budget once its source's interval is over, when the budget
    // allows then; later searches from that source meanwhile add nothing.
    void deferAnswer(const QString &address, const QHostAddress &sender);
    void addDeviceAddress(const QString &address);
    void searchOne(const QString &address);
    void searchAdded();
    // Empty when the datagram went out, otherwise the reason (already logged).
    QString send(const QByteArray &datagram, const QHostAddress &destination);

    QHostAddress m_multicastAddress;
    QHostAddress m_broadcastAddress;
    QStringList m_deviceAddresses;
    QStringList m_addedAddresses;
    // The same addresses with the count of datagrams heard when each was last heard, and the other
    // way round: its first entry is the sender heard least recently.
    QHash<QString, quint64> m_lastHeard;
    std::map<quint64, QString> m_byLastHeard;
    quint64 m_heardCount = 0;
    QDeadlineTimer m_fullNoticeDue{0};
    int m_forgottenSinceNotice = 0;
    SearchAnswerBudget m_answerBudget;
    // Sources owed one answer at the end of their interval (deferAnswer).
    QSet<QString> m_deferredAnswers;
    Clock m_clock = [] { return SearchAnswerBudget::Clock::now(); };
    ConsoleLimiter m_droppedLines;
    QList<QNetworkInterface> m_interfaces; // as last read successfully
    QStringList m_localIPs;
    QStringList m_joinedInterfaces;
    quint16 m_port;
    QString m_deviceType;
    QString m_selfInfo;
    QString m_deviceName;
    QUdpSocket *m_dataSocket = nullptr;
    QTimer m_timer;
    QTimer m_firstAnnouncementTimer;
    std::chrono::milliseconds m_refreshInterval = kRefreshInterval;
    State m_state = State::Created;
};

} // namespace ryvo
