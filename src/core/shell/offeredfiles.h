#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <optional>

namespace ryvo {

class ChatHistory;
class DeviceIdentity;
class FileOfferServer;
class ListDownloads;
struct SecureFetch;

// The files offered to the peers and how they travel: the offers registered in the program-wide
// list (ListDownloads), their fetches recorded in the history, and the secure channel of the file
// side, by the trust of the device's identity. Owned by the home state.
class OfferedFiles : public QObject
{
    Q_OBJECT

public:
    struct Ports
    {
        quint16 fileSecurePort = 2026;     // this device's (0: it does not listen for it)
        quint16 peerFileSecurePort = 2026; // the peers' (0: files are fetched on plain HTTP)
    };

    // All must outlive this.
    OfferedFiles(ListDownloads &downloads, ChatHistory &history, DeviceIdentity &identity, Ports ports);

    // Registers a file whose offer to the peer at `peerAddress` was sent and stored (as the row
    // `messageId`, 0 when not known): the console line "processDownload addDownload <path>", then
    // the path appended to the offered files.
    // An offer stored as a row is kept beside it for the next start (ChatHistory::recordOfferedFile,
    // written on the store thread after the row).
    void addDownload(const QString &path, const QString &peerAddress, qint64 messageId = 0);
    // Appends the offers kept by earlier runs to the offered files, before any of this run;
    // returns how many.
    int restoreKept();
    // The full path of the file offered to `peerAddress` under the base name `name`, if any.
    std::optional<QString> offeredPath(const QString &name, const QString &peerAddress) const;
    // The file offer server sent the whole of the file offered as `name` to `requester`: the
    // newest such offer to it is recorded as fetched now (ChatHistory::offerFetched). Offers not
    // stored, and names not offered to the requester, are ignored.
    void fileServed(const QString &name, const QHostAddress &requester);
    // The file offer server has sent `requester` the file offered as `name` up to byte `position`
    // of `size` (FileOfferServer::fileProgressed): sendingProgressed() for the newest such offer
    // to it. Names not offered to the requester are ignored.
    void fileProgressed(const QString &name, const QHostAddress &requester, qint64 position, qint64 size);

    // Has `server` (which must outlive this) listen on the secure port with this device's
    // identity, pinning a client's certificate on first contact and refusing a changed one
    // (PeerTrust::identityChanged), and refuse plain requests from peers that must be served
    // securely (filesGoSecurely()). Nothing without an identity.
    void serveFilesSecurely(FileOfferServer &server);
    // Files from `address`, and files to it, go over the secure channel only: its identity is
    // pinned and the person did not accept the plain wire from it.
    bool filesGoSecurely(const QString &address) const;
    // How the Downloader fetches files from the peers (SecureFetch), by the same trust.
    void fillSecureFetch(SecureFetch &fetch);

signals:
    // The peer at `peerAddress` is fetching the file offered to it as `name` (stored as the row
    // `messageId`, 0 when not stored) and has been sent it up to byte `position` of `size`.
    void sendingProgressed(const QString &peerAddress, const QString &name, qint64 messageId, qint64 position,
                           qint64 size);

private:
    ListDownloads &m_downloads;
    ChatHistory &m_history;
    DeviceIdentity &m_identity;
    Ports m_ports;
};

} // namespace ryvo
