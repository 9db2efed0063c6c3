#include "offer/filestreamer.h"

#include "offer/logging.h"
#include "offer/offerconnection.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/sendfile.h>
#else
#include <array>
#endif

namespace ryvo {

namespace {

// The most one sendfile call is asked to move; the kernel moves what the socket buffer takes.
constexpr qint64 kChunkBytes = 4 * 1024 * 1024;
// What one wake-up may send before the event loop gets its turn again, so that one fast client
// cannot starve the other connections and events.
constexpr qint64 kBurstBytes = 16 * 1024 * 1024;

#ifdef MSG_MORE
constexpr int kMoreFlag = MSG_MORE;
#else
constexpr int kMoreFlag = 0;
#endif

// Moves up to `count` bytes of `file` from `*offset` to `socket`; same contract as sendfile(2).
qint64 sendFileChunk(int socket, int file, qint64 *offset, qint64 count)
{
#ifdef Q_OS_LINUX
    off_t position = off_t(*offset);
    const ssize_t sent = ::sendfile(socket, file, &position, size_t(count));
    *offset = qint64(position);
    return sent;
#else
    std::array<char, 256 * 1024> buffer;
    const ssize_t got = ::pread(file, buffer.data(), size_t(std::min<qint64>(count, buffer.size())), off_t(*offset));
    if (got <= 0)
        return got;
    const ssize_t sent = ::send(socket, buffer.data(), size_t(got), 0);
    if (sent > 0)
        *offset += sent;
    return sent;
#endif
}

} // namespace

FileStreamer::FileStreamer(OfferConnection *connection, UniqueFd file, QByteArray header, qint64 first, qint64 length,
                           std::chrono::milliseconds stallTimeout)
    : QObject(connection)
    , m_connection(connection)
    , m_file(std::move(file))
    , m_first(first)
    , m_offset(first)
    , m_end(first + length)
    , m_header(std::move(header))
{
    m_stall.setSingleShot(true);
    m_stall.setInterval(stallTimeout);
    connect(&m_stall, &QTimer::timeout, this, [this] {
        qCDebug(lcOffer) << "client" << m_connection->peerAddress() << "took nothing for"
                         << m_stall.interval() << "ms; closing at byte" << m_offset << "of" << m_end;
        finish(false);
    });
}

FileStreamer::~FileStreamer()
{
    // The notifier must go before the descriptor it watches is closed.
    delete m_writable;
}

void FileStreamer::start()
{
    if (m_connection->isEncrypted()) {
        connect(m_connection, &QSslSocket::encryptedBytesWritten, this, &FileStreamer::pumpEncrypted);
        m_connection->write(m_header);
        m_headerSent = m_header.size();
        m_stall.start();
        pumpEncrypted();
        return;
    }
    // Everything is written on the duplicate, past Qt's write buffer; nothing may be waiting
    // there or bytes would go out of order.
    Q_ASSERT(m_connection->bytesToWrite() == 0);
    // A descriptor of our own: Qt may close its descriptor at any time (the peer hung up), and
    // a notifier left on a closed, reused descriptor number would write into another connection.
    m_out.reset(::fcntl(int(m_connection->socketDescriptor()), F_DUPFD_CLOEXEC, 0));
    if (!m_out.isValid()) {
        qCWarning(lcOffer) << "cannot duplicate the socket of" << m_connection->peerAddress() << std::strerror(errno);
        finish(false);
        return;
    }
    const int flags = ::fcntl(m_out.get(), F_GETFL);
    if (flags < 0 || ::fcntl(m_out.get(), F_SETFL, flags | O_NONBLOCK) < 0) {
        finish(false);
        return;
    }
    m_writable = new QSocketNotifier(qintptr(m_out.get()), QSocketNotifier::Write);
    m_writable->setEnabled(false);
    connect(m_writable, &QSocketNotifier::activated, this, [this] {
        m_writable->setEnabled(false);
        pump();
    });
    m_stall.start();
    pump();
}

void FileStreamer::pump()
{
    qint64 budget = kBurstBytes;
    bool progressed = false;
    while (budget > 0) {
        qint64 sent = 0;
        if (m_headerSent < m_header.size()) {
            // MSG_MORE lets the headers share a segment with the start of the body.
            sent = ::send(m_out.get(), m_header.constData() + m_headerSent,
                          size_t(m_header.size() - m_headerSent), kMoreFlag);
            if (sent > 0)
                m_headerSent += sent;
        } else {
            sent = sendFileChunk(m_out.get(), m_file.get(), &m_offset, std::min(kChunkBytes, m_end - m_offset));
            if (sent == 0) {
                qCWarning(lcOffer) << "offered file shrank while it was sent; closing at byte" << m_offset
                                   << "of" << m_end;
                finish(false);
                return;
            }
        }
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            qCDebug(lcOffer) << "sending to" << m_connection->peerAddress() << "failed:" << std::strerror(errno);
            finish(false);
            return;
        }
        progressed = true;
        budget -= sent;
        if (m_headerSent == m_header.size() && m_offset >= m_end) {
            finish(true);
            return;
        }
    }
    if (progressed) {
        m_stall.start();
        m_connection->noteActivity();
        emit bodyProgressed(bodyBytesSent());
    }
    m_writable->setEnabled(true);
}

void FileStreamer::pumpEncrypted()
{
    if (m_done)
        return;
    m_stall.start();
    m_connection->noteActivity();
    qint64 budget = kBurstBytes;
    while (budget > 0 && m_offset < m_end
           && m_connection->bytesToWrite() + m_connection->encryptedBytesToWrite() < kSecureQueueBytes) {
        const qint64 want = std::min(kSecureChunkBytes, m_end - m_offset);
        if (m_chunk.size() < want)
            m_chunk.resize(want);
        const ssize_t got = ::pread(m_file.get(), m_chunk.data(), size_t(want), off_t(m_offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                qCWarning(lcOffer) << "offered file shrank while it was sent; closing at byte" << m_offset << "of" << m_end;
            else
                qCWarning(lcOffer) << "cannot read the offered file at byte" << m_offset << std::strerror(errno);
            finish(false);
            return;
        }
        if (m_connection->write(m_chunk.constData(), got) != got) {
            qCDebug(lcOffer) << "sending to" << m_connection->peerAddress() << "failed:" << m_connection->errorString();
            finish(false);
            return;
        }
        m_offset += got;
        budget -= got;
    }
    if (m_offset >= m_end) {
        finish(true);
        return;
    }
    if (budget < kBurstBytes)
        emit bodyProgressed(bodyBytesSent());
}

void FileStreamer::finish(bool complete)
{
    if (m_done)
        return;
    m_done = true;
    m_chunk = QByteArray();
    m_stall.stop();
    delete m_writable;
    m_writable = nullptr;
    m_out.reset();
    m_file.reset();
    emit finished(complete);
    // Qt's descriptor is now the last one; the connection ends the answer on it.
    m_connection->finish(complete);
}

} // namespace ryvo
