// Files over the secure channel: the file offer server's TLS port with both certificates, the
// plain port refusing peers pinned as secure, and the Downloader fetching from pinned peers over
// TLS only, each side judging the other by what its PeerTrust pinned.

#include "download/downloader.h"
#include "offer/byterange.h"
#include "offer/fileofferserver.h"
#include "offer/listdownloads.h"
#include "security/identity.h"
#include "security/tlssettings.h"
#include "shell/peertrust.h"
#include "support/consolecapture.h"
#include "support/freeport.h"
#include "support/randombytes.h"
#include "support/servedfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>

using namespace ryvo;

namespace {

const QString kMe = QStringLiteral("127.0.0.1");
const QString kOther = QStringLiteral("127.0.0.2");

// A file that cannot be opened gives nullopt, an empty file gives an empty array. Callers compare
// against an optional, so a missing file does not pass for an empty one.
std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// One copy's identity, TLS settings and trust, pins kept in memory.
struct Side
{
    // `own` has been moved from once `identity` is built, so the TLS settings and the trust read
    // the member instead. The callback that would save a pin just reports success, which leaves
    // the pins in memory only.
    explicit Side(Identity own)
        : identity(std::move(own))
        , tls(tls::configuration(identity))
        , trust(identity.fingerprint(), {}, [](const PeerPin &, bool) -> Result<void> { return {}; })
    {
    }

    // This has to stay the first member: members are initialised in the order of declaration, and
    // the other two are built from it.
    Identity identity;
    QSslConfiguration tls;
    PeerTrust trust;
};

// A serving copy on the secure port under `tls`, taking any client certificate; what it answers
// on each connection is its subclass's.
class SecureTestPeer : public QTcpServer
{
protected:
    explicit SecureTestPeer(QSslConfiguration tls)
        : m_tls(std::move(tls))
    {
    }

    // Sets up what `socket` answers; it encrypts once this returns.
    virtual void serve(QSslSocket *socket) = 0;

private:
    // QTcpServer hands over the bare descriptor here. Taking it over keeps the default code from
    // wrapping it in a plain QTcpSocket and queueing it, so nextPendingConnection() has nothing to
    // return for these servers.
    void incomingConnection(qintptr descriptor) final
    {
        // The server is the parent, so sockets still open when a test ends are deleted with it.
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setSslConfiguration(m_tls);
        // The handshake goes on only if ignoreSslErrors() is called before the signal's handler
        // returns. Sender and receiver live on one thread, so the connection is direct and the
        // call comes in time.
        connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->ignoreSslErrors(); });
        // The subclass connects its handlers before encryption starts, so the first decrypted
        // bytes of a request already find a reader.
        serve(socket);
        socket->startServerEncryption();
    }

    QSslConfiguration m_tls;
};

// A serving copy on the secure port that answers every request with `answer` and closes: what a
// copy sent before it went away mid-transfer. One that does not close is a copy that stalled.
class BrokenSecurePeer : public SecureTestPeer
{
public:
    BrokenSecurePeer(QSslConfiguration tls, QByteArray answer, bool closes = true)
        : SecureTestPeer(std::move(tls))
        , m_answer(std::move(answer))
        , m_closes(closes)
    {
    }

protected:
    void serve(QSslSocket *socket) override
    {
        connect(socket, &QIODevice::readyRead, socket, [this, socket] {
            // What was read is dropped, since the answer does not depend on what was asked. The
            // read that holds the blank line ending the request sets off the answer.
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write(m_answer);
            // disconnectFromHost() lets the bytes already written go out before it closes, so the
            // client gets the whole of `m_answer` and then the end of the connection. With an
            // empty answer it sees just the close.
            if (m_closes)
                socket->disconnectFromHost();
        });
    }

private:
    QByteArray m_answer;
    bool m_closes = true;
};

