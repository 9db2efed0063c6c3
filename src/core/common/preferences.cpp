/*
 * Reads and writes the program's settings, opening a QSettings for each call. The getters check
 * its status before they read, so a file that cannot be read comes back as a failure and not as a
 * default. The setters go through store(), which prepares a private file, applies the change and
 * syncs before it reports. Addresses, address ranges and unread counts are filtered on reading, so
 * one bad entry in the file costs that entry and not the whole list.
 */
#include "common/preferences.h"

#include "common/console.h"
#include "common/ipv4.h"
#include "common/privatefiles.h"

#include <QFileInfo>
#include <QSettings>

#include <functional>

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

// Fails with what is wrong with the preference file, naming it.
Result<void> checkStatus(const QSettings &settings)
{
    if (settings.status() != QSettings::NoError)
        return failure(statusText(settings.status()) + QStringLiteral(": ") + settings.fileName());
    return {};
}

// Makes the change that `change` writes, and fails unless it reached the file.
Result<void> store(const std::function<void(QSettings &)> &change)
{
    QSettings settings;
    // QSettings writes through a new file that takes the mode of the one it replaces: made 0600
    // before the first write, the file stays so whatever the umask.
    const QString file = settings.fileName();
    // The folder comes first, since creating the file does not create the folders above it. When
    // either step fails, `change` is not run and the stored settings stay as they were.
    if (const Result<void> folder = makePrivateFolder(QFileInfo(file).absolutePath()); !folder)
        return failure(folder.error());
    if (const Result<void> made = makePrivateFile(file); !made)
        return failure(made.error());
    // Runs before store() returns, which is why the setters can let their lambdas capture
    // arguments by reference.
    change(settings);
    // setValue() and remove() alone change only what QSettings holds in memory. sync() writes the
    // file and updates the status, so checking before it would miss a failed write.
    settings.sync();
    return checkStatus(settings);
}

// The text stored under `key`; nothing when none is.
Result<std::optional<QString>> storedText(const char *key)
{
    QSettings settings;
    if (const Result<void> readable = checkStatus(settings); !readable)
        return failure(readable.error());
    const QVariant value = settings.value(QLatin1String(key));
    // An invalid value means the key is absent. An empty text that was stored is still valid and
    // comes back as an empty string, so the caller can tell the two apart.
    if (!value.isValid())
        return std::optional<QString>();
    return value.toString();
}

// The boolean stored under `key`; `absent` when none is.
Result<bool> storedFlag(const char *key, bool absent)
{
    QSettings settings;
    if (const Result<void> readable = checkStatus(settings); !readable)
        return failure(readable.error());
    // The file holds text, which toBool() converts: an empty text, "0" and "false" are false, and
    // other text is true, so a hand-written "no" counts as on.
    return settings.value(QLatin1String(key), absent).toBool();
}

Result<void> storeFlag(const char *key, bool value)
{
    return store([key, value](QSettings &settings) { settings.setValue(QLatin1String(key), value); });
}

} // namespace

Result<bool> Preferences::notificationTextShown()
{
    return storedFlag(kNotificationTextKey, true);
}

Result<void> Preferences::setNotificationTextShown(bool shown)
{
    return storeFlag(kNotificationTextKey, shown);
}

Result<bool> Preferences::seenNoticesSent()
{
    return storedFlag(kSeenNoticesKey, true);
}

Result<void> Preferences::setSeenNoticesSent(bool sent)
{
    return storeFlag(kSeenNoticesKey, sent);
}

Result<bool> Preferences::keepInTray()
{
    return storedFlag(kKeepInTrayKey, true);
}

Result<void> Preferences::setKeepInTray(bool keep)
{
    return storeFlag(kKeepInTrayKey, keep);
}

// Absent counts as false here, unlike the other flags: the hint is still due until setTrayHinted()
// has stored true.
Result<bool> Preferences::trayHinted()
{
    return storedFlag(kTrayHintedKey, false);
}

