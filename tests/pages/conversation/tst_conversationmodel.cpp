// The conversation's rows over a real history file: keyed by row id, paged both ways, bounded
// however far it is paged, rows changed by id.

#include "pages/conversation/conversationmodel.h"
#include "shell/chathistory.h"
#include "shell/peertable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ryvo;

namespace {

// The conversation under test. Messages stored for kOther share the same history, so a row of
// theirs showing up in a model opened on kPeer breaks the text comparisons.
const QString kPeer = QStringLiteral("10.0.0.7");
const QString kOther = QStringLiteral("10.0.0.8");

// Reads the rows through index() and data(), the way a view does, so one comparison with
// numbered() checks content, order and row count together.
QStringList texts(const ConversationModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.append(model.index(row).data(Qt::DisplayRole).toString());
    return result;
}

// The range is half open: numbered(150, 250) gives "message 150" to "message 249", a hundred
// texts. The wording has to match what fill() stores.
QStringList numbered(int first, int end)
{
    QStringList result;
    for (int i = first; i < end; ++i)
        result.append(QStringLiteral("message %1").arg(i));
    return result;
}

} // namespace

// Qt Test runs init() before each test function and cleanup() after it, once per row where a test
// has a data table, so the tests share no stored messages and may run in any order.
class TestConversationModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAtTheNewestPageKeyedById();
    void pagesOlderAndNewer();
    void opensAroundAFoundMessage();
    void statusChangeTellsThatRowOnly();
    void fetchedOfferTellsThatRowOnly();
    void sendingProgressTellsThatRowOnly();
    void offersThatCameTogetherAreOneGroup_data();
    void offersThatCameTogetherAreOneGroup();
    void anOfferThatJoinsTellsTheGroupsFirstRow();
    void storedMessagesComeInAtTheEnd();
    void reloadKeepsTheRowsAndTellsChanges();
    void staysBoundedThroughAHundredThousandMessages();

private:
    // Stores `count` messages with kPeer, "message <i>", every third one sent (a text), the rest
    // received; a message with kOther between each hundred.
    void fill(int count);

    // Declared in the order of construction. Members are destroyed in reverse, so the history goes
    // before the peer table and the folder it was given; cleanup() keeps to that same order.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<PeerTable> m_devices;
    std::unique_ptr<ChatHistory> m_history;
};

// A new folder for each test means an empty history, so the expected rows can be worked out from
// what that test stores itself.
void TestConversationModel::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_devices = std::make_unique<PeerTable>();
    m_history = std::make_unique<ChatHistory>(m_folder->path(), *m_devices);
}

// The history is closed and destroyed first, while its folder still exists. QTemporaryDir removes
// the folder with its contents when it is destroyed, so it has to come last.
void TestConversationModel::cleanup()
{
    m_history->close();
    m_history.reset();
    m_devices.reset();
    m_folder.reset();
}

// A failed QVERIFY in here returns from fill() alone: the test is marked as failed, but the
// function that called fill() carries on with what was stored so far.
void TestConversationModel::fill(int count)
{
    QList<Message> batch;
    for (int i = 0; i < count; ++i) {
        const QString text = QStringLiteral("message %1").arg(i);
        // Messages 0, 3, 6 and so on are ours. Message 150 is therefore a sent one and 151 a
        // received one, which the test of the newest page relies on.
        batch.append(i % 3 == 0 ? Message::sent(kPeer, QStringLiteral("1"), text)
                                : Message::received(kPeer, QStringLiteral("1"), text));
        // Follows messages 50, 150, 250 and so on. These rows lie among the peer's own, so a page
        // has to be picked by conversation and cannot be cut out as a plain stretch of the store.
        if (i % 100 == 50)
            batch.append(Message::received(kOther, QStringLiteral("1"), QStringLiteral("elsewhere")));
        // Writes in parts, so that the list in memory stays near 5000 messages even for the fill
        // of a hundred thousand.
        if (batch.size() >= 5000) {
            QVERIFY(m_history->store().insertMessages(batch));
            batch.clear();
        }
    }
    // Stores what the loop left over. For a small fill this is everything: fill(250) gets here
    // with 252 messages, two of them with kOther.
    QVERIFY(m_history->store().insertMessages(batch));
}

