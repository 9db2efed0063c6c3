/*
 * Asks peers how large their offers are and keeps the answers by peer address and name. ask()
 * starts at most one request at a time for an entry, a HEAD for a file or a GET for a folder's
 * list, and the handlers of its finished reply hand the outcome to answered(), which stores it and
 * emits sizeKnown(). size() and fileCount() only read what is stored and start nothing.
 */
#include "download/offersizeprobe.h"

#include "download/logging.h"
#include "download/receivedmanifest.h"
#include "offer/foldermanifest.h"
#include "download/securefetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace ryvo {

OfferSizeProbe::OfferSizeProbe(quint16 peerPort, const SecureFetch *secure, QObject *parent)
    : QObject(parent)
    , m_peerPort(peerPort)
    , m_secure(secure)
{
}

OfferSizeProbe::~OfferSizeProbe() = default;

QNetworkAccessManager &OfferSizeProbe::network()
{
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    return *m_network;
}

std::optional<qint64> OfferSizeProbe::size(const QString &peerAddress, const QString &name) const
{
    // value() gives a default Entry for an unknown key, so an offer never asked about reads as
    // nullopt and adds no entry.
    return m_entries.value({peerAddress, name}).size;
}

std::optional<int> OfferSizeProbe::fileCount(const QString &peerAddress, const QString &name) const
{
    return m_entries.value({peerAddress, name}).files;
}

void OfferSizeProbe::answered(const QString &peerAddress, const QString &name, std::optional<qint64> size,
                              std::optional<int> files)
{
    Entry &entry = m_entries[{peerAddress, name}];
    // Cleared before the size is looked at, so that a failed ask can be repeated.
    entry.asking = false;
    if (!size)
        return;
    entry.size = size;
    entry.files = files;
    // Emitted last, when the entry is complete: a slot may call size(), or ask(), whose insertion
    // could move the entry.
    emit sizeKnown(peerAddress, name, *size);
}

void OfferSizeProbe::ask(const QString &peerAddress, const QString &name)
{
    // The reference holds only until the hash next grows, so the reply handlers capture address
    // and name and look the entry up again.
    Entry &entry = m_entries[{peerAddress, name}];
    // An invalid timer means never asked. After a failed ask, a call 29 s later returns here and
    // one 30 s later goes out.
    if (entry.size || entry.asking
        || (entry.sinceAsked.isValid() && entry.sinceAsked.elapsed() < std::chrono::milliseconds(kRetryInterval).count()))
        return;
    entry.asking = true;
    // Started before the request is built, so a refusal by peerRequest() also counts as an ask and
    // waits out the interval.
    entry.sinceAsked.start();

    PeerRequest peer = peerRequest(m_secure, peerAddress, name, m_peerPort);
    if (!peer.problem.isEmpty()) {
        entry.asking = false;
        qCDebug(lcDownload) << "no size for" << name << "from" << peerAddress << "-" << peer.problem;
        return;
    }
    QNetworkRequest &request = peer.request;
    // A redirect is not followed: its 3xx status reaches the handlers, which take a size from
    // status 200 only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(int(kTimeout.count()));
    const bool folder = name.endsWith(QLatin1Char('/'));
    QNetworkReply *reply = folder ? network().get(request) : network().head(request);
    if (peer.secure)
        new SecureReplyCheck(reply, *m_secure, peerAddress);
    if (folder) {
        auto list = std::make_shared<QByteArray>();
        // Reads at most one byte past the limit: a list of exactly kMaxBytes passes, and the extra
        // byte shows that a longer one must be aborted.
        connect(reply, &QNetworkReply::readyRead, this, [reply, list] {
            *list += reply->read(FolderManifest::kMaxBytes + 1 - list->size());
            if (list->size() > FolderManifest::kMaxBytes)
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, peerAddress, name, list] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            *list += reply->read(FolderManifest::kMaxBytes + 1 - list->size());
            // Both tests are needed, as a transfer that breaks off or is aborted can still carry
            // status 200.
            const Result<ReceivedManifest> manifest = status == 200 && reply->error() == QNetworkReply::NoError
                ? parseFolderManifest(*list)
                : Result<ReceivedManifest>(failure(QStringLiteral("status %1 %2").arg(status).arg(reply->errorString())));
            if (!manifest) {
                qCDebug(lcDownload) << "no size for folder" << name << "from" << peerAddress << "-" << manifest.error();
                return answered(peerAddress, name, std::nullopt, std::nullopt);
            }
            answered(peerAddress, name, manifest->totalSize, int(manifest->files.size()));
        });
        return;
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply, peerAddress, name] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        bool known = false;
        // A missing header reads as empty, which toLongLong() reports as not known.
        const qint64 length = reply->rawHeader("Content-Length").toLongLong(&known);
        if (status != 200 || !known || length < 0) {
            qCDebug(lcDownload) << "no size for" << name << "from" << peerAddress << "- status" << status
                                << reply->errorString();
            return answered(peerAddress, name, std::nullopt, std::nullopt);
        }
        answered(peerAddress, name, length, std::nullopt);
    });
}

} // namespace ryvo
