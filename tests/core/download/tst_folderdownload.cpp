// Folders between two copies: the offering copy's list and files over the secure channel, the
// receiving copy's Downloader rebuilding the folder, and a stand-in peer whose list of a folder
// is hostile, which is refused without a byte written outside the new folder.

#include "download/downloader.h"
#include "download/offersizeprobe.h"
#include "offer/fileofferserver.h"
#include "offer/foldermanifest.h"
#include "offer/listdownloads.h"
#include "security/identity.h"
#include "security/tlssettings.h"
#include "shell/peertrust.h"
#include "support/consolecapture.h"
#include "support/freeport.h"
#include "support/randombytes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>

using namespace ryvo;

namespace {

// Both copies run on this machine, so one loopback address serves as the offer's recipient, as the
// sender to download from and as the key under which each side's PeerTrust meets the other.
const QString kMe = QStringLiteral("127.0.0.1");

// What one copy brings to a secure connection. The members are built in the order they are
// declared, and both tls and trust are made from identity, so identity has to stay first; the
// initialisers read the member because `own` has been moved from by then.
struct Side
{
    // The callback handed to PeerTrust reports success and does nothing else, so in these tests
    // nothing about a peer is written anywhere through it.
    explicit Side(Identity own)
        : identity(std::move(own))
        , tls(tls::configuration(identity))
        , trust(identity.fingerprint(), {}, [](const PeerPin &, bool) -> Result<void> { return {}; })
    {
    }

    Identity identity;
    QSslConfiguration tls;
    PeerTrust trust;
};

// The end of one download as wait() saw it: a finished one carries a path and no error, a failed
// one an error and no path.
struct Outcome
{
    bool done = false;
    QString path;
    QString error;
};

// Every path under `root` (links not followed) with the SHA-256 of each regular file, "dir" for
// a folder and "link" for a link.
QHash<QString, QByteArray> tree(const QString &root)
{
    QHash<QString, QByteArray> result;
    // Without FollowSymlinks the walk does not descend into linked folders, so a link to a folder
    // above cannot make it run in circles. Hidden and System widen the listing to dot files and to
    // links whose target is gone, so that a stray entry of either kind still shows up in a
    // comparison.
    QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    const QDir base(root);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo entry = walk.fileInfo();
        QByteArray kind;
        // The link test has to come first, because isDir() looks through a link and would report a
        // link to a folder as "dir".
        if (entry.isSymLink())
            kind = "link";
        else if (entry.isDir())
            kind = "dir";
        else {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly))
                kind = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        // Keys are relative to the root, which lets a served folder be compared with its copy
        // under another name, such as Holiday with Holiday (1).
        result.insert(base.relativeFilePath(entry.filePath()), kind);
    }
    return result;
}

// Compares two trees path by path, so that a failure names the path.
bool sameTree(const QHash<QString, QByteArray> &actual, const QHash<QString, QByteArray> &expected)
{
    // The first pass finds missing and changed paths, the second finds surplus ones. Neither stops
    // at the first difference, so one run lists them all.
    bool same = true;
    for (auto entry = expected.cbegin(); entry != expected.cend(); ++entry) {
        if (actual.value(entry.key()) != entry.value()) {
            qWarning() << "differs:" << entry.key() << actual.value(entry.key()) << "instead of" << entry.value();
            same = false;
        }
    }
    for (auto entry = actual.cbegin(); entry != actual.cend(); ++entry) {
        if (!expected.contains(entry.key())) {
            qWarning() << "not expected:" << entry.key();
            same = false;
        }
    }
    return same;
}

