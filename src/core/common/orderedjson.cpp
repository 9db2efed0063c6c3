/*
 * Writes JSON text directly into a byte buffer, so members keep the order of the calls. Each add
 * goes through beginMember() for the separator and key and then appends its encoded value;
 * toJson() puts the braces around the result. Repeated keys are not detected.
 */
#include "common/orderedjson.h"

#include <QList>

namespace ryvo {

QByteArray OrderedJson::quote(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out.append('"');
    for (const char c : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters; as unsigned they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out.append("\\u00");
                out.append(hex[u >> 4]);
                out.append(hex[u & 0xf]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
    return out;
}

void OrderedJson::beginMember(const char *key)
{
    // A non-empty body means a member came before, so only the first goes without a comma.
    if (!m_body.isEmpty())
        m_body.append(',');
    m_body.append(quote(QString::fromUtf8(key)));
    m_body.append(':');
}

OrderedJson &OrderedJson::add(const char *key, const QString &value)
{
    beginMember(key);
    m_body.append(quote(value));
    return *this;
}

// Without this overload a string literal would convert to bool and be written as true.
OrderedJson &OrderedJson::add(const char *key, const char *value)
{
    return add(key, QString::fromUtf8(value));
}

OrderedJson &OrderedJson::add(const char *key, qint64 value)
{
    beginMember(key);
    m_body.append(QByteArray::number(value));
    return *this;
}

OrderedJson &OrderedJson::add(const char *key, bool value)
{
    beginMember(key);
    m_body.append(value ? "true" : "false");
    return *this;
}

OrderedJson &OrderedJson::addNull(const char *key)
{
    beginMember(key);
    m_body.append("null");
    return *this;
}

OrderedJson &OrderedJson::addRaw(const char *key, const QByteArray &json)
{
    beginMember(key);
    m_body.append(json);
    return *this;
}

QByteArray OrderedJson::toJson() const
{
    // The body stays untouched, so more members can follow; with none the result is {}.
    return '{' + m_body + '}';
}

QByteArray jsonArray(const QList<QByteArray> &values)
{
    QByteArray out("[");
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out.append(',');
        out.append(values.at(i));
    }
    out.append(']');
    return out;
}

} // namespace ryvo
