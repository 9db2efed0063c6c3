#include "shell/messagesender.h"

#include "common/basename.h"
#include "common/sizetext.h"
#include "shell/homestate.h"
#include "offer/foldermanifest.h"
#include "shell/offeredfiles.h"
#include "shell/outbox.h"
#include "transport/wireformat.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ryvo {

namespace {

// The bytes of a text message around its quoted text: {"content":,"name":"","type":"1"}.
constexpr qsizetype kTextMessageFraming = 64;

// The refusal of a message whose wire form is `size` bytes, when that is more than a peer takes.
std::optional<MessageSender::Result> refusedSize(qsizetype size)
{
    if (size <= wire::kMaxMessageSize)
        return std::nullopt;
    const auto [sizeShown, limitShown] = distinctSizeTexts(size, wire::kMaxMessageSize);
    return MessageSender::Result{
        MessageSender::Outcome::TooLarge, Message(), 0,
        QCoreApplication::translate("ryvo::MessageSender",
                                    "This message is too long to send (%1; a peer takes at most %2). "
                                    "Shorten it, or send it as a file.")
            .arg(sizeShown, limitShown)};
}

} // namespace

MessageSender::MessageSender(HomeState &home)
    : m_home(home)
{
}

std::optional<MessageSender::Result> MessageSender::refusedText(const QString &text)
{
    if (text.isEmpty())
        return Result{Outcome::Empty, Message()};
    // A UTF-16 unit takes at most six bytes in the wire form (an escaped control character): a
    // text short enough for that fits without its wire form being made here as well.
    if (text.size() <= (wire::kMaxMessageSize - kTextMessageFraming) / 6)
        return std::nullopt;
    return refusedSize(wire::textMessage(text).size());
}

void MessageSender::sendText(const DeviceInfo &peer, Outbox *outbox, const QString &text, QObject *context, Sent done)
{
    if (std::optional<Result> refused = refusedText(text))
        return done(*refused);
    storeAndQueue(outbox, Message::sent(peer.ipAddress, QString::fromLatin1(Message::kTextType), text),
                  wire::textMessage(text), QString(), context, std::move(done));
}

void MessageSender::sendFile(const DeviceInfo &peer, Outbox *outbox, const QString &path, QObject *context, Sent done)
{
    // Checked again here: the file may have gone while the front waited for the connection.
    if (std::optional<Result> refused = refusedFile(peer, path))
        return done(*refused);
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    QString name = baseName(fullPath);
    if (QFileInfo(fullPath).isDir())
        name += QLatin1Char('/');
    // A base name is one path component, far below any message size limit.
    storeAndQueue(outbox, Message::sent(peer.ipAddress, QString::fromLatin1(Message::kFileOfferType), name),
                  wire::fileOffer(name), fullPath, context, std::move(done));
}

std::optional<MessageSender::Result> MessageSender::refusedFile(const QString &path)
{
    const QFileInfo file(path);
    // A device or a FIFO could not be served by the offer server, and a path that names nothing
    // would be refused to the peer: neither is announced. A folder is offered whole.
    if ((file.isFile() || file.isDir()) && file.isReadable())
        return std::nullopt;
    const Outcome outcome = file.isFile() ? Outcome::NotReadable : Outcome::NotRegularFile;
    return Result{outcome, Message(), 0, QStringLiteral("not a readable regular file: ") + path};
}

std::optional<MessageSender::Result> MessageSender::refusedFile(const DeviceInfo &peer, const QString &path) const
{
    if (std::optional<Result> refused = refusedFile(path))
        return refused;
    if (!QFileInfo(path).isDir())
        return std::nullopt;
    // A folder is fetched file by file over the secure file channel, which a peer that does not
    // pin this device's identity cannot use: it is not announced to such a peer at all.
    if (!m_home.offers().filesGoSecurely(peer.ipAddress))
        return Result{Outcome::FolderRefused, Message(), 0,
                      QStringLiteral("a folder goes only to a peer whose identity is pinned (over the secure "
                                     "channel): ") + path};
    if (const ryvo::Result<FolderManifest> listed = buildFolderManifest(QFileInfo(path).absoluteFilePath()); !listed)
        return Result{Outcome::FolderRefused, Message(), 0, listed.error()};
    return std::nullopt;
}

void MessageSender::storeAndQueue(Outbox *outbox, const Message &message, const QByteArray &bytes,
                                  const QString &offeredPath, QObject *context, Sent done)
{
    if (!outbox)
        return done({Outcome::NotConnected, message});
    // An absent peer is waited for; a peer whose identity is refused is not.
    if (!outbox->isConnected() && !outbox->refusal().isEmpty())
        return done({Outcome::Refused, message, 0, outbox->refusal()});
    // Registered before it is queued: the peer may fetch the moment it reads the offer.
    HomeState &home = m_home;
    home.outboxes().storeAndQueue(
        message, bytes,
        [&home, offeredPath, address = message.destIP](qint64 stored) {
            if (!offeredPath.isEmpty())
                home.offers().addDownload(offeredPath, address, stored);
        },
        context,
        [message, done = std::move(done)](const ryvo::Result<qint64> &rowId) {
            if (!rowId)
                return done({Outcome::StoreFailed, message});
            done({Outcome::Sent, message, *rowId});
        });
}

} // namespace ryvo
