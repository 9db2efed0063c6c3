#pragma once

#include <QString>

#include <openssl/ssl.h>

namespace ryvo::openssl {

// OpenSSL's TLS library, loaded with the first TLS session this program drives itself (the
// secure message server, the site link) rather than with the program, as Qt's TLS backend is: a
// copy that makes no such session never maps it. Its functions are looked up by their names; the
// declarations of <openssl/ssl.h> give their types. Loaded once for the whole process, never
// unloaded: OpenSSL's own state outlives any one session.
struct SslLibrary
{
#define RYVO_SSL_FUNCTIONS(F)                                                                                \
    F(TLS_server_method) F(TLS_client_method) F(SSL_CTX_new) F(SSL_CTX_free) F(SSL_CTX_ctrl)                 \
    F(SSL_CTX_set_options) F(SSL_CTX_set_num_tickets) F(SSL_CTX_set_verify) F(SSL_CTX_set_cert_verify_callback) \
    F(SSL_CTX_use_certificate) F(SSL_CTX_use_certificate_chain_file) F(SSL_CTX_use_PrivateKey)               \
    F(SSL_CTX_check_private_key) F(SSL_CTX_load_verify_locations) F(SSL_new) F(SSL_free) F(SSL_set_bio)      \
    F(SSL_set_ex_data) F(SSL_get_ex_data) F(SSL_get_ex_data_X509_STORE_CTX_idx) F(SSL_set_accept_state)     \
    F(SSL_get_error) F(SSL_do_handshake) F(SSL_get0_peer_certificate) F(SSL_read_ex) F(SSL_write_ex)        \
    F(SSL_has_pending) F(SSL_pending) F(SSL_shutdown)
#define RYVO_SSL_MEMBER(name) decltype(&::name) name = nullptr;
    RYVO_SSL_FUNCTIONS(RYVO_SSL_MEMBER)
#undef RYVO_SSL_MEMBER

    // Why the library or one of its functions could not be had; empty once all are there.
    QString error;

    // The library, loaded on the first call (from any thread).
    static const SslLibrary &get();
};

} // namespace ryvo::openssl
