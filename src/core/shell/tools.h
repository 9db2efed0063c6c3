#pragma once

#include <optional>

namespace ryvo {

// Platform facts the layouts depend on.
struct Tools
{
    // True on Android and iOS, and where the environment variable RYVO_FORM_FACTOR is "phone"
    // (read once, at the first call): one page at a time.
    static bool isPhone();
    // Overrides the answer of isPhone() until called again; nothing restores the platform's
    // answer. Lets one test process check both layouts.
    static void setPhoneForTesting(std::optional<bool> phone);
};

} // namespace ryvo
