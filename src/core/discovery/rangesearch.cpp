/*
 * Sends searches in paced rounds driven by one timer. Each pump() call sends from a cursor (range
 * index, host index) until the round's budget is spent or the ranges run out, then schedule()
 * re-arms the timer: a short tick during a round, otherwise the wait for the next one.
 */
#include "discovery/rangesearch.h"

#include "common/console.h"

#include <QHostAddress>

namespace ryvo {

RangeSearch::RangeSearch(Send send, QObject *parent)
    : QObject(parent)
    , m_send(std::move(send))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RangeSearch::pump);
}

void RangeSearch::setRanges(const QList<AddressRange> &ranges)
{
    // Only the cursor restarts; m_sentInRound and the round's start stay, so changing ranges
    // mid-round earns no second burst.
    m_ranges = ranges;
    m_rangeIndex = 0;
    m_hostIndex = 0;
    if (m_roundRunning)
        pump();
}

void RangeSearch::start()
{
    if (m_started)
        return;
    m_started = true;
    beginRound();
    pump();
}

void RangeSearch::stop()
{
    m_started = false;
    m_roundRunning = false;
    m_timer.stop();
}

void RangeSearch::searchNow()
{
    if (!m_started)
        return;
    if (!m_roundRunning)
        beginRound();
    pump();
}

void RangeSearch::beginRound()
{
    m_roundRunning = true;
    m_roundStart = m_clock();
    m_rangeIndex = 0;
    m_hostIndex = 0;
    m_sentInRound = 0;
    m_failureShownInRound = false;
}

void RangeSearch::pump()
{
    if (!m_started)
        return;
    const auto now = m_clock();
    if (!m_roundRunning && now - m_roundStart >= m_roundInterval)
        beginRound();
    if (m_roundRunning) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_roundStart).count();
        // The budget is cumulative: 20 at 0 ms, 30 at 50 ms, 220 at 1000 ms, so a late tick
        // catches up. A negative elapsed time would wrap in quint64, hence the clamp.
        const quint64 allowed = kBurst + quint64(std::max<qint64>(elapsed, 0)) * kDatagramsPerSecond / 1000;
        while (m_sentInRound < allowed && m_rangeIndex < m_ranges.size()) {
            const AddressRange &range = m_ranges.at(m_rangeIndex);
            const QString address = QHostAddress(range.host(m_hostIndex)).toString();
            // The cursor moves on before the send, so a failed address waits for the next round.
            if (++m_hostIndex >= range.hostCount()) {
                m_hostIndex = 0;
                ++m_rangeIndex;
            }
            ++m_sentInRound;
            ++m_sent;
            if (!m_send(address)) {
                ++m_failed;
                if (!m_failureShownInRound)
                    console(QStringLiteral("range search failed for ") + address);
                m_failureShownInRound = true;
            }
        }
        if (m_rangeIndex >= m_ranges.size()) {
            // Cleared before the signal, so a slot calling searchNow() begins a new round.
            m_roundRunning = false;
            emit roundFinished(m_sentInRound);
        }
    }
    schedule();
}

void RangeSearch::schedule()
{
    if (!m_started)
        return;
    if (m_roundRunning) {
        m_timer.start(kTick);
        return;
    }
    // Counted from the round's start, not its end: after a 5 s round with a 5 min interval, 4 min
    // 55 s remain. An overdue round gets 0.
    const auto due = m_roundStart + m_roundInterval - m_clock();
    m_timer.start(std::max(std::chrono::duration_cast<std::chrono::milliseconds>(due), std::chrono::milliseconds(0)));
}

} // namespace ryvo
