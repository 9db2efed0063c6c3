#pragma once

#include <QtGlobal>

namespace ryvo {

// Platform facts the layouts and the sending steps depend on.
struct Tools
{
    // True on Android and iOS: one page at a time, no "newMessage" refresh while a conversation is open.
    static constexpr bool isPhone()
    {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
        return true;
#else
        return false;
#endif
    }
};

} // namespace ryvo
