#include "pages/icons.h"

// The resources live in a static library: nothing would pull them into the program otherwise.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace ryvo {

QIcon materialIcon(const QString &name)
{
    static const bool initialised = (initIconResources(), true);
    Q_UNUSED(initialised);
    return QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
}

QIcon deviceIcon(const QString &type)
{
    if (type == QLatin1String("01"))
        return materialIcon(QStringLiteral("android"));
    if (type == QLatin1String("03"))
        return materialIcon(QStringLiteral("phone_iphone"));
    if (type == QLatin1String("04"))
        return materialIcon(QStringLiteral("desktop_windows"));
    return materialIcon(QStringLiteral("computer"));
}

} // namespace ryvo
