#pragma once

#include "offer/offerrequesthandler.h"

#include <QHostAddress>
#include <QObject>

#include <chrono>
#include <memory>

QT_BEGIN_NAMESPACE
class QHttpServerRequest;
class QTcpServer;
class QTcpSocket;
QT_END_NAMESPACE

namespace ryvo {

class ListDownloads;
class OfferHttpServer;

// The HTTP server that hands offered files to the peers they were offered to, by base name
// (reponsefile). Started once by main and never stopped; reads `downloads`, which must outlive
// it. Runs on the event loop thread. Every answer closes its connection: 200 streams the file
// from disk, 403 means "not offered to you" (or gone, or unreadable), 404 an empty file, 400 a
// request too large to read. A request that cannot be parsed is closed without an answer.
class FileOfferServer : public QObject
{
    Q_OBJECT

public:
    // How long a client may take to send its request before the connection is closed.
    static constexpr std::chrono::milliseconds kRequestTimeout{10'000};
    // How long a download may make no progress (the client reads nothing) before it is cut.
    static constexpr std::chrono::milliseconds kStallTimeout{30'000};

    explicit FileOfferServer(const ListDownloads &downloads, quint16 port = 2024,
                             QHostAddress address = QHostAddress(QHostAddress::AnyIPv4),
                             QObject *parent = nullptr);
    ~FileOfferServer() override;

    // Binds the port and prints its number as a console line. On failure prints the reason and
    // returns false; the rest of the program runs on without the server.
    bool startHttpServer();
    // The bound port, or 0 before a successful start.
    quint16 serverPort() const;
    // Client connections currently open (requests being read, answers being sent).
    int openConnections() const;

    void setTimeouts(std::chrono::milliseconds request, std::chrono::milliseconds stall);

private:
    void reponsefile(const QHttpServerRequest &request, QTcpSocket *socket);

    OfferRequestHandler m_handler;
    quint16 m_port;
    QHostAddress m_address;
    std::chrono::milliseconds m_requestTimeout = kRequestTimeout;
    std::chrono::milliseconds m_stallTimeout = kStallTimeout;
    std::unique_ptr<OfferHttpServer> m_http;
    QTcpServer *m_tcp = nullptr;
};

} // namespace ryvo
