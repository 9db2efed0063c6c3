#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace ryvo {

struct SecureFetch;

// Learns the size of files that peers offer, without fetching them: a HEAD request to the
// download address, whose Content-Length the offer server answers with. Sizes are kept for the
// run, by peer and name; a peer that did not answer (gone, refused, an older program that sends
// no size) is asked again when asked for later, at most once per kRetryInterval. A peer whose
// identity is pinned is asked over the secure channel only, as `secure` says (SecureFetch; null:
// plain HTTP for all). A folder (a name ending with '/') is sized by its list, fetched whole
// (FolderManifest, at most its kMaxBytes) and checked as a download checks it: the size is the sum
// of its files', and fileCount() their number. Owned by the window's download actions; lives on
// the event loop thread.
class OfferSizeProbe : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kTimeout{5'000};
    static constexpr std::chrono::seconds kRetryInterval{30};

    // `secure` must outlive the probe.
    explicit OfferSizeProbe(quint16 peerPort = 2024, const SecureFetch *secure = nullptr, QObject *parent = nullptr);
    ~OfferSizeProbe() override;

    // The size the peer gave for the file it offered as `name`; nothing while it is not known.
    std::optional<qint64> size(const QString &peerAddress, const QString &name) const;
    // How many files the folder offered as `name` holds; nothing while not known, or for a file.
    std::optional<int> fileCount(const QString &peerAddress, const QString &name) const;
    // Asks the peer for the size unless it is known, being asked, or was asked only lately.
    void ask(const QString &peerAddress, const QString &name);

signals:
    void sizeKnown(const QString &peerAddress, const QString &name, qint64 size);

private:
    using Key = QPair<QString, QString>;
    struct Entry
    {
        std::optional<qint64> size;
        std::optional<int> files;
        bool asking = false;
        QElapsedTimer sinceAsked;
    };

    QNetworkAccessManager &network();
    void answered(const QString &peerAddress, const QString &name, std::optional<qint64> size, std::optional<int> files);

    quint16 m_peerPort;
    const SecureFetch *m_secure;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QHash<Key, Entry> m_entries;
};

} // namespace ryvo
