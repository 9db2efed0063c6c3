#include "offer/fileofferserver.h"

#include "common/console.h"
#include "offer/filestreamer.h"
#include "offer/logging.h"
#include "offer/offerconnection.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>

#include <functional>

namespace ryvo {

// Qt's HTTP server reduced to its parser: every complete request goes to one handler.
class OfferHttpServer : public QAbstractHttpServer
{
public:
    using Handler = std::function<void(const QHttpServerRequest &, QTcpSocket *)>;

    explicit OfferHttpServer(Handler handler) : m_handler(std::move(handler)) {}

    using QAbstractHttpServer::makeResponder;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        m_handler(request, socket);
        return true;
    }

    // Not reached while handleRequest takes every request; answers like an unknown name.
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::Forbidden);
    }

private:
    Handler m_handler;
};

namespace {

// Hands every accepted socket to QAbstractHttpServer as an OfferConnection.
class OfferTcpServer : public QTcpServer
{
public:
    OfferTcpServer(std::function<std::chrono::milliseconds()> requestTimeout, QObject *parent)
        : QTcpServer(parent)
        , m_requestTimeout(std::move(requestTimeout))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *connection = new OfferConnection(m_requestTimeout(), this);
        if (!connection->adopt(descriptor)) {
            qCWarning(lcOffer) << "cannot take an accepted connection:" << connection->errorString();
            delete connection;
            return;
        }
        addPendingConnection(connection);
    }

private:
    std::function<std::chrono::milliseconds()> m_requestTimeout;
};

} // namespace

FileOfferServer::FileOfferServer(const ListDownloads &downloads, quint16 port, QHostAddress address, QObject *parent)
    : QObject(parent)
    , m_handler(downloads)
    , m_port(port)
    , m_address(std::move(address))
    , m_http(std::make_unique<OfferHttpServer>(
          [this](const QHttpServerRequest &request, QTcpSocket *socket) { reponsefile(request, socket); }))
{
}

FileOfferServer::~FileOfferServer() = default;

bool FileOfferServer::startHttpServer()
{
    if (m_tcp)
        return true;
    auto *tcp = new OfferTcpServer([this] { return m_requestTimeout; }, m_http.get());
    if (!tcp->listen(m_address, m_port)) {
        console(QStringLiteral("file offer server cannot listen on port %1: %2")
                    .arg(m_port)
                    .arg(tcp->errorString()));
        delete tcp;
        return false;
    }
    m_http->bind(tcp);
    m_tcp = tcp;
    console(QString::number(m_tcp->serverPort()));
    return true;
}

quint16 FileOfferServer::serverPort() const
{
    return m_tcp ? m_tcp->serverPort() : 0;
}

int FileOfferServer::openConnections() const
{
    return m_tcp ? int(m_tcp->findChildren<OfferConnection *>(Qt::FindDirectChildrenOnly).size()) : 0;
}

void FileOfferServer::setTimeouts(std::chrono::milliseconds request, std::chrono::milliseconds stall)
{
    m_requestTimeout = request;
    m_stallTimeout = stall;
}

void FileOfferServer::reponsefile(const QHttpServerRequest &request, QTcpSocket *socket)
{
    auto *connection = qobject_cast<OfferConnection *>(socket);
    const QByteArray target = connection ? connection->requestTarget() : QByteArray();
    OfferAnswer answer = m_handler.answer(target, request.remoteAddress());

    if (answer.status == 200) {
        if (connection)
            connection->beginAnswer(std::chrono::milliseconds::zero());
        auto *streamer = new FileStreamer(socket, std::move(answer.file), answer.size, m_stallTimeout);
        streamer->start();
        return;
    }
    if (connection)
        connection->beginAnswer(m_stallTimeout);
    const auto status = answer.status == 404 ? QHttpServerResponder::StatusCode::NotFound
                                             : QHttpServerResponder::StatusCode::Forbidden;
    m_http->makeResponder(request, socket).write({{QByteArrayLiteral("Connection"), QByteArrayLiteral("close")}}, status);
    socket->disconnectFromHost();
}

} // namespace ryvo
