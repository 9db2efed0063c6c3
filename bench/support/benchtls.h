#pragma once

// The TLS floor's own pieces, OpenSSL 3's C interface only, for the reference programs that stand
// beside the program's secure channel: each side has a P-256 key and a self-signed certificate of
// its own made at the start, speaks TLS 1.3 only, asks the other side for its certificate and
// takes it on the same grounds as the program does (a self-signed certificate no authority vouches
// for, its fingerprint the peer's identity), and hands out no session tickets, so nothing but the
// application's records follows the handshake. Header only; link OpenSSL::SSL.

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ryvo::bench::tls {

[[noreturn]] inline void failed(const std::string &what)
{
    char reason[256] = "?";
    ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
    std::fprintf(stderr, "tls: %s: %s\n", what.c_str(), reason);
    std::exit(1);
}

// Errors a self-signed certificate gives by itself: the fingerprint, not an authority, is what
// makes it the peer's.
inline int acceptUnvouched(int preverified, X509_STORE_CTX *store)
{
    if (preverified)
        return 1;
    switch (X509_STORE_CTX_get_error(store)) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
        return 1;
    default:
        return 0;
    }
}

// A context with a new P-256 key and a self-signed certificate for it; `server` for the
// listening side.
inline SSL_CTX *newContext(bool server)
{
    SSL_CTX *context = SSL_CTX_new(server ? TLS_server_method() : TLS_client_method());
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *certificate = X509_new();
    if (!context || !key || !certificate)
        failed("cannot make a context");
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    serial[0] &= 0x7f;
    BIGNUM *number = BN_bin2bn(serial, sizeof serial, nullptr);
    X509_NAME *name = X509_get_subject_name(certificate);
    const bool built = number && X509_set_version(certificate, 2) == 1
        && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate)) != nullptr
        && X509_gmtime_adj(X509_getm_notBefore(certificate), -24L * 3600) != nullptr
        && X509_gmtime_adj(X509_getm_notAfter(certificate), 365L * 24 * 3600) != nullptr
        && X509_set_pubkey(certificate, key) == 1
        && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("floor"), -1, -1, 0) == 1
        && X509_set_issuer_name(certificate, name) == 1 && X509_sign(certificate, key, EVP_sha256()) > 0;
    BN_free(number);
    if (!built || SSL_CTX_use_certificate(context, certificate) != 1 || SSL_CTX_use_PrivateKey(context, key) != 1
        || SSL_CTX_set_min_proto_version(context, TLS1_3_VERSION) != 1)
        failed("cannot make a certificate");
    X509_free(certificate);
    EVP_PKEY_free(key);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, acceptUnvouched);
    if (server)
        SSL_CTX_set_num_tickets(context, 0);
    return context;
}

// The SHA-256 fingerprint of the peer's certificate, as hex; empty when it gave none.
inline std::string peerFingerprint(SSL *ssl)
{
    X509 *certificate = SSL_get1_peer_certificate(ssl);
    if (!certificate)
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    X509_digest(certificate, EVP_sha256(), digest, &size);
    X509_free(certificate);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

// The pinned fingerprint of one peer: the first certificate it shows is its identity, and every
// later handshake must show the same. False when it showed none or another.
inline bool samePeer(std::string &pinned, SSL *ssl)
{
    const std::string fingerprint = peerFingerprint(ssl);
    if (fingerprint.empty())
        return false;
    if (pinned.empty())
        pinned = fingerprint;
    return pinned == fingerprint;
}

} // namespace ryvo::bench::tls