// Opening and loading are two steps: open() names the conversation and leaves the model empty,
// loadNewest() then reads the last page.
void TestConversationModel::opensAtTheNewestPageKeyedById()
{
    fill(250);
    ConversationModel model(m_history.get());
    model.open(kPeer);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.loadNewest());
    // A page is 100 rows, so of messages 0 to 249 the newest page holds 150 to 249. Older rows
    // remain, which is why the start is not reached while the end is.
    QCOMPARE(texts(model), numbered(150, 250));
    QVERIFY(!model.reachesStart());
    QVERIFY(model.reachesEnd());
    QVERIFY(model.canFetchMore({}));
    // Each row is found by its id, ids rising with the rows.
    for (int row = 0; row < model.rowCount(); ++row) {
        const qint64 id = model.index(row).data(ConversationModel::IdRole).toLongLong();
        QCOMPARE(model.rowOf(id), row);
        QCOMPARE(model.at(row).id, id);
        if (row > 0)
            QVERIFY(id > model.at(row - 1).id);
    }
    // An id below the first row's belongs to no row held, and rowOf() answers -1 for it.
    QCOMPARE(model.rowOf(model.at(0).id - 100000), -1);
    QCOMPARE(model.index(0).data(ConversationModel::OwnRole).toBool(), true); // message 150 was sent
    QCOMPARE(model.index(1).data(ConversationModel::OwnRole).toBool(), false);
}

void TestConversationModel::pagesOlderAndNewer()
{
    fill(250);
    ConversationModel model(m_history.get());
    model.open(kPeer);
    QVERIFY(model.loadNewest());
    // The spies are set up after the first page is loaded, so they count what the paging does and
    // nothing from the loading before it.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.fetchMore({});
    QCOMPARE(texts(model), numbered(50, 250));
    // The older page arrives as one insertion of rows 0 to 99 in front of the rows held. Together
    // with the reset count of zero below, this lets a view keep its place while it pages back.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 0);
    QCOMPARE(inserted.first().at(2).toInt(), 99);
    // Called directly here, fetchOlder() also reports success. Only messages 0 to 49 are left, so
    // this page is shorter than the others and brings the model to the start.
    QVERIFY(model.fetchOlder());
    QCOMPARE(texts(model), numbered(0, 250));
    QVERIFY(model.reachesStart());
    QVERIFY(!model.canFetchMore({}));
    QVERIFY(model.fetchOlder()); // nothing more: nothing changes
    QCOMPARE(model.rowCount(), 250);
    QCOMPARE(reset.size(), 0);

    // From the oldest, newer pages follow to the newest.
    ConversationModel fromStart(m_history.get());
    fromStart.open(kPeer);
    // Zero neighbours on either side leaves the found row alone: a window of one row at the very
    // oldest message, from which the paging has to go forward.
    QVERIFY(fromStart.loadAround(model.at(0).id, 0));
    QCOMPARE(texts(fromStart), numbered(0, 1));
    QVERIFY(!fromStart.reachesEnd());
    // A fetch that reports failure ends the test through QVERIFY, so the loop cannot go on
    // repeating a read that fails.
    while (!fromStart.reachesEnd())
        QVERIFY(fromStart.fetchNewer());
    QCOMPARE(texts(fromStart), numbered(0, 250));
}

