/*
 * Tells a peer which of its messages were shown here, and marks our own messages seen when a peer
 * says so. reportShown() collects the untold rows, sends their identifiers through a NameProbe
 * and, once that is answered, has the history record them as told. An entry in m_sending holds the
 * address through both stages, and m_again remembers a request made meanwhile, which runs when the
 * stage ends. take() handles the opposite direction and emits seen() for each row the history
 * returns.
 */
#include "shell/seennotices.h"

#include "common/console.h"
#include "common/preferences.h"
#include "shell/chathistory.h"
#include "shell/peertrust.h"
#include "transport/wireformat.h"

#include <QDateTime>

namespace ryvo {

SeenNotices::SeenNotices(Settings settings, ChatHistory &history, PeerTrust &trust, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_history(history)
    , m_trust(trust)
{
}

// The probes are made without a parent, so those still under way are deleted here. Null entries,
// which stand for a record being written, do no harm to qDeleteAll().
SeenNotices::~SeenNotices()
{
    // A probe destroyed early ends silently.
    qDeleteAll(m_sending);
}

void SeenNotices::reportShown(const QString &address)
{
    if (address.isEmpty() || m_settings.peerSecurePort == 0)
        return;
    // A preference that cannot be read counts as turned off.
    if (const Result<bool> on = Preferences::seenNoticesSent(); !on || !*on)
        return;
    // However often the window asks meanwhile, one mark is kept: the later run reads the untold
    // rows afresh and so covers all those requests.
    if (m_sending.contains(address)) {
        m_again.insert(address, true);
        return;
    }
    // One notice carries at most kMaxSeenIds identifiers; rows beyond that stay untold until a
    // later call.
    const Result<QList<std::pair<QString, qint64>>> untold = m_history.store().seenUntold(address, int(wire::kMaxSeenIds));
    if (!untold || untold->isEmpty())
        return;
    const QSslConfiguration *tls = m_settings.tls ? m_settings.tls() : nullptr;
    if (!tls)
        return;
    QStringList ids;
    QList<qint64> rows;
    for (const auto &[id, row] : *untold) {
        ids.append(id);
        rows.append(row);
    }
    TCPClient::SecureAttempt attempt;
    attempt.port = m_settings.peerSecurePort;
    attempt.configuration = *tls;
    attempt.acceptPeer = [this, address](const QString &presented) { return m_trust.acceptCertificate(address, presented); };
    // The check returns an empty text for a fitting answer and otherwise the reason it does not
    // fit.
    NameProbe::Question question{wire::seenNotice(ids), [](const TypedObject &answer) {
                                     return answer.type == QLatin1String(wire::kSeenAnswerType)
                                                ? QString()
                                                : QStringLiteral("not an answer to a seen notice");
                                 }};
    auto *probe = new NameProbe(address, attempt, m_settings.limit, std::move(question));
    probe->setLocalAddress(m_settings.localAddress);
    // Entered before start(), so that the callback finds the entry whenever it comes.
    m_sending.insert(address, probe);
    probe->start([this, address, probe, rows](const NameProbe::Answer &answer) {
        m_sending.remove(address);
        // Not deleted directly, as this callback is called by the probe itself.
        probe->deleteLater();
        // Without an answer no row is recorded as told, so the same rows go out with the next
        // notice. take() clears the mark, which limits this to one new attempt for each mark.
        if (answer.kind != NameProbe::Answer::Kind::Answered) {
            if (m_again.take(address))
                reportShown(address);
            return;
        }
        // Held as sending until the record is committed: a notice asked for meanwhile reads the
        // rows still untold only once these are no longer among them.
        m_sending.insert(address, nullptr);
        m_history.recordSeenTold(rows, this, [this, address](const Result<void> &told) {
            m_sending.remove(address);
            if (!told)
                console(QStringLiteral("seen notice to ") + address + QStringLiteral(" not recorded: ") + told.error());
            if (m_again.take(address))
                reportShown(address);
        });
    });
}

void SeenNotices::take(const QString &address, const QString &fingerprint, const QStringList &ids)
{
    // Only the identity pinned for the address speaks for its person.
    if (fingerprint.isEmpty() || m_trust.isUnverified(address, fingerprint))
        return;
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    m_history.recordSeen(address, ids, now, this, [this, address](const Result<QList<std::pair<QString, qint64>>> &rows) {
        if (!rows) {
            console(QStringLiteral("seen notice from ") + address + QStringLiteral(" not recorded: ") + rows.error());
            return;
        }
        for (const auto &[id, row] : *rows)
            emit seen(address, id, row);
    });
}

} // namespace ryvo
