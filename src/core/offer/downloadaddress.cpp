#include "offer/downloadaddress.h"

namespace ryvo {

QUrl downloadAddress(const QString &peerAddress, const QString &name, quint16 port, bool secure)
{
    // Unreserved characters (RFC 3986) stay as they are; everything else, "/" included, is
    // escaped so the whole name stays one segment.
    const QByteArray segment = QUrl::toPercentEncoding(name);
    const QString text = (secure ? QStringLiteral("https://") : QStringLiteral("http://")) + peerAddress + QLatin1Char(':') + QString::number(port)
        + QLatin1Char('/') + QString::fromLatin1(segment);
    return QUrl(text, QUrl::StrictMode);
}

} // namespace ryvo
