#pragma once

#include "common/addressrange.h"
#include "common/result.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace ryvo {

// The stored preferences, kept with QSettings (on Linux in ~/.config/RYVO/ryvo.conf, honouring
// XDG_CONFIG_HOME): the device name under the key "devicename", which discovery reads before
// every announcement refresh and the settings page and the headless `name` command write; the
// peers added by address under "addedaddresses", which discovery searches by unicast; and
// whether the desktop front shows notifications, under "notifications" (a boolean, on when
// absent), which the settings page writes and the window reads at each message; and the folder
// a file was last offered from, under "offerfolder", where the window's file chooser opens.
class Preferences
{
public:
    static constexpr const char *kDeviceNameKey = "devicename";
    static constexpr const char *kAddedAddressesKey = "addedaddresses";

    // The stored name, or nothing when none was ever stored. The empty text counts as stored.
    // Fails with the reason when the store cannot be read.
    static Result<std::optional<QString>> deviceName();

    // Stores `name` exactly as given and waits until it is on disk.
    static Result<void> setDeviceName(const QString &name);

    static constexpr const char *kNotificationsKey = "notifications";
    // Fails with the reason when the store cannot be read; true when nothing was ever stored.
    static Result<bool> notificationsEnabled();
    static Result<void> setNotificationsEnabled(bool enabled);
    // The addresses added by hand, in the order they were added; empty when none. Entries that
    // are not dotted IPv4 addresses (a hand-edited file) and repeats are left out with a console
    // line each. Fails with the reason when the store cannot be read.
    static Result<QStringList> addedAddresses();
    // Replaces the stored list and waits until it is on disk; an empty list removes the key.
    static Result<void> setAddedAddresses(const QStringList &addresses);

    static constexpr const char *kOfferFolderKey = "offerfolder";
    // The folder stored, or nothing when none was; fails when the store cannot be read.
    static Result<std::optional<QString>> offerFolder();
    static Result<void> setOfferFolder(const QString &folder);

    // Whether a notification shows the message's text, under "notificationtext" (on when absent);
    // off, it names only the sender.
    static constexpr const char *kNotificationTextKey = "notificationtext";
    static Result<bool> notificationTextShown();
    static Result<void> setNotificationTextShown(bool shown);

    // Whether closing the window leaves the program running in the tray, under "keepintray" (on
    // when absent; it matters only where the desktop has a tray).
    static constexpr const char *kKeepInTrayKey = "keepintray";
    static Result<bool> keepInTray();
    static Result<void> setKeepInTray(bool keep);

    // Whether this device tells a peer's copy that its window showed the peer's messages, under
    // "seennotices" (on when absent).
    static constexpr const char *kSeenNoticesKey = "seennotices";
    static Result<bool> seenNoticesSent();
    static Result<void> setSeenNoticesSent(bool sent);
    // Whether the person was told once that the window went to the tray, under "trayhinted".
    static constexpr const char *kTrayHintedKey = "trayhinted";
    static Result<bool> trayHinted();
    static Result<void> setTrayHinted();

    // The folder downloads are saved in, under "downloadfolder"; nothing when none was chosen.
    static constexpr const char *kDownloadFolderKey = "downloadfolder";
    static Result<std::optional<QString>> downloadFolder();
    static Result<void> setDownloadFolder(const QString &folder);

    // The site link: the broker ("mqtts://host:port"; none: the link is off), the CA file its
    // certificate is checked against, or the fingerprint pinned at the first connection, the
    // certificate presented as this device's, and the user name. A password is never stored.
    static constexpr const char *kLinkBrokerKey = "linkbroker";
    static constexpr const char *kLinkCaKey = "linkca";
    static constexpr const char *kLinkPinKey = "linkpin";
    static constexpr const char *kLinkCertificateKey = "linkcertificate";
    static constexpr const char *kLinkUserKey = "linkuser";
    struct Link
    {
        QString broker;
        QString caFile;
        QString pin;
        QString certificateFile;
        QString userName;
    };
    static Result<Link> link();
    // Stores every field; an empty broker removes them all.
    static Result<void> setLink(const Link &link);

    // The unread counts of the window, by peer address, under "unread": kept across a restart.
    // Entries that are not dotted IPv4 addresses with a positive count are left out.
    static constexpr const char *kUnreadKey = "unread";
    static Result<QHash<QString, int>> unreadCounts();
    static Result<void> setUnreadCounts(const QHash<QString, int> &counts);
    // The other subnets searched by unicast, under "addressranges", in the order added. Entries
    // that are not ranges, repeat or overlap one kept, or come past AddressRange::kMaxRanges (a
    // hand-edited file) are left out with a console line each. Fails when the store cannot be read.
    static constexpr const char *kAddressRangesKey = "addressranges";
    static Result<QList<AddressRange>> addressRanges();
    // Replaces the stored list and waits until it is on disk; an empty list removes the key.
    static Result<void> setAddressRanges(const QList<AddressRange> &ranges);

    // Whether this device asks its pinned peers for the addresses of the peers they pinned, and
    // answers theirs, under "passonaddresses" (a boolean, on when absent).
    static constexpr const char *kPassOnAddressesKey = "passonaddresses";
    static Result<bool> passOnAddresses();
    // The pinned certificates (fingerprints) whose peers' files are saved without a click, under
    // "autoaccept", and the largest file so saved, in bytes, under "autoacceptlimit" (1 GiB when
    // absent or not a positive number).
    static constexpr const char *kAutoAcceptKey = "autoaccept";
    static constexpr const char *kAutoAcceptLimitKey = "autoacceptlimit";
    static Result<QStringList> autoAcceptPeers();
    static Result<void> setAutoAcceptPeers(const QStringList &fingerprints);
    static Result<qint64> autoAcceptLimit();
    static Result<void> setPassOnAddresses(bool enabled);
};

} // namespace ryvo
