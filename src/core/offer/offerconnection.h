#pragma once

#include <QByteArray>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>

namespace ryvo {

// One client connection of the file offer server, created by its TCP server for each accepted
// socket and parented to it. QAbstractHttpServer parses the request; this class adds what the
// parser leaves out: the raw request target (QUrl would already have altered it), a bound on
// the request's size (a larger one is answered 400 and closed) and a deadline for the request
// to arrive. A request the parser rejects is closed by the parser. One request is answered per
// connection; the HTTP server deletes the socket once it is disconnected.
class OfferConnection : public QTcpSocket
{
    Q_OBJECT

public:
    // A request larger than this is refused; it also bounds the socket's read buffer.
    static constexpr qint64 kMaxRequestBytes = 64 * 1024;

    OfferConnection(std::chrono::milliseconds requestTimeout, QObject *parent);

    bool adopt(qintptr descriptor);

    // The target of the request line exactly as sent (still percent-encoded); empty when the
    // request line was not understood.
    QByteArray requestTarget() const { return m_target; }

    // The request has been handed to the server: no further requests are read from this
    // connection. `closeWithin` limits how long writing the answer and closing may take; pass
    // zero when another object takes charge of the rest of the connection.
    void beginAnswer(std::chrono::milliseconds closeWithin);

private:
    void onReadyRead();
    void refuse();
    void onDeadline();

    QTimer m_deadline;
    QByteArray m_requestLine;
    QByteArray m_target;
    qint64 m_received = 0;
    bool m_lineComplete = false;
    bool m_answering = false;
};

} // namespace ryvo
