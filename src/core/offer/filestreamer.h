#pragma once

#include "offer/uniquefd.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>

class QSocketNotifier;

namespace ryvo {

class OfferConnection;

// Sends one 200 or 206 answer, `header` then `length` bytes of the file from `first`, on a connection whose request has been
// read, and then has the connection finish the answer (OfferConnection::finish). The body goes from the file to the socket with
// sendfile(2) on a duplicate of the socket's descriptor, so no byte of the file passes through
// this process's memory and Qt's write buffer is bypassed. When the socket is full the streamer
// waits for it to become writable again; a client that takes nothing for `stallTimeout` is
// cut. A client that hangs up makes the send fail with EPIPE: the program ignores SIGPIPE (main),
// as sendfile(2) has no flag to suppress it. Lives as a child of the connection, so it ends
// when the connection is deleted.
//
// On an encrypted connection the bytes must pass through the TLS layer in this process: the file
// is read in large pieces (kSecureChunkBytes) and written to the socket while less than
// kSecureQueueBytes waits in it, plain or encrypted. Qt's TLS backend keeps its own buffers
// between OpenSSL and the socket, so kernel TLS and SSL_sendfile cannot be reached from it.
class FileStreamer : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kSecureChunkBytes = 1024 * 1024;
    static constexpr qint64 kSecureQueueBytes = 4 * 1024 * 1024;

    FileStreamer(OfferConnection *connection, UniqueFd file, QByteArray header, qint64 first, qint64 length,
                 std::chrono::milliseconds stallTimeout);
    ~FileStreamer() override;

    void start();
    // The bytes of the body handed to the system so far (all of them once finished whole).
    qint64 bodyBytesSent() const { return m_offset - m_first; }

signals:
    // The answer ended: every byte of it was handed to the system (`complete`), or it was cut.
    void finished(bool complete);
    // More of the body was handed to the system (not emitted for the last bytes: finished()).
    void bodyProgressed(qint64 bodyBytesSent);

private:
    void pump();
    void pumpEncrypted();
    void finish(bool complete);

    OfferConnection *m_connection;
    UniqueFd m_file;
    UniqueFd m_out;
    qint64 m_first;
    qint64 m_offset;
    qint64 m_end;
    QByteArray m_header;
    qsizetype m_headerSent = 0;
    QSocketNotifier *m_writable = nullptr;
    QTimer m_stall;
    QByteArray m_chunk; // the piece of the file read for the encryption
    bool m_done = false;
};

} // namespace ryvo
