// The secure channel between real copies of the program, each in a network namespace of its own:
// what crosses the link, pinned identities, an impostor at a known address, a downgrade, the
// verification code and a damaged identity file.

#include "headlesspeer.h"
#include "support/chunkpeer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace ryvo::test;

namespace {

JsonLineProcess::Predicate isDownloadEnd(int id)
{
    return [=](const QJsonObject &line) {
        const QString event = line.value(QStringLiteral("event")).toString();
        return (event == QLatin1String("download-done") || event == QLatin1String("download-failed"))
            && line.value(QStringLiteral("id")).toInt() == id;
    };
}

QString identityPath(const HeadlessPeer &peer)
{
    return peer.dataHome() + QStringLiteral("/RYVO/ryvo/identity.pem");
}

QString pinsPath(const HeadlessPeer &peer)
{
    return peer.dataHome() + QStringLiteral("/RYVO/ryvo/pins.json");
}

// Writes `bytes` over the file at `path`; false when it could not.
bool overwrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// What the file at `path` holds, or a line that says it cannot be read.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : "<cannot read " + path.toUtf8() + '>';
}

// Runs nft with `arguments` in the host's namespace; false with what it printed, into `why`.
bool nft(const TestNetwork &network, int host, const QString &rules, QString &why)
{
    const auto [code, output] = HeadlessPeer::runIn(network, host, QStringLiteral("nft"), {rules});
    why = QString::fromUtf8(output);
    return code == 0;
}

// The peer's answer to `line`, as the raw line, or why there was none.
QByteArray answerLine(HeadlessPeer &peer, const QByteArray &line, int timeoutMs = 10000)
{
    if (!peer.io().command(line, timeoutMs))
        return "<no answer> " + peer.io().describe().toUtf8();
    return peer.io().lastLine();
}

int historySize(HeadlessPeer &peer, const QString &address)
{
    const auto answer = peer.io().command("history " + address.toUtf8());
    return answer ? int(answer->value(QStringLiteral("messages")).toArray().size()) : -1;
}

// tcpdump on one host's link, writing every packet whole into a file.
class Capture
{
public:
    Capture(const TestNetwork &network, int host, const QString &file)
        : m_file(file)
    {
        m_process.setProgram(QStringLiteral("ip"));
        m_process.setArguments(network.execArguments(
            host, QStringLiteral("tcpdump"),
            {QStringLiteral("-i"), QStringLiteral("eth0"), QStringLiteral("-s"), QStringLiteral("0"),
             QStringLiteral("-U"), QStringLiteral("-n"), QStringLiteral("-w"), file}));
    }
    ~Capture()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Starts it and waits until it listens.
    bool start()
    {
        m_process.start();
        if (!m_process.waitForStarted())
            return false;
        return QTest::qWaitFor([&] {
            m_process.waitForReadyRead(50);
            m_errors += m_process.readAllStandardError();
            return m_errors.contains("listening on") || m_process.state() == QProcess::NotRunning;
        }, 10000) && m_process.state() == QProcess::Running;
    }
    // Stops it and gives what it captured.
    QByteArray stop()
    {
        // The last packets are still on their way through tcpdump's buffer.
        QTest::qWait(500);
        m_process.terminate();
        m_process.waitForFinished();
        m_errors += m_process.readAllStandardError();
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString errors() const { return QString::fromUtf8(m_errors); }

private:
    QString m_file;
    QProcess m_process;
    QByteArray m_errors;
};

} // namespace

class TestSecure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingInClearOnTheLink();
    void impostorRefusedUntilTrusted();
    void damagedIdentityAndDowngrade();
    void damagedPinsAreSaidAtStart();
    void routeFollowsTrust();
    void aFolderArrivesWholeOverTheSecureChannel();

private:
    // Starts both copies and has them talk once each way, so that each pins the other.
    void pinBoth(HeadlessPeer &alice, HeadlessPeer &bob);
    // pinBoth(), then Bob started again with `damaged` written over his file at `path`; his first
    // run said nothing of unreadable pins.
    void pinThenDamage(HeadlessPeer &alice, HeadlessPeer &bob, const QString &path, const QByteArray &damaged);

    std::unique_ptr<TestNetwork> m_network;
    QTemporaryDir m_files;
};

