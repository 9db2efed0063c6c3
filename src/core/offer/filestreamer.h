#pragma once

#include "offer/uniquefd.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>

class QSocketNotifier;
class QTcpSocket;

namespace ryvo {

// Sends one 200 answer, headers then the file's bytes, on a connection whose request has been
// read, and closes the connection afterwards. The body goes from the file to the socket with
// sendfile(2) on a duplicate of the socket's descriptor, so no byte of the file passes through
// this process's memory and Qt's write buffer is bypassed. When the socket is full the streamer
// waits for it to become writable again; a client that takes nothing for `stallTimeout` is
// disconnected. Lives as a child of the socket, so it ends when the socket is deleted.
class FileStreamer : public QObject
{
    Q_OBJECT

public:
    FileStreamer(QTcpSocket *socket, UniqueFd file, qint64 size, std::chrono::milliseconds stallTimeout);
    ~FileStreamer() override;

    void start();

private:
    void pump();
    void finish(bool complete);

    QTcpSocket *m_socket;
    UniqueFd m_file;
    UniqueFd m_out;
    qint64 m_size;
    qint64 m_offset = 0;
    QByteArray m_header;
    qsizetype m_headerSent = 0;
    QSocketNotifier *m_writable = nullptr;
    QTimer m_stall;
};

} // namespace ryvo
