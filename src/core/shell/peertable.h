#pragma once

#include "common/result.h"
#include "common/typedobject.h"
#include "shell/deviceinfo.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QTimer>

#include <chrono>

#include <functional>

namespace ryvo {

// The table of peers heard on the network, in the order they were first heard, at most one
// record per address, each with the preview of the last message exchanged with it. Owned by the
// home state; lives on the event loop thread. Every change is told by a signal, so a view can
// follow it without reading the whole table again.
//
// Presence: every announcement from a listed address refreshes the record's lastHeard; one with
// another name or type code changes the record in place (peerChanged), so the list shows what the
// peer calls itself now without the row moving. A peer not heard for kAwayAfter (three
// announcement periods) is marked away, and present again when it is heard (presenceChanged);
// the table's clock is injectable so that this can be tested without waiting.
//
// Anyone on the network can announce names and, with spoofed sources, addresses: the table keeps
// at most kMaxPeers records and at most kMaxNameLength characters of each name and type code. A
// newcomer to a full table takes the place of the peer heard least recently, which leaves as a
// removal (peerRemoved): a real peer announces itself every minute and always gets in again,
// while one-shot spoofed sources age out. A console line says so at most once per
// kFullNoticeInterval.
class PeerTable : public QObject
{
    Q_OBJECT

public:
    // The preview a newly listed peer starts with, read from the history for that one address;
    // a failure leaves the preview empty.
    using PreviewSource = std::function<Result<QString>(const QString &ipAddress)>;
    // The time now; QDateTime::currentDateTime unless a test sets another.
    using Clock = std::function<QDateTime()>;

    static constexpr qsizetype kMaxPeers = 4096;
    // UTF-16 units, cut back to the start of the character (grapheme) that crosses the limit.
    // Far more than a row shows: every view elides the name anyway.
    static constexpr qsizetype kMaxNameLength = 256;
    static constexpr std::chrono::minutes kFullNoticeInterval{1};
    // Three periods of the peers' announcements.
    static constexpr std::chrono::seconds kAwayAfter{180};
    // How often presence is looked at: a peer turns away at most this late.
    static constexpr std::chrono::seconds kPresenceCheckInterval{5};

    explicit PeerTable(PreviewSource previewSource = {}, QObject *parent = nullptr);

    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Applies one datagram that discovery passed on: type "100" removes the sender's record, any
    // other type adds one for a new address, or refreshes the presence, name and type code of
    // the record already listed for it.
    // Fails with the reason when the datagram is not usable; the table is then left untouched.
    Result<void> foundServer(const TypedObject &datagram, const QString &address);

    // Whether the record listed for `address` shows the name and type code of `announcement`
    // already (as the table keeps them); false when none is listed.
    bool shows(const QString &address, const TypedObject &announcement) const;
    // The presence of the record listed for `address` refreshed as by an announcement, its name
    // and type code left as they are; nothing for an unlisted address.
    void heardFrom(const QString &address);
    // A name or type code as the table keeps it: at most kMaxNameLength units, never half a
    // character.
    static QString kept(const QString &name);

    const DeviceList &devices() const { return m_devices; }
    // The record listed for the address; nullptr when there is none. Constant time.
    DeviceInfoPtr find(const QString &ipAddress) const;

    // Empties the table (a refresh).
    void clear();
    // Sets the preview of the peer listed at `ipAddress`; nothing happens for an unlisted address.
    void setPreview(const QString &ipAddress, const QString &preview);
    // Reads the preview of the peer listed at `ipAddress` again from the preview source.
    void reloadPreview(const QString &ipAddress);
    // Marks the peers not heard for kAwayAfter as away. Runs every kPresenceCheckInterval.
    void checkPresence();

signals:
    // Appended at the end of the table, with its preview already filled in.
    void peerAdded(const ryvo::DeviceInfoPtr &device);
    // Removed by its leave notice, or to make room for a newcomer in a full table.
    void peerRemoved(const QString &ipAddress);
    // Emptied by a refresh.
    void cleared();
    // device->lastMessage changed.
    void previewChanged(const ryvo::DeviceInfoPtr &device);
    // device->deviceName or device->type changed: the peer announced itself anew.
    void peerChanged(const ryvo::DeviceInfoPtr &device);
    // device->away changed.
    void presenceChanged(const ryvo::DeviceInfoPtr &device);

private:
    QString initialPreview(const QString &ipAddress) const;
    void heard(const DeviceInfoPtr &device);
    void remove(const DeviceInfoPtr &device);
    void makeRoomFor(const QString &newcomer);

    PreviewSource m_previewSource;
    Clock m_clock = [] { return QDateTime::currentDateTime(); };
    DeviceList m_devices;
    QHash<QString, DeviceInfoPtr> m_byAddress;
    // The listed peers by the order in which they were last heard: the first is the one that
    // makes room. A counter rather than the time, so that peers heard within one clock tick keep
    // their order.
    QMap<quint64, DeviceInfoPtr> m_byLastHeard;
    QHash<const DeviceInfo *, quint64> m_heardTurn;
    quint64 m_nextTurn = 0;
    QElapsedTimer m_sinceFullNotice;
    QTimer m_presenceTimer;
};

} // namespace ryvo