// A serving copy on the secure port that answers with `head` at once and then sends `pieces`
// pieces of `piece`, one every `interval`, and after them nothing while the connection stays open.
class DrippingSecurePeer : public SecureTestPeer
{
public:
    DrippingSecurePeer(QSslConfiguration tls, QByteArray head, QByteArrayList pieces, std::chrono::milliseconds interval)
        : SecureTestPeer(std::move(tls))
        , m_head(std::move(head))
        , m_pieces(std::move(pieces))
        , m_interval(interval)
    {
    }

protected:
    void serve(QSslSocket *socket) override
    {
        // The timer belongs to the socket, so it cannot fire for a connection that has been
        // deleted.
        auto *drip = new QTimer(socket);
        drip->setInterval(m_interval);
        // `next` lives inside the lambda, which is why the lambda is mutable, and each connection
        // counts its own pieces from 0. The first piece leaves one interval after the head, not
        // together with it.
        connect(drip, &QTimer::timeout, socket, [this, socket, drip, next = qsizetype(0)]() mutable {
            if (next < m_pieces.size())
                socket->write(m_pieces.at(next++));
            // The timer stops in the same tick that sent the last piece. With three pieces at 600
            // ms the ticks come at about 600, 1200 and 1800 ms, then the line is silent but open.
            // An empty list stops at the first tick.
            if (next == m_pieces.size())
                drip->stop();
        });
        connect(socket, &QIODevice::readyRead, socket, [this, socket, drip] {
            // While pieces are being sent, further bytes from the client must not send the head a
            // second time into the middle of the body.
            if (drip->isActive() || !socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write(m_head);
            drip->start();
        });
    }

private:
    QByteArray m_head;
    QByteArrayList m_pieces;
    std::chrono::milliseconds m_interval;
};

// How one download ended: `path` is filled when `done` is true, `error` when it is false. A
// download that did neither in time has no Outcome at all.
struct Outcome
{
    bool done = false;
    QString path;
    QString error;
};

} // namespace

class TestSecureFetch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void secureFetchWholeAndResumed();
    void clientsThatAreNotPinnedAreRefused_data();
    void clientsThatAreNotPinnedAreRefused();
    void changedIdentityFetchesNothing();
    void plainPortRefusesPinnedPeers();
    void silentSecurePortFailsWithoutPlain();
    void answersOnTheSecurePort_data();
    void answersOnTheSecurePort();
    void stalledSecurePeerInterrupts();
    void slowSecurePeerIsNotAStall_data();
    void slowSecurePeerIsNotAStall();

private:
    // The file offer server of `server`, plain and secure, offering what `m_offers` holds.
    void startServer();
    // Turns the event loop until download `id` finishes or fails. Gives nullopt after 30 seconds
    // without either, so callers check the optional before they read it.
    std::optional<Outcome> wait(int id);
    QString downloads() const { return m_folder.filePath(QStringLiteral("Downloads")); }
    // Hidden files and partial ones such as notes.txt.part are listed as well, so a test that
    // expects an empty list also proves that no remains were left behind.
    QStringList downloadEntries() const
    {
        return QDir(downloads()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    bool serve(const QString &name, const QByteArray &content, const QStringList &peers = {kMe});

    // One folder for the whole run. cleanup() empties Downloads between tests, while files in
    // "served" stay until they are overwritten or the folder goes.
    QTemporaryDir m_folder;
    // Made once in initTestCase() and copied into the sides by init(). The stranger's serves
    // wherever a certificate must differ from the one that was pinned.
    std::optional<Identity> m_serverIdentity;
    std::optional<Identity> m_clientIdentity;
    std::optional<Identity> m_strangerIdentity;
    // The callbacks given to the server and the downloader return pointers into these two sides.
    // They are declared before both users, so on destruction they go after them.
    std::unique_ptr<Side> m_server;
    std::unique_ptr<Side> m_client;
    quint16 m_plainPort = 0;
    quint16 m_securePort = 0;
    std::unique_ptr<ListDownloads> m_offers;
    std::unique_ptr<FileOfferServer> m_offerServer;
    std::unique_ptr<Downloader> m_downloader;
};

void TestSecureFetch::initTestCase()
{
    // Writing to a connection the other end has closed raises SIGPIPE, which by default ends the
    // process. These tests cut connections on purpose, so the signal is ignored and the write just
    // reports an error.
    std::signal(SIGPIPE, SIG_IGN);
    // The loop goes over pointers so that it fills the members themselves. If one identity cannot
    // be made, the check fails initTestCase() and Qt Test runs none of the tests.
    for (std::optional<Identity> *identity : {&m_serverIdentity, &m_clientIdentity, &m_strangerIdentity}) {
        Result<Identity> made = Identity::generate();
        QVERIFY2(made, qPrintable(made.error()));
        identity->emplace(std::move(*made));
    }
}

void TestSecureFetch::init()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("Downloads")));
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("served")));
    m_offers = std::make_unique<ListDownloads>();
    m_server = std::make_unique<Side>(*m_serverIdentity);
    m_client = std::make_unique<Side>(*m_clientIdentity);
    m_plainPort = test::freeTcpPort();
    m_securePort = test::freeTcpPort();
    // The downloader is told the plain port as well, so falling back to it would be possible. That
    // is what lets silentSecurePortFailsWithoutPlain() show that it does not happen.
    m_downloader = std::make_unique<Downloader>(downloads(), m_plainPort);
    SecureFetch fetch;
    fetch.port = m_securePort;
    // The trust is asked at the time of the call, so a pin that a test sets after init() still
    // decides whether the fetch must be secure.
    fetch.required = [this](const QString &address) { return m_client->trust.filesGoSecurely(address); };
    fetch.configuration = [this] { return &m_client->tls; };
    fetch.acceptPeer = [this](const QString &address, const QString &fingerprint) {
        return m_client->trust.secureContact(address, fingerprint) != PeerTrust::Contact::Changed;
    };
    m_downloader->setSecureFetch(std::move(fetch));
}

