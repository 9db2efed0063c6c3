/*
 * Builds and reads the JSON messages that peers exchange. Writers pass their keys through
 * OrderedJson in a fixed order, and messages without variable parts are built once and kept in
 * local statics, so a request can be recognised by comparing bytes. Readers check shape and limits
 * before they return anything, and give a failure or an empty optional instead of part of a
 * message. Chat messages take a path of their own: ChatReader walks the text once with a single
 * position and accepts an object only if its values are all strings.
 */
#include "transport/wireformat.h"

#include "common/ipv4.h"
#include "common/orderedjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace ryvo::wire {

QByteArray textMessage(const QString &text)
{
    // The type goes in as the text "1", not as a number, because readChatMessage() accepts string
    // values only.
    return OrderedJson().add("content", text).add("name", QString()).add("type", "1").toJson();
}

QByteArray fileOffer(const QString &baseName)
{
    return OrderedJson().add("content", baseName).add("type", "2").toJson();
}

QByteArray acknowledgement()
{
    // Made once: every acknowledgement read is compared with it.
    static const QByteArray bytes = OrderedJson().add("type", 0).add("content", "OK").toJson();
    return bytes;
}

QString newMessageId()
{
    std::array<quint32, 4> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    QString id;
    // Each word is padded with zeros to eight digits, so the id has 4 × 8 = 32 characters whatever
    // the values: 0x2a becomes "0000002a". Without the padding isMessageId() would refuse ids that
    // contain a small word.
    for (const quint32 word : random)
        id += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    return id;
}