void TestSecure::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("tcpdump")).isEmpty())
        QSKIP("tcpdump is not installed (scripts/install-deps.sh installs it)");
    QVERIFY(m_files.isValid());
    openNetwork(m_network, 3);
}

void TestSecure::pinBoth(HeadlessPeer &alice, HeadlessPeer &bob)
{
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QString a = alice.address();
    const QString b = bob.address();
    // Listed on both sides, so that `peers` shows what each knows of the other.
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("peer-added"), b)), qPrintable(alice.io().describe()));
    QVERIFY2(bob.io().waitFor(isEventFor(QStringLiteral("peer-added"), a)), qPrintable(bob.io().describe()));
    QCOMPARE(alice.io().answerTo("send " + b.toUtf8() + " hello Bob").value(QStringLiteral("sent")), QJsonValue(true));
    QVERIFY2(bob.io().waitFor(isEventFor(QStringLiteral("message"), a, QStringLiteral("hello Bob")), 10000),
             qPrintable(bob.io().describe()));
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("delivered"), b, QStringLiteral("hello Bob")), 10000),
             qPrintable(alice.io().describe()));
    QCOMPARE(bob.io().answerTo("send " + a.toUtf8() + " hello Alice").value(QStringLiteral("sent")), QJsonValue(true));
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("message"), b, QStringLiteral("hello Alice")), 10000),
             qPrintable(alice.io().describe()));
    QVERIFY2(bob.io().waitFor(isEventFor(QStringLiteral("delivered"), a, QStringLiteral("hello Alice")), 10000),
             qPrintable(bob.io().describe()));
}

void TestSecure::pinThenDamage(HeadlessPeer &alice, HeadlessPeer &bob, const QString &path, const QByteArray &damaged)
{
    pinBoth(alice, bob);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    QVERIFY2(bob.io().staysSilent(JsonLineProcess::isEvent(QStringLiteral("pins-unreadable")), 0),
             qPrintable(bob.io().describe()));
    QVERIFY2(overwrite(path, damaged), qPrintable(path));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
}

