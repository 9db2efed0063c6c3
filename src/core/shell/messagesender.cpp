#include "shell/messagesender.h"

#include "shell/homestate.h"
#include "shell/tools.h"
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
    const QString baseName = QFileInfo(path).fileName();
    const std::optional<quint64> ticket = m_client.sendData(wire::fileOffer(baseName));
    return storeAndReport(Message::sent(peer.ipAddress, QString::fromLatin1(Message::kFileOfferType), baseName),
                          path, ticket);
}

MessageSender::Result MessageSender::storeAndReport(const Message &message, const QString &offeredPath,
                                                    std::optional<quint64> ticket)
{
    if (m_client.connectState() != TCPClient::kConnected)
        return {Outcome::NotConnected, message};
    const ryvo::Result<qint64> rowId = m_home.storeSent(message);
    if (!rowId)
        return {Outcome::StoreFailed, message, 0, ticket};
    if (!Tools::isPhone())
        m_home.pageCallback(QStringLiteral("newMessage"), QString(), message.destIP);
    if (!offeredPath.isEmpty())
        m_home.pageCallback(QStringLiteral("addDownload"), offeredPath, message.destIP);
    return {Outcome::Sent, message, *rowId, ticket};
}

} // namespace ryvo
