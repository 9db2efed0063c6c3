#pragma once

#include <QByteArray>
#include <QString>

namespace ryvo {

// Builds one compact JSON object with its keys in the order they are added.
// QJsonObject sorts its keys, but the wire formats and the headless output fix their key order.
// Strings use the standard escapes; characters outside ASCII are written unescaped as UTF-8.
//
// The object is written into one buffer as the members are added, always closed, so toJson()
// shares that buffer instead of copying it.
class OrderedJson
{
public:
    OrderedJson();

    OrderedJson &add(const char *key, const QString &value);
    OrderedJson &add(const char *key, const char *value);
    OrderedJson &add(const char *key, qint64 value);
    OrderedJson &add(const char *key, int value) { return add(key, qint64(value)); }
    OrderedJson &add(const char *key, bool value);
    OrderedJson &addNull(const char *key);
    // `json` must already be one valid JSON value (an array or object built elsewhere).
    OrderedJson &addRaw(const char *key, const QByteArray &json);

    QByteArray toJson() const { return m_body; }

    static QByteArray quote(const QString &text);

private:
    // Opens the next member: the closing brace comes off, the key and the colon go on; the caller
    // appends the value and then endMember().
    void beginMember(const char *key);
    void endMember() { m_body.append('}'); }

    QByteArray m_body; // the object so far, closed
};

// Joins already encoded JSON values into one array.
QByteArray jsonArray(const QList<QByteArray> &values);

} // namespace ryvo
