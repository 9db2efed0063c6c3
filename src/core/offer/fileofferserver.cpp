#include "offer/fileofferserver.h"

#include "common/console.h"
#include "offer/answerhead.h"
#include "offer/filestreamer.h"
#include "offer/logging.h"
#include "offer/offerconnection.h"

#include <QTcpServer>

#include <functional>

namespace ryvo {

namespace {

// The refusals, in the bytes Qt's HTTP server used to write for them.
constexpr char kForbidden[] = "HTTP/1.1 403 Forbidden\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
constexpr char kNotFound[] = "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

// Wraps every accepted socket in an OfferConnection, a child of the server that lives until its
// connection is over. The connections never go through the pending queue, which nobody reads.
class OfferTcpServer : public QTcpServer
{
public:
    using ConnectionFactory = std::function<OfferConnection *(QObject *parent)>;

    OfferTcpServer(ConnectionFactory factory, QObject *parent)
        : QTcpServer(parent)
        , m_factory(std::move(factory))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        OfferConnection *connection = m_factory(this);
        if (!connection->adopt(descriptor)) {
            qCWarning(lcOffer) << "cannot take an accepted connection:" << connection->errorString();
            delete connection;
        }
    }

private:
    ConnectionFactory m_factory;
};

} // namespace

FileOfferServer::FileOfferServer(const ListDownloads &downloads, quint16 port, QHostAddress address, QObject *parent)
    : QObject(parent)
    , m_handler(downloads)
    , m_port(port)
    , m_address(std::move(address))
{
}

FileOfferServer::~FileOfferServer() = default;

bool FileOfferServer::startHttpServer()
{
    if (m_tcp)
        return true;
    auto *tcp = new OfferTcpServer(
        [this](QObject *parent) {
            auto *connection = new OfferConnection(m_requestTimeout, m_stallTimeout, parent);
            connect(connection, &OfferConnection::requestReceived, this,
                    [this, connection](const RequestHead &request) { reponsefile(request, connection); });
            return connection;
        },
        this);
    if (!tcp->listen(m_address, m_port)) {
        console(QStringLiteral("file offer server cannot listen on port %1: %2")
                    .arg(m_port)
                    .arg(tcp->errorString()));
        delete tcp;
        return false;
    }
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

void FileOfferServer::reponsefile(const RequestHead &request, OfferConnection *connection)
{
    OfferAnswer answer = m_handler.answer(request.target, connection->peerAddress(), request.range, request.ifRange);
    if (answer.status == 200 || answer.status == 206) {
        connection->answerElsewhere();
        auto *streamer = new FileStreamer(connection, std::move(answer.file), contentAnswerHead(answer), answer.first,
                                          answer.length, m_stallTimeout);
        streamer->start();
        return;
    }
    if (answer.status == 416) {
        connection->answer(rangeNotSatisfiableAnswer(answer.size));
        return;
    }
    if (answer.status == 404)
        connection->answer(QByteArray::fromRawData(kNotFound, sizeof(kNotFound) - 1));
    else
        connection->answer(QByteArray::fromRawData(kForbidden, sizeof(kForbidden) - 1));
}

} // namespace ryvo
