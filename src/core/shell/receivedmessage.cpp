#include "shell/receivedmessage.h"

#include "common/typedobject.h"
#include "transport/wireformat.h"

#include <QJsonValue>

namespace ryvo {

Result<Message> readReceivedMessage(const QString &address, const QString &text)
{
    // Messages as senders write them are read in one pass; anything else goes to the full JSON
    // parser, which takes what JSON allows and says what is wrong with the rest.
    if (std::optional<wire::ChatMessage> chat = wire::readChatMessage(text)) {
        Message message = Message::received(address, chat->type, chat->content);
        message.receivedId = chat->id;
        return message;
    }
    const Result<TypedObject> received = readTypedObject(text);
    if (!received)
        return failure(received.error());
    const QJsonValue content = received->object.value(QStringLiteral("content"));
    if (!content.isString())
        return failure(QStringLiteral("\"content\" is missing or not a text"));
    Message message = Message::received(address, received->type, content.toString());
    message.receivedId = received->object.value(QStringLiteral("id")).toString();
    return message;
}

} // namespace ryvo
