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
    return OrderedJson().add("type", 0).add("content", "OK").toJson();
}

} // namespace ryvo::wire