// Creates the folders above the file as needed, since QFile does not. Empty content counts as
// success: write() returns 0, which equals the size, and the empty file exists.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A peer on plain HTTP that answers a request for `name` with `answers[name]` (the raw bytes of
// a whole answer; `name` with percent escapes decoded) and anything else with 404, one request per connection.
class StandInPeer : public QTcpServer
{
public:
    // Keys are whole request targets with the leading slash, such as "/Batch/a.bin". Since values
    // go out byte for byte, a test can send a head that promises more than the body holds.
    QHash<QByteArray, QByteArray> answers;

private:
    // Taking over the descriptor here bypasses the queue of pending connections, so the server
    // needs no newConnection handler. Everything then runs from the event loop of the test's own
    // thread, which must keep turning while a download is under way.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        // A request may arrive in several pieces, so they are gathered per connection until the
        // empty line ends the head. The buffer lives on the heap because it must outlast this
        // call; the disconnected handler frees it.
        auto *head = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, head] {
            delete head;
            socket->deleteLater();
        });
        connect(socket, &QIODevice::readyRead, socket, [this, socket, head] {
            *head += socket->readAll();
            if (!head->contains("\r\n\r\n"))
                return;
            // The second word of the request line is the target: "GET /Evil/x HTTP/1.1" gives
            // "/Evil/x". value(1) yields an empty array when there is no second word, and that is
            // looked up like any other target.
            const QByteArray target = QByteArray::fromPercentEncoding(head->split(' ').value(1));
            socket->write(answers.value(target, QByteArrayLiteral("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")));
            // disconnectFromHost() closes only after the pending bytes are written, so the answer
            // goes out in full, and the receiver can tell from the close that nothing more will
            // come.
            socket->disconnectFromHost();
        });
    }
};

// The length in the head is taken from the body given here. Shortening the finished answer
// afterwards leaves that promise in place, which is how a transfer cut midway is made.
QByteArray okAnswer(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Lists `count` empty files with distinct names; a count of 2 gives
// {"files":[{"path":"f0","size":0},{"path":"f1","size":0}]}. Distinct names and zero sizes keep
// the checks for duplicates and for disk space out of play, leaving just the number of entries and
// the bytes of the list.
QByteArray manyEntries(int count)
{
    QByteArray json = R"({"files":[)";
    for (int i = 0; i < count; ++i)
        json += QByteArray(i ? "," : "") + R"({"path":"f)" + QByteArray::number(i) + R"(","size":0})";
    return json + "]}";
}

} // namespace

// Each test gets a fresh Downloader from init() and chooses its own sender: the real
// FileOfferServer through startServer(), or a StandInPeer listening on the same plain port. Then
// download() starts a transfer and wait() turns its signals into an Outcome. The identities and
// the temporary folder outlast the single test, the remaining objects do not.
class TestFolderDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wholeFolderArrivesOverTheSecureChannel();
    void cutFolderResumesWithoutFetchingFinishedFiles();
    void foldersAreNotServedInPlain();
    void hostileListIsRefused_data();
    void hostileListIsRefused();

private:
    void startServer();
    std::optional<Outcome> wait(int id);
    QString downloads() const { return m_folder.filePath(QStringLiteral("Downloads")); }
    QString served() const { return m_folder.filePath(QStringLiteral("served")); }

    QTemporaryDir m_folder;
    std::optional<Identity> m_serverIdentity;
    std::optional<Identity> m_clientIdentity;
    // The Downloader and the server receive pointers to the tls member of these objects, so a Side
    // must live as long as whatever uses it.
    std::unique_ptr<Side> m_server;
    std::unique_ptr<Side> m_client;
    quint16 m_plainPort = 0;
    quint16 m_securePort = 0;
    std::unique_ptr<ListDownloads> m_offers;
    std::unique_ptr<FileOfferServer> m_offerServer;
    std::unique_ptr<Downloader> m_downloader;
};

void TestFolderDownload::initTestCase()
{
    // On Unix, writing to a connection that the other end has closed raises SIGPIPE, which by
    // default ends the process. Refused and cut transfers close connections early; with the signal
    // ignored such a write merely returns an error.
    std::signal(SIGPIPE, SIG_IGN);
    // The identities are made once for the whole run and copied into a new Side before each test,
    // so fingerprints stay the same while trust starts afresh.
    for (std::optional<Identity> *identity : {&m_serverIdentity, &m_clientIdentity}) {
        Result<Identity> made = Identity::generate();
        QVERIFY2(made, qPrintable(made.error()));
        identity->emplace(std::move(*made));
    }
}

