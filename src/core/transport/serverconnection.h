#pragma once

#include "transport/jsonobjectframer.h"
#include "transport/tcpserver.h"

#include <QObject>
#include <QString>

class QTcpSocket;

namespace ryvo {

// Serves one accepted connection of the message server until the peer ends it, then deletes
// itself. Each complete JSON object read from the connection is decoded as UTF-8, handed to the
// server's callback and, when the callback takes it, acknowledged; anything else is dropped
// with a console line and the connection is kept. Never closes the connection on its own.
class ServerConnection : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of `socket`.
    ServerConnection(QTcpSocket *socket, TCPServer::DataCallback callback, QObject *parent);

private:
    void onReadyRead();
    void onDisconnected();
    void handleMessage(const QByteArray &bytes);

    QTcpSocket *m_socket;
    TCPServer::DataCallback m_callback;
    JsonObjectFramer m_framer;
    QString m_peer;        // address:port, for console lines
    QString m_peerAddress; // dotted IPv4, for the callback
};

} // namespace ryvo
