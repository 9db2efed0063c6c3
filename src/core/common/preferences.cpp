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

std::optional<QString> Preferences::deviceName(QString *error)
{
    QSettings settings;
    if (settings.status() != QSettings::NoError) {
        if (error)
            *error = statusText(settings.status()) + QStringLiteral(": ") + settings.fileName();
        return std::nullopt;
    }
    const QVariant value = settings.value(QLatin1String(kDeviceNameKey));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool Preferences::setDeviceName(const QString &name, QString *error)
{
    QSettings settings;
    settings.setValue(QLatin1String(kDeviceNameKey), name);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        if (error)
            *error = statusText(settings.status()) + QStringLiteral(": ") + settings.fileName();
        return false;
    }
    return true;
}

} // namespace ryvo