void TestFolderDownload::init()
{
    QVERIFY(m_folder.isValid());
    // removeRecursively() also succeeds on a folder that does not exist, so the first test passes
    // here too. Other entries of m_folder, such as "secret" or "etc", stay from one test to the
    // next; a test that compares the whole folder takes its own snapshot first.
    QVERIFY(QDir(downloads()).removeRecursively() && QDir(served()).removeRecursively());
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("Downloads")));
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("served")));
    m_offers = std::make_unique<ListDownloads>();
    // New sides mean new PeerTrust objects, so a peer met in an earlier test is a first contact
    // again.
    m_server = std::make_unique<Side>(*m_serverIdentity);
    m_client = std::make_unique<Side>(*m_clientIdentity);
    m_plainPort = test::freeTcpPort();
    m_securePort = test::freeTcpPort();
    m_downloader = std::make_unique<Downloader>(downloads(), m_plainPort);
    SecureFetch fetch;
    fetch.port = m_securePort;
    // Asked by address, this decides between the two channels. A peer whose fingerprint the client
    // has not met is reached in plain, which is what lets StandInPeer answer; after
    // secureContact() the same address is reached over the secure port.
    fetch.required = [this](const QString &address) { return m_client->trust.filesGoSecurely(address); };
    fetch.configuration = [this] { return &m_client->tls; };
    fetch.acceptPeer = [this](const QString &address, const QString &fingerprint) {
        // A first contact is accepted as well as a known peer; only a fingerprint that differs
        // from the one met before turns the connection down.
        return m_client->trust.secureContact(address, fingerprint) != PeerTrust::Contact::Changed;
    };
    m_downloader->setSecureFetch(std::move(fetch));
}

void TestFolderDownload::cleanup()
{
    // The users go before what they use: the server was built on *m_offers, so the offers are
    // released last. Resetting m_offerServer does nothing in tests that never started it.
    m_downloader.reset();
    m_offerServer.reset();
    m_offers.reset();
}

void TestFolderDownload::startServer()
{
    m_offerServer = std::make_unique<FileOfferServer>(*m_offers, m_plainPort, QHostAddress(QHostAddress::LocalHost));
    QVERIFY(m_offerServer->startHttpServer());
    QVERIFY(m_offerServer->startSecureServer(
        m_securePort, [this] { return &m_server->tls; },
        [this](const QString &address, const QString &fingerprint) {
            return m_server->trust.secureContact(address, fingerprint) != PeerTrust::Contact::Changed;
        }));
}

