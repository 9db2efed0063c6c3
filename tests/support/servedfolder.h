#pragma once

#include "download/downloader.h"
#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace ryvo::test {

// Files served by the real file offer server on loopback and the program's Downloader fetching
// them into a download folder: a temporary folder holding "served/" and "Downloads/", one free
// port for both, and the offered-file list the server reads. The downloader exists from the
// start; the server only once startServer() is called, so a stand-in peer (FakePeer) can take
// the port instead. Create one per test function.
class ServedFolder
{
public:
    // The address the files are offered to unless said otherwise: this host, as the downloader
    // asks from it.
    static QString loopbackPeer() { return QStringLiteral("127.0.0.1"); }

    ServedFolder();

    // False when the folders could not be made.
    bool isValid() const { return m_valid; }
    QString root() const { return m_root.path(); }
    QString served(const QString &name) const;
    QString downloads() const;
    // What the download folder holds, hidden files included, by name.
    QStringList downloadFolderEntries() const;

    // Writes `content` into the served folder as `name` and offers it to `peer`; false when the
    // file could not be written.
    bool serve(const QString &name, const QByteArray &content, const QString &peer = loopbackPeer());
    // Starts the file offer server on port(); stopServer() lets a stand-in peer have the port.
    bool startServer();
    void stopServer() { m_server.reset(); }

    ListDownloads &offers() { return m_offers; }
    Downloader &downloader() { return *m_downloader; }
    quint16 port() const { return m_port; }

private:
    QTemporaryDir m_root;
    bool m_valid = false;
    quint16 m_port = 0;
    ListDownloads m_offers;
    std::unique_ptr<FileOfferServer> m_server; // reads m_offers
    std::unique_ptr<Downloader> m_downloader;  // gone first, before the server it may be talking to
};

// The head of a 200 answer for `size` bytes that allows ranges and names `lastModified`, followed
// by `sent` bytes of 'X': what a serving copy sent before it went away mid-transfer.
QByteArray brokenAnswer(qint64 size, const QByteArray &lastModified, qint64 sent);

} // namespace ryvo::test
