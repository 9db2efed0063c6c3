#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"
#include "shell/homestate.h"
#include "store/message.h"
#include "support/freeport.h"
#include "support/loopbackendpoints.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace ryvo;

namespace {

// One run of the program as far as offers go: the program-wide list, the file offer server on a
// loopback port and the home state over a data folder that outlives the run.
struct Run
{
    Run(const QString &dataFolder, quint16 port)
    {
        HomeState::Endpoints endpoints = test::loopbackEndpoints(dataFolder);
        endpoints.securePort = 0;
        endpoints.peerSecurePort = 0;
        endpoints.fileSecurePort = 0;
        endpoints.peerFileSecurePort = 0;
        server = std::make_unique<FileOfferServer>(downloads, port, QHostAddress(QHostAddress::LocalHost));
        server->startHttpServer();
        home = std::make_unique<HomeState>(downloads, endpoints);
    }

    ListDownloads downloads;
    std::unique_ptr<FileOfferServer> server;
    std::unique_ptr<HomeState> home;
};

struct Answer
{
    int status = 0;
    QByteArray body;
};

// A GET of `name` from the address `from`, the whole answer read until the server closes; the
// event loop runs meanwhile, for the server in this thread.
Answer fetch(quint16 port, const QString &name, const QString &from)
{
    QTcpSocket socket;
    if (!socket.bind(QHostAddress(from)))
        return {};
    QByteArray bytes;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { bytes += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] {
        socket.write("GET /" + QUrl::toPercentEncoding(name) + " HTTP/1.1\r\nHost: peer\r\nConnection: close\r\n\r\n");
    });
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 10000))
        return {};
    bytes += socket.readAll();
    const qsizetype head = bytes.indexOf("\r\n\r\n");
    if (!bytes.startsWith("HTTP/1.1 ") || head < 0)
        return {};
    return {bytes.mid(9, 3).toInt(), bytes.mid(head + 4)};
}

} // namespace

// The offers a copy made survive its restart: served to the peer they were offered to while the
// file is as it was, to nobody else, and answered as gone once it changed.
class TestKeptOffers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }
    void servedAfterARestartWhileUnchanged_data();
    void servedAfterARestartWhileUnchanged();
};

void TestKeptOffers::servedAfterARestartWhileUnchanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("statusAfter");
    QTest::newRow("unchanged") << QString() << 200;
    QTest::newRow("longer") << QStringLiteral("append") << 404;
    QTest::newRow("same size, written again") << QStringLiteral("rewrite") << 404;
    QTest::newRow("deleted") << QStringLiteral("delete") << 404;
    QTest::newRow("history deleted") << QStringLiteral("history") << 403;
}

void TestKeptOffers::servedAfterARestartWhileUnchanged()
{
    QFETCH(QString, change);
    QFETCH(int, statusAfter);
    test::TestEnvironment environment;
    QTemporaryDir data;
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("kept report.pdf"));
    const QByteArray content = QByteArray("offered before the restart ").repeated(1000);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QString peer = QStringLiteral("127.0.0.1");
    const quint16 port = test::freeTcpPort();
    {
        Run before(data.path(), port);
        const Result<qint64> row = before.home->chatHistory().storeSent(
            Message::sent(peer, QLatin1String(Message::kFileOfferType), QStringLiteral("kept report.pdf")));
        QVERIFY(row);
        before.home->offers().addDownload(path, peer, *row);
        QCOMPARE(fetch(port, QStringLiteral("kept report.pdf"), peer).status, 200);
        before.home->dispose();
    }

    if (change == QLatin1String("append")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("more");
    } else if (change == QLatin1String("rewrite")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(content.size(), 'x'));
        file.flush();
        // The same size; a modification time that differs even on a coarse clock.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    } else if (change == QLatin1String("delete")) {
        QVERIFY(QFile::remove(path));
    }

    Run after(data.path(), port);
    if (change == QLatin1String("history"))
        QVERIFY(after.home->chatHistory().store().deleteConversation(peer));
    if (change == QLatin1String("history")) {
        // Read again as at the next start: the offer went with its message.
        Run later(data.path(), test::freeTcpPort());
        QCOMPARE(later.downloads.entries().size(), 0);
        return;
    }
    QCOMPARE(after.downloads.entries().size(), 1);
    const Answer served = fetch(port, QStringLiteral("kept report.pdf"), peer);
    QCOMPARE(served.status, statusAfter);
    if (statusAfter == 200)
        QCOMPARE(served.body, content);
    else
        QVERIFY(served.body.isEmpty());
    // Never to another address.
    QCOMPARE(fetch(port, QStringLiteral("kept report.pdf"), QStringLiteral("127.0.0.2")).status, 403);
    after.home->dispose();
}

QTEST_GUILESS_MAIN(TestKeptOffers)
#include "tst_keptoffers.moc"
