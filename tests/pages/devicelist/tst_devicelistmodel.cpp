/*
 * Drives a DeviceListModel from a real PeerTable and checks that the model's rows, signals and
 * role data follow the table. Peers come and go as JSON text that is parsed and handed to the
 * table's foundServer, so a test acts on the table and then reads the model. The set-up before
 * each test builds a new table, model and tester but leaves the model unconnected; the model hears
 * the table only after setTable. Signal spies are created after the steps whose signals must not
 * be counted.
 */
#include "common/typedobject.h"
#include "pages/devicelist/devicelistmodel.h"
#include "shell/peertable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace ryvo;

namespace {

// Announces `name` from `address`, as discovery hands a datagram to the table.
bool announce(PeerTable &table, const QString &name, const QString &address, const QString &type = QStringLiteral("02"))
{
    // The two-argument arg fills both places in one pass, so a name that itself contains "%2" is
    // not filled in again. The name goes into the JSON unescaped: a quote or a backslash in it
    // would change the text that is parsed.
    const Result<TypedObject> datagram =
        readTypedObject(QStringLiteral(R"({"deviceName":"%1","type":"%2","version":"1.0"})").arg(name, type));
    // Text that does not parse gives false here, before the result is dereferenced.
    return datagram && table.foundServer(*datagram, address);
}

// "Peer 1" at 10.0.0.1 to "Peer <count>" at 10.0.0.<count>, in that order.
bool announcePeers(PeerTable &table, int count)
{
    // Counting starts at 1, so on an empty table "Peer n" lands in row n - 1. A failure stops the
    // loop, and the peers announced before it stay listed.
    for (int n = 1; n <= count; ++n) {
        if (!announce(table, QStringLiteral("Peer %1").arg(n), QStringLiteral("10.0.0.%1").arg(n)))
            return false;
    }
    return true;
}

// The notice carries no address, so the address argument alone says which peer goes. The table
// accepts a notice for an address it does not list as well: the result is true and no row changes.
bool leave(PeerTable &table, const QString &address)
{
    const Result<TypedObject> datagram = readTypedObject(QStringLiteral(R"({"action":"leave","type":"100"})"));
    return datagram && table.foundServer(*datagram, address);
}

// Reads the rows as a view would, through index and data, so comparing with the overload for the
// table's own list checks both content and order.
QStringList addresses(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(model.index(row, 0).data(DeviceListModel::AddressRole).toString());
    return rows;
}

QStringList addresses(const DeviceList &devices)
{
    QStringList rows;
    for (const DeviceInfoPtr &device : devices)
        rows.append(device->ipAddress);
    return rows;
}

// The first and last row of each signal of a row-range kind.
QList<QPair<int, int>> ranges(const QSignalSpy &spy)
{
    // The row signals carry parent, first and last, so the rows are arguments 1 and 2. Three rows
    // inserted by one signal would give {{0, 2}}, three signals give {{0, 0}, {1, 1}, {2, 2}}; the
    // comparisons rely on that difference.
    QList<QPair<int, int>> result;
    for (const QList<QVariant> &arguments : spy)
        result.append({arguments.at(1).toInt(), arguments.at(2).toInt()});
    return result;
}

} // namespace

// The device list's model against the real peer table: it follows the table's signals row by row,
// and QAbstractItemModelTester checks every change against the model contract as it happens.
class TestDeviceListModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function, and again for each row of a data-driven one,
    // with cleanup after it. No test sees rows left by another.
    void init();
    void cleanup();

    void rowsFollowTheTableOneByOne();
    void previewChangesOneRow();
    void refreshResetsAndTheTableFillsAgain();
    void takesOverATableThatHasPeersAlready();
    void readAloud_data();
    void readAloud();
    void highlightAndUnreadFollowTheAddress();

