#pragma once

#include "common/typedobject.h"
#include "transport/jsonobjectframer.h"
#include "transport/tcpclient.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

class QSslSocket;

namespace ryvo {

// One question to a peer's secure chat port: by default what it calls itself now, or another
// Question (the addresses of its pinned peers). Connects with TLS, has the caller judge the peer's
// certificate (SecureAttempt::acceptPeer), writes the question's request, reads the first object
// answered and closes. Ends exactly once, through the callback given to
// start(), at the latest `limit` after start(); nothing is written to the peer but the request.
// Owned by whoever started it; lives on its thread. A probe that is destroyed early ends silently.
class NameProbe : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        enum class Kind {
            Named,         // the accepted certificate answered (to the name question: an announcement)
            Answered = Named,
            Silent,        // the accepted certificate's handshake was done, but no usable answer came
            Refused,       // nothing listens on the secure port (the peer's system answered so)
            NotAnswering,  // unreachable, or no handshake within the limit
            OtherIdentity, // the handshake was done with a certificate the caller refused
        };
        Kind kind = Kind::NotAnswering;
        // Named: the answer, for the name question an announcement with a text "deviceName".
        TypedObject announcement;
        // Why it is not Named, in words for a console line.
        QString reason;
    };
    using Done = std::function<void(const Answer &answer)>;

    // What is asked and what makes an answer usable: `problem` says what is wrong with an
    // answer, or nothing when it is one.
    struct Question
    {
        QByteArray request;
        std::function<QString(const TypedObject &answer)> problem;
    };
    static Question nameQuestion();
    static Question peerAddressesQuestion();

    NameProbe(QString address, TCPClient::SecureAttempt secure, std::chrono::milliseconds limit,
              QObject *parent = nullptr);
    NameProbe(QString address, TCPClient::SecureAttempt secure, std::chrono::milliseconds limit, Question question,
              QObject *parent = nullptr);
    ~NameProbe() override;

    // The address the connection leaves from (by default the one the system picks); set before
    // start().
    void setLocalAddress(const QHostAddress &address) { m_localAddress = address; }
    void start(Done done);

private:
    void onEncrypted();
    void onReadyRead();
    void end(Answer::Kind kind, const QString &reason, TypedObject announcement = {});

    QString m_address;
    QHostAddress m_localAddress;
    TCPClient::SecureAttempt m_secure;
    std::chrono::milliseconds m_limit;
    Question m_question;
    Done m_done;
    QSslSocket *m_socket = nullptr;
    QTimer m_limitTimer;
    JsonObjectFramer m_framer;
    bool m_handshakeDone = false;
    bool m_ended = false;
};

} // namespace ryvo