// Two copies exchange texts and a file while the link is captured: neither a text nor a slice of
// the file is in the capture, while a text to a peer that speaks only the plain wire is, so the
// capture did see what crossed. Both sides pin each other and compute the same code.
void TestSecure::nothingInClearOnTheLink()
{
    Capture capture(*m_network, 1, m_files.filePath(QStringLiteral("link.pcap")));
    QVERIFY2(capture.start(), qPrintable(capture.errors()));

    ChunkPeer plainPeer;
    const QString plainAddress = m_network->hostAddress(2);
    {
        const NamespaceVisit visit(m_network->hostNamespace(2));
        QVERIFY(visit.entered());
        QVERIFY(plainPeer.listen(QHostAddress(plainAddress), 2023));
    }

    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    pinBoth(alice, bob);
    if (QTest::currentTestFailed())
        return;
    const QString a = alice.address();
    const QString b = bob.address();
    const QByteArray secret = "the vault code is 7391 purple";
    QCOMPARE(alice.io().answerTo("send " + b.toUtf8() + ' ' + secret).value(QStringLiteral("sent")), QJsonValue(true));
    QVERIFY2(bob.io().waitFor(isEventFor(QStringLiteral("message"), a, QString::fromUtf8(secret)), 10000),
             qPrintable(bob.io().describe()));
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("delivered"), b, QString::fromUtf8(secret)), 10000),
             qPrintable(alice.io().describe()));

    const QString path = HeadlessPeer::writeRandomFile(m_files.path(), QStringLiteral("ledger.bin"), 256 * 1024, 11);
    QVERIFY(!path.isEmpty());
    QVERIFY2(bob.offer(a, path), qPrintable(bob.failure()));
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("message"), b, QStringLiteral("ledger.bin")), 10000),
             qPrintable(alice.io().describe()));
    const int id = alice.download(b, QStringLiteral("ledger.bin"));
    QVERIFY2(id > 0, qPrintable(alice.failure()));
    const auto done = alice.io().waitFor(isDownloadEnd(id), 30000);
    QVERIFY2(done, qPrintable(alice.io().describe()));
    QCOMPARE(done->value(QStringLiteral("event")).toString(), QStringLiteral("download-done"));
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    QFile fetched(done->value(QStringLiteral("path")).toString());
    QVERIFY(fetched.open(QIODevice::ReadOnly));
    QVERIFY(fetched.readAll() == bytes);

    // The control: Bob's text to the plain peer crosses the same link in clear.
    const QByteArray marker = "plain wire marker 5521";
    QCOMPARE(bob.io().answerTo("send " + plainAddress.toUtf8() + ' ' + marker).value(QStringLiteral("sent")),
             QJsonValue(true));
    QVERIFY2(bob.io().waitFor(isEventFor(QStringLiteral("delivered"), plainAddress, QString::fromUtf8(marker)), 10000),
             qPrintable(bob.io().describe()));
    QCOMPARE(plainPeer.taken(), QStringList{QString::fromUtf8(marker)});

    // Both sides compute the same code, and list each other as secure with the other's own
    // fingerprint.
    const auto aliceCode = alice.io().command("code " + b.toUtf8());
    const auto bobCode = bob.io().command("code " + a.toUtf8());
    QVERIFY2(aliceCode && bobCode, qPrintable(alice.io().describe() + bob.io().describe()));
    const QString code = aliceCode->value(QStringLiteral("code")).toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}( \\d{4}){4}$")).match(code).hasMatch(), qPrintable(code));
    QCOMPARE(bobCode->value(QStringLiteral("code")).toString(), code);
    for (auto [self, other] : {std::pair{&alice, &bob}, std::pair{&bob, &alice}}) {
        const QJsonObject listed = listedAs(*self, other->address());
        QCOMPARE(listed.value(QStringLiteral("secure")), QJsonValue(true));
        QCOMPARE(listed.value(QStringLiteral("fingerprint")),
                 other->io().answerTo("identity").value(QStringLiteral("fingerprint")));
    }
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));

    const QByteArray captured = capture.stop();
    QVERIFY2(captured.contains(marker), qPrintable(QStringLiteral("%1 bytes captured; %2")
                                                       .arg(captured.size()).arg(capture.errors())));
    for (const QByteArray &text : {secret, QByteArray("hello Bob"), QByteArray("hello Alice")})
        QVERIFY2(!captured.contains(text), text.constData());
    for (qsizetype offset : {qsizetype(0), qsizetype(4096), bytes.size() / 2, bytes.size() - 64})
        QVERIFY2(!captured.contains(bytes.mid(offset, 32)), qPrintable(QString::number(offset)));
}

