#include "shell/autoaccept.h"

#include "common/sizetext.h"
#include "download/downloader.h"
#include "download/offersizeprobe.h"
#include "shell/peertrust.h"
#include "store/message.h"

#include <QFile>
#include <QLoggingCategory>

namespace ryvo {

namespace {

Q_LOGGING_CATEGORY(lcAutoAccept, "ryvo.shell.autoaccept")

QString tooLarge(qint64 limit)
{
    return QStringLiteral("larger than %1, the limit for saving without a click").arg(sizeText(limit));
}

} // namespace

AutoAccept::AutoAccept(PeerTrust &trust, Downloader &downloader, OfferSizeProbe &sizes, QStringList fingerprints,
                       Save save, qint64 limit, QObject *parent)
    : QObject(parent)
    , m_trust(trust)
    , m_downloader(downloader)
    , m_sizes(sizes)
    , m_fingerprints(fingerprints.begin(), fingerprints.end())
    , m_save(std::move(save))
    , m_limit(limit > 0 ? limit : kDefaultLimit)
{
    connect(&m_sizes, &OfferSizeProbe::sizeKnown, this, &AutoAccept::onSizeKnown);
    // Taking back the verification takes back the choice: verifying again does not renew it.
    connect(&m_trust, &PeerTrust::trustChanged, this, [this](const QString &address) {
        const std::optional<PeerPin> pin = m_trust.pin(address);
        if (pin && m_trust.state(address) != PeerTrust::State::Verified && m_fingerprints.contains(pin->fingerprint)) {
            if (const Result<void> dropped = setEnabled(address, false); !dropped)
                qCWarning(lcAutoAccept) << "cannot keep that" << address << "is no longer saved from:" << dropped.error();
        }
    });
    connect(&m_downloader, &Downloader::progressed, this,
            [this](int id, qint64, qint64 total) { onProgressed(id, total); });
    connect(&m_downloader, &Downloader::finished, this, [this](int id, const QString &path) {
        const auto offer = m_downloads.take(id);
        if (offer.first.isEmpty())
            return;
        // A file that came whole before its first progress report was not held to the limit
        // on the way: it was written here without a click, and goes.
        const DownloadTask *file = m_downloader.task(id);
        if (file && file->total() > m_limit) {
            QFile::remove(path);
            emit refused(offer.first, offer.second, tooLarge(m_limit));
            return;
        }
        emit saved(offer.first, offer.second, path);
    });
    connect(&m_downloader, &Downloader::failed, this, [this](int id, const QString &error) {
        // An interrupted download resumes when its peer returns and is still told when done.
        const DownloadTask *file = m_downloader.task(id);
        const FolderDownload *folder = m_downloader.folderTask(id);
        const bool resumable = (file && file->state() == DownloadTask::State::Interrupted)
            || (folder && folder->state() == DownloadTask::State::Interrupted);
        if (resumable)
            return;
        if (const auto offer = m_downloads.take(id); !offer.first.isEmpty())
            emit refused(offer.first, offer.second, error);
    });
}

Result<void> AutoAccept::setEnabled(const QString &address, bool enabled)
{
    const std::optional<PeerPin> pin = m_trust.pin(address);
    if (enabled && (!pin || m_trust.state(address) != PeerTrust::State::Verified))
        return failure(QStringLiteral("files are saved without a click only from a verified peer; %1 is not verified").arg(address));
    QSet<QString> chosen = m_fingerprints;
    if (enabled)
        chosen.insert(pin->fingerprint);
    else if (pin)
        chosen.remove(pin->fingerprint);
    if (chosen == m_fingerprints)
        return {};
    QStringList kept(chosen.begin(), chosen.end());
    kept.sort();
    if (m_save) {
        if (const Result<void> stored = m_save(kept); !stored)
            return stored;
    }
    m_fingerprints = std::move(chosen);
    return {};
}

bool AutoAccept::isEnabled(const QString &address) const
{
    const std::optional<PeerPin> pin = m_trust.pin(address);
    return pin && m_trust.state(address) == PeerTrust::State::Verified && m_fingerprints.contains(pin->fingerprint);
}

void AutoAccept::messageReceived(const Message &message)
{
    if (message.type != QLatin1String(Message::kFileOfferType) || message.content.isEmpty() || message.unverified
        || !isEnabled(message.ipAddress))
        return;
    qCInfo(lcAutoAccept) << "offer" << message.content << "from" << message.ipAddress << "is saved without a click";
    m_waiting.insert({message.ipAddress, message.content});
    if (const std::optional<qint64> size = m_sizes.size(message.ipAddress, message.content))
        return onSizeKnown(message.ipAddress, message.content, *size);
    m_sizes.ask(message.ipAddress, message.content);
}

void AutoAccept::onSizeKnown(const QString &peerAddress, const QString &name, qint64 size)
{
    if (!m_waiting.remove({peerAddress, name}))
        return;
    // Asked again at the moment of saving: the pin may have changed while the size came.
    if (!isEnabled(peerAddress))
        return;
    if (size > m_limit) {
        emit refused(peerAddress, name, tooLarge(m_limit));
        return;
    }
    const int id = m_downloader.download(peerAddress, name);
    m_downloads.insert(id, {peerAddress, name});
    emit started(peerAddress, name, id);
}

void AutoAccept::onProgressed(int id, qint64 total)
{
    // The size the peer sends is held to the limit too, not only the one it gave when asked.
    if (total > m_limit && m_downloads.contains(id)) {
        const auto offer = m_downloads.take(id);
        m_downloader.cancel(id);
        // Too late to stop when it came whole before its first report: written without a click,
        // it goes.
        if (const DownloadTask *file = m_downloader.task(id); file && file->state() == DownloadTask::State::Done)
            QFile::remove(file->path());
        emit refused(offer.first, offer.second, tooLarge(m_limit));
    }
}

} // namespace ryvo
