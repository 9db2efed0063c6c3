#include "common/preferences.h"

#include "common/console.h"
#include "common/ipv4.h"

#include <QSettings>

namespace ryvo {

namespace {

QString statusText(QSettings::Status status)
{
    switch (status) {
    case QSettings::NoError: return {};
    case QSettings::AccessError: return QStringLiteral("cannot access the preference file");
    case QSettings::FormatError: return QStringLiteral("the preference file is malformed");
    }
    return QStringLiteral("unknown preference error");
}

} // namespace

Result<std::optional<QString>> Preferences::deviceName()
{
    QSettings settings;
    if (settings.status() != QSettings::NoError)
        return failure(statusText(settings.status()) + QStringLiteral(": ") + settings.fileName());
    const QVariant value = settings.value(QLatin1String(kDeviceNameKey));
    if (!value.isValid())
        return std::optional<QString>();
    return value.toString();
}

Result<void> Preferences::setDeviceName(const QString &name)
{
    QSettings settings;
    settings.setValue(QLatin1String(kDeviceNameKey), name);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return failure(statusText(settings.status()) + QStringLiteral(": ") + settings.fileName());
    return {};
}

Result<QStringList> Preferences::addedAddresses()
{
    QSettings settings;
    if (settings.status() != QSettings::NoError)
        return failure(statusText(settings.status()) + QStringLiteral(": ") + settings.fileName());
    // One address alone is read back from the file as a text, several as a list.
    const QStringList stored = settings.value(QLatin1String(kAddedAddressesKey)).toStringList();
    QStringList addresses;
    for (const QString &entry : stored) {
        const QString address = entry.trimmed();
        if (!isDottedIPv4(address)) {
            console(QStringLiteral("added address ignored, not a dotted IPv4 address: ") + entry);
            continue;
        }
        if (addresses.contains(address)) {
            console(QStringLiteral("added address ignored, listed twice: ") + address);
            continue;
        }
        addresses.append(address);
    }
    return addresses;
}

Result<void> Preferences::setAddedAddresses(const QStringList &addresses)
{
    QSettings settings;
    if (addresses.isEmpty())
        settings.remove(QLatin1String(kAddedAddressesKey));
    else
        settings.setValue(QLatin1String(kAddedAddressesKey), addresses);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return failure(statusText(settings.status()) + QStringLiteral(": ") + settings.fileName());
    return {};
}

Result<bool> Preferences::notificationsEnabled()
{
    QSettings settings;
    if (settings.status() != QSettings::NoError)
        return failure(statusText(settings.status()) + QStringLiteral(": ") + settings.fileName());
    return settings.value(QLatin1String(kNotificationsKey), true).toBool();
}

Result<void> Preferences::setNotificationsEnabled(bool enabled)
{
    QSettings settings;
    settings.setValue(QLatin1String(kNotificationsKey), enabled);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return failure(statusText(settings.status()) + QStringLiteral(": ") + settings.fileName());
    return {};
}

} // namespace ryvo