void TestConversationModel::opensAroundAFoundMessage()
{
    fill(400);
    // Reads the conversation from after id 0 with -1 as the limit, and the next line confirms that
    // all 400 rows came. The list gives the id of a message by its place, whatever gaps the other
    // conversation leaves between ids.
    const Result<HistoryPage> all = m_history->historyAfter(kPeer, 0, -1);
    QVERIFY(all && all->rows.size() == 400);
    const qint64 found = all->rows.at(150).id;
    ConversationModel model(m_history.get());
    model.open(kPeer);
    QVERIFY(model.loadAround(found, 50));
    // Fifty rows on each side of message 150, and the message itself: 100 to 200, which is 101
    // rows with the found one at row 50.
    QCOMPARE(texts(model), numbered(100, 201));
    QCOMPARE(model.rowOf(found), 50);
    QVERIFY(!model.reachesStart());
    QVERIFY(!model.reachesEnd());
    // Not a row of this conversation: refused, the rows stay as they were.
    QVERIFY(!model.loadAround(all->rows.last().id + 1000, 50));
    QCOMPARE(texts(model), numbered(100, 201));
    // The id exists in the store but belongs to kPeer. A model opened on kOther has to refuse it,
    // or a message of one conversation would show in another.
    ConversationModel other(m_history.get());
    other.open(kOther);
    QVERIFY(!other.loadAround(found, 5));
    QCOMPARE(other.rowCount(), 0);
}

void TestConversationModel::statusChangeTellsThatRowOnly()
{
    fill(120);
    ConversationModel model(m_history.get());
    model.open(kPeer);
    QVERIFY(model.loadNewest());
    // Joins the two ends of the path under test: updateStatus() on the history leads to
    // statusChanged, and setStatus() then finds the row by the id it carries.
    connect(m_history.get(), &ChatHistory::statusChanged, &model, &ConversationModel::setStatus);
    // Two sent rows with the same text and time: only the one by its id changes.
    const Message twin = Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("twin"));
    const Result<qint64> first = m_history->storeSent(twin);
    const Result<qint64> second = m_history->storeSent(twin);
    QVERIFY(first && second);
    // Brings in the two twins, stored after the page was loaded. They end up as neighbouring rows,
    // the first one directly above the second.
    QVERIFY(model.appendStored());
    const int secondRow = model.rowOf(*second);
    QVERIFY(secondRow > 0 && model.rowOf(*first) == secondRow - 1);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Left empty until the callback runs, so waiting for the answer and checking that the answer
    // was true stay two separate steps.
    std::optional<bool> kept;
    m_history->updateStatus(*second, QString::fromLatin1(Message::kDeliveredStatus), [&](bool stored) { kept = stored; });
    QTRY_VERIFY(kept.has_value());
    QVERIFY(*kept);
    // One signal whose first and last row are the same: the twin above is not announced, and its
    // status still reads "0" while the changed one reads "1".
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), secondRow);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), secondRow);
    QCOMPARE(model.index(secondRow).data(ConversationModel::StatusRole).toString(), QStringLiteral("1"));
    QCOMPARE(model.index(secondRow - 1).data(ConversationModel::StatusRole).toString(), QStringLiteral("0"));
    // A row not held changes nothing that is.
    changed.clear();
    model.setStatus(model.at(0).id - 1000000, QStringLiteral("2"));
    QCOMPARE(changed.size(), 0);
}

void TestConversationModel::fetchedOfferTellsThatRowOnly()
{
    fill(10);
    const Message offer = Message::sent(kPeer, QStringLiteral("2"), QStringLiteral("photo.jpg"));
    const Result<qint64> id = m_history->storeSent(offer);
    QVERIFY(id);
    ConversationModel model(m_history.get());
    // The tester fetches more rows itself when there are: these conversations fit in a page.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.open(kPeer);
    QVERIFY(model.loadNewest());
    const int row = model.rowOf(*id);
    QCOMPARE(row, model.rowCount() - 1);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // An offer is matched here by its content and its time, not by a row id; the third value is
    // when it was fetched. The row that matches gives that third value back through FetchedRole.
    model.setFetchedOffers({{offer.content, offer.datetime, QStringLiteral("2024-3-7 10:00:00")}});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), row);
    QCOMPARE(model.index(row).data(ConversationModel::FetchedRole).toString(), QStringLiteral("2024-3-7 10:00:00"));
    QCOMPARE(model.index(0).data(ConversationModel::FetchedRole).toString(), QString());
    // Told again, unchanged: nothing.
    model.setFetchedOffers({{offer.content, offer.datetime, QStringLiteral("2024-3-7 10:00:00")}});
    QCOMPARE(changed.size(), 1);
}

