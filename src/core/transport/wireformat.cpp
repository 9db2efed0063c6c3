#include "transport/wireformat.h"

#include "common/orderedjson.h"

namespace ryvo::wire {

QByteArray textMessage(const QString &text)
{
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

} // namespace ryvo::wire
