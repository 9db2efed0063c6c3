/*
 * Joins the list of offers, the history and the trust of peers. An offer enters the list when it
 * is made or restored, and is written to the history if it has a row. The file server later
 * reports by name and requester, which are matched back to the newest offer to find its row. The
 * secure channel asks the trust through callbacks, at the time of each call.
 */
#include "shell/offeredfiles.h"

#include "common/console.h"
#include "download/securefetch.h"
#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"
#include "shell/chathistory.h"
#include "shell/deviceidentity.h"
#include "shell/peertrust.h"
#include "store/chatdb.h"

namespace ryvo {

OfferedFiles::OfferedFiles(ListDownloads &downloads, ChatHistory &history, DeviceIdentity &identity, Ports ports)
    : m_downloads(downloads)
    , m_history(history)
    , m_identity(identity)
    , m_ports(ports)
{
}

void OfferedFiles::addDownload(const QString &path, const QString &peerAddress, qint64 messageId)
{
    console(QStringLiteral("processDownload addDownload ") + path);
    m_downloads.append(path, peerAddress, messageId);
    // Read back at once, while the entry just appended is still the last.
    const OfferedFile &entry = m_downloads.entries().last();
    // Without a stored row or a file identity the offer stays in the list for this run but is not
    // kept for the next.
    if (messageId <= 0 || !entry.identity)
        return;
    const KeptOffer kept{messageId, entry.resolvedPath, peerAddress, entry.size, entry.mtimeNs, entry.identity->device,
                         entry.identity->inode};
    m_history.recordOfferedFile(kept, path);
}

int OfferedFiles::restoreKept()
{
    const Result<QList<KeptOffer>> kept = m_history.store().keptOffers();
    if (!kept) {
        console(QStringLiteral("the offers of earlier runs cannot be read: ") + kept.error());
        // A failed read gives the same 0 as no kept offers; only the console line tells them
        // apart.
        return 0;
    }
    for (const KeptOffer &offer : *kept) {
        OfferedFile entry;
        entry.path = offer.path;
        // The history gives back one path, so it fills both fields.
        entry.resolvedPath = offer.path;
        entry.peerAddress = offer.peerAddress;
        entry.identity = FileIdentity{offer.device, offer.inode};
        entry.messageId = offer.messageId;
        entry.size = offer.size;
        entry.mtimeNs = offer.mtimeNs;
        m_downloads.appendKept(std::move(entry));
    }
    return int(kept->size());
}

std::optional<QString> OfferedFiles::offeredPath(const QString &name, const QString &peerAddress) const
{
    const std::optional<OfferedFile> offered = m_downloads.match(name, QHostAddress(peerAddress));
    if (!offered)
        return std::nullopt;
    return offered->path;
}

void OfferedFiles::fileServed(const QString &name, const QHostAddress &requester)
{
    const std::optional<OfferedFile> offer = m_downloads.newestMatch(name, requester);
    if (!offer || offer->messageId <= 0)
        return;
    // Uses the address the offer was registered under, not the requester's own form of it.
    m_history.recordOfferFetched(offer->messageId, offer->peerAddress);
}

void OfferedFiles::fileProgressed(const QString &name, const QHostAddress &requester, qint64 position, qint64 size)
{
    const std::optional<OfferedFile> offer = m_downloads.newestMatch(name, requester);
    if (!offer)
        return;
    emit sendingProgressed(offer->peerAddress, name, offer->messageId, position, size);
}

void OfferedFiles::serveFilesSecurely(FileOfferServer &server)
{
    // Set before the early return, so plain requests from such peers are refused even when no
    // secure server is started.
    server.setPlainRefusal([this](const QString &address) { return filesGoSecurely(address); });
    if (!m_identity.identity() || m_ports.fileSecurePort == 0)
        return;
    server.startSecureServer(
        m_ports.fileSecurePort, [this] { return m_identity.tlsConfiguration(); },
        [this](const QString &address, const QString &fingerprint) {
            return m_identity.trust().acceptCertificate(address, fingerprint);
        });
}

bool OfferedFiles::filesGoSecurely(const QString &address) const
{
    return m_identity.trust().filesGoSecurely(address);
}

void OfferedFiles::fillSecureFetch(SecureFetch &fetch)
{
    fetch.port = m_ports.peerFileSecurePort;
    // Both conditions are needed: with a peer port of 0, even a peer whose files should go
    // securely is not required to use the channel. The callbacks hold this object, so it must
    // outlive their use.
    fetch.required = [this](const QString &address) {
        return m_ports.peerFileSecurePort != 0 && filesGoSecurely(address);
    };
    fetch.configuration = [this] { return m_identity.tlsConfiguration(); };
    fetch.acceptPeer = [this](const QString &address, const QString &fingerprint) {
        return m_identity.trust().acceptCertificate(address, fingerprint);
    };
}

} // namespace ryvo