void TestConversationModel::sendingProgressTellsThatRowOnly()
{
    fill(10);
    const Result<qint64> id = m_history->storeSent(Message::sent(kPeer, QStringLiteral("2"), QStringLiteral("film.mkv")));
    QVERIFY(id);
    QVERIFY(m_history->storeReceivedNow({Message::received(kPeer, QStringLiteral("2"), QStringLiteral("their.bin"))}));
    ConversationModel model(m_history.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.open(kPeer);
    QVERIFY(model.loadNewest());
    const int row = model.rowOf(*id);
    QVERIFY(row >= 0);
    // -1 stands for a row with no sending under way, which keeps it apart from a sending that has
    // reached 0 percent.
    QCOMPARE(model.index(row).data(ConversationModel::SendingRole).toInt(), -1);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The role holds whole percents: 250 of 1000 is 25. The later 259 of 1000 is 25.9 and still
    // 25, so it must stay silent, or a large file would repaint its row for each small step.
    model.setSendingProgress(*id, 250, 1000);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), row);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), row);
    QCOMPARE(model.index(row).data(ConversationModel::SendingRole).toInt(), 25);
    // Within the same whole percent: nothing.
    model.setSendingProgress(*id, 259, 1000);
    QCOMPARE(changed.size(), 1);
    model.setSendingProgress(*id, 1000, 1000);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(model.index(row).data(ConversationModel::SendingRole).toInt(), 100);
    // A row not held, and a row of the peer's: nothing.
    model.setSendingProgress(*id + 1000, 10, 100);
    // The peer's offer was stored last, so it is the last row. Its filled ipAddress marks it as
    // received, and a received row must not take sending progress even when its id is the one
    // named.
    const int theirRow = model.rowCount() - 1;
    QCOMPARE(model.at(theirRow).message.content, QStringLiteral("their.bin"));
    QVERIFY(!model.at(theirRow).message.ipAddress.isEmpty());
    model.setSendingProgress(model.at(theirRow).id, 10, 100);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(model.index(theirRow).data(ConversationModel::SendingRole).toInt(), -1);
    // Another conversation opened: no progress carried over.
    model.open(kPeer);
    QVERIFY(model.loadNewest());
    QCOMPARE(model.index(model.rowOf(*id)).data(ConversationModel::SendingRole).toInt(), -1);
}

void TestConversationModel::offersThatCameTogetherAreOneGroup_data()
{
    // Each row: who ("p" the peer, "q" another address, "o" our own), what ("f" an offer, "t" a
    // text) and the seconds after the first row; then the group names each row holds.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<QStringList>>("groups");
    // Splits on spaces, for the rows as well as for the expected names. The messages have their
    // row number as content, so "0 1" means the group of rows 0 and 1.
    const auto words = [](const QString &text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); };
    const QStringList none;
    // Only the first row of a group holds the names, its own included; the rows that follow hold
    // an empty list.
    QTest::newRow("three together") << words(QStringLiteral("pf0 pf2 pf5"))
                                    << QList<QStringList>{words(QStringLiteral("0 1 2")), none, none};
    // The third offer comes kGroupSeconds + 1 seconds after the second, one second too late to
    // join it. Built from the constant, so the case still fits if the limit changes.
    QTest::newRow("a gap too long") << words(QStringLiteral("pf0 pf2 pf%1").arg(2 + ConversationModel::kGroupSeconds + 1))
                                    << QList<QStringList>{words(QStringLiteral("0 1")), none, none};
    // The text ends the run before it although no time has passed. Row 0 is left alone and holds
    // no names, and a new group starts at row 2.
    QTest::newRow("a text between") << words(QStringLiteral("pf0 pt0 pf0 pf1"))
                                    << QList<QStringList>{none, none, words(QStringLiteral("2 3")), none};
    QTest::newRow("another address") << words(QStringLiteral("pf0 qf0 pf0"))
                                     << QList<QStringList>{none, none, none};
    QTest::newRow("our own offers") << words(QStringLiteral("of0 of0 pf0")) << QList<QStringList>{none, none, none};
    QTest::newRow("one alone") << words(QStringLiteral("pf0")) << QList<QStringList>{none};
    // The second offer bears a time ten seconds before the first. A negative gap does not count as
    // a short one, so the two stay apart.
    QTest::newRow("clock turned back") << words(QStringLiteral("pf10 pf0")) << QList<QStringList>{none, none};
}

