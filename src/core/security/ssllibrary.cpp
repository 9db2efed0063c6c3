/*
 * Loads libssl at the first call of get() and looks up each listed function into the member of the
 * same name. Callers must check `error` before calling through a member, since one that was not
 * found stays null.
 */
#include "security/ssllibrary.h"

#include <dlfcn.h>

namespace ryvo::openssl {

const SslLibrary &SslLibrary::get()
{
    static const SslLibrary library = [] {
        SslLibrary loaded;
        // With the headers of OpenSSL 3 this gives "libssl.so.3", so the declared types fit the
        // library.
        const QByteArray soname = QByteArrayLiteral("libssl.so.") + QByteArray::number(OPENSSL_VERSION_MAJOR);
        void *handle = ::dlopen(soname.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            loaded.error = QString::fromLocal8Bit(::dlerror());
            return loaded;
        }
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

} // namespace ryvo::openssl
