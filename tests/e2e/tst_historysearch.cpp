// Paging back through a conversation and finding its messages, headless, between two real copies
// of the program.

#include "headlesspeer.h"

#include <QJsonArray>
#include <QTest>

using namespace ryvo::test;

// Sends 130 messages from one headless copy of the program to another over a two-host test
// network, then checks what both copies can read back. The receiver's history is paged from newest
// to oldest and must rebuild the sent list exactly. The row ids gathered on the way then serve to
// check the search results, so paging has to come before searching. A restart of the receiver and
// a search on the sender's side come last.
class TestHistorySearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void historyPagesAndFind();

private:
    std::unique_ptr<TestNetwork> m_network;
};

void TestHistorySearch::initTestCase()
{
    openNetwork(m_network, 2);
}

void TestHistorySearch::historyPagesAndFind()
{
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QString a = alice.address();
    const QString b = bob.address();

    constexpr int kSent = 130;
    const QString special = QStringLiteral("Grüße aus Köln, the key is AND-42");
    QStringList sent;
    for (int i = 0; i < kSent; ++i) {
        // Only message 20 differs, which leaves 129 that contain "note", more than one search
        // answer returns.
        const QString text = i == 20 ? special : QStringLiteral("note %1").arg(i);
        sent << text;
        // Each send is confirmed before the next starts, so the order of `sent` is the order
        // expected in the history.
        QCOMPARE(alice.io().answerTo("send " + b.toUtf8() + ' ' + text.toUtf8()).value(QStringLiteral("sent")),
                 QJsonValue(true));
    }
    // Bob has stored them all once the last one is reported.
    QVERIFY2(bob.io().waitFor([&](const QJsonObject &line) {
        return line.value(QStringLiteral("content")).toString() == sent.last();
    }, 10'000), qPrintable(bob.io().describe()));

    // Paged back with the id of the first row of each answer, to the first message.
    QStringList paged;
    QList<qint64> ids;
    QByteArray command = "history " + a.toUtf8();
    // The bound stops a history that never runs out. It also sets a least page size: five answers
    // of 25 rows would give only 125 of the 130 messages.
    for (int pages = 0; pages < 5; ++pages) {
        const QJsonArray rows = bob.io().answerTo(command).value(QStringLiteral("messages")).toArray();
        if (rows.isEmpty())
            break;
        QStringList texts;
        QList<qint64> pageIds;
        for (const QJsonValue &row : rows) {
            texts << row.toObject().value(QStringLiteral("content")).toString();
            pageIds << row.toObject().value(QStringLiteral("id")).toInteger();
        }
        // Rows inside a page run oldest first but the pages come newest first, so each page goes
        // in front of those already read.
        paged = texts + paged;
        ids = pageIds + ids;
        // The id is an exclusive bound: if its row came again, `paged` would hold a duplicate and
        // differ from `sent`.
        command = "history " + a.toUtf8() + ' ' + QByteArray::number(pageIds.first());
    }
    QCOMPARE(paged, sent);
    for (qsizetype i = 1; i < ids.size(); ++i)
        QVERIFY(ids.at(i) > ids.at(i - 1));

    // Found by the beginning of a word, without its accent, with search syntax typed as words.
    for (const QByteArray &typed : {QByteArray("find koln"), QByteArray("find grü"), QByteArray("find \"kÖl AND-4")}) {
        const QJsonObject answer = bob.io().answerTo(typed);
        const QJsonArray found = answer.value(QStringLiteral("found")).toArray();
        QVERIFY2(found.size() == 1, typed.constData());
        const QJsonObject row = found.at(0).toObject();
        // QJsonObject returns its keys sorted, so the expected names are in alphabetical order,
        // and an added or missing field fails.
        QCOMPARE(row.keys(), (QStringList{QStringLiteral("content"), QStringLiteral("datetime"), QStringLiteral("destIP"),
                                          QStringLiteral("id"), QStringLiteral("ipAddress"), QStringLiteral("sourceName")}));
        QCOMPARE(row.value(QStringLiteral("content")).toString(), special);
        QCOMPARE(row.value(QStringLiteral("ipAddress")).toString(), a);
        // `paged` equals `sent`, so index 20 in `ids` belongs to the special message.
        QCOMPARE(row.value(QStringLiteral("id")).toInteger(), ids.at(20));
    }
    // Newest first, at most 100.
    const QJsonArray notes = bob.io().answerTo("find note").value(QStringLiteral("found")).toArray();
    QCOMPARE(notes.size(), 100);
    QCOMPARE(notes.first().toObject().value(QStringLiteral("content")).toString(), sent.last());

    // The index is kept across a restart; the sender finds its own sent message too.
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    QCOMPARE(bob.io().answerTo("find köln").value(QStringLiteral("found")).toArray().size(), 1);
    // Alice has not been restarted, and her row names Bob's address as the destination.
    const QJsonArray own = alice.io().answerTo("find koln").value(QStringLiteral("found")).toArray();
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.at(0).toObject().value(QStringLiteral("destIP")).toString(), b);
    QVERIFY2(alice.quit(), qPrintable(alice.failure()));
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
}

QTEST_GUILESS_MAIN(TestHistorySearch)
#include "tst_historysearch.moc"