void TestSecureFetch::cleanup()
{
    // The users go first: the downloader and the server are gone before the offers the server was
    // built on, and before the next init() replaces the sides their callbacks point into.
    m_downloader.reset();
    m_offerServer.reset();
    m_offers.reset();
    // The data rows all download notes.txt into this same folder. Without this, the notes.txt.part
    // with "abc" that one row keeps would still lie there when the next row expects an empty
    // folder.
    for (const QString &entry : QDir(downloads()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        QFile::remove(QDir(downloads()).filePath(entry));
}

void TestSecureFetch::startServer()
{
    m_offerServer = std::make_unique<FileOfferServer>(*m_offers, m_plainPort, QHostAddress(QHostAddress::LocalHost));
    QVERIFY(m_offerServer->startHttpServer());
    // The same rule as on the client's side: an address without a pin is accepted, and its
    // fingerprint becomes the pin. This is how the server comes to know the client in
    // secureFetchWholeAndResumed().
    QVERIFY(m_offerServer->startSecureServer(
        m_securePort, [this] { return &m_server->tls; },
        [this](const QString &address, const QString &fingerprint) {
            return m_server->trust.secureContact(address, fingerprint) != PeerTrust::Contact::Changed;
        }));
    // The pin that admits a peer on the secure port is the one that shuts it out of the plain
    // port, because both callbacks ask the same trust.
    m_offerServer->setPlainRefusal([this](const QString &address) { return m_server->trust.filesGoSecurely(address); });
}

bool TestSecureFetch::serve(const QString &name, const QByteArray &content, const QStringList &peers)
{
    const QString path = QDir(m_folder.filePath(QStringLiteral("served"))).filePath(name);
    QFile file(path);
    // write() gives -1 on failure and may give fewer bytes than asked, so comparing with the size
    // catches both.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    // Closing flushes what QFile still buffers, so the file is complete on disk before anyone is
    // offered it.
    file.close();
    for (const QString &peer : peers)
        m_offers->append(path, peer);
    return true;
}

std::optional<Outcome> TestSecureFetch::wait(int id)
{
    std::optional<Outcome> outcome;
    // The signals are connected here, after download() has returned, so `id` must still be running
    // at the call. Signals of other downloads are passed over by their id.
    QMetaObject::Connection done = connect(m_downloader.get(), &Downloader::finished, this, [&](int which, const QString &path) {
        if (which == id)
            outcome = Outcome{true, path, {}};
    });
    QMetaObject::Connection failed = connect(m_downloader.get(), &Downloader::failed, this, [&](int which, const QString &error) {
        if (which == id)
            outcome = Outcome{false, {}, error};
    });
    (void)QTest::qWaitFor([&] { return outcome.has_value(); }, 30'000);
    // Both lambdas hold a reference to the local `outcome`. Left connected, they would write to it
    // after this function has returned, as soon as another download ended.
    disconnect(done);
    disconnect(failed);
    if (!outcome)
        qWarning() << "download" << id << "neither finished nor failed";
    return outcome;
}

void TestSecureFetch::secureFetchWholeAndResumed()
{
    // The odd size is no multiple of any block size that is a power of two, so the last block is a
    // partial one.
    const QByteArray content = test::randomBytes(24 * 1024 * 1024 + 5, 31);
    QVERIFY(serve(QStringLiteral("film.bin"), content));
    // The client met the server on the secure channel before (the offer came over it); the
    // server meets the client here first, and pins it.
    QCOMPARE(m_client->trust.secureContact(kMe, m_serverIdentity->fingerprint()), PeerTrust::Contact::FirstContact);
    startServer();
    test::ConsoleCapture console;
    const int whole = m_downloader->download(kMe, QStringLiteral("film.bin"));
    const std::optional<Outcome> first = wait(whole);
    QVERIFY(first);
    QVERIFY2(first->done, qPrintable(first->error));
    QVERIFY(readFile(first->path) == content);
    // The server had no pin for this address before. The download itself was the first contact,
    // and it left the client's fingerprint pinned.
    QCOMPARE(m_server->trust.state(kMe), PeerTrust::State::Secure);
    QCOMPARE(m_server->trust.pin(kMe)->fingerprint, m_clientIdentity->fingerprint());
    QVERIFY(console.contains(QStringLiteral("get file film.bin")));
    QCOMPARE(m_downloader->task(whole)->total(), content.size());

    // A serving copy that went away mid-transfer over the secure channel; back, it is asked only
    // for the rest (the stand-in's 'X's stay).
    QFile::remove(first->path);
    m_offerServer.reset();
    const QByteArray lastModified = httpDate(QFileInfo(m_folder.filePath(QStringLiteral("served/film.bin"))).lastModified());
    const qint64 sent = 5 * 1024 * 1024 + 3;
    // The answer announces the full length but carries just `sent` bytes, all of them 'X'. Bytes
    // unlike the real content are what later tells kept bytes from fetched ones.
    BrokenSecurePeer broken(m_server->tls, test::brokenAnswer(content.size(), lastModified, sent));
    QVERIFY(broken.listen(QHostAddress::LocalHost, m_securePort));
    const int resumed = m_downloader->download(kMe, QStringLiteral("film.bin"));
    const std::optional<Outcome> cut = wait(resumed);
    QVERIFY(cut);
    QVERIFY2(!cut->done && cut->error.contains(QStringLiteral("download again to resume")), qPrintable(cut->error));
    // How much arrives before the close can vary, so a range is checked: more than 0 and at most
    // 5242883 bytes. The checks after the resume use the number measured here.
    const qint64 kept = m_downloader->task(resumed)->received();
    QVERIFY2(kept > 0 && kept <= sent, qPrintable(QString::number(kept)));
    broken.close();

    startServer();
    // Asking again for an interrupted file returns the id of the same task, which goes on from
    // what it has instead of starting a second download.
    QCOMPARE(m_downloader->download(kMe, QStringLiteral("film.bin")), resumed);
    const std::optional<Outcome> rest = wait(resumed);
    QVERIFY(rest);
    QVERIFY2(rest->done, qPrintable(rest->error));
    QCOMPARE(m_downloader->task(resumed)->resumedFrom(), kept);
    QVERIFY(readFile(rest->path) == QByteArray(kept, 'X') + content.sliced(kept));
    // The partial file has become the final one, under the plain name, because the first copy was
    // removed before.
    QCOMPARE(downloadEntries(), QStringList{QStringLiteral("film.bin")});
}

void TestSecureFetch::clientsThatAreNotPinnedAreRefused_data()
{
    QTest::addColumn<bool>("presentCertificate");
    // The console text expected for the row. The first one stops after the colon, because the
    // reason that follows comes from the TLS library.
    QTest::addColumn<QString>("line");
    // The TLS layer itself fails a handshake that brings no certificate.
    QTest::newRow("no certificate") << false << QStringLiteral("secure handshake with 127.0.0.1 failed: ");
    QTest::newRow("not the pinned one")
        << true << QStringLiteral("secure file request from 127.0.0.1 refused: its certificate is not the one pinned for it");
}

void TestSecureFetch::clientsThatAreNotPinnedAreRefused()
{
    QFETCH(bool, presentCertificate);
    QFETCH(QString, line);
    QVERIFY(serve(QStringLiteral("secret.bin"), QByteArray(4096, 's')));
    QCOMPARE(m_server->trust.secureContact(kMe, m_clientIdentity->fingerprint()), PeerTrust::Contact::FirstContact);
    startServer();
    QSignalSpy changed(&m_server->trust, &PeerTrust::identityChanged);
    test::ConsoleCapture console;

    QSslSocket socket;
    // The default configuration has no local certificate, so the client brings none. The other row
    // brings a valid certificate of the wrong identity.
    QSslConfiguration configuration = presentCertificate ? tls::configuration(*m_strangerIdentity)
                                                         : QSslConfiguration::defaultConfiguration();
    // The client must not break off over the server's certificate, or the refusal seen below would
    // be its own and not the server's.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.setSslConfiguration(configuration);
    // TLS 1.3: the client may be done before the server has judged its certificate, and then
    // asks for the file at once.
    connect(&socket, &QSslSocket::encrypted, &socket, [&socket] { socket.write("GET /secret.bin HTTP/1.1\r\n\r\n"); });
    socket.connectToHostEncrypted(kMe, m_securePort);
    QByteArray answer;
    // The answer is gathered until the connection has ended, so comparing it with an empty array
    // means that nothing came back, not even an error status.
    QVERIFY(QTest::qWaitFor([&] {
        answer += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }, 10'000));
    QCOMPARE(answer, QByteArray());
    QVERIFY2(console.contains(line), "the console line is missing");
    QVERIFY(!console.contains(QStringLiteral("get file")));
    // A client without a certificate has no fingerprint to compare, so no change is reported. The
    // stranger's certificate differs from the pin and is reported once.
    QCOMPARE(changed.count(), presentCertificate ? 1 : 0);
    // The refused contact must not replace the pin; otherwise the stranger would be let in at the
    // second try.
    QCOMPARE(m_server->trust.pin(kMe)->fingerprint, m_clientIdentity->fingerprint());
}

void TestSecureFetch::changedIdentityFetchesNothing()
{
    QVERIFY(serve(QStringLiteral("photo.jpg"), QByteArray(64 * 1024, 'p')));
    // The client pinned another identity at the server's address.
    QCOMPARE(m_client->trust.secureContact(kMe, m_strangerIdentity->fingerprint()), PeerTrust::Contact::FirstContact);
    startServer();
    QSignalSpy changed(&m_client->trust, &PeerTrust::identityChanged);
    test::ConsoleCapture console;
    const int id = m_downloader->download(kMe, QStringLiteral("photo.jpg"));
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY(!outcome->done);
    QVERIFY2(outcome->error.contains(QStringLiteral("the identity of 127.0.0.1 changed")), qPrintable(outcome->error));
    QCOMPARE(m_downloader->task(id)->state(), DownloadTask::State::Failed);
    // The refusal and the report come from the same secureContact() call in acceptPeer, and one
    // download leads to one report.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_client->trust.state(kMe), PeerTrust::State::Changed);
    QCOMPARE(downloadEntries(), QStringList());
    // No request reached the server.
    QVERIFY(!console.contains(QStringLiteral("get file")));
}

void TestSecureFetch::plainPortRefusesPinnedPeers()
{
    const QByteArray content = test::randomBytes(3 * 1024 * 1024 + 1, 32);
    QVERIFY(serve(QStringLiteral("notes.txt"), content, {kMe, kOther}));
    QCOMPARE(m_server->trust.secureContact(kMe, m_clientIdentity->fingerprint()), PeerTrust::Contact::FirstContact);
    startServer();
    test::ConsoleCapture console;
    const QString url = QStringLiteral("http://127.0.0.1:%1/notes.txt").arg(m_plainPort);
    // --interface sets the source address, by which the server tells the peers apart. Without -f
    // curl ends with 0 even on a 403, so a non-zero exit means the transfer itself failed; its
    // error text then shows up in the failed comparison.
    const auto curl = [&](const QString &from, const QString &copy) {
        QProcess process;
        process.start(QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("--interface"), from, QStringLiteral("-o"),
                                               copy, QStringLiteral("-w"), QStringLiteral("%{http_code}"), url});
        // The server answers on this thread: the wait turns the event loop.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30'000) || process.exitCode() != 0)
            return QByteArray("curl failed: ") + process.readAllStandardError();
        return process.readAllStandardOutput();
    };
    const QString pinnedCopy = m_folder.filePath(QStringLiteral("pinned.txt"));
    const QString otherCopy = m_folder.filePath(QStringLiteral("other.txt"));
    QCOMPARE(curl(kMe, pinnedCopy), QByteArray("403"));
    // The refusal has no body: the copy exists and is empty, so none of the file went out with the
    // 403.
    QCOMPARE(readFile(pinnedCopy), std::optional<QByteArray>(QByteArray()));
    QVERIFY2(console.contains(QStringLiteral("plain file request from 127.0.0.1 refused: its identity is pinned, files go "
                                             "to it over the secure channel only")),
             "the console line is missing");
    QCOMPARE(curl(kOther, otherCopy), QByteArray("200"));
    QVERIFY(readFile(otherCopy) == content);
}

void TestSecureFetch::silentSecurePortFailsWithoutPlain()
{
    QVERIFY(serve(QStringLiteral("song.ogg"), QByteArray(8192, 'o')));
    QCOMPARE(m_client->trust.secureContact(kMe, m_serverIdentity->fingerprint()), PeerTrust::Contact::FirstContact);
    // Only the plain port answers.
    m_offerServer = std::make_unique<FileOfferServer>(*m_offers, m_plainPort, QHostAddress(QHostAddress::LocalHost));
    QVERIFY(m_offerServer->startHttpServer());
    test::ConsoleCapture console;
    const int id = m_downloader->download(kMe, QStringLiteral("song.ogg"));
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY(!outcome->done);
    QVERIFY2(outcome->error.contains(QStringLiteral("127.0.0.1 does not answer on the secure port %1").arg(m_securePort)),
             qPrintable(outcome->error));
    QCOMPARE(m_downloader->task(id)->state(), DownloadTask::State::Failed);
    // The plain server runs and offers the file, so a fallback to it would have left this line on
    // the console.
    QVERIFY(!console.contains(QStringLiteral("get file")));
    QCOMPARE(downloadEntries(), QStringList());
}

void TestSecureFetch::answersOnTheSecurePort_data()
{
    QTest::addColumn<QByteArray>("answer");
    // Empty: the download fails with `error` and leaves nothing; otherwise it ends with `kept`.
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QString>("error");

    // The length decides where the file ends: of the ten bytes after the headers, the five
    // announced are kept and "EXTRA" is dropped.
    QTest::newRow("bytes past the length are not the file")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA") << QByteArray("hello") << QString();
    QTest::newRow("cut in the body")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc") << QByteArray("abc")
        << QStringLiteral("the peer sent 3 of the 10 bytes it announced; 3 of 10 bytes kept, download again to resume");
    QTest::newRow("no status line") << QByteArray("HELLO THERE\r\n\r\n") << QByteArray()
                                    << QStringLiteral("127.0.0.1 answered with a malformed line: HELLO THERE");
    QTest::newRow("header without a colon")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length 5\r\n\r\nhello") << QByteArray()
        << QStringLiteral("127.0.0.1 answered with a malformed line: Content-Length 5");
    // 70 * 1024 is 71680 bytes of padding, past the limit of 65536, so the download gives up
    // instead of collecting a header without end.
    QTest::newRow("no end of the headers")
        << "HTTP/1.1 200 OK\r\nX-Padding: " + QByteArray(70 * 1024, 'p') << QByteArray()
        << QStringLiteral("the answer of 127.0.0.1 has no end of its headers within 65536 bytes");
    // The version alone is exactly 8 characters, with no status code after it, the shortest line
    // that still begins like an answer.
    QTest::newRow("status line of 8 bytes") << QByteArray("HTTP/1.1\r\n\r\n") << QByteArray()
                                            << QStringLiteral("127.0.0.1 answered with a malformed line: HTTP/1.1");
    // Two lengths that disagree leave it open where the file ends. The second one is reported,
    // since the first was fine when it was read.
    QTest::newRow("two lengths") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 10\r\n\r\nhello")
                                 << QByteArray()
                                 << QStringLiteral("127.0.0.1 answered with a malformed line: Content-Length: 10");
    // Without a length, a body that was cut off could not be told from one that is complete.
    QTest::newRow("no length") << QByteArray("HTTP/1.1 200 OK\r\n\r\nhello") << QByteArray()
                               << QStringLiteral("the peer did not say how large the file is");
    QTest::newRow("closed before the answer") << QByteArray() << QByteArray()
                                              << QStringLiteral("127.0.0.1 closed the connection before it answered");
}

void TestSecureFetch::answersOnTheSecurePort()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, kept);
    QFETCH(QString, error);
    QCOMPARE(m_client->trust.secureContact(kMe, m_serverIdentity->fingerprint()), PeerTrust::Contact::FirstContact);
    BrokenSecurePeer peer(m_server->tls, answer);
    QVERIFY(peer.listen(QHostAddress::LocalHost, m_securePort));
    const int id = m_downloader->download(kMe, QStringLiteral("notes.txt"));
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    const DownloadTask *task = m_downloader->task(id);
    if (error.isEmpty()) {
        QVERIFY2(outcome->done, qPrintable(outcome->error));
        QCOMPARE(readFile(outcome->path), std::optional<QByteArray>(kept));
        return;
    }
    QVERIFY(!outcome->done);
    QCOMPARE(outcome->error, error);
    // Nothing kept means Failed and an empty folder. With bytes kept the task is Interrupted, and
    // the partial file holds just those bytes for a later resume.
    if (kept.isEmpty()) {
        QCOMPARE(task->state(), DownloadTask::State::Failed);
        QCOMPARE(downloadEntries(), QStringList());
    } else {
        QCOMPARE(task->state(), DownloadTask::State::Interrupted);
        QCOMPARE(readFile(QDir(downloads()).filePath(QStringLiteral("notes.txt.part"))), std::optional<QByteArray>(kept));
    }
}

void TestSecureFetch::stalledSecurePeerInterrupts()
{
    using namespace std::chrono_literals;
    QCOMPARE(m_client->trust.secureContact(kMe, m_serverIdentity->fingerprint()), PeerTrust::Contact::FirstContact);
    m_downloader->setStallTimeout(1000ms);
    // The last argument keeps the connection open after 4 of 10 bytes, so the stall limit alone
    // can end this download, not a close.
    BrokenSecurePeer peer(m_server->tls, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd", false);
    QVERIFY(peer.listen(QHostAddress::LocalHost, m_securePort));
    const int id = m_downloader->download(kMe, QStringLiteral("notes.txt"));
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY(!outcome->done);
    QCOMPARE(outcome->error, QStringLiteral("the peer sent nothing for 1 s; 4 of 10 bytes kept, download again to resume"));
    QCOMPARE(m_downloader->task(id)->state(), DownloadTask::State::Interrupted);
}

void TestSecureFetch::slowSecurePeerIsNotAStall_data()
{
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("error"); // empty: downloaded

    // Six pieces in all, 600 ms apart, under a limit of 1 s: each pause is shorter than the limit,
    // all of them together far longer.
    QTest::newRow("to the end") << 6 << QString();
    // Three pieces of 4 bytes make the 12 kept; the head announced 24 for all six.
    QTest::newRow("silent after three")
        << 3 << QStringLiteral("the peer sent nothing for 1 s; 12 of 24 bytes kept, download again to resume");
}

void TestSecureFetch::slowSecurePeerIsNotAStall()
{
    using namespace std::chrono_literals;
    QFETCH(int, sent);
    QFETCH(QString, error);
    QCOMPARE(m_client->trust.secureContact(kMe, m_serverIdentity->fingerprint()), PeerTrust::Contact::FirstContact);
    m_downloader->setStallTimeout(1000ms);
    const QByteArrayList pieces = {"abcd", "efgh", "ijkl", "mnop", "qrst", "uvwx"};
    // The announced length stays 24 whatever the row sends. Six pieces take about 3.6 s under a
    // limit of 1 s, so the row that completes proves that the limit counts from the last bytes
    // received and not from the start.
    DrippingSecurePeer peer(m_server->tls, "HTTP/1.1 200 OK\r\nContent-Length: 24\r\n\r\n", pieces.first(sent), 600ms);
    QVERIFY(peer.listen(QHostAddress::LocalHost, m_securePort));
    const int id = m_downloader->download(kMe, QStringLiteral("notes.txt"));
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    if (error.isEmpty()) {
        QVERIFY2(outcome->done, qPrintable(outcome->error));
        QCOMPARE(readFile(outcome->path), std::optional<QByteArray>(pieces.join()));
        return;
    }
    QVERIFY(!outcome->done);
    QCOMPARE(outcome->error, error);
    QCOMPARE(m_downloader->task(id)->state(), DownloadTask::State::Interrupted);
    QCOMPARE(readFile(QDir(downloads()).filePath(QStringLiteral("notes.txt.part"))),
             std::optional<QByteArray>(pieces.first(sent).join()));
}

// A QCoreApplication is enough here, as sockets and timers need just its event loop. The moc
// output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSecureFetch)
#include "tst_securefetch.moc"
