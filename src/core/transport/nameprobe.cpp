/*
 * Asks one peer one question over TLS and reports the outcome once through the callback. start()
 * arms a time limit and connects; onEncrypted() checks the peer's certificate fingerprint and only
 * then sends the request; onReadyRead() feeds the reply through the framer until a first complete
 * object can be judged by the question's own check. Timeouts, socket errors, rejections and
 * answers all meet in end(), where m_ended lets only the first through. m_handshakeDone separates
 * a peer that was reached but gave no usable answer (Silent) from one that was never reached.
 */
#include "transport/nameprobe.h"

#include "common/ipv4.h"
#include "common/utf8.h"
#include "security/tlssettings.h"
#include "transport/wireformat.h"

#include <QSslSocket>

namespace ryvo {

// The check returns the problem as text, and an empty text means the answer is accepted. Only the
// JSON type is tested: {"deviceName": 5} is refused, while {"deviceName": ""} passes.
NameProbe::Question NameProbe::nameQuestion()
{
    return {wire::nameRequest(), [](const TypedObject &answer) {
                return answer.object.value(QStringLiteral("deviceName")).isString()
                           ? QString()
                           : QStringLiteral("the answer has no \"deviceName\" text");
            }};
}

NameProbe::Question NameProbe::peerAddressesQuestion()
{
    return {wire::peerAddressesRequest(), [](const TypedObject &answer) {
                const Result<QStringList> addresses = wire::readPeerAddresses(answer);
                return addresses ? QString() : addresses.error();
            }};
}

NameProbe::NameProbe(QString address, TCPClient::SecureAttempt secure, std::chrono::milliseconds limit, QObject *parent)
    : NameProbe(std::move(address), std::move(secure), limit, nameQuestion(), parent)
{
}

NameProbe::NameProbe(QString address, TCPClient::SecureAttempt secure, std::chrono::milliseconds limit,
                     Question question, QObject *parent)
    : QObject(parent)
    , m_address(std::move(address))
    , m_secure(std::move(secure))
    , m_limit(limit)
    , m_question(std::move(question))
{
    m_limitTimer.setSingleShot(true);
}

// Disconnected before abort(), so the signals it raises cannot call into a probe being destroyed.
// The callback is not called from here.
NameProbe::~NameProbe()
{
    if (m_socket) {
        QObject::disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
    }
}

// For one call per probe: m_ended is not reset, so a second run could not report anything.
void NameProbe::start(Done done)
{
    m_done = std::move(done);
    connect(&m_limitTimer, &QTimer::timeout, this, [this] {
        const QString limit = QString::number(m_limit.count());
        if (m_handshakeDone)
            end(Answer::Kind::Silent, QStringLiteral("no answer within %1 ms").arg(limit));
        else
            end(Answer::Kind::NotAnswering, QStringLiteral("no secure handshake within %1 ms").arg(limit));
    });
    // One limit covers connecting, handshake and answer together, and is not restarted in between:
    // with 2000 ms, a handshake that took 1500 leaves 500 for the answer.
    m_limitTimer.start(m_limit);
    if (!isDottedIPv4(m_address)) {
        // Ended later, as every probe does, so the callback never runs inside start().
        QTimer::singleShot(0, this, [this] { end(Answer::Kind::NotAnswering, QStringLiteral("not a dotted IPv4 address")); });
        return;
    }
    m_socket = new QSslSocket(this);
    m_socket->setSslConfiguration(m_secure.configuration);
    // Other errors are not ignored, so Qt fails the handshake and errorOccurred ends the probe as
    // NotAnswering.
    connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
        // The certificate is judged by its fingerprint once the handshake is done.
        if (tls::onlyUnvouchedErrors(errors))
            m_socket->ignoreSslErrors();
    });
    connect(m_socket, &QSslSocket::encrypted, this, &NameProbe::onEncrypted);
    connect(m_socket, &QSslSocket::readyRead, this, &NameProbe::onReadyRead);
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A peer that took the request and closed without answering still answered the handshake.
        if (m_handshakeDone)
            end(Answer::Kind::Silent, m_socket->errorString());
        else
            end(error == QAbstractSocket::ConnectionRefusedError ? Answer::Kind::Refused : Answer::Kind::NotAnswering,
                m_socket->errorString());
    });
    // A null or wildcard address leaves the choice of the outgoing address to the system.
    const bool chosen = !m_localAddress.isNull() && m_localAddress != QHostAddress(QHostAddress::Any)
                        && m_localAddress != QHostAddress(QHostAddress::AnyIPv4);
    if (chosen && !m_socket->bind(m_localAddress)) {
        QTimer::singleShot(0, this, [this] {
            end(Answer::Kind::NotAnswering, QStringLiteral("cannot leave from ") + m_localAddress.toString());
        });
        return;
    }
    m_socket->connectToHostEncrypted(m_address, m_secure.port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
}

void NameProbe::onEncrypted()
{
    const QString fingerprint = tls::peerFingerprint(*m_socket);
    // Without an acceptPeer function, a fingerprint that is not empty is enough.
    if (fingerprint.isEmpty() || (m_secure.acceptPeer && !m_secure.acceptPeer(fingerprint))) {
        end(Answer::Kind::OtherIdentity, QStringLiteral("another identity answered"));
        return;
    }
    m_handshakeDone = true;
    m_socket->write(m_question.request);
    m_socket->flush();
    // onReadyRead() leaves bytes in the socket until m_handshakeDone is set, and readyRead may not
    // come again for those already there.
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
}

void NameProbe::onReadyRead()
{
    if (m_ended || !m_handshakeDone)
        return;
    // An answer split over two reads yields no object at first; the framer keeps the start until
    // the rest arrives.
    for (const JsonObjectFramer::Event &event : m_framer.feed(m_socket->readAll())) {
        if (event.kind == JsonObjectFramer::Event::Kind::Oversized) {
            end(Answer::Kind::Silent, QStringLiteral("the answer is too long"));
            return;
        }
        // Stray bytes before the object do not end the probe.
        if (event.kind != JsonObjectFramer::Event::Kind::Object)
            continue;
        const Result<QString> text = decodeUtf8Strict(event.bytes);
        if (!text) {
            end(Answer::Kind::Silent, QStringLiteral("unreadable answer: ") + text.error());
            return;
        }
        Result<TypedObject> announcement = readTypedObject(*text);
        if (!announcement) {
            end(Answer::Kind::Silent, QStringLiteral("unreadable answer: ") + announcement.error());
            return;
        }
        if (const QString problem = m_question.problem(*announcement); !problem.isEmpty()) {
            end(Answer::Kind::Silent, problem);
            return;
        }
        // The first complete object decides; any after it are not looked at.
        end(Answer::Kind::Named, QString(), std::move(*announcement));
        return;
    }
}

void NameProbe::end(Answer::Kind kind, const QString &reason, TypedObject announcement)
{
    if (m_ended)
        return;
    m_ended = true;
    m_limitTimer.stop();
    if (m_socket) {
        // Disconnected first, so that abort() does not come back here through errorOccurred.
        QObject::disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
    }
    // Moved to a local, and no member is touched once the callback has run.
    const Done done = std::move(m_done);
    if (done)
        done(Answer{kind, std::move(announcement), reason});
}

} // namespace ryvo