private:
    std::unique_ptr<PeerTable> m_table;
    std::unique_ptr<DeviceListModel> m_model;
    // Declared last, so it is also destroyed first if cleanup has not run: tester, then model,
    // then table.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestDeviceListModel::init()
{
    m_table = std::make_unique<PeerTable>();
    m_model = std::make_unique<DeviceListModel>();
    // In this mode a broken model rule fails the test that is running. The tester must be attached
    // before setTable, or the change that brings in the first rows would go unchecked.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestDeviceListModel::cleanup()
{
    // The reverse of the order in init: the tester watches the model, and the model may still be
    // listening to the table.
    m_tester.reset();
    m_model.reset();
    m_table.reset();
}

void TestDeviceListModel::rowsFollowTheTableOneByOne()
{
    m_model->setTable(m_table.get());
    // The spies come after setTable, because taking over a table resets the model, and this test
    // expects no reset at the end.
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);

    QVERIFY(announcePeers(*m_table, 5));
    QCOMPARE(ranges(inserted), (QList<QPair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    QCOMPARE(addresses(*m_model), addresses(m_table->devices()));
    QCOMPARE(m_model->index(2, 0).data().toString(), QStringLiteral("Peer 3"));
    QCOMPARE(m_model->index(2, 0).data(DeviceListModel::TypeRole).toString(), QStringLiteral("02"));

    // A second record for a listed address is not a row: its new name changes that one row in
    // place. A leave notice removes that one row.
    QVERIFY(announce(*m_table, QStringLiteral("Again"), QStringLiteral("10.0.0.2")));
    // Still the five insertions from the start: a known address is updated and not listed twice.
    QCOMPARE(inserted.size(), 5);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);
    QCOMPARE(m_model->index(1, 0).data().toString(), QStringLiteral("Again"));
    QVERIFY(leave(*m_table, QStringLiteral("10.0.0.2")));
    QCOMPARE(ranges(removed), (QList<QPair<int, int>>{{1, 1}}));
    QVERIFY(leave(*m_table, QStringLiteral("10.0.0.5")));
    QCOMPARE(ranges(removed), (QList<QPair<int, int>>{{1, 1}, {3, 3}}));
    QVERIFY(leave(*m_table, QStringLiteral("10.0.0.9")));
    QCOMPARE(removed.size(), 2);
    QCOMPARE(addresses(*m_model), (QStringList{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.3"), QStringLiteral("10.0.0.4")}));
    QCOMPARE(addresses(*m_model), addresses(m_table->devices()));

    // Back after leaving: at the end, as the table lists it.
    QVERIFY(announce(*m_table, QStringLiteral("Peer 2"), QStringLiteral("10.0.0.2")));
    // Three rows were left, 0 to 2, so the returning peer is inserted as row 3 and does not get
    // its old row 1 back.
    QCOMPARE(ranges(inserted).last(), (QPair<int, int>{3, 3}));
    QCOMPARE(addresses(*m_model), addresses(m_table->devices()));
    QCOMPARE(resets.size(), 0);
    // The one change is the rename to "Again"; a return is reported as an insertion alone.
    QCOMPARE(changed.size(), 1);
}

void TestDeviceListModel::previewChangesOneRow()
{
    m_model->setTable(m_table.get());
    QVERIFY(announcePeers(*m_table, 3));
    // Created after the three peers are listed, so the count starts at zero for the preview.
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);

    m_table->setPreview(QStringLiteral("10.0.0.2"), QStringLiteral("see you at 5"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);
    // Argument 2 is the list of changed roles. Qt reads an empty list as "all roles may have
    // changed", which would not pass here: the preview role has to be named.
    QVERIFY(changed.at(0).at(2).value<QList<int>>().contains(DeviceListModel::PreviewRole));
    QCOMPARE(m_model->index(1, 0).data(DeviceListModel::PreviewRole).toString(), QStringLiteral("see you at 5"));
    QCOMPARE(m_model->index(1, 0).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("see you at 5"));
    QCOMPARE(m_model->index(0, 0).data(DeviceListModel::PreviewRole).toString(), QString());

    // The same preview again, or one for an address not listed: nothing to redraw.
    m_table->setPreview(QStringLiteral("10.0.0.2"), QStringLiteral("see you at 5"));
    m_table->setPreview(QStringLiteral("10.0.0.7"), QStringLiteral("stranger"));
    QCOMPARE(changed.size(), 1);
}

void TestDeviceListModel::refreshResetsAndTheTableFillsAgain()
{
    m_model->setTable(m_table.get());
    QVERIFY(announcePeers(*m_table, 3));
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);

    m_table->clear();
    // One reset stands for all three rows going at once.
    QCOMPARE(resets.size(), 1);
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(announce(*m_table, QStringLiteral("Peer 3"), QStringLiteral("10.0.0.3")));
    QVERIFY(announce(*m_table, QStringLiteral("Peer 1"), QStringLiteral("10.0.0.1")));
    // Row numbers start from 0 again, and the order is that of the new answers, not the one before
    // the clearing.
    QCOMPARE(ranges(inserted), (QList<QPair<int, int>>{{0, 0}, {1, 1}}));
    QCOMPARE(addresses(*m_model), (QStringList{QStringLiteral("10.0.0.3"), QStringLiteral("10.0.0.1")}));
}

void TestDeviceListModel::takesOverATableThatHasPeersAlready()
{
    QVERIFY(announce(*m_table, QStringLiteral("Early"), QStringLiteral("10.0.0.1"), QStringLiteral("01")));
    QVERIFY(announce(*m_table, QStringLiteral("Later"), QStringLiteral("10.0.0.2"), QStringLiteral("05")));
    // Until it is given the table, the model has no rows and hears nothing of it.
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(!m_model->table());

    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    m_model->setTable(m_table.get());
    // The rows already in the table come with a single reset and not with one insertion each.
    QCOMPARE(resets.size(), 1);
    QCOMPARE(addresses(*m_model), addresses(m_table->devices()));
    // This compares the pointers, so the model has to hand out the same record that the table
    // holds.
    QCOMPARE(m_model->device(1), m_table->devices().at(1));
    QCOMPARE(m_model->rowOf(m_table->devices().at(0)), 0);
    // Two peers fill rows 0 and 1, so row 2 is one past the end and gives a null record.
    QVERIFY(!m_model->device(2));

    // Another table instead: its rows, and only its changes from now on.
    PeerTable other;
    QVERIFY(announce(other, QStringLiteral("Other"), QStringLiteral("10.0.1.1")));
    m_model->setTable(&other);
    QCOMPARE(addresses(*m_model), QStringList{QStringLiteral("10.0.1.1")});
    QVERIFY(announce(*m_table, QStringLiteral("Not shown"), QStringLiteral("10.0.0.3")));
    m_table->clear();
    // The old table gained a peer and was then emptied. A model still listening to it would not be
    // left with exactly the one row of the other table.
    QCOMPARE(m_model->rowCount(), 1);
    // `other` is local and ends with this function, before cleanup destroys the model, so the
    // model is detached from it first. Without a table it has no rows.
    m_model->setTable(nullptr);
    QCOMPARE(m_model->rowCount(), 0);
}

void TestDeviceListModel::readAloud_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("unread");
    QTest::addColumn<bool>("away");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name only") << QString() << 0 << false << QStringLiteral("Ann");
    // A type without a known word is left out together with its comma, just like the empty type
    // above.
    QTest::newRow("unknown type") << QStringLiteral("99") << 0 << false << QStringLiteral("Ann");
    QTest::newRow("type") << QStringLiteral("04") << 0 << false << QStringLiteral("Ann, Windows");
    QTest::newRow("one unread") << QStringLiteral("03") << 1 << false << QStringLiteral("Ann, iPhone or iPad, 1 unread");
    QTest::newRow("away") << QStringLiteral("01") << 0 << true << QStringLiteral("Ann, Android, away");
    QTest::newRow("everything") << QStringLiteral("02") << 5 << true << QStringLiteral("Ann, Mac, 5 unread, away");
}

// "<name>, <type>, <unread> unread, away", as far as each part applies.
void TestDeviceListModel::readAloud()
{
    QFETCH(QString, type);
    QFETCH(int, unread);
    QFETCH(bool, away);
    QFETCH(QString, expected);
    DeviceInfo device{QStringLiteral("Ann"), QStringLiteral("10.0.0.1"), type, QString()};
    device.away = away;
    // The text is built from a record and a count alone, so no table has to be set and no peer
    // listed.
    QCOMPARE(DeviceListModel::accessibleText(device, unread), expected);
}

void TestDeviceListModel::highlightAndUnreadFollowTheAddress()
{
    m_model->setTable(m_table.get());
    QVERIFY(announce(*m_table, QStringLiteral("Ann"), QStringLiteral("10.0.0.1")));
    QVERIFY(announce(*m_table, QStringLiteral("Ben"), QStringLiteral("10.0.0.2")));
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);

    // The highlight and the counts are set by address and not by row, so they can be given before
    // a peer is listed and outlast its leaving.
    m_model->setHighlightedAddress(QStringLiteral("10.0.0.2"));
    QVERIFY(!m_model->index(0, 0).data(DeviceListModel::HighlightedRole).toBool());
    QVERIFY(m_model->index(1, 0).data(DeviceListModel::HighlightedRole).toBool());

    // A count for a peer not listed yet shows once it is.
    m_model->setUnreadCount(QStringLiteral("10.0.0.3"), 4);
    // Setting the highlight may already have sent a change, so the count so far is kept. Listing
    // the peer must add none, as the inserted row brings its unread count with it.
    const qsizetype before = changed.size();
    QVERIFY(announce(*m_table, QStringLiteral("Cid"), QStringLiteral("10.0.0.3")));
    QCOMPARE(changed.size(), before);
    QCOMPARE(m_model->index(2, 0).data(DeviceListModel::UnreadRole).toInt(), 4);
    QCOMPARE(m_model->index(2, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Cid, Mac, 4 unread"));
    m_model->setUnreadCount(QStringLiteral("10.0.0.1"), 2);
    QCOMPARE(changed.last().at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.last().at(1).toModelIndex().row(), 0);
    // The messages that wait for a peer are counted on its row, and read aloud.
    m_model->setWaitingCount(QStringLiteral("10.0.0.3"), 3);
    QCOMPARE(changed.last().at(0).toModelIndex().row(), 2);
    QCOMPARE(m_model->index(2, 0).data(DeviceListModel::WaitingRole).toInt(), 3);
    QCOMPARE(m_model->index(2, 0).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Cid, Mac, 4 unread, 3 waiting to be sent"));
    // A waiting count of zero takes its part out of the spoken text again.
    m_model->setWaitingCount(QStringLiteral("10.0.0.3"), 0);
    QCOMPARE(m_model->index(2, 0).data(DeviceListModel::WaitingRole).toInt(), 0);
    QCOMPARE(m_model->index(2, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Cid, Mac, 4 unread"));

    // A peer that left and came back is highlighted again, with its count.
    QVERIFY(leave(*m_table, QStringLiteral("10.0.0.2")));
    QVERIFY(announce(*m_table, QStringLiteral("Ben"), QStringLiteral("10.0.0.2")));
    // Ben was in row 1. When he left, Cid moved up to that row, so Ben comes back in row 2 with
    // the highlight.
    QVERIFY(m_model->index(2, 0).data(DeviceListModel::HighlightedRole).toBool());
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestDeviceListModel)
#include "tst_devicelistmodel.moc"
