#include "common/orderedjson.h"

#include <QList>

namespace ryvo {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Writes the escape of an ASCII character that JSON does not take as it is, or the character;
// returns where the writing ended. Room for six bytes must be there.
char *putAscii(char *out, char c)
{
    switch (c) {
    case '"': *out++ = '\\'; *out++ = '"'; return out;
    case '\\': *out++ = '\\'; *out++ = '\\'; return out;
    case '\b': *out++ = '\\'; *out++ = 'b'; return out;
    case '\f': *out++ = '\\'; *out++ = 'f'; return out;
    case '\n': *out++ = '\\'; *out++ = 'n'; return out;
    case '\r': *out++ = '\\'; *out++ = 'r'; return out;
    case '\t': *out++ = '\\'; *out++ = 't'; return out;
    default:
        if (static_cast<unsigned char>(c) < 0x20) {
            *out++ = '\\';
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = kHex[static_cast<unsigned char>(c) >> 4];
            *out++ = kHex[c & 0xf];
        } else {
            *out++ = c;
        }
        return out;
    }
}

// Appends `text` as a JSON string, encoded as UTF-8 straight from UTF-16 into `out` (one
// allocation at most, no intermediate copy). A lone surrogate becomes '?', as QString::toUtf8()
// writes it.
void appendQuoted(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    // At most six bytes per UTF-16 unit (an escaped control character; a surrogate pair takes
    // four bytes for two units), and the quotes.
    out.resize(start + text.size() * 6 + 2);
    char *p = out.data() + start;
    *p++ = '"';
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            p = putAscii(p, char(c));
        } else if (c < 0x800) {
            *p++ = char(0xc0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3f));
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            const char32_t code = QChar::surrogateToUcs4(c, units[++i]);
            *p++ = char(0xf0 | (code >> 18));
            *p++ = char(0x80 | ((code >> 12) & 0x3f));
            *p++ = char(0x80 | ((code >> 6) & 0x3f));
            *p++ = char(0x80 | (code & 0x3f));
        } else if (QChar::isSurrogate(c)) {
            *p++ = '?';
        } else {
            *p++ = char(0xe0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3f));
            *p++ = char(0x80 | (c & 0x3f));
        }
    }
    *p++ = '"';
    out.resize(p - out.constData());
}

// The same for UTF-8 text (the literals of the program: keys and fixed values).
void appendQuoted(QByteArray &out, const char *utf8)
{
    const qsizetype length = qsizetype(qstrlen(utf8));
    const qsizetype start = out.size();
    out.resize(start + length * 6 + 2);
    char *p = out.data() + start;
    *p++ = '"';
    for (qsizetype i = 0; i < length; ++i)
        p = putAscii(p, utf8[i]);
    *p++ = '"';
    out.resize(p - out.constData());
}

} // namespace

QByteArray OrderedJson::quote(const QString &text)
{
    QByteArray out;
    appendQuoted(out, text);
    return out;
}

OrderedJson::OrderedJson()
{
    // Most objects the program writes are one short line.
    m_body.reserve(128);
    m_body.append("{}");
}

void OrderedJson::beginMember(const char *key)
{
    m_body.chop(1);
    if (m_body.size() > 1)
        m_body.append(',');
    appendQuoted(m_body, key);
    m_body.append(':');
}

OrderedJson &OrderedJson::add(const char *key, const QString &value)
{
    beginMember(key);
    appendQuoted(m_body, value);
    endMember();
    return *this;
}

OrderedJson &OrderedJson::add(const char *key, const char *value)
{
    beginMember(key);
    appendQuoted(m_body, value);
    endMember();
    return *this;
}

OrderedJson &OrderedJson::add(const char *key, qint64 value)
{
    beginMember(key);
    m_body.append(QByteArray::number(value));
    endMember();
    return *this;
}

OrderedJson &OrderedJson::add(const char *key, bool value)
{
    beginMember(key);
    m_body.append(value ? "true" : "false");
    endMember();
    return *this;
}

OrderedJson &OrderedJson::addNull(const char *key)
{
    beginMember(key);
    m_body.append("null");
    endMember();
    return *this;
}

OrderedJson &OrderedJson::addRaw(const char *key, const QByteArray &json)
{
    beginMember(key);
    m_body.append(json);
    endMember();
    return *this;
}

QByteArray jsonArray(const QList<QByteArray> &values)
{
    qsizetype size = 2;
    for (const QByteArray &value : values)
        size += value.size() + 1;
    QByteArray out;
    out.reserve(size);
    out.append('[');
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out.append(',');
        out.append(values.at(i));
    }
    out.append(']');
    return out;
}

} // namespace ryvo