// A third copy with an identity of its own takes over Bob's address: Alice sends it nothing,
// says why, reports the changed identity and shows the new code; after `trust` the text goes.
void TestSecure::impostorRefusedUntilTrusted()
{
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    const QString b = m_network->hostAddress(1);
    QString pinnedCode;
    {
        HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
        pinBoth(alice, bob);
        if (QTest::currentTestFailed())
            return;
        pinnedCode = alice.io().answerTo("code " + b.toUtf8()).value(QStringLiteral("code")).toString();
        QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    }
    HeadlessPeer mallory(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(mallory.start(), qPrintable(mallory.failure()));
    // Bob's leave notice took him off Alice's list; the newcomer is listed under his address.
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("peer-added"), b)), qPrintable(alice.io().describe()));

    const QByteArray refused = answerLine(alice, "send " + b.toUtf8() + " for Bob only", 15000);
    QVERIFY2(refused.startsWith("{\"error\":\"the identity of " + b.toUtf8() + " has changed"), refused.constData());
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("identity-changed"), b), 5000), qPrintable(alice.io().describe()));
    QCOMPARE(historySize(alice, b), 2);
    QCOMPARE(listedAs(alice, b).value(QStringLiteral("secure")), QJsonValue(false));
    const auto changed = alice.io().command("code " + b.toUtf8());
    QVERIFY(changed);
    QCOMPARE(changed->value(QStringLiteral("changed")), QJsonValue(true));
    QVERIFY(changed->value(QStringLiteral("code")).toString() != pinnedCode);
    QVERIFY(mallory.io().staysSilent(isEventFor(QStringLiteral("message"), alice.address()), 1000));

    // Only the code compared is trusted: none, or the old identity's, is refused and says why.
    const QByteArray bare = answerLine(alice, "trust " + b.toUtf8());
    QVERIFY2(bare.contains("trust " + b.toUtf8() + " <code>"), bare.constData());
    const QByteArray stale = answerLine(alice, "trust " + b.toUtf8() + " " + pinnedCode.toUtf8());
    QVERIFY2(stale.startsWith("{\"error\":") && stale.contains(changed->value(QStringLiteral("code")).toString().toUtf8()),
             stale.constData());
    QCOMPARE(listedAs(alice, b).value(QStringLiteral("secure")), QJsonValue(false));
    QCOMPARE(answerLine(alice, "trust " + b.toUtf8() + " " + changed->value(QStringLiteral("code")).toString().toUtf8()),
             QByteArray("{\"ok\":true}"));
    QCOMPARE(alice.io().answerTo("send " + b.toUtf8() + " now trusted").value(QStringLiteral("sent")), QJsonValue(true));
    QVERIFY2(mallory.io().waitFor(isEventFor(QStringLiteral("message"), alice.address(), QStringLiteral("now trusted")), 10000),
             qPrintable(mallory.io().describe()));
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("delivered"), b, QStringLiteral("now trusted")), 10000),
             qPrintable(alice.io().describe()));
    QCOMPARE(listedAs(alice, b).value(QStringLiteral("fingerprint")),
             mallory.io().answerTo("identity").value(QStringLiteral("fingerprint")));
    // The code shown for the new identity is the one the newcomer computes with Alice.
    QCOMPARE(mallory.io().answerTo("code " + alice.address().toUtf8()).value(QStringLiteral("code")),
             changed->value(QStringLiteral("code")));
    QCOMPARE(alice.io().answerTo("code " + b.toUtf8()).value(QStringLiteral("code")), changed->value(QStringLiteral("code")));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(mallory.quit(), qPrintable(mallory.failure()));
}

// Bob's identity file is damaged: he says so, leaves it as it is and runs on the plain wire. To
// Alice, who pinned him, that is a downgrade: refused until trusted. What she then sends in plain
// reaches him marked as not verified, since he knows her to speak securely.
void TestSecure::damagedIdentityAndDowngrade()
{
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    const QByteArray damaged = "-----BEGIN PRIVATE KEY-----\nnot a key\n-----END PRIVATE KEY-----\n";
    pinThenDamage(alice, bob, identityPath(bob), damaged);
    if (QTest::currentTestFailed())
        return;
    const QString a = alice.address();
    const QString b = bob.address();
    QVERIFY2(QTest::qWaitFor([&] { return bob.io().standardError().contains(QLatin1String("is damaged")); }, 5000),
             qPrintable(bob.io().standardError()));
    QVERIFY2(answerLine(bob, "identity").startsWith("{\"error\":\"the identity file "), bob.io().lastLine().constData());

    const QByteArray refused = answerLine(alice, "send " + b.toUtf8() + " over plain?", 15000);
    QVERIFY2(refused.startsWith("{\"error\":\"" + b.toUtf8() + " spoke securely before"), refused.constData());
    QCOMPARE(historySize(alice, b), 2);
    QVERIFY(bob.io().staysSilent(isEventFor(QStringLiteral("message"), a), 1000));

    // Bare trust: a downgrade has no new certificate to compare.
    QCOMPARE(answerLine(alice, "trust " + b.toUtf8()), QByteArray("{\"ok\":true}"));
    QCOMPARE(alice.io().answerTo("send " + b.toUtf8() + " plain accepted").value(QStringLiteral("sent")),
             QJsonValue(true));
    const auto received = bob.io().waitFor(isEventFor(QStringLiteral("message"), a, QStringLiteral("plain accepted")), 10000);
    QVERIFY2(received, qPrintable(bob.io().describe()));
    QCOMPARE(received->value(QStringLiteral("unverified")), QJsonValue(true));
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("delivered"), b, QStringLiteral("plain accepted")), 10000),
             qPrintable(alice.io().describe()));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    QCOMPARE(contents(identityPath(bob)), damaged);
}