void TestConversationModel::offersThatCameTogetherAreOneGroup()
{
    QFETCH(QStringList, rows);
    QFETCH(QList<QStringList>, groups);
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    QList<StoredMessage> stored;
    // Takes a code such as "pf10" apart: first letter who, second letter what, and the rest the
    // seconds.
    for (int i = 0; i < rows.size(); ++i) {
        const QString &row = rows.at(i);
        const QString type = row.at(1) == QLatin1Char('f') ? QStringLiteral("2") : QStringLiteral("1");
        const QString content = QString::number(i);
        Message message = row.at(0) == QLatin1Char('o') ? Message::sent(kPeer, type, content)
                                                        : Message::received(row.at(0) == QLatin1Char('q') ? kOther : kPeer, type, content);
        // Replaces the message's time with the one from the table, so the gaps are exact and do
        // not depend on how fast the test runs.
        message.datetime = dateTimeText(start.addSecs(row.mid(2).toInt()));
        stored.append({i + 1, message});
    }
    // Grouping is worked out from the rows alone, so there is no history here and setRows() hands
    // them over directly.
    ConversationModel model(nullptr);
    model.open(kPeer);
    model.setRows(stored);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(model.index(i).data(ConversationModel::GroupRole).toStringList(), groups.at(i));
}

void TestConversationModel::anOfferThatJoinsTellsTheGroupsFirstRow()
{
    fill(3);
    QVERIFY(m_history->storeReceivedNow({Message::received(kPeer, QStringLiteral("2"), QStringLiteral("a.bin"))}));
    ConversationModel model(m_history.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.open(kPeer);
    QVERIFY(model.loadNewest());
    const int first = model.rowCount() - 1;
    // A lone offer holds no names. The second offer therefore changes this older row, from an
    // empty list to both names, and a view would miss that if only the new row were announced.
    QCOMPARE(model.index(first).data(ConversationModel::GroupRole).toStringList(), QStringList());
    QVERIFY(m_history->storeReceivedNow({Message::received(kPeer, QStringLiteral("2"), QStringLiteral("b.bin"))}));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.appendStored());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), first);
    // The third argument of dataChanged lists the roles that changed, so a view or delegate can
    // tell a changed group from a changed status.
    QVERIFY(changed.first().at(2).value<QList<int>>().contains(ConversationModel::GroupRole));
    QCOMPARE(model.index(first).data(ConversationModel::GroupRole).toStringList(),
             (QStringList{QStringLiteral("a.bin"), QStringLiteral("b.bin")}));
    // A text after them: the group is as it was, nobody is told.
    QVERIFY(m_history->storeReceivedNow({Message::received(kPeer, QStringLiteral("1"), QStringLiteral("both"))}));
    QVERIFY(model.appendStored());
    QCOMPARE(changed.size(), 1);
}

void TestConversationModel::storedMessagesComeInAtTheEnd()
{
    fill(5);
    ConversationModel model(m_history.get());
    // The tester fetches more rows itself when there are: these conversations fit in a page.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.open(kPeer);
    QVERIFY(model.loadNewest());
    QVERIFY(m_history->storeSent(Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("sent now"))));
    // Stored together, but only the answer belongs to this conversation. appendStored() has to
    // leave out the kOther message.
    QVERIFY(m_history->storeReceivedNow({Message::received(kPeer, QStringLiteral("1"), QStringLiteral("answer")),
                                      Message::received(kOther, QStringLiteral("1"), QStringLiteral("not here"))}));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QVERIFY(model.appendStored());
    QCOMPARE(texts(model), numbered(0, 5) << QStringLiteral("sent now") << QStringLiteral("answer"));
    // Both new rows come in one insertion, although they were stored by two separate calls.
    QCOMPARE(inserted.size(), 1);

    // A window not reaching the newest row leaves them for the newer pages.
    ConversationModel back(m_history.get());
    back.open(kPeer);
    // The oldest message has no older neighbour, so one row on each side gives two rows, messages
    // 0 and 1.
    QVERIFY(back.loadAround(model.at(0).id, 1));
    QVERIFY(!back.reachesEnd());
    // Succeeds without adding anything. Rows put in after message 1 would leave a gap, with
    // messages 2 to 4 missing in between.
    QVERIFY(back.appendStored());
    QCOMPARE(texts(back), numbered(0, 2));
}

