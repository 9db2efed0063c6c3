#include "shell/messagesender.h"

#include "store/chatdb.h"
#include "transport/tcpclient.h"
#include "transport/wireformat.h"

#include <QDateTime>
#include <QFileInfo>

namespace ryvo {

MessageSender::MessageSender(TCPClient &client, chatDB &store, PageCallback pageCallback, bool isPhone)
    : m_client(client)
    , m_store(store)
    , m_pageCallback(std::move(pageCallback))
    , m_isPhone(isPhone)
{
}

MessageSender::Result MessageSender::sendText(const DeviceInfo &peer, const QString &text)
{
    Message message;
    if (text.isEmpty())
        return {Outcome::Empty, message};

    m_client.sendData(wire::textMessage(text));

    message.content = text;
    message.type = QString::fromLatin1(Message::kTextType);
    message.status = QStringLiteral("0");
    message.destIP = peer.ipAddress;
    message.datetime = dateTimeText(QDateTime::currentDateTime());
    return storeAndReport(message, QString());
}

MessageSender::Result MessageSender::sendFile(const DeviceInfo &peer, const QString &path)
{
    const QString baseName = QFileInfo(path).fileName();
    m_client.sendData(wire::fileOffer(baseName));

    Message message;
    message.content = baseName;
    message.type = QString::fromLatin1(Message::kFileOfferType);
    message.status = QStringLiteral("0");
    message.destIP = peer.ipAddress;
    message.datetime = dateTimeText(QDateTime::currentDateTime());
    return storeAndReport(message, path);
}

MessageSender::Result MessageSender::storeAndReport(Message message, const QString &offeredPath)
{
    if (m_client.connectState() != TCPClient::kConnected)
        return {Outcome::NotConnected, message};
    if (!m_store.insertMessage(message))
        return {Outcome::StoreFailed, message};
    if (!m_isPhone)
        m_pageCallback(QStringLiteral("newMessage"), QString(), message.destIP);
    if (!offeredPath.isEmpty())
        m_pageCallback(QStringLiteral("addDownload"), offeredPath, message.destIP);
    return {Outcome::Sent, message};
}

} // namespace ryvo
