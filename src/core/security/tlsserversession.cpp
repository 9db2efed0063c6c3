/*
 * Runs the server side of a TLS 1.3 connection on a socket the caller owns, calling libssl through
 * pointers looked up at run time. The constructor prepares context, connection and socket BIO;
 * when that fails it leaves m_state->ssl empty and handshake() reports why. handshake() is called
 * again after WantRead or WantWrite until it gives Done, and only then may read() and write()
 * follow. Their failed OpenSSL calls go through fail(), which turns the error into a Status and
 * relies on the error queue having been emptied before the call.
 */
#include "security/tlsserversession.h"

#include "security/openssl.h"
#include "security/tlssettings.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <sys/socket.h>

namespace ryvo::tls {

namespace {

// At most this much is decrypted per read(); what is left is taken on the next readable event.
constexpr qsizetype kReadLimit = 64 * 1024;
// The most plain text one TLS record carries, so a piece has room for a whole record.
constexpr int kReadPiece = 16 * 1024;

// OpenSSL's TLS library, loaded with the first secure connection rather than with the program,
// as Qt's TLS backend is: a copy that makes none never maps it. Its functions are looked up by
// their names; the declarations of <openssl/ssl.h> give their types.
struct Library
{
#define RYVO_SSL_FUNCTIONS(F)                                                                                \
    F(TLS_server_method) F(SSL_CTX_new) F(SSL_CTX_free) F(SSL_CTX_ctrl) F(SSL_CTX_set_options)               \
    F(SSL_CTX_set_num_tickets) F(SSL_CTX_set_verify) F(SSL_CTX_use_certificate) F(SSL_CTX_use_PrivateKey)   \
    F(SSL_CTX_check_private_key) F(SSL_new) F(SSL_free) F(SSL_set_bio) F(SSL_set_ex_data) F(SSL_get_ex_data) \
    F(SSL_get_ex_data_X509_STORE_CTX_idx) F(SSL_set_accept_state) F(SSL_get_error) F(SSL_do_handshake)       \
    F(SSL_get0_peer_certificate) F(SSL_read_ex) F(SSL_write_ex) F(SSL_has_pending) F(SSL_pending)            \
    F(SSL_shutdown)
#define RYVO_SSL_MEMBER(name) decltype(&::name) name = nullptr;
    RYVO_SSL_FUNCTIONS(RYVO_SSL_MEMBER)
#undef RYVO_SSL_MEMBER
    QString error;
};

const Library &ssl()
{
    // A static local is set up once even when several threads arrive together; a failed load is
    // kept as well and not tried again.
    static const Library library = [] {
        Library loaded;
        const QByteArray soname = QByteArrayLiteral("libssl.so.") + QByteArray::number(OPENSSL_VERSION_MAJOR);
        void *handle = ::dlopen(soname.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            loaded.error = QString::fromLocal8Bit(::dlerror());
            return loaded;
        }
// Keeps the first name that is missing. The constructor stops when `error` has text, so no null
// pointer gets called.
#define RYVO_SSL_RESOLVE(name)                                                                               \
    loaded.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                               \
    if (!loaded.name && loaded.error.isEmpty())                                                              \
        loaded.error = QString::fromLatin1(soname) + QStringLiteral(" has no ") + QStringLiteral(#name);
        RYVO_SSL_FUNCTIONS(RYVO_SSL_RESOLVE)
#undef RYVO_SSL_RESOLVE
        return loaded;
    }();
    return library;
}

// Wrapped because Deleter takes a function known at compile time, while SSL_CTX_free here is a
// pointer found at run time.
void freeContext(SSL_CTX *context)
{
    ssl().SSL_CTX_free(context);
}

void freeConnection(SSL *connection)
{
    ssl().SSL_free(connection);
}

using Context = std::unique_ptr<SSL_CTX, openssl::Deleter<SSL_CTX, freeContext>>;
using Connection = std::unique_ptr<SSL, openssl::Deleter<SSL, freeConnection>>;
using Method = std::unique_ptr<BIO_METHOD, openssl::Deleter<BIO_METHOD, BIO_meth_free>>;

// The socket BIO of OpenSSL writes with write(2), which raises SIGPIPE on a connection the peer
// closed; this one sends with MSG_NOSIGNAL, so that no process needs SIGPIPE ignored for it.
int socketWrite(BIO *bio, const char *data, int size)
{
    // Flags left from an earlier call would make OpenSSL take a real failure for one to retry.
    BIO_clear_retry_flags(bio);
    const ssize_t sent = ::send(int(BIO_get_fd(bio, nullptr)), data, std::size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        BIO_set_retry_write(bio);
    return int(sent);
}

int socketRead(BIO *bio, char *data, int size)
{
    BIO_clear_retry_flags(bio);
    // A result of 0 means the peer closed its side; no retry flag is set, so OpenSSL sees an end
    // and not a wait.
    const ssize_t received = ::recv(int(BIO_get_fd(bio, nullptr)), data, std::size_t(size), MSG_DONTWAIT);
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        BIO_set_retry_read(bio);
    return int(received);
}

long socketControl(BIO *bio, int command, long number, void *pointer)
{
    switch (command) {
    case BIO_C_SET_FD:
        // The descriptor is kept in the data pointer itself, so there is nothing to allocate or
        // free.
        BIO_set_data(bio, reinterpret_cast<void *>(static_cast<intptr_t>(*static_cast<int *>(pointer))));
        BIO_set_init(bio, 1);
        BIO_set_shutdown(bio, int(number));
        return 1;
    case BIO_C_GET_FD: {
        const int fd = BIO_get_init(bio) ? int(reinterpret_cast<intptr_t>(BIO_get_data(bio))) : -1;
        if (pointer)
            *static_cast<int *>(pointer) = fd;
        return fd;
    }
    // Nothing is buffered here, so a flush has succeeded at once; 0 would count as a failed flush
    // during the handshake.
    case BIO_CTRL_FLUSH:
        return 1;
    default:
        return 0;
    }
}

BIO_METHOD *socketMethod()
{
    static const Method method = [] {
        Method made(BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR,
                                 "ryvo socket"));
        if (made) {
            BIO_meth_set_write(made.get(), socketWrite);
            BIO_meth_set_read(made.get(), socketRead);
            BIO_meth_set_ctrl(made.get(), socketControl);
        }
        return made;
    }();
    return method.get();
}

int stateIndex()
{
    static const int index = CRYPTO_get_ex_new_index(CRYPTO_EX_INDEX_SSL, 0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

} // namespace

// Members are destroyed in reverse order, so the connection goes before its context. The State
// stays put on the heap, which the pointer to verifyError held by the connection relies on.
struct ServerSession::State
{
    Context context;
    Connection ssl;
    // The first fault of the peer's certificate that no pin can excuse, X509_V_OK for none.
    int verifyError = X509_V_OK;
    bool handshakeDone = false;
};

namespace {

// Lets the handshake finish whatever OpenSSL thinks of the chain, as Qt's socket does, and keeps
// the first fault that onlyUnvouchedErrors() would not let pass.
int keepVerifyError(int, X509_STORE_CTX *store)
{
    // The callback gets no pointer of its own, so it goes from the store to the connection and
    // from there to the int kept under stateIndex().
    auto *connection = static_cast<SSL *>(X509_STORE_CTX_get_ex_data(store, ssl().SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto *kept = connection ? static_cast<int *>(ssl().SSL_get_ex_data(connection, stateIndex())) : nullptr;
    const int error = X509_STORE_CTX_get_error(store);
    if (kept && error != X509_V_OK && !unvouchedVerifyError(error) && *kept == X509_V_OK)
        *kept = error;
    // Tells OpenSSL to go on; the refusal comes afterwards, in handshake().
    return 1;
}

} // namespace

ServerSession::ServerSession(int descriptor, const QSslConfiguration &configuration)
    : m_state(std::make_unique<State>())
{
    const Library &library = ssl();
    if (!library.error.isEmpty()) {
        m_setUpError = library.error;
        return;
    }
    ERR_clear_error();
    m_state->context.reset(library.SSL_CTX_new(library.TLS_server_method()));
    SSL_CTX *context = m_state->context.get();
    if (!context) {
        m_setUpError = openssl::lastError();
        return;
    }
    // With both bounds at TLS 1.3, a client that offers only 1.2 is refused. The named setters for
    // this are macros around SSL_CTX_ctrl(), with no symbol to look up.
    library.SSL_CTX_ctrl(context, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_3_VERSION, nullptr);
    library.SSL_CTX_ctrl(context, SSL_CTRL_SET_MAX_PROTO_VERSION, TLS1_3_VERSION, nullptr);
    // Nobody resumes a session here: each connection makes one handshake.
    library.SSL_CTX_set_num_tickets(context, 0);
    library.SSL_CTX_ctrl(context, SSL_CTRL_SET_SESS_CACHE_MODE, SSL_SESS_CACHE_OFF, nullptr);
    // A peer that closes the connection without ending the session has ended it all the same.
    library.SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    // A write may end after part of the data, and a retry may come from another address:
    // m_outgoing can be reallocated when write() appends between two attempts.
    library.SSL_CTX_ctrl(context, SSL_CTRL_MODE, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER,
                         nullptr);
    // A readable socket is read in one call, up to OpenSSL's buffer of about one record.
    library.SSL_CTX_ctrl(context, SSL_CTRL_SET_READ_AHEAD, 1, nullptr);
    // Asks the client for a certificate without demanding one at this level; handshake() refuses a
    // client that sent none.
    library.SSL_CTX_set_verify(context, SSL_VERIFY_PEER | SSL_VERIFY_CLIENT_ONCE, keepVerifyError);

    // Qt's objects are carried over as DER and PEM. The context takes its own references, so the
    // local certificate and key can be freed when the constructor ends.
    const QByteArray certificateDer = configuration.localCertificate().toDer();
    const auto *certificateData = reinterpret_cast<const unsigned char *>(certificateDer.constData());
    const openssl::Certificate certificate(d2i_X509(nullptr, &certificateData, long(certificateDer.size())));
    const QByteArray keyPem = configuration.privateKey().toPem();
    const openssl::Bio keyBio(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())));
    const openssl::Key key(keyBio ? PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!certificate || !key || library.SSL_CTX_use_certificate(context, certificate.get()) != 1
        || library.SSL_CTX_use_PrivateKey(context, key.get()) != 1 || library.SSL_CTX_check_private_key(context) != 1) {
        m_setUpError = QStringLiteral("the identity cannot be used: ") + openssl::lastError();
        return;
    }

    m_state->ssl.reset(library.SSL_new(context));
    BIO *bio = socketMethod() ? BIO_new(socketMethod()) : nullptr;
    if (!m_state->ssl || !bio) {
        // The connection has not taken the BIO yet, so it is freed here; BIO_free() accepts null.
        BIO_free(bio);
        m_setUpError = openssl::lastError();
        m_state->ssl.reset();
        return;
    }
    BIO_set_fd(bio, descriptor, BIO_NOCLOSE);
    // The connection now owns the BIO, but not the descriptor, which BIO_NOCLOSE leaves to the
    // caller.
    library.SSL_set_bio(m_state->ssl.get(), bio, bio);
    library.SSL_set_ex_data(m_state->ssl.get(), stateIndex(), &m_state->verifyError);
    library.SSL_set_accept_state(m_state->ssl.get());
}

ServerSession::~ServerSession() = default;

// Must directly follow the failed call, as it reads both the error queue and errno. The _ex
// functions return 0 on failure, hence the 0 that read() and writePending() pass.
ServerSession::Status ServerSession::fail(int result, const char *what)
{
    const int reason = ssl().SSL_get_error(m_state->ssl.get(), result);
    switch (reason) {
    case SSL_ERROR_WANT_READ:
        return Status::WantRead;
    case SSL_ERROR_WANT_WRITE:
        return Status::WantWrite;
    case SSL_ERROR_ZERO_RETURN:
        return Status::Ended;
    case SSL_ERROR_SYSCALL:
        // With the queue empty only errno can tell the cause, and an errno of 0 counts as an end
        // too.
        if (ERR_peek_error() == 0) {
            // A reset is the peer ending the connection abruptly, as on the plain port.
            const int error = errno;
            if (error == 0 || error == ECONNRESET || error == EPIPE)
                return Status::Ended;
            m_error = QString::fromLocal8Bit(std::strerror(error));
            return Status::Failed;
        }
        break;
    default:
        break;
    }
    m_error = QString::fromLatin1(what) + QStringLiteral(": ") + openssl::lastError();
    return Status::Failed;
}

ServerSession::Status ServerSession::handshake()
{
    if (!m_state->ssl) {
        m_error = m_setUpError;
        return Status::Failed;
    }
    if (m_state->handshakeDone)
        return Status::Done;
    ERR_clear_error();
    const int result = ssl().SSL_do_handshake(m_state->ssl.get());
    if (result != 1)
        return fail(result, "handshake");
    // The callback let the handshake through, so a fault it kept becomes a failure only here.
    if (m_state->verifyError != X509_V_OK) {
        m_error = QString::fromLatin1(X509_verify_cert_error_string(m_state->verifyError));
        return Status::Failed;
    }
    if (!ssl().SSL_get0_peer_certificate(m_state->ssl.get())) {
        m_error = QStringLiteral("The peer did not present any certificate");
        return Status::Failed;
    }
    m_state->handshakeDone = true;
    return Status::Done;
}

QByteArray ServerSession::peerCertificate() const
{
    X509 *certificate = m_state->ssl ? ssl().SSL_get0_peer_certificate(m_state->ssl.get()) : nullptr;
    if (!certificate)
        return {};
    // The first call only measures. The second moves the pointer it is given past the end, so it
    // gets `out` and not the array's own.
    const int size = i2d_X509(certificate, nullptr);
    if (size <= 0)
        return {};
    QByteArray der(size, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(der.data());
    i2d_X509(certificate, &out);
    return der;
}

ServerSession::Status ServerSession::read(QByteArray &out)
{
    SSL *connection = m_state->ssl.get();
    const qsizetype start = out.size();
    // Done means that bytes are still held, so another read() need not wait for the socket. The
    // limit is tested after a piece: four full ones, 4 x 16384, reach it, and a last piece may go
    // past it.
    for (;;) {
        out.resize(out.size() + kReadPiece);
        ERR_clear_error();
        std::size_t got = 0;
        const int result = ssl().SSL_read_ex(connection, out.data() + out.size() - kReadPiece, kReadPiece, &got);
        // Cuts off the unused room: 100 bytes grown to 16484, with 500 received, become 600. When
        // a later piece fails, those before it stay in `out`.
        out.resize(out.size() - kReadPiece + qsizetype(got));
        if (result != 1)
            return fail(0, "read");
        // Nothing more held: the socket's next bytes come with its next readable event.
        if (!ssl().SSL_has_pending(connection) || out.size() - start >= kReadLimit)
            return ssl().SSL_has_pending(connection) ? Status::Done : Status::WantRead;
    }
}

ServerSession::Status ServerSession::write(const QByteArray &bytes)
{
    m_outgoing.append(bytes);
    return writePending();
}

ServerSession::Status ServerSession::writePending()
{
    SSL *connection = m_state->ssl.get();
    while (!m_outgoing.isEmpty()) {
        ERR_clear_error();
        std::size_t written = 0;
        // After WantWrite the same bytes must be offered again; they are still in front, since
        // write() only appends.
        const int result = ssl().SSL_write_ex(connection, m_outgoing.constData(), std::size_t(m_outgoing.size()), &written);
        if (result != 1) {
            const Status status = fail(0, "write");
            // After an end or a fatal error nothing more can be sent, so the rest is dropped.
            if (status != Status::WantRead && status != Status::WantWrite)
                m_outgoing.clear();
            return status;
        }
        // If one record of 16384 goes out of 100000 bytes, 83616 are left for the next round.
        m_outgoing.remove(0, qsizetype(written));
    }
    m_outgoing.squeeze();
    return Status::Done;
}

qsizetype ServerSession::heldBytes() const
{
    // Counts decrypted bytes only, not raw ones read ahead from the socket.
    return m_state->ssl ? ssl().SSL_pending(m_state->ssl.get()) : 0;
}

void ServerSession::shutdown()
{
    // OpenSSL reports an error for a shutdown during a handshake. Once that is done, the closing
    // alert is sent without waiting for the peer's.
    if (m_state->ssl && m_state->handshakeDone) {
        ERR_clear_error();
        ssl().SSL_shutdown(m_state->ssl.get());
        // The error queue belongs to the thread, so leftovers could be blamed on another session
        // it serves.
        ERR_clear_error();
    }
}

} // namespace ryvo::tls
