#include "download/offersizeprobe.h"

#include "download/logging.h"
#include "download/securefetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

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
    return m_entries.value({peerAddress, name}).size;
}

void OfferSizeProbe::ask(const QString &peerAddress, const QString &name)
{
    Entry &entry = m_entries[{peerAddress, name}];
    if (entry.size || entry.asking
        || (entry.sinceAsked.isValid() && entry.sinceAsked.elapsed() < std::chrono::milliseconds(kRetryInterval).count()))
        return;
    entry.asking = true;
    entry.sinceAsked.start();

    PeerRequest peer = peerRequest(m_secure, peerAddress, name, m_peerPort);
    if (!peer.problem.isEmpty()) {
        entry.asking = false;
        qCDebug(lcDownload) << "no size for" << name << "from" << peerAddress << "-" << peer.problem;
        return;
    }
    QNetworkRequest &request = peer.request;
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(int(kTimeout.count()));
    QNetworkReply *reply = network().head(request);
    if (peer.secure)
        new SecureReplyCheck(reply, *m_secure, peerAddress);
    connect(reply, &QNetworkReply::finished, this, [this, reply, peerAddress, name] {
        reply->deleteLater();
        Entry &answered = m_entries[{peerAddress, name}];
        answered.asking = false;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        bool known = false;
        const qint64 length = reply->rawHeader("Content-Length").toLongLong(&known);
        if (status != 200 || !known || length < 0) {
            qCDebug(lcDownload) << "no size for" << name << "from" << peerAddress << "- status" << status
                                << reply->errorString();
            return;
        }
        answered.size = length;
        emit sizeKnown(peerAddress, name, length);
    });
}

} // namespace ryvo
