#pragma once

#include "common/result.h"

#include <mosquitto.h>
#include <openssl/ssl.h>

namespace ryvo {

// The MQTT client library and OpenSSL's TLS library, loaded when a link first starts rather than
// with the program: a copy whose link is off never maps them (nor the TLS library, until its
// first secure connection). Resolved once, for the whole process; never unloaded.
struct LinkLibraries
{
    decltype(&::mosquitto_strerror) mosquitto_strerror = nullptr;
    decltype(&::mosquitto_publish) mosquitto_publish = nullptr;
    decltype(&::mosquitto_subscribe) mosquitto_subscribe = nullptr;
    decltype(&::mosquitto_int_option) mosquitto_int_option = nullptr;
    decltype(&::mosquitto_destroy) mosquitto_destroy = nullptr;
    decltype(&::mosquitto_will_set) mosquitto_will_set = nullptr;
    decltype(&::mosquitto_void_option) mosquitto_void_option = nullptr;
    decltype(&::mosquitto_username_pw_set) mosquitto_username_pw_set = nullptr;
    decltype(&::mosquitto_reconnect_delay_set) mosquitto_reconnect_delay_set = nullptr;
    decltype(&::mosquitto_publish_callback_set) mosquitto_publish_callback_set = nullptr;
    decltype(&::mosquitto_new) mosquitto_new = nullptr;
    decltype(&::mosquitto_message_callback_set) mosquitto_message_callback_set = nullptr;
    decltype(&::mosquitto_loop_stop) mosquitto_loop_stop = nullptr;
    decltype(&::mosquitto_loop_start) mosquitto_loop_start = nullptr;
    decltype(&::mosquitto_log_callback_set) mosquitto_log_callback_set = nullptr;
    decltype(&::mosquitto_lib_init) mosquitto_lib_init = nullptr;
    decltype(&::mosquitto_disconnect_callback_set) mosquitto_disconnect_callback_set = nullptr;
    decltype(&::mosquitto_disconnect) mosquitto_disconnect = nullptr;
    decltype(&::mosquitto_connect_callback_set) mosquitto_connect_callback_set = nullptr;
    decltype(&::mosquitto_connect_async) mosquitto_connect_async = nullptr;
    decltype(&::mosquitto_connack_string) mosquitto_connack_string = nullptr;
    decltype(&::TLS_client_method) TLS_client_method = nullptr;
    decltype(&::SSL_CTX_use_certificate_chain_file) SSL_CTX_use_certificate_chain_file = nullptr;
    decltype(&::SSL_CTX_use_certificate) SSL_CTX_use_certificate = nullptr;
    decltype(&::SSL_CTX_use_PrivateKey) SSL_CTX_use_PrivateKey = nullptr;
    decltype(&::SSL_CTX_set_verify) SSL_CTX_set_verify = nullptr;
    decltype(&::SSL_CTX_set_cert_verify_callback) SSL_CTX_set_cert_verify_callback = nullptr;
    decltype(&::SSL_CTX_new) SSL_CTX_new = nullptr;
    decltype(&::SSL_CTX_load_verify_locations) SSL_CTX_load_verify_locations = nullptr;
    decltype(&::SSL_CTX_free) SSL_CTX_free = nullptr;
    decltype(&::SSL_CTX_check_private_key) SSL_CTX_check_private_key = nullptr;
    decltype(&::SSL_CTX_ctrl) SSL_CTX_ctrl = nullptr;
    // The libraries, loaded on the first call; fails with the loader's reason.
    static Result<const LinkLibraries *> get();
};

} // namespace ryvo
