/*
 * Sets up a temporary folder, a port and a downloader, and starts a file offer server on the same
 * port on request. Files written by serve enter the offer list under their full path, together
 * with the peer they are meant for.
 */
#include "support/servedfolder.h"

#include "support/freeport.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>

namespace ryvo::test {

// Members are initialised in declaration order: the downloader needs the root folder and the port,
// so both must stay declared before it. Only "served" is created here.
ServedFolder::ServedFolder()
    : m_valid(m_root.isValid() && QDir(m_root.path()).mkpath(QStringLiteral("served")))
    , m_port(freeTcpPort())
    , m_downloader(std::make_unique<Downloader>(downloads(), m_port))
{
}

QString ServedFolder::served(const QString &name) const
{
    return m_root.filePath(QStringLiteral("served/") + name);
}

QString ServedFolder::downloads() const
{
    return m_root.filePath(QStringLiteral("Downloads"));
}

QStringList ServedFolder::downloadFolderEntries() const
{
    return QDir(downloads()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                       QDir::Name);
}

bool ServedFolder::serve(const QString &name, const QByteArray &content, const QString &peer)
{
    QFile file(served(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    // Closing writes out QFile's buffer before the file is offered.
    file.close();
    m_offers.append(served(name), peer);
    return true;
}

bool ServedFolder::startServer()
{
    m_server = std::make_unique<FileOfferServer>(m_offers, m_port, QHostAddress(QHostAddress::LocalHost));
    return m_server->startHttpServer();
}

QByteArray brokenAnswer(qint64 size, const QByteArray &lastModified, qint64 sent)
{
    // The length announced is `size`, whatever is sent: with size 1000 and sent 10, the body ends
    // 990 bytes short.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(size)
        + "\r\nAccept-Ranges: bytes\r\nLast-Modified: " + lastModified + "\r\nConnection: close\r\n\r\n"
        + QByteArray(sent, 'X');
}

} // namespace ryvo::test
