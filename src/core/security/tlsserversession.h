#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSslConfiguration;

namespace ryvo::tls {

// The server's side of one TLS connection, driven by OpenSSL directly on the connection's
// non-blocking descriptor: records are read from and written to the socket by OpenSSL itself,
// with no buffer of Qt's between them and no event posted per record. The handshake takes the
// configuration's certificate and key, TLS 1.3 only, and asks the peer for its certificate; the
// peer's certificate is judged as onlyUnvouchedErrors() judges it for a QSslSocket (no authority
// vouches for a peer, so a self-signed, expired or not yet valid certificate passes; any other
// fault fails the handshake) and then by its fingerprint, which is the caller's to check. Every
// call returns at once; WantRead and WantWrite name what the socket must become before the same
// call can go on. The descriptor stays the caller's. Used on one thread.
class ServerSession
{
public:
    enum class Status { Done, WantRead, WantWrite, Ended, Failed };

    ServerSession(int descriptor, const QSslConfiguration &configuration);
    ~ServerSession();
    ServerSession(const ServerSession &) = delete;
    ServerSession &operator=(const ServerSession &) = delete;

    // Empty when the session could be set up (the certificate and key taken).
    QString setUpError() const { return m_setUpError; }

    // Goes on with the handshake; Done once it is complete and the peer's certificate passed.
    Status handshake();
    // The peer's certificate (DER), once the handshake is done.
    QByteArray peerCertificate() const;

    // Appends what can be decrypted now to `out`: WantRead once the socket has nothing more,
    // Ended when the peer closed the connection, Failed on an error.
    Status read(QByteArray &out);
    // Encrypts `bytes` after what still waits; what the socket does not take now waits inside
    // (pending()) until writePending() is called again.
    Status write(const QByteArray &bytes);
    Status writePending();
    bool pending() const { return !m_outgoing.isEmpty(); }

    // Decrypted bytes OpenSSL holds that read() has not returned yet. read() takes everything
    // OpenSSL holds unless it stops at its limit, so that beyond these only the part of one
    // record not yet complete waits inside OpenSSL (at most its 16 KiB record and header).
    qsizetype heldBytes() const;

    // The reason for the last Failed.
    QString error() const { return m_error; }

    // Tells the peer the session ends (best effort, never waits).
    void shutdown();

private:
    Status fail(int result, const char *what);

    struct State;
    std::unique_ptr<State> m_state;
    QString m_setUpError;
    QString m_error;
    QByteArray m_outgoing;
};

} // namespace ryvo::tls
