#pragma once

#include "common/result.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTcpServer;

namespace ryvo {

// Receives chat messages: listens on one TCP port, serves every accepted connection on the
// owner's event loop, hands each message to the status callback and answers each message the
// callback takes with the acknowledgement. Owned by the home state; lives on its thread.
//
// The callback is told kListening or kBindFailed once from start() (address and text empty),
// then kMessageReceived with the peer's dotted IPv4 address and the message text for every
// message. It fails with the reason when it does not take the message; the server then prints
// the reason and writes no acknowledgement. The connection stays open either way.
class TCPServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kBindFailed = 0;
    static constexpr int kListening = 1;
    static constexpr int kMessageReceived = 2;

    using DataCallback = std::function<Result<void>(int status, const QString &address, const QString &text)>;

    explicit TCPServer(quint16 port = 2023, QHostAddress address = QHostAddress(QHostAddress::AnyIPv4),
                       QObject *parent = nullptr);
    ~TCPServer() override;

    // Binds and reports the outcome to `callback` before returning; true when listening.
    bool start(DataCallback callback);
    // Stops accepting. Connections accepted before are served until their peers end them.
    // Harmless when repeated or when the bind failed.
    void close();

    bool isListening() const;
    // The bound port (useful when constructed with port 0); 0 when not listening.
    quint16 serverPort() const;

private:
    void handleClient();

    quint16 m_port;
    QHostAddress m_address;
    std::unique_ptr<QTcpServer> m_session;
    DataCallback m_dataCallback;
};

} // namespace ryvo
