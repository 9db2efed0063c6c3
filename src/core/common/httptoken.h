#pragma once

#include <QByteArrayView>

namespace ryvo {

// RFC 9110 token characters, the alphabet of methods and header names, for the request parser
// of the file server and the response parser of the downloader alike.
bool isTokenChar(char c);
// A token: one or more token characters.
bool isToken(QByteArrayView text);

} // namespace ryvo