Result<void> Preferences::setTrayHinted()
{
    return storeFlag(kTrayHintedKey, true);
}

Result<std::optional<QString>> Preferences::downloadFolder()
{
    return storedText(kDownloadFolderKey);
}

Result<void> Preferences::setDownloadFolder(const QString &folder)
{
    return store([&folder](QSettings &settings) { settings.setValue(QLatin1String(kDownloadFolderKey), folder); });
}

Result<QHash<QString, int>> Preferences::unreadCounts()
{
    QSettings settings;
    if (const Result<void> readable = checkStatus(settings); !readable)
        return failure(readable.error());
    QHash<QString, int> counts;
    const QVariantMap stored = settings.value(QLatin1String(kUnreadKey)).toMap();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        bool ok = false;
        const int count = it.value().toInt(&ok);
        if (ok && count > 0 && isDottedIPv4(it.key()))
            counts.insert(it.key(), count);
    }
    return counts;
}

// Replaces the whole stored map, so a peer missing from `counts` loses its stored count. Zero and
// negative counts are dropped first, and when none is left the key goes too. The addresses are not
// checked here; unreadCounts() leaves out malformed ones when it reads.
Result<void> Preferences::setUnreadCounts(const QHash<QString, int> &counts)
{
    QVariantMap stored;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > 0)
            stored.insert(it.key(), it.value());
    }
    return store([&stored](QSettings &settings) {
        if (stored.isEmpty())
            settings.remove(QLatin1String(kUnreadKey));
        else
            settings.setValue(QLatin1String(kUnreadKey), stored);
    });
}

Result<std::optional<QString>> Preferences::deviceName()
{
    return storedText(kDeviceNameKey);
}

Result<void> Preferences::setDeviceName(const QString &name)
{
    return store([&name](QSettings &settings) { settings.setValue(QLatin1String(kDeviceNameKey), name); });
}

Result<QStringList> Preferences::addedAddresses()
{
    QSettings settings;
    if (const Result<void> readable = checkStatus(settings); !readable)
        return failure(readable.error());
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
    return store([&addresses](QSettings &settings) {
        if (addresses.isEmpty())
            settings.remove(QLatin1String(kAddedAddressesKey));
        else
            settings.setValue(QLatin1String(kAddedAddressesKey), addresses);
    });
}

// Returns the list as it is stored: unlike addedAddresses(), it neither checks entries nor drops
// repeats. An absent key gives an empty list.
Result<QStringList> Preferences::autoAcceptPeers()
{
    QSettings settings;
    if (const Result<void> readable = checkStatus(settings); !readable)
        return failure(readable.error());
    return settings.value(QLatin1String(kAutoAcceptKey)).toStringList();
}

Result<void> Preferences::setAutoAcceptPeers(const QStringList &fingerprints)
{
    return store([&fingerprints](QSettings &settings) {
        if (fingerprints.isEmpty())
            settings.remove(QLatin1String(kAutoAcceptKey));
        else
            settings.setValue(QLatin1String(kAutoAcceptKey), fingerprints);
    });
}

Result<qint64> Preferences::autoAcceptLimit()
{
    QSettings settings;
    if (const Result<void> readable = checkStatus(settings); !readable)
        return failure(readable.error());
    bool ok = false;
    const qint64 limit = settings.value(QLatin1String(kAutoAcceptLimitKey)).toLongLong(&ok);
    // A limit of 5000 is returned as it is; 0, -5 or a text that is no number gives 1 << 30, which
    // is 1073741824 bytes. The shift is done in qint64, like the limit itself.
    return ok && limit > 0 ? limit : qint64(1) << 30;
}

Result<std::optional<QString>> Preferences::offerFolder()
{
    return storedText(kOfferFolderKey);
}

Result<void> Preferences::setOfferFolder(const QString &folder)
{
    return store([&folder](QSettings &settings) { settings.setValue(QLatin1String(kOfferFolderKey), folder); });
}

