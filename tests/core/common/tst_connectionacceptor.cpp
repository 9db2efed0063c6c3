/*
 * Gives connectionToClose() tables of open connections and checks which one must go for a
 * newcomer. The rows cover room left, an address at its share, and a full house. Ages are turned
 * into time points before one fixed moment, so the real clock plays no part. The result is an
 * index, so the order within a row's list matters.
 */
#include "common/connectionacceptor.h"

#include <QTest>

using ryvo::AcceptLimits;
using ryvo::RoomCandidate;
using namespace std::chrono_literals;

namespace {

// One open connection: its address and how many seconds ago a byte last moved on it.
struct Open
{
    const char *address;
    // Counted back from the test's fixed now, so a larger number means a connection idle for
    // longer.
    int secondsAgo;
};

} // namespace

// Lets QList<Open> be a column type; the macro belongs at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QList<Open>)

class TestConnectionAcceptor : public QObject
{
    Q_OBJECT

private slots:
    void connectionToClose_data();
    void connectionToClose();
};

void TestConnectionAcceptor::connectionToClose_data()
{
    QTest::addColumn<QList<Open>>("open");
    QTest::addColumn<QString>("newcomer");
    // The index of the connection closed for the newcomer; -1 when it fits as things are.
    QTest::addColumn<int>("closed");

    // Room for 6, 3 from one address; a byte within 10 s makes a connection active.
    QTest::newRow("room left") << QList<Open>{{"10.0.0.1", 900}, {"10.0.0.2", 50}} << "10.0.0.3" << -1;
    // Two of three places are taken, so the newcomer becomes the third.
    QTest::newRow("room left, the newcomer under its share")
        << QList<Open>{{"10.0.0.2", 900}, {"10.0.0.2", 50}} << "10.0.0.2" << -1;
    // Its own are silent for 30, 100 and 60 s, so index 2 goes; the 500 s one belongs to another
    // address.
    QTest::newRow("at its share, the newcomer's own idle longest goes, not an idler one of another")
        << QList<Open>{{"10.0.0.2", 30}, {"10.0.0.1", 500}, {"10.0.0.2", 100}, {"10.0.0.2", 60}} << "10.0.0.2" << 2;
    QTest::newRow("at its share and all active, still its own")
        << QList<Open>{{"10.0.0.2", 1}, {"10.0.0.2", 5}, {"10.0.0.2", 3}, {"10.0.0.1", 600}} << "10.0.0.2" << 1;
    QTest::newRow("full, the newcomer holds one: its own, however active")
        << QList<Open>{{"10.0.0.1", 500}, {"10.0.0.1", 400}, {"10.0.0.2", 2},
                       {"10.0.0.3", 600}, {"10.0.0.3", 300}, {"10.0.0.3", 100}}
        << "10.0.0.2" << 2;
    QTest::newRow("full, a new address: a quiet one of the address holding the most")
        << QList<Open>{{"10.0.0.1", 900}, {"10.0.0.3", 20}, {"10.0.0.3", 30},
                       {"10.0.0.3", 15}, {"10.0.0.4", 50}, {"10.0.0.5", 60}}
        << "10.0.0.6" << 2;
    // Only index 3, at 40 s, lies outside the active window.
    QTest::newRow("full, a new address: active connections go last")
        << QList<Open>{{"10.0.0.1", 2}, {"10.0.0.1", 3}, {"10.0.0.1", 1},
                       {"10.0.0.2", 40}, {"10.0.0.3", 5}, {"10.0.0.4", 6}}
        << "10.0.0.6" << 3;
    QTest::newRow("full, all active: the address holding the most, its idlest")
        << QList<Open>{{"10.0.0.1", 2}, {"10.0.0.1", 3}, {"10.0.0.1", 1},
                       {"10.0.0.2", 9}, {"10.0.0.3", 5}, {"10.0.0.4", 6}}
        << "10.0.0.6" << 1;
    // Two addresses hold two each; 50 s at index 1 beats 20, 30 and 40.
    QTest::newRow("full, two addresses hold the most: the idler of theirs")
        << QList<Open>{{"10.0.0.1", 20}, {"10.0.0.2", 50}, {"10.0.0.1", 30},
                       {"10.0.0.2", 40}, {"10.0.0.3", 900}, {"10.0.0.4", 1}}
        << "10.0.0.6" << 1;
}

void TestConnectionAcceptor::connectionToClose()
{
    QFETCH(QList<Open>, open);
    QFETCH(QString, newcomer);
    QFETCH(int, closed);

    AcceptLimits limits;
    limits.maxConnections = 6;
    limits.maxPerAddress = 3;
    limits.activeWindow = 10s;
    // An invented moment; steady_clock itself is not read.
    const auto now = std::chrono::steady_clock::time_point() + 24h;
    QList<RoomCandidate> candidates;
    for (const Open &connection : open)
        candidates.append({QString::fromLatin1(connection.address), now - std::chrono::seconds(connection.secondsAgo)});

    const std::optional<qsizetype> chosen = ryvo::connectionToClose(candidates, newcomer, limits, now);
    QCOMPARE(chosen ? int(*chosen) : -1, closed);
}

QTEST_GUILESS_MAIN(TestConnectionAcceptor)
#include "tst_connectionacceptor.moc"
