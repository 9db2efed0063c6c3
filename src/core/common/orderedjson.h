#pragma once

#include <QByteArray>
#include <QString>

namespace ryvo {

// Builds one compact JSON object with its keys in the order they are added.
// QJsonObject sorts its keys, but the wire formats and the headless output fix their key order.
// Strings use the standard escapes; characters outside ASCII are written unescaped as UTF-8.
class OrderedJson
{
public:
    OrderedJson &add(const char *key, const QString &value);
    OrderedJson &add(const char *key, const char *value);
    OrderedJson &add(const char *key, qint64 value);
    OrderedJson &add(const char *key, int value) { return add(key, qint64(value)); }
    OrderedJson &add(const char *key, bool value);
    OrderedJson &addNull(const char *key);
    // `json` must already be one valid JSON value (an array or object built elsewhere).
    OrderedJson &addRaw(const char *key, const QByteArray &json);

    QByteArray toJson() const;

    static QByteArray quote(const QString &text);

private:
    void beginMember(const char *key);

    QByteArray m_body;
};

// Joins already encoded JSON values into one array.
QByteArray jsonArray(const QList<QByteArray> &values);

} // namespace ryvo
