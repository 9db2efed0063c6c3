/*
 * Loads the mosquitto and OpenSSL TLS shared libraries at run time and hands out one table of
 * their functions. The first call of get() loads both and has resolve() fill the table entry by
 * entry; later calls skip that work and return the same table or the same failure. The table and
 * the error text are written only inside the once-block, so a caller on another thread waits for
 * it to end before reading them.
 */
#include "sitelink/linklibraries.h"

#include <QLibrary>

#include <mutex>

namespace ryvo {

namespace {

// Function is deduced from the table entry, so the cast gives the address the signature declared
// in the library's own header. An error already noted is kept: if two symbols are missing, the
// message names the one looked up first.
template <typename Function>
bool resolve(QLibrary &library, const char *name, Function &function, QString &error)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function && error.isEmpty())
        error = library.fileName() + QStringLiteral(": ") + library.errorString();
    return function != nullptr;
}

} // namespace

// A failure is final for the process: the once-block has completed, so a later call reports the
// same error without trying again. The pointer returned is to a static and must not be deleted.
Result<const LinkLibraries *> LinkLibraries::get()
{
    static LinkLibraries libraries;
    static QString error;
    static std::once_flag once;
    std::call_once(once, [] {
        // Both stay loaded for the rest of the process: the network thread and OpenSSL's own
        // state outlive any one link.
        static QLibrary mosquitto(QStringLiteral("mosquitto"), 1);
        // The number selects the major version, libssl.so.3 on Linux, since the table's signatures
        // come from the headers built against.
        static QLibrary ssl(QStringLiteral("ssl"), 3);
        for (QLibrary *library : {&mosquitto, &ssl}) {
            if (!library->load()) {
                error = library->errorString();
                return;
            }
        }
        // The quoted name and the entry must agree on each of these lines: the cast accepts any
        // address, so the compiler cannot notice a mismatch. A missing symbol does not end the
        // list, but makes get() fail.
        resolve(mosquitto, "mosquitto_strerror", libraries.mosquitto_strerror, error);
        resolve(mosquitto, "mosquitto_publish", libraries.mosquitto_publish, error);
        resolve(mosquitto, "mosquitto_subscribe", libraries.mosquitto_subscribe, error);
        resolve(mosquitto, "mosquitto_int_option", libraries.mosquitto_int_option, error);
        resolve(mosquitto, "mosquitto_destroy", libraries.mosquitto_destroy, error);
        resolve(mosquitto, "mosquitto_will_set", libraries.mosquitto_will_set, error);
        resolve(mosquitto, "mosquitto_void_option", libraries.mosquitto_void_option, error);
        resolve(mosquitto, "mosquitto_username_pw_set", libraries.mosquitto_username_pw_set, error);
        resolve(mosquitto, "mosquitto_reconnect_delay_set", libraries.mosquitto_reconnect_delay_set, error);
        resolve(mosquitto, "mosquitto_publish_callback_set", libraries.mosquitto_publish_callback_set, error);
        resolve(mosquitto, "mosquitto_new", libraries.mosquitto_new, error);
        resolve(mosquitto, "mosquitto_message_callback_set", libraries.mosquitto_message_callback_set, error);
        resolve(mosquitto, "mosquitto_loop_stop", libraries.mosquitto_loop_stop, error);
        resolve(mosquitto, "mosquitto_loop_start", libraries.mosquitto_loop_start, error);
        resolve(mosquitto, "mosquitto_log_callback_set", libraries.mosquitto_log_callback_set, error);
        resolve(mosquitto, "mosquitto_lib_init", libraries.mosquitto_lib_init, error);
        resolve(mosquitto, "mosquitto_disconnect_callback_set", libraries.mosquitto_disconnect_callback_set, error);
        resolve(mosquitto, "mosquitto_disconnect", libraries.mosquitto_disconnect, error);
        resolve(mosquitto, "mosquitto_connect_callback_set", libraries.mosquitto_connect_callback_set, error);
        resolve(mosquitto, "mosquitto_connect_async", libraries.mosquitto_connect_async, error);
        resolve(mosquitto, "mosquitto_connack_string", libraries.mosquitto_connack_string, error);
        resolve(ssl, "TLS_client_method", libraries.TLS_client_method, error);
        resolve(ssl, "SSL_CTX_use_certificate_chain_file", libraries.SSL_CTX_use_certificate_chain_file, error);
        resolve(ssl, "SSL_CTX_use_certificate", libraries.SSL_CTX_use_certificate, error);
        resolve(ssl, "SSL_CTX_use_PrivateKey", libraries.SSL_CTX_use_PrivateKey, error);
        resolve(ssl, "SSL_CTX_set_verify", libraries.SSL_CTX_set_verify, error);
        resolve(ssl, "SSL_CTX_set_cert_verify_callback", libraries.SSL_CTX_set_cert_verify_callback, error);
        resolve(ssl, "SSL_CTX_new", libraries.SSL_CTX_new, error);
        resolve(ssl, "SSL_CTX_load_verify_locations", libraries.SSL_CTX_load_verify_locations, error);
        resolve(ssl, "SSL_CTX_free", libraries.SSL_CTX_free, error);
        resolve(ssl, "SSL_CTX_check_private_key", libraries.SSL_CTX_check_private_key, error);
        // OpenSSL defines several context setters as macros over this function, so they have no
        // symbol of their own.
        resolve(ssl, "SSL_CTX_ctrl", libraries.SSL_CTX_ctrl, error);
    });
    if (!error.isEmpty())
        return failure(QStringLiteral("cannot load the link's libraries: ") + error);
    return &libraries;
}

} // namespace ryvo
