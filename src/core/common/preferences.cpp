#include "common/preferences.h"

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
