// A file offered by one copy of the program is fetched by the peer it was offered to, and by no one else.

#include "headlesspeer.h"
#include "support/chunkpeer.h"
#include "support/testnetwork.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace ryvo::test;

class TestOffer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void offeredFileReachesOnlyItsPeer();
    void severalFilesInOneCommand();

private:
    std::unique_ptr<TestNetwork> m_network;
};

void TestOffer::initTestCase()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_network = std::make_unique<TestNetwork>(3);
    QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
}

void TestOffer::offeredFileReachesOnlyItsPeer()
{
    QTemporaryDir files;
    const QString path = HeadlessPeer::writeRandomFile(files.path(), QStringLiteral("holiday photos.bin"), 3 * 1024 * 1024 + 17, 7);
    QVERIFY(!path.isEmpty());

    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));

    QVERIFY2(alice.offer(bob, path), qPrintable(alice.failure()));
    const auto offer = bob.io().waitFor(JsonLineProcess::isEvent(QStringLiteral("message")), 5000);
    QVERIFY2(offer, qPrintable(bob.io().describe()));
    QCOMPARE(offer->value(QStringLiteral("type")).toString(), QStringLiteral("2"));
    QCOMPARE(offer->value(QStringLiteral("content")).toString(), QStringLiteral("holiday photos.bin"));
    QCOMPARE(offer->value(QStringLiteral("sourceName")).toString(), QStringLiteral("holiday photos.bin"));

    // The browser address of the offer: Alice pinned Bob's identity when the offer went to him,
    // so she refuses him in plain; over the secure channel, with his certificate, he gets it.
    const QString url = QStringLiteral("http://") + alice.address() + QStringLiteral(":2024/holiday%20photos.bin");
    const QString bobCopy = files.filePath(QStringLiteral("bob.bin"));
    const auto [plainCode, plainStatus] = bob.run(
        QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("-o"), bobCopy, QStringLiteral("-w"),
                                 QStringLiteral("%{http_code}"), url});
    QCOMPARE(plainCode, 0);
    QCOMPARE(plainStatus, QByteArray("403"));
    const QString refusal = QStringLiteral("plain file request from ") + bob.address()
        + QStringLiteral(" refused: its identity is pinned, files go to it over the secure channel only");
    QTRY_VERIFY2_WITH_TIMEOUT(alice.io().standardError().contains(refusal), qPrintable(alice.io().describe()), 5000);
    const QString secureUrl = QStringLiteral("https://") + alice.address() + QStringLiteral(":2026/holiday%20photos.bin");
    const auto [bobCode, bobStatus] = bob.run(
        QStringLiteral("curl"), bob.curlIdentity() + QStringList{QStringLiteral("-sS"), QStringLiteral("-o"), bobCopy,
                                                                 QStringLiteral("-w"), QStringLiteral("%{http_code}"), secureUrl});
    QCOMPARE(bobCode, 0);
    QCOMPARE(bobStatus, QByteArray("200"));
    QFile fetched(bobCopy);
    QVERIFY(fetched.open(QIODevice::ReadOnly));
    QFile offered(path);
    QVERIFY(offered.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(fetched.readAll(), QCryptographicHash::Sha256),
             QCryptographicHash::hash(offered.readAll(), QCryptographicHash::Sha256));

    // Carol was offered nothing: the same request is refused.
    const auto [carolCode, carolStatus] = HeadlessPeer::runIn(
        *m_network, 2, QStringLiteral("curl"),
        {QStringLiteral("-sS"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-w"),
         QStringLiteral("%{http_code}"), url});
    QCOMPARE(carolCode, 0);
    QCOMPARE(carolStatus, QByteArray("403"));

    // The offer is in both histories as a file entry.
    const auto history = alice.io().command("history " + bob.address().toUtf8());
    QVERIFY(history);
    QVERIFY2(QJsonDocument(*history).toJson().contains("holiday photos.bin"), qPrintable(alice.io().describe()));
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
}

// Five files in one command: five offers, one message each, at a copy of the program and at a
// peer that reads one chunk as one message (which gets them one per read, none written before the
// last was answered).
void TestOffer::severalFilesInOneCommand()
{
    QTemporaryDir files;
    const QStringList names{QStringLiteral("a.bin"), QStringLiteral("My file.txt"), QStringLiteral("c.bin"),
                            QStringLiteral("d e f.bin"), QStringLiteral("g.bin")};
    QStringList paths;
    QByteArray arguments;
    for (qsizetype i = 0; i < names.size(); ++i) {
        paths.append(HeadlessPeer::writeRandomFile(files.path(), names[i], 1000 * (i + 1), quint32(i)));
        QVERIFY(!paths.last().isEmpty());
        arguments += names[i].contains(QLatin1Char(' ')) ? ' ' + ('"' + paths.last().toUtf8() + '"') : ' ' + paths.last().toUtf8();
    }

    ChunkPeer literal;
    const QString literalAddress = m_network->hostAddress(2);
    {
        const NamespaceVisit visit(m_network->hostNamespace(2));
        QVERIFY(visit.entered());
        QVERIFY(literal.listen(QHostAddress(literalAddress), 2023));
    }
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));

    for (const QString &address : {bob.address(), literalAddress}) {
        const auto answer = alice.io().answerTo("offer " + address.toUtf8() + arguments);
        QCOMPARE(answer.value(QStringLiteral("sent")), QJsonValue(true));
        const QJsonArray offers = answer.value(QStringLiteral("offers")).toArray();
        QCOMPARE(offers.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            QCOMPARE(offers[i].toObject().value(QStringLiteral("name")).toString(), names[i]);
            QCOMPARE(offers[i].toObject().value(QStringLiteral("size")).toInteger(), 1000 * (i + 1));
        }
    }

    for (const QString &name : names) {
        const auto offer = bob.io().waitFor(JsonLineProcess::isEvent(QStringLiteral("message")), 10'000);
        QVERIFY2(offer, qPrintable(bob.io().describe()));
        QCOMPARE(offer->value(QStringLiteral("type")).toString(), QStringLiteral("2"));
        QCOMPARE(offer->value(QStringLiteral("content")).toString(), name);
    }

    QList<QByteArray> reads;
    for (const QString &name : names)
        reads << R"({"content":")" + name.toUtf8() + R"(","type":"2"})";
    QTRY_COMPARE_WITH_TIMEOUT(literal.reads().size(), names.size(), 20'000);
    QCOMPARE(literal.reads(), reads);
    QCOMPARE(literal.taken(), names);
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
}

QTEST_GUILESS_MAIN(TestOffer)
#include "tst_offer.moc"
