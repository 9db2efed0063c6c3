#include "shell/messagesender.h"

#include "common/basename.h"
#include "shell/homestate.h"
#include "transport/tcpclient.h"
#include "transport/wireformat.h"

#include <QFileInfo>

namespace ryvo {

MessageSender::MessageSender(TCPClient &client, HomeState &home)
    : m_client(client)
    , m_home(home)
{
}

MessageSender::Result MessageSender::sendText(const DeviceInfo &peer, const QString &text)
{
    if (text.isEmpty())
        return {Outcome::Empty, Message()};
    const std::optional<quint64> ticket = m_client.sendData(wire::textMessage(text));
    return storeAndReport(Message::sent(peer.ipAddress, QString::fromLatin1(Message::kTextType), text), QString(),
                          ticket);
}

MessageSender::Result MessageSender::sendFile(const DeviceInfo &peer, const QString &path)
{
    // Checked again here: the file may have gone while the front waited for the connection.
    if (std::optional<Result> refused = refusedFile(path))
        return *refused;
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    const QString name = baseName(fullPath);
    const std::optional<quint64> ticket = m_client.sendData(wire::fileOffer(name));
    return storeAndReport(Message::sent(peer.ipAddress, QString::fromLatin1(Message::kFileOfferType), name), fullPath,
                          ticket);
}

std::optional<MessageSender::Result> MessageSender::refusedFile(const QString &path)
{
    const QFileInfo file(path);
    // A folder, a device or a FIFO could not be served by the offer server, and a path that names
    // nothing would be refused to the peer: neither is announced.
    if (file.isFile() && file.isReadable())
        return std::nullopt;
    const Outcome outcome = file.isFile() ? Outcome::NotReadable : Outcome::NotRegularFile;
    return Result{outcome, Message(), 0, {}, QStringLiteral("not a readable regular file: ") + path};
}

MessageSender::Result MessageSender::storeAndReport(const Message &message, const QString &offeredPath,
                                                    std::optional<quint64> ticket)
{
    if (m_client.connectState() != TCPClient::kConnected)
        return {Outcome::NotConnected, message};
    const ryvo::Result<qint64> rowId = m_home.storeSent(message);
    if (!rowId)
        return {Outcome::StoreFailed, message, 0, ticket};
    if (!offeredPath.isEmpty())
        m_home.addDownload(offeredPath, message.destIP, *rowId);
    return {Outcome::Sent, message, *rowId, ticket};
}

} // namespace ryvo
