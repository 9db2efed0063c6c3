/*
 * Binds port 0 on loopback so that the system picks an unused port, and releases it when the local
 * socket goes out of scope. A failed bind aborts through qFatal.
 */
#include "support/freeport.h"

#include <QTcpServer>
#include <QUdpSocket>

namespace ryvo::test {

quint16 freeTcpPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        qFatal("cannot find a free TCP port: %s", qPrintable(server.errorString()));
    return server.serverPort();
}

quint16 freeUdpPort()
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::LocalHost, 0))
        qFatal("cannot find a free UDP port: %s", qPrintable(socket.errorString()));
    return socket.localPort();
}

} // namespace ryvo::test
