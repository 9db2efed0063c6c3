/*
 * Answers from the test override when one is set, otherwise from the platform's answer, worked out
 * once.
 */
#include "shell/tools.h"

#include <QString>
#include <QtGlobal>

namespace ryvo {

namespace {

std::optional<bool> &phoneOverride()
{
    static std::optional<bool> phone;
    return phone;
}

bool platformIsPhone()
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return true;
#else
    return qEnvironmentVariable("RYVO_FORM_FACTOR") == QLatin1String("phone");
#endif
}

} // namespace

bool Tools::isPhone()
{
    static const bool platform = platformIsPhone();
    return phoneOverride().value_or(platform);
}

void Tools::setPhoneForTesting(std::optional<bool> phone)
{
    // An empty optional lets the platform's answer through again, by way of value_or().
    phoneOverride() = phone;
}

} // namespace ryvo
