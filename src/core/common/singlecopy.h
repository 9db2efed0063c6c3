#pragma once

#include "common/result.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace ryvo {

// Keeps one desktop copy per person and data folder. The first copy claims a local socket in
// the runtime folder (claim()); a later start finds it there and hands its request over
// (handOver()): show the window, or offer files. The socket's name comes from the user and the
// data folder, so a copy with a data folder of its own (a test, a second profile) runs beside
// the first one. A request is one JSON object on one line, answered "ok" once it was taken;
// whatever else arrives on the socket is dropped with a console line. Lives on the event loop
// thread; handOver() blocks, and is meant for the start of the program, before the event loop.
class SingleCopy : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kHandOverLimit{3000};
    // The longest request taken (a list of paths); a longer one is dropped.
    static constexpr qint64 kMaxRequestBytes = 1 << 20;

    struct Request
    {
        QStringList offeredFiles; // empty: show the window
    };

    explicit SingleCopy(QObject *parent = nullptr);
    ~SingleCopy() override;

    // The socket's full path for this user and `dataFolder`: in $XDG_RUNTIME_DIR, or where that
    // is not set in a folder of the user's own under the temporary folder.
    static QString socketPath(const QString &dataFolder);

    // Asks the copy listening at `path` to carry out `request`; true once it answered "ok".
    static bool handOver(const QString &path, const Request &request,
                         std::chrono::milliseconds limit = kHandOverLimit);

    // Listens at `path`. A socket left there by a copy that ended without removing it is
    // replaced; one with a copy behind it is not: fails, and handOver() reaches that copy. Two
    // starts in the same instant may both claim it; the later one then holds the name.
    Result<void> claim(const QString &path);
    QString path() const;

    // One request in JSON, and its parse: nothing when the bytes are not a request.
    static QByteArray encode(const Request &request);
    static std::optional<Request> decode(const QByteArray &line);

signals:
    void showRequested();
    void filesOffered(const QStringList &paths);

private:
    void onNewConnection();
    void onReadable(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
};

} // namespace ryvo
