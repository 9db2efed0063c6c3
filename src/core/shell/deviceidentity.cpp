/*
 * Sets up, in the history's folder, this device's identity and the pins of its peers, then builds
 * the trust object that decides with them. Neither problem stops construction: a failed identity
 * leaves an empty fingerprint, and unreadable pins leave an empty list with the reason handed to
 * the trust object. The TLS settings are derived from the identity only when first asked for.
 */
#include "shell/deviceidentity.h"

#include "common/console.h"
#include "security/tlssettings.h"
#include "shell/chathistory.h"
#include "shell/peertrust.h"
#include "store/chatdb.h"
#include "store/pinfile.h"

#include <QFileInfo>

namespace ryvo {

DeviceIdentity::DeviceIdentity(ChatHistory &chatHistory)
{
    chatDB &history = chatHistory.store();
    const QString folder = QFileInfo(history.filePath()).absolutePath();
    Result<Identity::Opened> opened = history.filePath().isEmpty()
        ? Result<Identity::Opened>(failure(QStringLiteral("there is no data folder for the identity")))
        : Identity::open(folder);
    if (opened) {
        m_identity = std::move(opened->identity);
    } else {
        m_identityProblem = opened.error();
        console(m_identityProblem);
    }
    // The pins live in a file of their own, so that a damaged history cannot drop them; the
    // history's are taken over once, when there is no such file yet.
    m_pinFile = std::make_shared<PinFile>(folder);
    QList<PeerPin> pins;
    QString pinsProblem;
    // The callback supplies the history's pins for the takeover. A history file that exists but
    // did not open counts as a failure, so its pins are not mistaken for an empty list.
    if (Result<QList<PeerPin>> kept = m_pinFile->open([&history] {
            return history.isOpen() || !QFileInfo::exists(history.filePath())
                ? history.pins()
                : Result<QList<PeerPin>>(failure(QStringLiteral("the history cannot be opened")));
        })) {
        pins = std::move(*kept);
    } else {
        pinsProblem = QStringLiteral("the pinned identities of the peers cannot be read (") + kept.error()
            + QStringLiteral("): no peer is pinned or trusted until the file is repaired or removed");
        console(pinsProblem);
    }
    m_trust = std::make_unique<PeerTrust>(
        m_identity ? m_identity->fingerprint() : QString(), pins,
        [file = m_pinFile, &chatHistory](const PeerPin &pin, bool wait) -> Result<void> {
            // Without waiting, success means only that the write was handed over; a later failure
            // reaches the console alone. The task holds copies of the file pointer and the pin
            // because it can run after this call returned.
            if (!wait) {
                chatHistory.runOnStoreThread([file, pin] {
                    if (const Result<void> kept = file->save(pin); !kept)
                        console(PeerTrust::notKeptLine(pin.address, kept.error()));
                });
                return {};
            }
            // This failure is what the caller gets if the task never runs. Capturing by reference
            // works because the call waits for the task.
            Result<void> kept = failure(QStringLiteral("the history is closed"));
            (void)chatHistory.runOnStoreThreadAndWait([file, &pin, &kept] { kept = file->save(pin); });
            return kept;
        });
    m_trust->setPinsProblem(pinsProblem);
}

DeviceIdentity::~DeviceIdentity() = default;

const QSslConfiguration *DeviceIdentity::tlsConfiguration()
{
    if (m_tls)
        return &*m_tls;
    if (!m_identity || m_tlsUnusable)
        return nullptr;
    QSslConfiguration configuration = tls::configuration(*m_identity);
    // Remembering the refusal keeps later calls from trying again and printing the line each time.
    if (configuration.privateKey().isNull() || configuration.localCertificate().isNull()) {
        m_tlsUnusable = true;
        console(QStringLiteral("the secure channel is off: the TLS backend cannot use this device's identity"));
        return nullptr;
    }
    m_tls = std::move(configuration);
    return &*m_tls;
}

} // namespace ryvo