// Runs the event loop until download `id` ends or 60 seconds pass; in the latter case the result
// is empty. Call it directly after download(), since a signal sent before the connections below
// are made goes unseen.
std::optional<Outcome> TestFolderDownload::wait(int id)
{
    std::optional<Outcome> outcome;
    QMetaObject::Connection done = connect(m_downloader.get(), &Downloader::finished, this, [&](int which, const QString &path) {
        if (which == id)
            outcome = Outcome{true, path, {}};
    });
    QMetaObject::Connection failed = connect(m_downloader.get(), &Downloader::failed, this, [&](int which, const QString &error) {
        if (which == id)
            outcome = Outcome{false, {}, error};
    });
    (void)QTest::qWaitFor([&] { return outcome.has_value(); }, 60'000);
    // The handlers hold a reference to the local `outcome`, and their receiver, the test object,
    // lives on. Left connected, the next finished download would write into a variable that is
    // gone.
    disconnect(done);
    disconnect(failed);
    if (!outcome)
        qWarning() << "download" << id << "neither finished nor failed";
    return outcome;
}

void TestFolderDownload::wholeFolderArrivesOverTheSecureChannel()
{
    const QDir root(QDir(served()).filePath(QStringLiteral("Holiday")));
    QHash<QString, QByteArray> expected;
    for (int i = 0; i < 40; ++i) {
        // Ten files go into each of the folders "day 0" to "day 3", with sizes from 1000 bytes up
        // to 1000 + 39 * 97 = 4783, so no two have the same length. The blanks in the names also
        // exercise the percent escapes of the requests.
        const QString path = QStringLiteral("day %1/shot %2.jpg").arg(i % 4).arg(i);
        QVERIFY(writeFile(root.filePath(path), test::randomBytes(1000 + i * 97, quint32(i))));
    }
    QVERIFY(writeFile(root.filePath(QStringLiteral("deep/er/still/notes.txt")), "written deep"));
    // An empty file and an empty folder carry no bytes to transfer, so they arrive only if the
    // list itself names them and the receiver creates them from it.
    QVERIFY(writeFile(root.filePath(QStringLiteral("empty file")), QByteArray()));
    QVERIFY(root.mkpath(QStringLiteral("nothing in here")));
    // Taken before the next files and the links are added: those two files arrive under other
    // names and the links not at all, so a later snapshot could not serve as the expectation.
    expected = tree(root.path());
    // Names this device stores otherwise, as it stores a single file's, and links that must be
    // neither followed nor copied.
    QVERIFY(writeFile(root.filePath(QStringLiteral("what?.txt")), "asked"));
    QVERIFY(writeFile(root.filePath(QStringLiteral(".hidden")), "hidden"));
    // The content hash comes from the served name and is filed under the stored one: "?" turns
    // into "_" and the leading dot is dropped.
    expected.insert(QStringLiteral("what_.txt"), tree(root.path()).value(QStringLiteral("what?.txt")));
    expected.insert(QStringLiteral("hidden"), tree(root.path()).value(QStringLiteral(".hidden")));
    QVERIFY(writeFile(m_folder.filePath(QStringLiteral("secret")), "not offered"));
    QVERIFY(QFile::link(m_folder.filePath(QStringLiteral("secret")), root.filePath(QStringLiteral("link to secret"))));
    // This link points at a folder that contains the served one, so a list builder that followed
    // it would come back to its starting point and also expose "secret".
    QVERIFY(QFile::link(m_folder.path(), root.filePath(QStringLiteral("day 0/link to above"))));
    m_offers->append(root.path(), kMe);

    // The client meets the server's fingerprint before the download, which sends the request to
    // the secure port. Without it the list would be asked for in plain and answered with 403.
    QCOMPARE(m_client->trust.secureContact(kMe, m_serverIdentity->fingerprint()), PeerTrust::Contact::FirstContact);
    startServer();
    test::ConsoleCapture console;
    const int id = m_downloader->download(kMe, QStringLiteral("Holiday/"));
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY2(outcome->done, qPrintable(outcome->error));
    QCOMPARE(outcome->path, QDir(downloads()).filePath(QStringLiteral("Holiday")));
    QVERIFY(sameTree(tree(outcome->path), expected));
    QVERIFY(console.contains(QStringLiteral("get file Holiday/")));
    const FolderDownload *folder = m_downloader->folderTask(id);
    QVERIFY(folder);
    // 40 pictures, the deep note, the empty file, "what?.txt" and ".hidden" make 44. Folders and
    // links are not counted.
    QCOMPARE(folder->fileCount(), 44);
    QCOMPARE(folder->received(), folder->total());
    // The mask keeps just the read bits for group and others, and both must be off, so other users
    // of the device cannot list the received folder.
    QCOMPARE(QFileInfo(outcome->path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());

    // What the receiving entry shows before saving: the number of files and their size together.
    OfferSizeProbe sizes(m_plainPort, &m_downloader->secureFetch());
    // The spy is connected before the question is asked, so an answer cannot slip by between the
    // two.
    QSignalSpy known(&sizes, &OfferSizeProbe::sizeKnown);
    sizes.ask(kMe, QStringLiteral("Holiday/"));
    QTRY_COMPARE_WITH_TIMEOUT(known.size(), 1, 30'000);
    // The files written above add up to 115683 bytes: 115660 for the pictures, then 12, 0, 5 and
    // 6.
    QCOMPARE(sizes.size(kMe, QStringLiteral("Holiday/")), std::optional<qint64>(folder->total()));
    QCOMPARE(sizes.fileCount(kMe, QStringLiteral("Holiday/")), std::optional<int>(44));

    // A second fetch of the same offer goes into a folder of its own, beside the first.
    const int again = m_downloader->download(kMe, QStringLiteral("Holiday/"));
    const std::optional<Outcome> second = wait(again);
    QVERIFY(second && second->done);
    QCOMPARE(second->path, QDir(downloads()).filePath(QStringLiteral("Holiday (1)")));
    QVERIFY(sameTree(tree(second->path), expected));
}

void TestFolderDownload::cutFolderResumesWithoutFetchingFinishedFiles()
{
    const QDir root(QDir(served()).filePath(QStringLiteral("Batch")));
    const QByteArray big = test::randomBytes(3 * 1024 * 1024, 5);
    QVERIFY(writeFile(root.filePath(QStringLiteral("a.bin")), test::randomBytes(1000, 1)));
    QVERIFY(writeFile(root.filePath(QStringLiteral("b.bin")), big));
    QVERIFY(writeFile(root.filePath(QStringLiteral("c.bin")), test::randomBytes(2000, 3)));
    m_offers->append(root.path(), kMe);

    // The first serving copy lists the folder, serves a.bin whole and cuts b.bin short.
    StandInPeer cutting;
    QVERIFY(cutting.listen(QHostAddress::LocalHost, m_plainPort));
    Result<FolderManifest> listed = buildFolderManifest(root.path());
    QVERIFY(listed);
    cutting.answers.insert("/Batch/", okAnswer(listed->toJson()));
    QFile a(root.filePath(QStringLiteral("a.bin")));
    QVERIFY(a.open(QIODevice::ReadOnly));
    cutting.answers.insert("/Batch/a.bin", okAnswer(a.readAll()));
    // The head still promises 3145728 bytes while 1572864 of them are removed from the end, so the
    // connection closes halfway through b.bin.
    cutting.answers.insert("/Batch/b.bin", okAnswer(big).chopped(big.size() / 2));
    const int id = m_downloader->download(kMe, QStringLiteral("Batch/"));
    const std::optional<Outcome> cut = wait(id);
    QVERIFY(cut);
    QVERIFY2(!cut->done, "a cut transfer was reported as done");
    // Interrupted, not Failed, is the state from which the later request resumes. The count of 1
    // is a.bin; the half of b.bin does not count as a finished file.
    QCOMPARE(m_downloader->folderTask(id)->state(), DownloadTask::State::Interrupted);
    QCOMPARE(m_downloader->folderTask(id)->filesDone(), 1);
    // Frees the plain port, on which startServer() is about to listen.
    cutting.close();

    // The real server, back, and now over the secure channel: the folder completes and a.bin is not asked for again.
    QCOMPARE(m_client->trust.secureContact(kMe, m_serverIdentity->fingerprint()), PeerTrust::Contact::FirstContact);
    startServer();
    // Capturing starts only now, so the lines looked for below belong to the resumed part.
    test::ConsoleCapture console;
    // Getting the old id back shows that the request joined the interrupted download instead of
    // opening a folder beside it.
    QCOMPARE(m_downloader->download(kMe, QStringLiteral("Batch/")), id);
    const std::optional<Outcome> rest = wait(id);
    QVERIFY(rest);
    QVERIFY2(rest->done, qPrintable(rest->error));
    QVERIFY(sameTree(tree(rest->path), tree(root.path())));
    QVERIFY(!console.contains(QStringLiteral("get file Batch/a.bin")));
    QVERIFY(console.contains(QStringLiteral("get file Batch/b.bin")));
    QVERIFY(console.contains(QStringLiteral("get file Batch/c.bin")));
}

void TestFolderDownload::foldersAreNotServedInPlain()
{
    const QDir root(QDir(served()).filePath(QStringLiteral("Plain")));
    QVERIFY(writeFile(root.filePath(QStringLiteral("inside.txt")), "inside"));
    m_offers->append(root.path(), kMe);
    startServer();
    // The list, a file inside and the bare name without its slash are all asked for, although the
    // folder is offered to this very address. A raw socket is used because the Downloader would
    // choose the channel by itself.
    for (const QByteArray target : {QByteArray("/Plain/"), QByteArray("/Plain/inside.txt"), QByteArray("/Plain")}) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_plainPort);
        QVERIFY(socket.waitForConnected(10'000));
        socket.write("GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray answer;
        // The server runs in this same thread, so the wait has to turn the event loop; blocking on
        // the socket would keep the server from ever answering. It ends at a complete head or at a
        // closed connection, whichever comes first.
        QVERIFY(QTest::qWaitFor([&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState || answer.contains("\r\n\r\n");
        }, 10'000));
        QVERIFY2(answer.startsWith("HTTP/1.1 403"), answer.constData());
    }
}

void TestFolderDownload::hostileListIsRefused_data()
{
    // Each row is a list sent for "/Evil/" and a piece of text the error must contain. Rows with
    // an empty `file` have to fail on the list or on the space it needs, before any file is
    // fetched.
    QTest::addColumn<QByteArray>("list");
    // What the stand-in answers for "/Evil/x" (its file), when anything.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");

    QTest::newRow("absolute path") << QByteArray(R"({"files":[{"path":"/etc/evil","size":1}]})") << QByteArray()
                                   << QStringLiteral("absolute path: /etc/evil");
    QTest::newRow("dot dot") << QByteArray(R"({"files":[{"path":"../evil","size":1}]})") << QByteArray()
                             << QStringLiteral("path leaves its folder");
    // One step down and two up ends one level above the new folder, so looking at the first part
    // alone would miss it.
    QTest::newRow("dot dot deeper") << QByteArray(R"({"files":[{"path":"a/../../evil","size":1}]})") << QByteArray()
                                    << QStringLiteral("path leaves its folder");
    QTest::newRow("dot dot folder") << QByteArray(R"({"files":[],"folders":[".."]})") << QByteArray()
                                    << QStringLiteral("path leaves its folder");
    QTest::newRow("empty part") << QByteArray(R"({"files":[{"path":"a//b","size":1}]})") << QByteArray()
                                << QStringLiteral("path leaves its folder");
    QTest::newRow("NUL") << QByteArray(R"({"files":[{"path":"a\u0000b","size":1}]})") << QByteArray()
                         << QStringLiteral("path holds a NUL");
    QTest::newRow("duplicate") << QByteArray(R"({"files":[{"path":"x","size":1},{"path":"x","size":2}]})")
                               << QByteArray() << QStringLiteral("two entries of the folder's list land on one name");
    // The names differ as sent but not as stored: "x?" and "x:" both become "x_". The comparison
    // therefore has to be made on the stored names.
    QTest::newRow("duplicate once made safe")
        << QByteArray(R"({"files":[{"path":"x?","size":1},{"path":"x:","size":2}]})") << QByteArray()
        << QStringLiteral("two entries of the folder's list land on one name");
    // A file and a folder clash here too. On a file system that ignores case, "X" and "x" are one
    // name.
    QTest::newRow("duplicate but for case") << QByteArray(R"({"files":[{"path":"X","size":1}],"folders":["x"]})")
                                            << QByteArray() << QStringLiteral("two entries of the folder's list land on one name");
    QTest::newRow("file where a folder is needed")
        << QByteArray(R"({"files":[{"path":"x","size":1},{"path":"x/y","size":1}]})") << QByteArray()
        << QStringLiteral("a file of the folder's list stands where a folder is needed");
    // While x is being received its bytes are kept in "x.part", so a listed file of that name
    // would be overwritten by the transfer of x.
    QTest::newRow("file on a partial file")
        << QByteArray(R"({"files":[{"path":"x.part","size":1},{"path":"x","size":1}]})") << QByteArray()
        << QStringLiteral("an entry of the folder's list stands on another's partial file");
    // 40 folders above the file "b" exceed the 32 levels allowed.
    QTest::newRow("too deep") << QByteArray(R"({"files":[{"path":")" + QByteArray("a/").repeated(40) + R"(b","size":1}]})")
                              << QByteArray() << QStringLiteral("path nests deeper than 32 levels");
    QTest::newRow("negative size") << QByteArray(R"({"files":[{"path":"x","size":-1}]})") << QByteArray()
                                   << QStringLiteral("size or time is not a whole number");
    QTest::newRow("fractional size") << QByteArray(R"({"files":[{"path":"x","size":1.5}]})") << QByteArray()
                                     << QStringLiteral("size or time is not a whole number");
    QTest::newRow("size as text") << QByteArray(R"({"files":[{"path":"x","size":"1"}]})") << QByteArray()
                                  << QStringLiteral("size or time is not a whole number");
    // Each size by itself passes the limit on the total, as the next row shows by failing on disk
    // space instead; the sum of 1800000000000000 does not.
    QTest::newRow("huge sizes")
        << QByteArray(R"({"files":[{"path":"x","size":900000000000000},{"path":"y","size":900000000000000}]})")
        << QByteArray() << QStringLiteral("the folder's list claims more than");
    QTest::newRow("more than disk") << QByteArray(R"({"files":[{"path":"x","size":900000000000000}]})")
                                    << QByteArray() << QStringLiteral("not enough space");
    QTest::newRow("10^5 + 1 entries") << manyEntries(100'001) << QByteArray()
                                      << QStringLiteral("the folder's list names more than 100000 entries");
    // This list is about 27.9 million bytes, so the limit on bytes stops it before its entries are
    // counted. The 100001 entries of the row above take about 2.7 million bytes, pass that limit
    // and fail on the count.
    QTest::newRow("10^6 entries") << manyEntries(1'000'000) << QByteArray()
                                  << QStringLiteral("the folder's list is larger than 16777216 bytes");
    QTest::newRow("not JSON") << QByteArray("files: x") << QByteArray() << QStringLiteral("not a JSON object");
    QTest::newRow("no files") << QByteArray(R"({"folders":[]})") << QByteArray()
                              << QStringLiteral("has no array of files");
    QTest::newRow("path not a text") << QByteArray(R"({"files":[{"path":7,"size":1}]})") << QByteArray()
                                     << QStringLiteral("an entry's path is not a text");
    // The lists of the last two rows are valid, so the refusal can come only once x is fetched:
    // 3145728 bytes arrive where 4 were listed, then 4 where 400000 were.
    QTest::newRow("file longer than listed")
        << QByteArray(R"({"files":[{"path":"x","size":4}]})") << okAnswer(test::randomBytes(3 * 1024 * 1024, 9))
        << QStringLiteral("x came with another size than the folder's list said (4 bytes)");
    QTest::newRow("file shorter than listed")
        << QByteArray(R"({"files":[{"path":"x","size":400000}]})") << okAnswer("tiny")
        << QStringLiteral("x came with another size than the folder's list said (400000 bytes)");
}

void TestFolderDownload::hostileListIsRefused()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);

    QVERIFY(writeFile(m_folder.filePath(QStringLiteral("etc/evil")), "stored before"));
    // This file occupies the name the offer would get, so the download must go to "Evil (1)" and
    // leave it untouched.
    QVERIFY(writeFile(QDir(downloads()).filePath(QStringLiteral("Evil")), "a file of the same name, stored before"));
    // The snapshot covers the whole temporary folder, not just Downloads, so a path that climbs
    // out of Downloads is noticed as well. It has to follow the two writes above.
    const QHash<QString, QByteArray> before = tree(m_folder.path());

    StandInPeer peer;
    QVERIFY(peer.listen(QHostAddress::LocalHost, m_plainPort));
    peer.answers.insert("/Evil/", okAnswer(list));
    if (!file.isEmpty())
        peer.answers.insert("/Evil/x", file);
    test::ConsoleCapture console;
    const int id = m_downloader->download(kMe, QStringLiteral("Evil/"));
    const std::optional<Outcome> outcome = wait(id);
    QVERIFY(outcome);
    QVERIFY2(!outcome->done, "a hostile list was taken");
    QVERIFY2(outcome->error.contains(reason), qPrintable(outcome->error));
    QCOMPARE(m_downloader->folderTask(id)->state(), DownloadTask::State::Failed);
    // Lack of space depends on this device and is not held against the list, so that row is
    // excused from the console line.
    if (!reason.startsWith(QLatin1String("not enough")))
        QVERIFY2(console.contains(QStringLiteral("folder Evil/ from 127.0.0.1 refused: ")), "no console line");

    // Everything stored before is as it was; what is new is the new folder and what it holds.
    const QHash<QString, QByteArray> after = tree(m_folder.path());
    for (auto entry = before.cbegin(); entry != before.cend(); ++entry)
        QCOMPARE(after.value(entry.key()), entry.value());
    const QString newFolder = QStringLiteral("Downloads/Evil (1)");
    // A list entry "../evil" would land on "Downloads/evil", which is neither the new folder nor
    // below it. The slash in the prefix keeps a sibling such as "Downloads/Evil (1)x" from
    // passing.
    for (auto entry = after.cbegin(); entry != after.cend(); ++entry) {
        if (!before.contains(entry.key()))
            QVERIFY2(entry.key() == newFolder || entry.key().startsWith(newFolder + QLatin1Char('/')), qPrintable(entry.key()));
    }
}

QTEST_GUILESS_MAIN(TestFolderDownload)
#include "tst_folderdownload.moc"
