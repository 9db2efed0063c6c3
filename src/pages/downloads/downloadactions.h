#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QDBusConnection;

namespace ryvo {

class Downloader;
class OfferSizeProbe;

// What the conversation pages need to save a peer's file into the download folder and to hand
// the saved file to the desktop: the program's one Downloader (owned by main), the sizes of the
// files the peers offer (asked of the peers on the Downloader's port) and the two desktop calls,
// which tests replace so that nothing is launched. Owned by the window; lives on the event loop
// thread.
class DownloadActions
{
public:
    using Opener = std::function<void(const QUrl &)>;
    using Revealer = std::function<void(const QString &path)>;

    explicit DownloadActions(Downloader &downloader);
    ~DownloadActions();

    Downloader &downloader() const { return m_downloader; }
    OfferSizeProbe &sizes() const { return *m_sizes; }

    // Opens a saved file with the desktop's application for it.
    void open(const QString &path) const;
    // Shows a saved file in the desktop's file manager.
    void showInFolder(const QString &path) const;

    void setOpener(Opener opener) { m_opener = std::move(opener); }
    void setRevealer(Revealer revealer) { m_revealer = std::move(revealer); }

    // The desktop's own ways: the URL opener for a file; for a folder view, the file manager's
    // org.freedesktop.FileManager1.ShowItems over the session bus, which selects the file, or,
    // when no file manager answers there, the folder opened with the URL opener.
    static void openWithDesktop(const QUrl &url);
    static void revealWithFileManager(const QString &path);
    // The same on the bus given: the session bus above, a private one in tests.
    static void revealWithFileManager(const QString &path, QDBusConnection bus);

private:
    Downloader &m_downloader;
    std::unique_ptr<OfferSizeProbe> m_sizes;
    Opener m_opener = &DownloadActions::openWithDesktop;
    Revealer m_revealer = [](const QString &path) { revealWithFileManager(path); };
};

} // namespace ryvo