void TestConversationModel::reloadKeepsTheRowsAndTellsChanges()
{
    fill(20);
    const Result<qint64> sent = m_history->storeSent(Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("pending")));
    QVERIFY(sent);
    ConversationModel model(m_history.get());
    // The tester fetches more rows itself when there are: these conversations fit in a page.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.open(kPeer);
    QVERIFY(model.loadNewest());
    // Written to the store behind the model's back (another conversation of the same peer).
    QVERIFY(m_history->store().updateStatus(*sent, QStringLiteral("2")));
    QVERIFY(m_history->storeSent(Message::sent(kPeer, QStringLiteral("1"), QStringLiteral("later"))));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Compares the rows held with the store: one changed status gives one dataChanged, one new
    // message gives one insertion. Without a reset, a view keeps its selection and scroll
    // position.
    QVERIFY(model.reload());
    QCOMPARE(reset.size(), 0);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), model.rowOf(*sent));
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(texts(model).last(), QStringLiteral("later"));

    // The conversation deleted meanwhile: nothing left.
    QVERIFY(m_history->deleteConversation(kPeer));
    // An empty conversation is a successful reload with no rows, not a failure.
    QVERIFY(model.reload());
    QCOMPARE(model.rowCount(), 0);
}

void TestConversationModel::staysBoundedThroughAHundredThousandMessages()
{
    fill(100000);
    ConversationModel model(m_history.get());
    model.open(kPeer);
    QVERIFY(model.loadNewest());
    int largest = model.rowCount();
    qint64 previousFirst = model.at(0).id;
    int pages = 0;
    while (model.canFetchMore({})) {
        QVERIFY(model.fetchOlder());
        // Each page has to start at a smaller id than the one before. This catches a fetch that
        // reports success but brings nothing older, on which the loop would never end.
        QVERIFY(model.at(0).id < previousFirst);
        previousFirst = model.at(0).id;
        largest = std::max(largest, model.rowCount());
        ++pages;
    }
    // The first page holds 100 rows and the other 99900 come in pages of 100, which makes 999
    // fetches.
    QCOMPARE(pages, 999);
    QVERIFY2(largest <= ConversationModel::kWindowRows, qPrintable(QString::number(largest)));
    // Paging back drops rows at the newest end once the window is full. At the oldest message the
    // model holds the first kWindowRows messages and no longer reaches the end it started from.
    QCOMPARE(texts(model), numbered(0, ConversationModel::kWindowRows));
    QVERIFY(model.reachesStart());
    QVERIFY(!model.reachesEnd());
    // And back to the newest, the rows dropped read again.
    while (!model.reachesEnd()) {
        QVERIFY(model.fetchNewer());
        largest = std::max(largest, model.rowCount());
    }
    QVERIFY(largest <= ConversationModel::kWindowRows);
    // Going forward works the same way in reverse: the oldest rows are dropped, and the window
    // ends on the last kWindowRows messages with the start out of reach again.
    QCOMPARE(texts(model), numbered(100000 - ConversationModel::kWindowRows, 100000));
    QVERIFY(!model.reachesStart());
}

// The model and the history need no windows, so this main sets up a QCoreApplication and the test
// runs without a display.
QTEST_GUILESS_MAIN(TestConversationModel)
#include "tst_conversationmodel.moc"
