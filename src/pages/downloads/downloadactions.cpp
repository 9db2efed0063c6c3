/*
 * Hands saved files to the desktop through two replaceable functions, one that opens a file and
 * one that shows it in its folder. Showing asks the file manager over the session bus and falls
 * back to opening the folder, either at once when the bus is not connected or later when the call
 * returns an error. Failures reach the log, not the caller.
 */
#include "pages/downloads/downloadactions.h"

#include "download/downloader.h"
#include "download/offersizeprobe.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSavedFiles, "ryvo.pages.downloads")

namespace ryvo {

// The probe gets a pointer into the Downloader and m_downloader is a reference, so the Downloader
// must outlive this object.
DownloadActions::DownloadActions(Downloader &downloader)
    : m_downloader(downloader)
    , m_sizes(std::make_unique<OfferSizeProbe>(downloader.peerPort(), &downloader.secureFetch()))
{
}

// Defined here, where OfferSizeProbe is a complete type, as the unique_ptr needs to delete it.
DownloadActions::~DownloadActions() = default;

void DownloadActions::open(const QString &path) const
{
    m_opener(QUrl::fromLocalFile(path));
}

void DownloadActions::showInFolder(const QString &path) const
{
    m_revealer(path);
}

void DownloadActions::openWithDesktop(const QUrl &url)
{
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcSavedFiles).noquote() << "no application opened" << url.toString();
}

void DownloadActions::revealWithFileManager(const QString &path)
{
    revealWithFileManager(path, QDBusConnection::sessionBus());
}

void DownloadActions::revealWithFileManager(const QString &path, QDBusConnection bus)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    if (!bus.isConnected()) {
        openWithDesktop(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Asynchronous: a file manager that is slow to start must not freeze the window.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The folder is captured by value because the reply comes after this function has returned.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher *done) {
        const QDBusPendingReply<> reply = *done;
        if (reply.isError()) {
            qCInfo(lcSavedFiles).noquote() << "no file manager on the session bus (" << reply.error().message()
                                           << "): opening the folder" << folder.toString();
            openWithDesktop(folder);
        }
        // The watcher has no parent, so it frees itself after success and error alike, and not
        // until its own signal has finished.
        done->deleteLater();
    });
}

} // namespace ryvo