// Bob's pins file is damaged: he says so at start with an event, before any answer, and what
// Alice then sends him arrives marked not verified, since he cannot tell her identity. The file
// is left for him to repair.
void TestSecure::damagedPinsAreSaidAtStart()
{
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    const QByteArray damaged = "{\"pins\":[{\"address\":";
    pinThenDamage(alice, bob, pinsPath(bob), damaged);
    if (QTest::currentTestFailed())
        return;
    const QString a = alice.address();
    const QString b = bob.address();
    const auto told = bob.io().waitFor(JsonLineProcess::isEvent(QStringLiteral("pins-unreadable")), 5000);
    QVERIFY2(told, qPrintable(bob.io().describe()));
    const QString error = told->value(QStringLiteral("error")).toString();
    QVERIFY2(error.startsWith(QLatin1String("the pinned identities of the peers cannot be read (")), qPrintable(error));
    QVERIFY2(error.endsWith(QLatin1String("no peer is pinned or trusted until the file is repaired or removed")),
             qPrintable(error));

    QCOMPARE(alice.io().answerTo("send " + b.toUtf8() + " who am I?").value(QStringLiteral("sent")), QJsonValue(true));
    const auto received = bob.io().waitFor(isEventFor(QStringLiteral("message"), a, QStringLiteral("who am I?")), 10000);
    QVERIFY2(received, qPrintable(bob.io().describe()));
    QCOMPARE(received->value(QStringLiteral("unverified")), QJsonValue(true));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    QCOMPARE(contents(pinsPath(bob)), damaged);
}

