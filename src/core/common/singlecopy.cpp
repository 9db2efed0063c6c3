#include "common/singlecopy.h"

#include "common/console.h"
#include "common/privatefiles.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace ryvo {

namespace {

QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    // QStandardPaths would warn on standard error here, and fall back to the same kind of folder.
    const QString own = QDir::tempPath() + QStringLiteral("/ryvo-runtime-") + QString::number(getuid());
    if (const Result<void> made = makePrivateFolder(own); !made)
        console(QStringLiteral("cannot make the runtime folder: ") + made.error());
    return own;
}

} // namespace

SingleCopy::SingleCopy(QObject *parent)
    : QObject(parent)
{
}

SingleCopy::~SingleCopy() = default;

QString SingleCopy::socketPath(const QString &dataFolder)
{
    const QString folder = QFileInfo(dataFolder).absoluteFilePath();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(getuid()));
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QFile::encodeName(QDir::cleanPath(folder)));
    // Short enough for a socket address (108 bytes) in any runtime folder of a usual length.
    return runtimeFolder() + QStringLiteral("/ryvo-") + QString::fromLatin1(hash.result().toHex().left(16));
}

QByteArray SingleCopy::encode(const Request &request)
{
    QJsonObject object;
    if (request.offeredFiles.isEmpty())
        object.insert(QStringLiteral("show"), true);
    else
        object.insert(QStringLiteral("offer"), QJsonArray::fromStringList(request.offeredFiles));
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<SingleCopy::Request> SingleCopy::decode(const QByteArray &line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("show")).toBool(false) && !object.contains(QStringLiteral("offer")))
        return Request{};
    const QJsonValue offer = object.value(QStringLiteral("offer"));
    if (!offer.isArray() || offer.toArray().isEmpty())
        return std::nullopt;
    Request request;
    for (const QJsonValue &entry : offer.toArray()) {
        if (!entry.isString() || entry.toString().isEmpty())
            return std::nullopt;
        request.offeredFiles.append(entry.toString());
    }
    return request;
}

bool SingleCopy::handOver(const QString &path, const Request &request, std::chrono::milliseconds limit)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(limit.count())))
        return false;
    const QDeadlineTimer deadline(limit);
    if (socket.write(encode(request)) < 0)
        return false;
    // The running copy may answer and close before this side has seen its own bytes go: what
    // tells whether the request was taken is the answer alone, read from what arrived before the
    // close as well.
    socket.waitForBytesWritten(int(deadline.remainingTime()));
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired())
        socket.waitForReadyRead(int(deadline.remainingTime()));
    return socket.canReadLine() && socket.readLine().trimmed() == "ok";
}

Result<void> SingleCopy::claim(const QString &path)
{
    // Asked before listening: a server made with access options is bound elsewhere and renamed
    // into place, over whatever socket is there, even one a copy listens on.
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(int(kHandOverLimit.count())))
            return failure(QStringLiteral("another copy listens at ") + path);
    }
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // What is left there has no copy behind it.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path))
        return failure(m_server->errorString() + QStringLiteral(": ") + path);
    connect(m_server, &QLocalServer::newConnection, this, &SingleCopy::onNewConnection);
    return {};
}

QString SingleCopy::path() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void SingleCopy::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadable(socket); });
        if (socket->bytesAvailable() > 0)
            onReadable(socket);
    }
}

void SingleCopy::onReadable(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes) {
            console(QStringLiteral("another start sent a request too long, dropped"));
            socket->abort();
        }
        return;
    }
    const QByteArray line = socket->readLine(kMaxRequestBytes + 1);
    const std::optional<Request> request = decode(line.trimmed());
    if (!request) {
        console(QStringLiteral("another start sent a request not understood, dropped"));
        socket->disconnectFromServer();
        return;
    }
    socket->write("ok\n");
    socket->disconnectFromServer();
    if (request->offeredFiles.isEmpty())
        emit showRequested();
    else
        emit filesOffered(request->offeredFiles);
}

} // namespace ryvo
