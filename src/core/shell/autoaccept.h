#pragma once

#include "common/result.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace ryvo {

class Downloader;
class OfferSizeProbe;
class PeerTrust;
struct Message;

// Saves the files and folders that chosen peers offer into the download folder as their offers
// arrive, without a click. A peer can be chosen only while it is verified (its identity pinned and
// its code compared), and the choice follows the pinned certificate, not the address: a peer whose
// pin changed is not saved from, and one whose verification is taken back loses the choice, until
// it is verified and chosen again.
// An offer is taken only when it came over the secure channel from that certificate (a received
// message that is not "unverified"), and only when the size the peer gives for it, and then the
// size it sends, is at most limit() bytes; otherwise it stays in the conversation to be saved by
// hand, and refused() says why. The choices are kept by `save`. Lives on the event loop thread;
// the trust, the downloader and the size probe must outlive it.
class AutoAccept : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kDefaultLimit = qint64(1) << 30;
    using Save = std::function<Result<void>(const QStringList &fingerprints)>;

    AutoAccept(PeerTrust &trust, Downloader &downloader, OfferSizeProbe &sizes, QStringList fingerprints, Save save,
               qint64 limit = kDefaultLimit, QObject *parent = nullptr);

    // Turns saving without a click on or off for the peer at `address`. Turning it on fails,
    // saying why, unless the peer is verified; either fails when the choice cannot be kept.
    Result<void> setEnabled(const QString &address, bool enabled);
    // On for `address`, and its pin is still the verified one it was chosen with.
    bool isEnabled(const QString &address) const;
    qint64 limit() const { return m_limit; }

    // A message arrived and was stored (ChatHistory::messageReceived): an offer from a chosen
    // peer is saved.
    void messageReceived(const Message &message);

signals:
    // Download `id` of the offer `name` from `peerAddress` was started without a click.
    void started(const QString &peerAddress, const QString &name, int id);
    // The offer `name` from `peerAddress` was saved as `path`.
    void saved(const QString &peerAddress, const QString &name, const QString &path);
    // It was not saved without a click: too large, or the peer gave no size.
    void refused(const QString &peerAddress, const QString &name, const QString &reason);

private:
    void onSizeKnown(const QString &peerAddress, const QString &name, qint64 size);
    void onProgressed(int id, qint64 total);

    PeerTrust &m_trust;
    Downloader &m_downloader;
    OfferSizeProbe &m_sizes;
    QSet<QString> m_fingerprints;
    Save m_save;
    qint64 m_limit;
    // Offers waiting for their size, and the downloads started here, with their offer.
    QSet<QPair<QString, QString>> m_waiting;
    QHash<int, QPair<QString, QString>> m_downloads;
};

} // namespace ryvo
