#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace ryvo::test {

// A misbehaving file offer server for the downloader's and the pages' tests: answers every
// request with the bytes it is given, then closes the connection or, with `stall`, keeps it open
// and sends nothing more. Keeps the heads of the requests it received.
class FakePeer : public QObject
{
    Q_OBJECT

public:
    FakePeer(QByteArray answer, bool stall, QObject *parent = nullptr);

    bool listen(quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    const QByteArrayList &requests() const { return m_requests; }
    // Writes more bytes on every connection still open (one that stalls after its answer).
    void send(const QByteArray &bytes);
    // Closes the listening socket and every connection.
    void close();

private:
    void onNewConnection();

    QTcpServer m_server;
    QByteArray m_answer;
    bool m_stall;
    QByteArrayList m_requests;
    QList<QPointer<QTcpSocket>> m_connections;
};

} // namespace ryvo::test
