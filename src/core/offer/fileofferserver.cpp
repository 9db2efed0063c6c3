/*
 * Serves offered files over HTTP on a plain port and, if started, a secure one. Both acceptors
 * pass each accepted descriptor to serve(), which wraps it in an OfferConnection whose requests
 * arrive in reponsefile(). There the download handler decides on the status, and the answer is
 * either written at once or, for a file's contents, handed to a FileStreamer. The streamer's
 * signals drive the progress reports and, at the end, the record of served ranges from which
 * fileServed is emitted.
 */
#include "offer/fileofferserver.h"

#include "common/console.h"
#include "offer/answerhead.h"
#include "offer/filestreamer.h"
#include "offer/logging.h"
#include "offer/offerconnection.h"

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace ryvo {

namespace {

// The refusals, in the bytes Qt's HTTP server used to write for them.
constexpr char kForbidden[] = "HTTP/1.1 403 Forbidden\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
constexpr char kNotFound[] = "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

} // namespace

FileOfferServer::FileOfferServer(const ListDownloads &downloads, quint16 port, QHostAddress address, QObject *parent)
    : QObject(parent)
    , m_handler(downloads)
    , m_port(port)
    , m_address(std::move(address))
{
}

FileOfferServer::~FileOfferServer() = default;

// Calling this again while the server is listening does nothing and returns true.
bool FileOfferServer::startHttpServer()
{
    if (m_acceptor)
        return true;
    m_acceptor = std::make_unique<ConnectionAcceptor>(QStringLiteral("file offer server"), m_limits);
    m_acceptor->setPauseWaiter(m_pauseWaiter);
    const Result<void> listening = m_acceptor->listen(m_address, m_port, [this](int descriptor) { return serve(descriptor, false); });
    if (!listening) {
        // Dropping the acceptor makes serverPort() return 0 and lets a later call try again
        // instead of taking the early return above.
        m_acceptor.reset();
        console(QStringLiteral("file offer server cannot listen on port %1: %2").arg(m_port).arg(listening.error()));
        return false;
    }
    // Prints the port the acceptor reports rather than the one asked for.
    console(QString::number(m_acceptor->serverPort()));
    return true;
}

bool FileOfferServer::startSecureServer(quint16 port, TlsSettings configuration, OfferConnection::AcceptPeer acceptPeer)
{
    if (m_secureAcceptor)
        return true;
    // Both are stored before listening starts, because serve() reads them for each secure
    // connection.
    m_tls = std::move(configuration);
    m_acceptPeer = std::move(acceptPeer);
    // The plain port keeps its share of the descriptors; the secure one takes half as much.
    AcceptLimits limits = m_limits;
    limits.descriptorShare *= 2;
    m_secureAcceptor = std::make_unique<ConnectionAcceptor>(QStringLiteral("secure file offer server"), limits);
    m_secureAcceptor->setPauseWaiter(m_pauseWaiter);
    const Result<void> listening =
        m_secureAcceptor->listen(m_address, port, [this](int descriptor) { return serve(descriptor, true); });
    if (!listening) {
        m_secureAcceptor.reset();
        console(QStringLiteral("secure file offer server cannot listen on port %1: %2").arg(port).arg(listening.error()));
        return false;
    }
    console(QStringLiteral("secure file offer server listening on port %1").arg(m_secureAcceptor->serverPort()));
    return true;
}

quint16 FileOfferServer::securePort() const
{
    return m_secureAcceptor ? m_secureAcceptor->serverPort() : 0;
}

quint16 FileOfferServer::serverPort() const
{
    return m_acceptor ? m_acceptor->serverPort() : 0;
}

// Counts the plain and the secure connections together; a server that is not running adds 0.
int FileOfferServer::openConnections() const
{
    return (m_acceptor ? int(m_acceptor->connections().size()) : 0)
        + (m_secureAcceptor ? int(m_secureAcceptor->connections().size()) : 0);
}

// Takes over the descriptor: on both failure paths it is closed here and nullptr returned, so the
// caller must not close it again.
AcceptedConnection *FileOfferServer::serve(int descriptor, bool secure)
{
    // The settings are asked for anew on each secure connection, so a change applies from the next
    // one. Null settings end the connection; it never falls back to plain HTTP.
    const QSslConfiguration *tls = secure && m_tls ? m_tls() : nullptr;
    if (secure && !tls) {
        qCDebug(lcOffer) << "secure connection closed: no TLS settings";
        ::close(descriptor);
        return nullptr;
    }
    auto *connection = new OfferConnection(m_requestTimeout, m_stallTimeout, m_peerLines, this);
    if (!(tls ? connection->adoptSecure(descriptor, *tls, m_acceptPeer) : connection->adopt(descriptor))) {
        qCWarning(lcOffer) << "cannot take an accepted connection:" << connection->errorString();
        delete connection;
        ::close(descriptor);
        return nullptr;
    }
    connect(connection, &OfferConnection::requestReceived, this,
            [this, connection](const RequestHead &request) { reponsefile(request, connection); });
    return connection;
}

// Connections already open keep the request timeout they were created with. A download started
// later on such a connection does use the new stall timeout, as the streamer is given the current
// value.
void FileOfferServer::setTimeouts(std::chrono::milliseconds request, std::chrono::milliseconds stall)
{
    m_requestTimeout = request;
    m_stallTimeout = stall;
}

void FileOfferServer::reponsefile(const RequestHead &request, OfferConnection *connection)
{
    // Comes before the handler is asked, so a refused peer gets the same 403 whether or not the
    // file exists. Without an m_plainRefused callback, plain requests go on to the handler.
    if (!connection->isEncrypted() && m_plainRefused && m_plainRefused(connection->peerText())) {
        m_peerLines.print(OfferConnection::kRefusedLines, connection->peerText(),
                          QStringLiteral("plain file request from ") + connection->peerText()
                              + QStringLiteral(" refused: its identity is pinned, files go to it over the secure channel only"));
        connection->answer(QByteArray::fromRawData(kForbidden, sizeof(kForbidden) - 1));
        return;
    }
    OfferAnswer answer = m_handler.answer(request.target, connection->peerAddress(), request.range, request.ifRange,
                                          connection->isEncrypted());
    // A request for the head alone gets the same headers as the download would, but starts no
    // streamer, so it reports no progress and is not recorded as served.
    if ((answer.status == 200 || answer.status == 206) && request.headOnly) {
        connection->answer(contentAnswerHead(answer));
        return;
    }
    if (answer.status == 200 || answer.status == 206) {
        connection->answerElsewhere();
        auto *streamer = new FileStreamer(connection, std::move(answer.file), contentAnswerHead(answer), answer.first,
                                          answer.length, m_stallTimeout);
        // Shared because the lambda below is copied into two connections, and both copies must see
        // the last percentage shown. Starting at -1 lets 0 percent be reported too.
        const auto percentShown = std::make_shared<int>(-1);
        const auto progressed = [this, name = answer.name, requester = connection->peerAddress(), first = answer.first,
                                 size = answer.size, percentShown](qint64 bodyBytes, bool last) {
            // Progress is measured against the whole file, not the range. For a 1000-byte file
            // requested from byte 500, 200 body bytes sent give position 700 and 70 percent.
            const qint64 position = first + bodyBytes;
            // An empty file counts as 100 percent, which also avoids dividing by zero.
            const int percent = size > 0 ? int(position * 100 / size) : 100;
            // Limits the signal to one per percentage step; the last report passes even if the
            // percentage is unchanged, so listeners get the final position.
            if (percent == *percentShown && !last)
                return;
            *percentShown = percent;
            emit fileProgressed(name, requester, position, size);
        };
        connect(streamer, &FileStreamer::bodyProgressed, this,
                [progressed](qint64 bodyBytes) { progressed(bodyBytes, false); });
        connect(streamer, &FileStreamer::finished, this,
                [this, name = answer.name, resolved = answer.resolvedPath,
                 requester = connection->peerAddress(), first = answer.first, length = answer.length,
                 size = answer.size, streamer, progressed](bool complete) {
                    // The final progress goes out before noteServed(), so fileProgressed reaches
                    // listeners ahead of fileServed. A broken download is recorded with just the
                    // bytes sent, so that a later resumed request can add the rest.
                    progressed(streamer->bodyBytesSent(), true);
                    noteServed(name, resolved, requester, first, complete ? length : streamer->bodyBytesSent(), size,
                               complete);
                });
        // Started only after both signals are connected, so none of them can be missed.
        streamer->start();
        return;
    }
    if (answer.status == 416) {
        connection->answer(rangeNotSatisfiableAnswer(answer.size));
        return;
    }
    // Any status not handled so far, other than 404, is answered as 403.
    if (answer.status == 404)
        connection->answer(QByteArray::fromRawData(kNotFound, sizeof(kNotFound) - 1));
    else
        connection->answer(QByteArray::fromRawData(kForbidden, sizeof(kForbidden) - 1));
}

void FileOfferServer::noteServed(const QString &name, const QString &resolvedPath, const QHostAddress &requester,
                                 qint64 first, qint64 length, qint64 size, bool whole)
{
    // Ranges are collected by resolved path and requester address, and add() decides whether this
    // one gives cause for the signal. Listeners get the offered name, not the path.
    if (m_served.add(resolvedPath, requester.toString(), size, first, length, whole))
        emit fileServed(name, requester);
}

} // namespace ryvo