// Uppercase digits are refused. What passes is plain ASCII without quotes or backslashes, so
// withMessageId() can put it into JSON without escaping and convert it with toLatin1() without
// loss.
bool isMessageId(QStringView text)
{
    if (text.size() != 32)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

QByteArray withMessageId(const QByteArray &message, const QString &id)
{
    // A message that does not end an object, or an id of another form, leaves the message
    // unchanged; the caller gets no error.
    if (!message.endsWith('}') || !isMessageId(id))
        return message;
    // The closing brace is cut off and written again after the new key: {"type":"2"} becomes
    // {"type":"2","id":"…"}. The leading comma relies on the object having at least one key
    // already.
    return message.chopped(1) + R"(,"id":")" + id.toLatin1() + R"("})";
}

QByteArray nameRequest()
{
    static const QByteArray bytes = OrderedJson().add("request", "deviceName").toJson();
    return bytes;
}

bool isNameRequest(const QByteArray &bytes)
{
    // Only this program's own copies send it, always as nameRequest() writes it.
    return bytes == nameRequest();
}

QByteArray peerAddressesRequest()
{
    static const QByteArray bytes = OrderedJson().add("request", "peerAddresses").toJson();
    return bytes;
}

bool isPeerAddressesRequest(const QByteArray &bytes)
{
    // The comparison is byte for byte: the same JSON with an added space does not count as a
    // request.
    return bytes == peerAddressesRequest();
}

QByteArray peerAddressesAnswer(const QStringList &addresses)
{
    QJsonArray list;
    // Of 70 addresses the first 64 are sent. Without the cut, readPeerAddresses() would refuse the
    // list whole and the asker would learn none.
    for (const QString &address : addresses.mid(0, kMaxPeerAddresses))
        list.append(address);
    // The array is JSON text already, so it goes in through addRaw(), and the compact form adds no
    // line breaks or indentation.
    return OrderedJson()
        .add("type", kPeerAddressesType)
        .addRaw("addresses", QJsonDocument(list).toJson(QJsonDocument::Compact))
        .toJson();
}

Result<QStringList> readPeerAddresses(const TypedObject &answer)
{
    if (answer.type != QLatin1String(kPeerAddressesType))
        return failure(QStringLiteral("not an answer with the peers' addresses"));
    const QJsonValue value = answer.object.value(QStringLiteral("addresses"));
    if (!value.isArray())
        return failure(QStringLiteral("the answer has no \"addresses\" list"));
    const QJsonArray list = value.toArray();
    // The limit applies before repeats are removed: 65 copies of one address are refused too.
    if (list.size() > kMaxPeerAddresses)
        return failure(QStringLiteral("the answer lists %1 addresses, more than %2").arg(list.size()).arg(kMaxPeerAddresses));
    QStringList addresses;
    for (const QJsonValue &entry : list) {
        if (!entry.isString())
            return failure(QStringLiteral("the answer lists something that is not a text"));
        const QString address = entry.toString();
        // One bad entry fails the whole answer, so a caller never works with a partly checked
        // list.
        if (const Result<void> host = checkHostIPv4(address); !host)
            return failure(host.error());
        // The first occurrence keeps its place. The linear search stays cheap because the list has
        // at most kMaxPeerAddresses entries.
        if (!addresses.contains(address))
            addresses.append(address);
    }
    return addresses;
}

QByteArray seenNotice(const QStringList &ids)
{
    QJsonArray list;
    // Of 130 ids the last 30 are left out, and the caller is not told.
    for (const QString &id : ids.mid(0, kMaxSeenIds))
        list.append(id);
    return OrderedJson().add("type", kSeenType).addRaw("ids", QJsonDocument(list).toJson(QJsonDocument::Compact)).toJson();
}

std::optional<QStringList> readSeenNotice(const QByteArray &bytes)
{
    // Cheap refusal first: every chat message on the secure channel passes here.
    if (!bytes.contains(R"("seen")"))
        return std::nullopt;
    // The byte search above can also match a chat message, such as one whose content is exactly
    // "seen"; the parsed "type" decides.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // An object with "content" is left to be read as a chat message, even if its type is "seen".
    if (object.value(QStringLiteral("type")) != QLatin1String(kSeenType) || object.contains(QStringLiteral("content")))
        return std::nullopt;
    const QJsonValue value = object.value(QStringLiteral("ids"));
    if (!value.isArray() || value.toArray().size() > kMaxSeenIds)
        return std::nullopt;
    QStringList ids;
    for (const QJsonValue &entry : value.toArray()) {
        if (!entry.isString() || !isMessageId(entry.toString()))
            return std::nullopt;
        if (!ids.contains(entry.toString()))
            ids.append(entry.toString());
    }
    return ids;
}

QByteArray seenAnswer()
{
    static const QByteArray bytes = OrderedJson().add("type", kSeenAnswerType).toJson();
    return bytes;
}

namespace {

// These four characters are all that JSON allows between tokens. QChar::isSpace() would also
// accept others, such as the no-break space, which a JSON parser refuses.
bool isJsonWhitespace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Takes both cases, as JSON escapes may use either: 'f' and 'F' both give 15. Any other character
// gives -1.
int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// One pass over the object's text; each step fails the read when the text is not as senders
// write it.
class ChatReader
{
public:
    explicit ChatReader(QStringView text)
        : m_text(text)
    {
    }

    // Reads from m_at, which is not set back, so one reader serves for one call. An empty object
    // and a comma before the closing brace both fail, because a key must follow each time the loop
    // starts.
    std::optional<ChatMessage> read()
    {
        skipWhitespace();
        if (!take(u'{'))
            return std::nullopt;
        std::optional<QString> type;
        std::optional<QString> content;
        std::optional<QString> id;
        for (;;) {
            skipWhitespace();
            std::optional<QString> key = string();
            skipWhitespace();
            if (!key || !take(u':'))
                return std::nullopt;
            skipWhitespace();
            std::optional<QString> value = string();
            if (!value)
                return std::nullopt;
            // Another key, such as "name", gives a null pointer here: its value must still be a
            // valid string, but it is then dropped.
            std::optional<QString> *kept = *key == u"type"      ? &type
                                           : *key == u"content" ? &content
                                           : *key == u"id"      ? &id
                                                                : nullptr;
            if (kept) {
                if (kept->has_value())
                    return std::nullopt;
                *kept = std::move(value);
            }
            skipWhitespace();
            if (take(u'}'))
                break;
            if (!take(u','))
                return std::nullopt;
        }
        skipWhitespace();
        // Text left after the closing brace fails the read, as does a missing "type" or "content".
        if (m_at != m_text.size() || !type || !content)
            return std::nullopt;
        // The id is passed on as it came, without a check by isMessageId(). A missing id and an
        // empty one look the same to the caller.
        return ChatMessage{std::move(*type), std::move(*content), id.value_or(QString())};
    }

private:
    void skipWhitespace()
    {
        while (m_at < m_text.size() && isJsonWhitespace(m_text[m_at]))
            ++m_at;
    }

    bool take(char16_t c)
    {
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    // Four hex digits after "\u"; -1 when they are not.
    int codeUnit()
    {
        // Checked before indexing, so a text that ends inside an escape is refused and not read
        // past its end.
        if (m_at + 4 > m_text.size())
            return -1;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(m_text[m_at + i]);
            if (digit < 0)
                return -1;
            // For "00e9" the value goes 0, 0, 14, then 14 × 16 + 9 = 233, which is é.
            unit = unit * 16 + digit;
        }
        m_at += 4;
        return unit;
    }

    // Reads one quoted string in two stages. The first loop only looks for the closing quote; at
    // the first character that needs care it stops without consuming it, and the second loop goes
    // on from there, appending to a copy of the part already passed.
    std::optional<QString> string()
    {
        if (!take(u'"'))
            return std::nullopt;
        const qsizetype start = m_at;
        // Most texts have no escape: they are taken as one piece.
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at];
            if (c == u'"') {
                const QStringView piece = m_text.sliced(start, m_at - start);
                ++m_at;
                return piece.toString();
            }
            if (c == u'\\' || c.unicode() < 0x20 || c.isSurrogate())
                break;
            ++m_at;
        }
        QString out = m_text.sliced(start, m_at - start).toString();
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (c == u'"')
                return out;
            if (c.unicode() < 0x20)
                return std::nullopt;
            // An unescaped surrogate must come as a high and low pair; both units are taken
            // together.
            if (c.isHighSurrogate()) {
                if (m_at >= m_text.size() || !m_text[m_at].isLowSurrogate())
                    return std::nullopt;
                out.append(c).append(m_text[m_at++]);
                continue;
            }
            if (c.isSurrogate())
                return std::nullopt;
            if (c != u'\\') {
                out.append(c);
                continue;
            }
            if (m_at >= m_text.size())
                return std::nullopt;
            switch (m_text[m_at++].unicode()) {
            case u'"': out.append(u'"'); break;
            case u'\\': out.append(u'\\'); break;
            case u'/': out.append(u'/'); break;
            case u'b': out.append(u'\b'); break;
            case u'f': out.append(u'\f'); break;
            case u'n': out.append(u'\n'); break;
            case u'r': out.append(u'\r'); break;
            case u't': out.append(u'\t'); break;
            case u'u': {
                const int unit = codeUnit();
                if (unit < 0)
                    return std::nullopt;
                // A low surrogate may only come second, so one that starts an escape is refused.
                if (QChar::isLowSurrogate(char16_t(unit)))
                    return std::nullopt;
                if (QChar::isHighSurrogate(char16_t(unit))) {
                    if (!take(u'\\') || !take(u'u'))
                        return std::nullopt;
                    const int low = codeUnit();
                    if (low < 0 || !QChar::isLowSurrogate(char16_t(low)))
                        return std::nullopt;
                    out.append(QChar(char16_t(unit))).append(QChar(char16_t(low)));
                } else {
                    out.append(QChar(char16_t(unit)));
                }
                break;
            }
            default:
                return std::nullopt;
            }
        }
        // The text ended before a closing quote.
        return std::nullopt;
    }

    // A view, not a copy: the text must outlive the reader. The strings in the result own their
    // characters.
    QStringView m_text;
    // Index of the next unread character; it never passes m_text.size().
    qsizetype m_at = 0;
};

} // namespace

std::optional<ChatMessage> readChatMessage(QStringView text)
{
    return ChatReader(text).read();
}

} // namespace ryvo::wire
