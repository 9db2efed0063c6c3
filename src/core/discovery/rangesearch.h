#pragma once

#include "common/addressrange.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

namespace ryvo {

// Searches the other subnets a person named: one unicast search datagram, through the function
// given (discovery's searchAddress, so the datagram is discovery's own), to each address of each
// range, in rounds: one at start(), then one every round interval. Within a round at most
// kBurst + kDatagramsPerSecond per elapsed second have gone out, so that a /22 takes five seconds
// rather than flooding the link; the clock it reads is injected so tests can move it by hand.
// Owned by the home state's services, on its thread. A send that fails is counted and the
// round goes on; the first failure of a round is printed with its address.
class RangeSearch : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Send = std::function<bool(const QString &address)>;

    static constexpr int kDatagramsPerSecond = 200;
    static constexpr int kBurst = 20;
    static constexpr std::chrono::minutes kRoundInterval{5};
    // How often a running round looks at the clock again.
    static constexpr std::chrono::milliseconds kTick{50};

    explicit RangeSearch(Send send, QObject *parent = nullptr);

    // A round under way goes on with the new ranges from their start; with no ranges, it ends.
    void setRanges(const QList<AddressRange> &ranges);
    QList<AddressRange> ranges() const { return m_ranges; }
    // Starts the first round now. Harmless when repeated.
    void start();
    void stop();
    // Begins a round now when none runs (a range was just added); one under way goes on.
    void searchNow();
    bool isRoundRunning() const { return m_roundRunning; }

    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setRoundInterval(std::chrono::milliseconds interval) { m_roundInterval = interval; }
    // Sends what the budget allows at the clock's time and starts a round that is due. The
    // timers call it; tests with a clock of their own call it after moving the clock.
    void pump();

    quint64 sentCount() const { return m_sent; }
    quint64 failedCount() const { return m_failed; }

signals:
    void roundFinished(quint64 sentInRound);

private:
    void beginRound();
    void schedule();

    Send m_send;
    Clock m_clock = [] { return std::chrono::steady_clock::now(); };
    QList<AddressRange> m_ranges;
    std::chrono::milliseconds m_roundInterval = kRoundInterval;
    QTimer m_timer;
    bool m_started = false;
    bool m_roundRunning = false;
    std::chrono::steady_clock::time_point m_roundStart;
    qsizetype m_rangeIndex = 0;
    quint32 m_hostIndex = 0;
    quint64 m_sentInRound = 0;
    bool m_failureShownInRound = false;
    quint64 m_sent = 0;
    quint64 m_failed = 0;
};

} // namespace ryvo