Result<Preferences::Link> Preferences::link()
{
    QSettings settings;
    if (const Result<void> readable = checkStatus(settings); !readable)
        return failure(readable.error());
    // An absent key becomes an empty text, so a link that was never stored reads as five empty
    // fields rather than as a failure.
    const auto text = [&settings](const char *key) { return settings.value(QLatin1String(key)).toString(); };
    return Link{text(kLinkBrokerKey), text(kLinkCaKey), text(kLinkPinKey), text(kLinkCertificateKey), text(kLinkUserKey)};
}

Result<void> Preferences::setLink(const Link &link)
{
    return store([&link](QSettings &settings) {
        const std::pair<const char *, const QString *> fields[] = {{kLinkBrokerKey, &link.broker},
                                                                   {kLinkCaKey, &link.caFile},
                                                                   {kLinkPinKey, &link.pin},
                                                                   {kLinkCertificateKey, &link.certificateFile},
                                                                   {kLinkUserKey, &link.userName}};
        // Fields left empty have their keys removed, so an old value cannot outlive the link it
        // belonged to: with a broker and a CA file but no pin, an earlier pin is deleted. With an
        // empty broker the condition holds for each field, whatever the others contain.
        for (const auto &[key, value] : fields) {
            if (link.broker.isEmpty() || value->isEmpty())
                settings.remove(QLatin1String(key));
            else
                settings.setValue(QLatin1String(key), *value);
        }
    });
}

Result<bool> Preferences::notificationsEnabled()
{
    QSettings settings;
    if (const Result<void> readable = checkStatus(settings); !readable)
        return failure(readable.error());
    return settings.value(QLatin1String(kNotificationsKey), true).toBool();
}

Result<void> Preferences::setNotificationsEnabled(bool enabled)
{
    return store([enabled](QSettings &settings) { settings.setValue(QLatin1String(kNotificationsKey), enabled); });
}

// Adds the entries one at a time to a copy of the ranges accepted so far and has the whole copy
// checked again. A rejected entry leaves `ranges` untouched, so with a good entry, a malformed one
// and another good one that fits beside the first, the two good ones remain. Of two entries that
// conflict, the earlier wins.
Result<QList<AddressRange>> Preferences::addressRanges()
{
    QSettings settings;
    if (const Result<void> readable = checkStatus(settings); !readable)
        return failure(readable.error());
    const QStringList stored = settings.value(QLatin1String(kAddressRangesKey)).toStringList();
    QList<AddressRange> ranges;
    for (const QString &entry : stored) {
        QList<AddressRange> candidate = ranges;
        const Result<AddressRange> range = AddressRange::parse(entry);
        if (range)
            candidate.append(*range);
        // An entry that did not parse skips the list check and carries its own error on, so both
        // kinds of rejection reach the single console line below.
        const Result<QList<AddressRange>> checked =
            range ? parseAddressRanges(addressRangeTexts(candidate)) : Result<QList<AddressRange>>(failure(range.error()));
        if (!checked) {
            console(QStringLiteral("address range ignored: ") + checked.error());
            continue;
        }
        ranges = *checked;
    }
    return ranges;
}

Result<void> Preferences::setAddressRanges(const QList<AddressRange> &ranges)
{
    // Converted before store() is called, so the lambda works on finished texts and an empty list
    // is recognised by them.
    const QStringList texts = addressRangeTexts(ranges);
    return store([&texts](QSettings &settings) {
        if (texts.isEmpty())
            settings.remove(QLatin1String(kAddressRangesKey));
        else
            settings.setValue(QLatin1String(kAddressRangesKey), texts);
    });
}

Result<bool> Preferences::passOnAddresses()
{
    QSettings settings;
    if (const Result<void> readable = checkStatus(settings); !readable)
        return failure(readable.error());
    return settings.value(QLatin1String(kPassOnAddressesKey), true).toBool();
}

Result<void> Preferences::setPassOnAddresses(bool enabled)
{
    return store([enabled](QSettings &settings) { settings.setValue(QLatin1String(kPassOnAddressesKey), enabled); });
}

} // namespace ryvo
