/*
 * Tests bytes against explicit ASCII ranges and a fixed set of punctuation, independent of the
 * locale; isToken() stops at the first byte that fails.
 */
#include "common/httptoken.h"

namespace ryvo {

bool isTokenChar(char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

} // namespace ryvo