// The wire a message goes on follows the peer's trust as it is when the message is written, and
// only a refusal on the secure port of a pinned peer is taken as a downgrade:
// - Bob speaks only the plain wire, then restarts with an identity while Alice still holds him
//   as plain-only; once both have pinned each other, Alice's plain connection is not used again.
// - Bob frozen (SIGSTOP) for 20 s, then his secure port dropped by the firewall while his plain
//   port answers: Alice is told he does not answer, never that he offers only the plain wire, and
//   sends nothing in plain.
// - Bob's secure port refusing while his plain port answers: the downgrade.
void TestSecure::routeFollowsTrust()
{
    if (QStandardPaths::findExecutable(QStringLiteral("nft")).isEmpty())
        QSKIP("nft is not installed (scripts/install-deps.sh installs it)");
    Capture capture(*m_network, 1, m_files.filePath(QStringLiteral("route.pcap")));
    QVERIFY2(capture.start(), qPrintable(capture.errors()));
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    const QString a = alice.address();
    const QString b = bob.address();
    QVERIFY(QDir().mkpath(QFileInfo(identityPath(bob)).absolutePath()));
    QVERIFY(overwrite(identityPath(bob), "-----BEGIN PRIVATE KEY-----\nnot a key\n-----END PRIVATE KEY-----\n"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("peer-added"), b)), qPrintable(alice.io().describe()));
    const auto sendDelivered = [&](HeadlessPeer &from, HeadlessPeer &to, const QByteArray &text) -> QJsonObject {
        const QByteArray answer = answerLine(from, "send " + to.address().toUtf8() + ' ' + text);
        if (!answer.startsWith("{\"sent\":true,\"id\":"))
            return {{QStringLiteral("failure"), QString::fromUtf8(answer)}};
        const auto received = to.io().waitFor(isEventFor(QStringLiteral("message"), from.address(), QString::fromUtf8(text)), 10000);
        if (!received || !from.io().waitFor(isEventFor(QStringLiteral("delivered"), to.address(), QString::fromUtf8(text)), 10000))
            return {{QStringLiteral("failure"), from.io().describe() + to.io().describe()}};
        return *received;
    };

    const QByteArray firstPlain = "plain while Bob has no identity";
    QJsonObject got = sendDelivered(alice, bob, firstPlain);
    QVERIFY2(!got.contains(QStringLiteral("failure")), qPrintable(got.value(QStringLiteral("failure")).toString()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    QVERIFY(QFile::remove(identityPath(bob)));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    QVERIFY2(bob.io().command("identity"), qPrintable(bob.io().describe()));
    // Still plain-only to Alice: this one crosses in clear, and shows that the capture sees texts.
    const QByteArray secondPlain = "plain marker 6604 before the pins";
    got = sendDelivered(alice, bob, secondPlain);
    QVERIFY2(!got.contains(QStringLiteral("failure")), qPrintable(got.value(QStringLiteral("failure")).toString()));
    // Bob reaches Alice securely: each pins the other.
    got = sendDelivered(bob, alice, "Bob speaks securely now");
    QVERIFY2(!got.contains(QStringLiteral("failure")), qPrintable(got.value(QStringLiteral("failure")).toString()));
    const auto pinned = [&] {
        const QJsonObject code = alice.io().answerTo("code " + b.toUtf8());
        return code.contains(QStringLiteral("code")) && !code.contains(QStringLiteral("changed"));
    };
    QVERIFY2(pinned(), alice.io().lastLine().constData());
    const QByteArray afterPins = "after the pins 4471 sealed";
    got = sendDelivered(alice, bob, afterPins);
    QVERIFY2(!got.contains(QStringLiteral("failure")), qPrintable(got.value(QStringLiteral("failure")).toString()));
    QVERIFY2(!got.value(QStringLiteral("unverified")).toBool(), "marked not verified");

    const auto notAnswering = [&](const QByteArray &text) {
        QCOMPARE(answerLine(alice, "disconnect"), QByteArray("{\"ok\":true}"));
        const QByteArray answer = answerLine(alice, "send " + b.toUtf8() + ' ' + text, 15000);
        // Stored, and it waits for Bob to answer again.
        QVERIFY2(answer.startsWith("{\"sent\":true,"), answer.constData());
        QVERIFY2(!alice.io().standardError().contains(QLatin1String("only unencrypted")), qPrintable(alice.io().standardError()));
        QVERIFY2(pinned(), alice.io().lastLine().constData());
    };
    // Frozen: the kernel still takes connections on both ports.
    const qint64 bobProcess = bob.io().processId();
    QVERIFY(bobProcess > 0);
    QVERIFY(::kill(pid_t(bobProcess), SIGSTOP) == 0);
    QElapsedTimer frozen;
    frozen.start();
    QCOMPARE(answerLine(alice, "disconnect"), QByteArray("{\"ok\":true}"));
    const QByteArray whileFrozen = "while Bob is frozen 1187";
    const QByteArray frozenAnswer = answerLine(alice, "send " + b.toUtf8() + ' ' + whileFrozen, 15000);
    QTest::qWait(int(std::max<qint64>(0, 20000 - frozen.elapsed())));
    QVERIFY(::kill(pid_t(bobProcess), SIGCONT) == 0);
    QVERIFY2(frozenAnswer.startsWith("{\"sent\":true,"), frozenAnswer.constData());
    QVERIFY2(!alice.io().standardError().contains(QLatin1String("only unencrypted")), qPrintable(alice.io().standardError()));
    const QByteArray afterThaw = "after the thaw 9020";
    got = sendDelivered(alice, bob, afterThaw);
    QVERIFY2(!got.contains(QStringLiteral("failure")), qPrintable(got.value(QStringLiteral("failure")).toString()));
    QVERIFY2(!got.value(QStringLiteral("unverified")).toBool(), "marked not verified");

    QString why;
    QVERIFY2(nft(*m_network, 1, QStringLiteral("add table inet guard; add chain inet guard in "
                                               "{ type filter hook input priority 0; }; "
                                               "add rule inet guard in tcp dport 2025 drop"), why), qPrintable(why));
    const QByteArray dropped = "behind the firewall 3350";
    notAnswering(dropped);
    if (QTest::currentTestFailed())
        return;

    QVERIFY2(nft(*m_network, 1, QStringLiteral("flush chain inet guard in; "
                                               "add rule inet guard in tcp dport 2025 reject with tcp reset"), why),
             qPrintable(why));
    QCOMPARE(answerLine(alice, "disconnect"), QByteArray("{\"ok\":true}"));
    const QByteArray refused = answerLine(alice, "send " + b.toUtf8() + " to a refusing port", 15000);
    QVERIFY2(refused.startsWith("{\"error\":\"" + b.toUtf8() + " spoke securely before"), refused.constData());
    QVERIFY(nft(*m_network, 1, QStringLiteral("delete table inet guard"), why));

    QVERIFY(bob.io().staysSilent(isEventFor(QStringLiteral("message"), a, QString::fromUtf8(dropped)), 1000));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    const QByteArray captured = capture.stop();
    QVERIFY2(captured.contains(secondPlain), qPrintable(QStringLiteral("%1 bytes captured; %2")
                                                            .arg(captured.size()).arg(capture.errors())));
    for (const QByteArray &text : {afterPins, whileFrozen, afterThaw, dropped, QByteArray("to a refusing port")})
        QVERIFY2(!captured.contains(text), text.constData());
}

// A folder of 200 files in nested folders, with a name this device stores otherwise, an empty
// folder and links that must not be followed, offered by one copy and saved by the other: the same
// tree arrives, every file with its bytes, and nothing of what the links point at.
void TestSecure::aFolderArrivesWholeOverTheSecureChannel()
{
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    pinBoth(alice, bob);
    if (QTest::currentTestFailed())
        return;
    const QString a = alice.address();
    const QString b = bob.address();
    const QDir folder(m_files.filePath(QStringLiteral("Album")));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("empty/still empty"))));
    QHash<QString, QByteArray> expected;
    for (int i = 0; i < 200; ++i) {
        const QString relative = QStringLiteral("year %1/month %2/photo %3.jpg").arg(i % 3).arg(i % 7).arg(i);
        QVERIFY(QDir().mkpath(QFileInfo(folder.filePath(relative)).absolutePath()));
        const QString written = HeadlessPeer::writeRandomFile(QFileInfo(folder.filePath(relative)).absolutePath(),
                                                              QFileInfo(relative).fileName(), 500 + i * 131, quint32(i));
        QVERIFY(!written.isEmpty());
        expected.insert(relative, contents(written));
    }
    QVERIFY(overwrite(folder.filePath(QStringLiteral("notes: draft?.txt")), "a name made safe"));
    expected.insert(QStringLiteral("notes_ draft_.txt"), "a name made safe");
    QVERIFY(overwrite(m_files.filePath(QStringLiteral("private.txt")), "never offered"));
    QVERIFY(QFile::link(m_files.filePath(QStringLiteral("private.txt")), folder.filePath(QStringLiteral("link to private"))));
    QVERIFY(QFile::link(m_files.path(), folder.filePath(QStringLiteral("year 0/link to everything"))));

    const QJsonObject offered = bob.io().answerTo("offer " + a.toUtf8() + ' ' + folder.path().toUtf8());
    QCOMPARE(offered.value(QStringLiteral("sent")), QJsonValue(true));
    const QJsonObject offer = offered.value(QStringLiteral("offers")).toArray().first().toObject();
    QCOMPARE(offer.value(QStringLiteral("name")).toString(), QStringLiteral("Album/"));
    QCOMPARE(offer.value(QStringLiteral("files")).toInt(), 201);
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("message"), b, QStringLiteral("Album/")), 10000),
             qPrintable(alice.io().describe()));
    const int id = alice.download(b, QStringLiteral("Album/"));
    QVERIFY2(id > 0, qPrintable(alice.failure()));
    const auto done = alice.io().waitFor(isDownloadEnd(id), 120000);
    QVERIFY2(done, qPrintable(alice.io().describe()));
    QCOMPARE(done->value(QStringLiteral("event")).toString(), QStringLiteral("download-done"));
    const QString saved = done->value(QStringLiteral("path")).toString();
    QCOMPARE(saved, QDir(alice.downloadFolder()).filePath(QStringLiteral("Album")));

    QHash<QString, QByteArray> arrived;
    QStringList folders;
    QDirIterator walk(saved, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QString relative = QDir(saved).relativeFilePath(walk.filePath());
        QVERIFY2(!walk.fileInfo().isSymLink(), qPrintable(relative));
        if (walk.fileInfo().isDir())
            folders.append(relative);
        else
            arrived.insert(relative, contents(walk.filePath()));
    }
    QCOMPARE(arrived.size(), expected.size());
    for (auto entry = expected.cbegin(); entry != expected.cend(); ++entry)
        QVERIFY2(arrived.value(entry.key()) == entry.value(), qPrintable(entry.key()));
    QVERIFY(folders.contains(QStringLiteral("empty/still empty")));
}

QTEST_GUILESS_MAIN(TestSecure)
#include "tst_secure.moc"
